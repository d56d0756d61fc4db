#pragma once
// Where the game's read-only files are: data/ (scenes, templates, rooms, settings) and the
// generated sprites and sounds. An installed game keeps them in share/tavrune/ beside its
// bin/ folder, found from the running program's own path, so a package or a prefix anywhere
// works; a program that has no such folder beside it is in its build tree and uses the paths
// the build compiled in. Looked up once, on the first call.
#include <string>

struct GamePaths {
    std::string data;
    std::string assets;
};

const GamePaths& gamePaths();
