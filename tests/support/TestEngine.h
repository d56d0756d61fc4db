#pragma once
// A headless engine for tests: fixed frame time, seeded random, a fresh temporary data
// directory that is removed afterwards.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/platform/headless/HeadlessBackend.h"

namespace test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Writes `text` to `file`, making the folders it needs: a test's own data files.
void writeFile(const std::filesystem::path& file, const std::string& text);

// The data folder of the test fixtures, and the game's own.
std::string fixtureData();
std::string gameData();
std::string assetRoot();

struct TestEngine {
    // `dataDir` empty: the fresh temporary directory `dir`; else that one (a restart).
    explicit TestEngine(std::string dataRoot = fixtureData(), double dt = 1.0 / 30.0, uint64_t seed = 1,
                        const std::string& dataDir = {});

    // Runs `count` frames.
    void run(int count);

    TempDir dir;
    eng::HeadlessBackend backend;
    eng::Engine engine;
};

} // namespace test
