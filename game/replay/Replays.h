#pragma once
// Every session is recorded: its seed, first scene and time scale, the save and settings files
// it started from, and each frame's time and input (see engine/platform/replay/Replay.h). At
// exit the recording goes to "replays/run-NNNNNN.replay" in the data directory; the ten newest
// are kept, and a session that raised the best score of normal or pro mode is also kept as
// "replays/best-normal.replay" or "replays/best-pro.replay".
//
// A recording carries the fingerprint of the build and data that made it. Played back by the
// same build on the same data, it ends in the same state; another build refuses it in one line
// rather than play something else. Playback runs in a scratch data directory holding the
// recorded save and settings, so the player's own files are never read or written.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/platform/replay/Replay.h"

namespace eng {
class Log;
}

// "BUILD/DATA": the program's build id, and a hash of every file of the game's data (see
// GamePaths.h) and of the sprites' sizes and pivots, which shape what the game does too.
std::string replayFingerprint();
// The data part's hash of one folder: every regular file's path below `root` and its bytes.
uint64_t dataTreeHash(const std::filesystem::path& root);

// The header of a session about to start, read from the data directory before its first frame.
void beginRecording(eng::Replay& replay, const std::string& dataDir, uint64_t seed,
                    const std::string& scene, std::optional<float> timeScale);

// The best scores of the save in `dataDir` (0 when there is none), for storeRecording.
struct BestScores {
    int normal = 0;
    int pro = 0;
};
BestScores savedBestScores(const std::string& dataDir);

// Writes the finished session and prunes the older ones. `before` is what savedBestScores said
// at the start, `after` the registry's bests now. Failures are logged; the game goes on.
void storeRecording(const eng::Replay& replay, const std::string& dataDir, BestScores before, BestScores after,
                    eng::Log& log);

class ReplayPlayback {
public:
    static constexpr size_t kMaxFileBytes = 64 << 10;  // a recorded save or settings file

    ReplayPlayback() = default;
    ~ReplayPlayback();
    ReplayPlayback(const ReplayPlayback&) = delete;
    ReplayPlayback& operator=(const ReplayPlayback&) = delete;

    // Reads the recording and lays out its scratch data directory. Returns an empty string, or
    // one line saying what is wrong with which file.
    std::string open(const std::string& path);

    const eng::Replay& replay() const { return replay_; }
    uint64_t seed() const { return seed_; }
    const std::string& scene() const { return scene_; }
    std::optional<float> timeScale() const { return timeScale_; }
    // The scratch data directory; removed with this object.
    std::string dataDir() const { return scratch_.string(); }

private:
    eng::Replay replay_;
    uint64_t seed_ = 0;
    std::string scene_;
    std::optional<float> timeScale_;
    std::filesystem::path scratch_;
};
