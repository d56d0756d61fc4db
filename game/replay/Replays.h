#pragma once
// Every session is recorded: its seed, first scene and time scale, the save and settings files
// it started from, and each frame's time and input (see engine/platform/replay/Replay.h). At
// the recording is written to the data directory's replays/ as the session goes and at exit
// becomes "replays/run-NNNNNN.replay", numbered on from the newest; the ten newest are kept,
// and a session that raised the best score of normal or pro mode is also kept as
// "replays/best-normal.replay" or "replays/best-pro.replay". It ends with a digest of its
// events and of the state the session ended in: playback refuses an edited recording, and
// says so when the game no longer ends where the session did.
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
class ReplayWriter;
}

// "BUILD/DATA": the program's build id, and a hash of every file of the game's data (see
// GamePaths.h) and of the sprites' sizes and pivots, which shape what the game does too.
std::string replayFingerprint();
// The data part's hash of one folder: every regular file's path below `root` and its bytes.
uint64_t dataTreeHash(const std::filesystem::path& root);

// The header of a session about to start, read from the data directory before its first frame.
void beginRecording(eng::Replay& replay, const std::string& dataDir, uint64_t seed,
                    const std::string& scene, std::optional<float> timeScale);

// The best scores of normal and pro mode.
struct BestScores {
    int normal = 0;
    int pro = 0;
};

// Closes the recordings that sessions which did not end left in replays/ (their end line is
// the frames they had written) and numbers them as finished ones; one log line each. Only a
// process that holds the data directory calls it, so no such file is still being written.
void recoverRecordings(const std::string& dataDir, eng::Log& log);

// Creates the session's recording, "replays/session-PID.replay.tmp", and writes `header`. Returns an empty
// string, or why not (the session then goes unrecorded).
std::string startRecording(eng::ReplayWriter& writer, const eng::Replay& header, const std::string& dataDir);
// Writes out what the session's recording holds so far (the end of a run calls it).
void flushRecording();

// Finishes the recording with the hash of the state the session ended in, gives it the next
// run number (never one that is taken) and prunes all but the ten newest. `before` is the
// best scores the session started from, `after` the registry's bests now. Failures are
// logged; the game goes on.
void storeRecording(eng::ReplayWriter& writer, uint64_t stateDigest, const std::string& dataDir, BestScores before,
                    BestScores after, eng::Log& log);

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
    // open() refused the recording because its events do not match their digest.
    bool edited() const { return edited_; }
    // The scratch data directory; removed with this object.
    std::string dataDir() const { return scratch_.string(); }

private:
    eng::Replay replay_;
    uint64_t seed_ = 0;
    std::string scene_;
    std::optional<float> timeScale_;
    std::filesystem::path scratch_;
    bool edited_ = false;
};
