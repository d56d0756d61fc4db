#pragma once
// What the save-file tests share: a fresh data directory bound to the save module with a log
// of its own, the golden file, and the record the golden file holds.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/state/S_Instance.h"
#include "game/state/SaveSystem.h"
#include "tests/support/TestEngine.h"

namespace test {

inline std::vector<uint8_t> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

inline std::filesystem::path goldenSavePath() { return std::filesystem::path(fixtureData()).parent_path() / "save/golden.qsv"; }

// The registry as the golden file holds it; every other persisted field is false or 0.
inline void setGoldenRecord() {
    S_Instance::soundsOff = true;
    S_Instance::musicOff = false;
    S_Instance::totalCoins = 1234;
    S_Instance::bestScore = 98765;
    S_Instance::bestScorePro = -1;
    S_Instance::unlockedSkin3 = S_Instance::unlockedSkin7 = true;
    S_Instance::selectedSkinID = 7;
    S_Instance::gift3 = S_Instance::gift9 = true;
    S_Instance::numParties = 42;
    S_Instance::averageScore = 2147483647;
    S_Instance::numTaps = 0x12345678;
}

// A reset registry and a save module bound to a fresh directory and this log.
struct SaveFixture {
    SaveFixture() {
        S_Instance::Reset();
        SaveSystem::Bind(dir.path().string(), &log);
    }
    ~SaveFixture() { SaveSystem::Bind("", nullptr); }
    std::filesystem::path save() const { return dir.path() / "tavrune.qsv"; }

    TempDir dir;
    eng::Log log;
};

} // namespace test
