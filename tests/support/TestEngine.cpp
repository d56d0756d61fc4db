/*
 * Gives each test engine a temporary folder that lives as long as the object, with helpers that
 * write files and name the data roots set at build time.
 */
#include "tests/support/TestEngine.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavrune-test-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    path_ = made ? made : pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

std::string fixtureData() { return std::string(TAVRUNE_TEST_FIXTURES) + "/data"; }
std::string gameData() { return std::string(TAVRUNE_DATA_ROOT); }
std::string assetRoot() { return std::string(TAVRUNE_ASSET_ROOT); }

// Members initialise in declaration order, dir, backend, engine, so dir has its path before the
// engine's config reads it, and is removed only after the engine is destroyed.
TestEngine::TestEngine(std::string dataRoot, double dt, uint64_t seed, const std::string& dataDir)
    : backend(dt),
      engine(backend, eng::EngineConfig{std::move(dataRoot), assetRoot(), dataDir.empty() ? dir.path().string() : dataDir, seed}) {}

void TestEngine::run(int count) {
    for (int i = 0; i < count; ++i) engine.frame();
}

} // namespace test
