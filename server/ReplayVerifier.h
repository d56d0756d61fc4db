#pragma once
// Checks a submitted score by playing its recording with the game itself: the tavrune program
// of the same build, started without a shell as `tavrune --replay FILE --headless --dump-state`
// on a file this service wrote in its own work folder. The game's own playback refuses a
// recording of another build or other data and plays the rest to the same end state, bit for
// bit; the end state lists the runs the session ended and their scores, and the submission
// stands only when the last of them is the one it claims.
//
// Playing in a child process rather than in this one keeps the game's one static registry
// out of the service (so several recordings play at once, one per verifier thread), lets the
// service bound a playback's time and kill it, and means every check the game's playback
// gains (digests of the events and the end state) applies here with no change.
//
// The cheap checks come first, before anything is played: the recording parses, it names this
// build and data, it starts at the main menu at the ordinary pace (as every player's session
// does), and it is not longer than any run the service accepts (maxFrames).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace boards {

struct VerifierConfig {
    std::string game;             // the tavrune program
    // Other builds whose players' recordings are played too, each by its own program (the
    // web build's is build-web/tavrune-node, the page's game under node).
    std::vector<std::string> moreGames;
    std::string workDir;          // recordings and the playbacks' scratch folders go here
    uint64_t maxFrames = 108000;  // an hour at 30 frames a second
    double maxSeconds = 60;       // one playback's wall-clock bound
};

struct Verdict {
    enum class Kind { Accepted, Edited, OtherBuild, ScoreDiffers, BoardDiffers, TooLong, Failed };
    Kind kind = Kind::Failed;
    std::string message;
    std::string digest;  // of what decides the run: set once the recording parsed
};

class ReplayVerifier {
public:
    // Probes each game for the fingerprint its recordings carry; throws std::runtime_error
    // when one cannot be run.
    explicit ReplayVerifier(VerifierConfig config);

    // The first game's, and every game's.
    const std::string& fingerprint() const { return fingerprint_; }
    std::vector<std::string> fingerprints() const;
    const VerifierConfig& config() const { return config_; }

    // The checks that play nothing. Accepted means "worth playing"; `digest` is set then.
    Verdict precheck(const std::string& recording) const;
    // Plays the recording and compares the run it ends with `board` and `score`.
    Verdict play(const std::string& recording, const std::string& board, int64_t score) const;

private:
    VerifierConfig config_;
    std::string fingerprint_;
    std::map<std::string, std::string> games_;  // fingerprint, the program that plays its recordings
};

// The digest of the parts of a recording that decide what is played: the same run submitted
// again, with other header notes, has the same digest.
std::string recordingDigest(const std::string& recording);

} // namespace boards
