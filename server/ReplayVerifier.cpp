/*
 * Judges a recording by having the game play it and comparing the end state with the claimed board
 * and score. At construction each configured game plays one frame, and the fingerprint in the
 * recording it leaves becomes its key in the table of games. A recording is first parsed and
 * checked without playing, then handed to the game with the matching fingerprint in a scratch
 * folder. The digest that identifies a run comes from the parsed recording, not from its raw text.
 */
#include "server/ReplayVerifier.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/platform/replay/Replay.h"
#include "game/services/BoardsProtocol.h"
#include "server/ChildProcess.h"

namespace fs = std::filesystem;

namespace boards {

namespace {
// A file that cannot be opened reads as empty text, so callers must treat empty output as a
// possible failure.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A folder of its own in the work folder, removed with this object.
class Scratch {
public:
    // mkdtemp replaces the X's in place and creates the folder, so concurrent playbacks each get
    // their own.
    explicit Scratch(const std::string& workDir) {
        std::string pattern = (fs::path(workDir) / "play-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder in " + workDir);
        path_ = pattern;
    }
    ~Scratch() {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

void writeAll(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Flushing here brings out a full disk as an exception, before the game is given a truncated
    // file.
    if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

// The last line of a child's stderr, for a reason the player can read.
std::string lastLine(const std::string& text) {
    // Trailing newlines go first, or the last line would be empty: "a\nb\n" gives "b". Longer
    // lines are cut to 300 bytes.
    std::string t = text;
    while (!t.empty() && t.back() == '\n') t.pop_back();
    size_t at = t.rfind('\n');
    std::string line = at == std::string::npos ? t : t.substr(at + 1);
    return line.size() > 300 ? line.substr(0, 300) + "..." : line;
}

Verdict verdict(Verdict::Kind kind, std::string message, std::string digest = {}) {
    return Verdict{kind, std::move(message), std::move(digest)};
}
} // namespace

namespace {
// Hashes only the header fields listed, the events and the frame count. Changing any other header
// field gives the same digest, so the same run cannot pass as a new one that way. Adding or
// removing a field here changes digests and would no longer match those already stored.
std::string parsedRecordingDigest(const eng::Replay& replay) {
    static const std::set<std::string> decisive = {"fingerprint", "seed", "scene", "time-scale", "save", "settings"};
    eng::Replay kept;
    for (const auto& [key, value] : replay.header)
        if (decisive.count(key)) kept.set(key, value);
    kept.events = replay.events;
    kept.frames = replay.frames;
    return sha256Hex(kept.text());
}

// The checks that play nothing, on a recording parsed into `replay`.
Verdict precheckParsed(const std::string& text, eng::Replay& replay, const std::map<std::string, std::string>& games,
                       const std::string& fingerprint, uint64_t maxFrames) {
    // `replay` is filled for the caller, which reads the fingerprint from it after an Accepted
    // verdict. The build is checked before the scene and length, so a recording from another build
    // is reported as that first.
    std::string error;
    if (!replay.parse(text, error)) return verdict(Verdict::Kind::Edited, "the recording is damaged or edited (line " + error + ")");
    const std::string* named = replay.find("fingerprint");
    if (!named) return verdict(Verdict::Kind::Edited, "the recording names no build");
    if (!games.count(*named))
        return verdict(Verdict::Kind::OtherBuild, "the recording was made by another build of the game or on other data (" +
                                                      named->substr(0, 80) + "); this service plays " + fingerprint +
                                                      (games.size() > 1 ? " and " + std::to_string(games.size() - 1) + " more" : ""));
    // A player's session starts at the main menu at the ordinary pace; --scene and
    // --time-scale are the developers' and the tests'.
    const std::string* scene = replay.find("scene");
    if (!scene || *scene != "Menu" || replay.find("time-scale"))
        return verdict(Verdict::Kind::Edited, "the recording does not start at the main menu at the ordinary pace, as a player's session does");
    // A recording of exactly maxFrames still passes.
    if (replay.frames > maxFrames)
        return verdict(Verdict::Kind::TooLong, "the recording runs " + std::to_string(replay.frames) +
                                                   " frames, longer than any run this service plays (" +
                                                   std::to_string(maxFrames) + ")");
    return verdict(Verdict::Kind::Accepted, {}, parsedRecordingDigest(replay));
}
} // namespace

std::string recordingDigest(const std::string& text) {
    // Text that does not parse gives an empty digest rather than an error.
    eng::Replay replay;
    std::string error;
    if (!replay.parse(text, error)) return {};
    return parsedRecordingDigest(replay);
}

namespace {
// A session of one frame leaves a recording whose fingerprint is the one every recording of
// that build carries.
std::string probe(const std::string& game, const std::string& workDir) {
    Scratch probe(workDir);
    const fs::path data = probe.path() / "data";
    // The game's data and temporary files all go under the scratch folder, so the session starts
    // from an empty data folder and its recording is the first, run-000001.
    ChildResult r = runChild({game, "--headless", "--frames", "1", "--data-dir", data.string()},
                             {"TMPDIR=" + probe.path().string()}, (probe.path() / "out").string(),
                             (probe.path() / "err").string(), 60);
    if (!r.started) throw std::runtime_error("cannot start the game " + game);
    // Also catches a probe that ran past its 60 seconds, because a killed child keeps exitCode -1.
    if (r.exitCode != 0)
        throw std::runtime_error("the game " + game + " failed a one-frame session: " + lastLine(readAll(probe.path() / "err")));
    eng::Replay replay;
    std::string error;
    if (!replay.load((data / "replays" / "run-000001.replay").string(), error) || !replay.find("fingerprint"))
        throw std::runtime_error("the game " + game + " left no recording to learn its build from: " + error);
    return *replay.find("fingerprint");
}
} // namespace

ReplayVerifier::ReplayVerifier(VerifierConfig config) : config_(std::move(config)) {
    // The main game is entered first, and emplace keeps an existing entry, so a game in moreGames
    // with the same fingerprint does not replace it. A probe that fails throws, and no verifier is
    // made.
    fingerprint_ = probe(config_.game, config_.workDir);
    games_[fingerprint_] = config_.game;
    for (const std::string& game : config_.moreGames) games_.emplace(probe(game, config_.workDir), game);
}

std::vector<std::string> ReplayVerifier::fingerprints() const {
    std::vector<std::string> out;
    // The map yields them sorted by fingerprint, not in the order configured.
    for (const auto& [fingerprint, game] : games_) out.push_back(fingerprint);
    return out;
}

Verdict ReplayVerifier::precheck(const std::string& text) const {
    eng::Replay replay;
    return precheckParsed(text, replay, games_, fingerprint_, config_.maxFrames);
}

// Runs on several queue threads at once; it is const and keeps its files in a scratch folder of
// its own. It returns a verdict for what the recording or the game does wrong, but throws when the
// folder or file cannot be written.
Verdict ReplayVerifier::play(const std::string& text, const std::string& board, int64_t score) const {
    eng::Replay header;
    // Checks again, so that play() does not depend on precheck() having been called. It also
    // supplies the parsed header and the digest used below.
    Verdict first = precheckParsed(text, header, games_, fingerprint_, config_.maxFrames);
    if (first.kind != Verdict::Kind::Accepted) return first;
    Scratch work(config_.workDir);
    const fs::path file = work.path() / "run.replay";
    writeAll(file, text);
    const std::string& game = games_.at(*header.find("fingerprint"));  // precheck found it there
    ChildResult r = runChild({game, "--replay", file.string(), "--headless", "--dump-state"},
                             {"TMPDIR=" + work.path().string()}, (work.path() / "out").string(),
                             (work.path() / "err").string(), config_.maxSeconds);
    if (!r.started) return verdict(Verdict::Kind::Failed, "the service cannot start the game to play the recording");
    // Tested before the exit code, which is -1 after a kill and would read as a failed playback.
    if (r.timedOut)
        return verdict(Verdict::Kind::TooLong, "the recording did not finish playing within " +
                                                   std::to_string(static_cast<int>(config_.maxSeconds)) + " seconds");
    // 2: the game cannot read it; 1 with these words: its events or its end are not the
    // session's (the recording's digest).
    const std::string said = lastLine(readAll(work.path() / "err"));
    // Exit code 1 without one of these phrases falls through to Failed, which blames the service
    // and not the recording. The phrases must stay in step with the game's messages.
    if (r.exitCode == 2 || (r.exitCode == 1 && (said.find("the recording was edited") != std::string::npos ||
                                                said.find("no longer ends where") != std::string::npos)))
        return verdict(Verdict::Kind::Edited, "the game refuses the recording: " + said);
    if (r.exitCode != 0)
        return verdict(Verdict::Kind::Failed, "the recording's playback failed (exit code " + std::to_string(r.exitCode) +
                                                  "): " + said);
    const std::string out = readAll(work.path() / "out");
    nlohmann::json state = nlohmann::json::parse(out, nullptr, false);
    // The order matters: [] may only be used once `state` is known to be an object. A missing
    // "reported" is then added as null, which is not an array, and so ends here as well.
    if (state.is_discarded() || !state.is_object() || !state["reported"].is_array())
        return verdict(Verdict::Kind::Failed, "the game's playback gave no end state: " + lastLine(out) + said);
    const nlohmann::json& runs = state["reported"];
    if (runs.empty()) return verdict(Verdict::Kind::Edited, "the recording ends no run");
    // Only the last run reported counts; earlier runs in the same session are ignored.
    const nlohmann::json& last = runs.back();
    const std::string playedBoard = last.value("board", "");
    // A missing score reads as -1, which matches no submission, since submit() refuses negative
    // scores. A field of the wrong type throws, and the queued job turns that into Failed.
    const int64_t playedScore = last.value("score", int64_t(-1));
    if (playedBoard != board)
        return verdict(Verdict::Kind::BoardDiffers, "the recording ends a run of the " + playedBoard + " board, not " + board);
    if (playedScore != score)
        return verdict(Verdict::Kind::ScoreDiffers, "the recording ends a run with the score " + std::to_string(playedScore) +
                                                        ", not " + std::to_string(score));
    return verdict(Verdict::Kind::Accepted, {}, first.digest);
}

} // namespace boards
