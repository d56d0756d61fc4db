#pragma once
// Turns the registry into files: <out>/<path>.png, <out>/<path>.wav and <out>/sprites.json.
#include <filesystem>
#include <string>

#include "Registry.h"

namespace ag {

inline constexpr const char* kManifestName = "sprites.json";

// Writes every asset of `r` under `outDir`, creating directories as needed. The manifest
// comes last: the build treats it as the sign that everything else is in place.
void generate(const Registry& r, const std::filesystem::path& outDir);

// {"<path>": {"ppu": N, "pivot": [x, y]}, ...}, one sprite a line, sorted by path.
std::string manifestJson(const Registry& r);

} // namespace ag
