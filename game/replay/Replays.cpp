/*
 * Records game sessions into numbered files and opens one again for playback. beginRecording fills
 * the header with what the run starts from, startRecording streams to a temporary file named after
 * the process, and storeRecording finishes that file, numbers it and links it as a best session
 * when a score rose. A session that never got that far leaves its temporary file, which
 * recoverRecordings closes and numbers; it has to run before startRecording, as it would take the
 * running session's file too. Playback checks the header and unpacks the recorded save and
 * settings into a scratch folder that lives as long as the playback object.
 */
#include "game/replay/Replays.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/BoundedFile.h"
#include "engine/platform/replay/BuildId.h"
#include "engine/platform/replay/ReplayWriter.h"
#include "game/GamePaths.h"
#include "game/Hex.h"
#include "game/state/SaveSystem.h"

namespace fs = std::filesystem;

namespace {
// Counts numbered runs only: the best-session names do not match the run pattern, so pruning
// passes them by.
constexpr int kKeptRuns = 10;
constexpr const char* kSaveFile = "tavrune.qsv";
constexpr const char* kSettingsFile = "settings.json";
// Neither this word nor "-" is valid hex, so playback can tell both marks from a file's contents.
constexpr const char* kUnrecorded = "unrecorded";

// FNV-1a, fed file by file.
struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void mix(const char* p, size_t n) {
        for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * 1099511628211ull;
    }
    void file(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        // The last read usually falls short and fails the stream, so the byte count decides
        // whether there is still something to mix: 20000 bytes come as 16384 and then 3616.
        char buffer[1 << 14];
        while (in.read(buffer, sizeof buffer) || in.gcount() > 0) mix(buffer, static_cast<size_t>(in.gcount()));
    }
};

// A file that cannot be opened mixes in nothing and hashes like an empty one.
uint64_t hashFile(const fs::path& path) {
    Fnv f;
    f.file(path);
    return f.h;
}

// Every file's relative path and contents, in path order. The walk already yields each path
// under the root as a string, so the relative part is cut off it rather than asked of the
// file system (which resolves every file's links), and it runs once at every start.
} // namespace

uint64_t dataTreeHash(const fs::path& root) {
    std::vector<std::pair<std::string, fs::path>> files;
    const std::string prefix = root.generic_string();
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string name = it->path().generic_string();
        // Cut by length, then freed of leading slashes: root "data" and entry "data/scenes/a"
        // leave "scenes/a", so the hash does not depend on where the tree lies.
        name.erase(0, std::min(name.size(), prefix.size()));
        name.erase(0, name.find_first_not_of('/'));
        files.emplace_back(std::move(name), it->path());
    }
    // The walk's order is up to the file system; without the sort, equal trees could hash
    // differently.
    std::sort(files.begin(), files.end());
    Fnv f;
    for (const auto& [name, file] : files) {
        // The extra byte is the name's ending zero. It keeps a file "ab" holding "c" apart from a
        // file "a" holding "bc".
        f.mix(name.c_str(), name.size() + 1);
        f.file(file);
    }
    return f.h;
}

namespace {
bool writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Flushed before the stream is tested, so a full disk is reported here and not lost when the
    // destructor writes the rest.
    out.flush();
    return static_cast<bool>(out);
}

// Scene names pick a file under data/scenes/, so a recorded one is a plain word.
bool isSceneName(const std::string& s) {
    if (s.empty() || s.size() > 64) return false;
    for (char c : s)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}
} // namespace

std::string replayFingerprint() {
    // The build and its data do not change while the program runs.
    static const std::string fingerprint = [] {
    std::string id = eng::buildId();
    char data[24];
    // The sprite list is hashed by itself and folded in by XOR, so a changed hash on either side
    // alone changes the result.
    const uint64_t hash = dataTreeHash(gamePaths().data) ^ hashFile(fs::path(gamePaths().assets) / "sprites.json");
    std::snprintf(data, sizeof data, "%016llx", static_cast<unsigned long long>(hash));
    return (id.empty() ? "unknown" : id) + "/" + data;
    }();
    return fingerprint;
}

void beginRecording(eng::Replay& replay, const std::string& dataDir, uint64_t seed,
                    const std::string& scene, std::optional<float> timeScale) {
    replay.set("fingerprint", replayFingerprint());
    replay.set("seed", std::to_string(seed));
    replay.set("scene", scene);
    if (timeScale) {
        char text[32];
        // Nine significant digits are enough to get the same float back: 0.1f is written as
        // 0.100000001.
        std::snprintf(text, sizeof text, "%.9g", *timeScale);
        replay.set("time-scale", text);
    }
    for (const char* file : {kSaveFile, kSettingsFile}) {
        // A file that is there but cannot be carried is marked, so that playback refuses
        // rather than start from something else.
        const std::string path = (fs::path(dataDir) / file).string();
        std::string bytes, why;
        std::error_code ec;
        // This compares pointers, not text, which works because the loop walks these same two
        // constants.
        const char* key = file == kSaveFile ? "save" : "settings";
        if (!fs::exists(path, ec))
            replay.set(key, "-");
        else if (eng::readBoundedFile(path, ReplayPlayback::kMaxFileBytes, bytes, why))
            replay.set(key, encodeHex(bytes));
        else
            replay.set(key, kUnrecorded);
    }
}

namespace {

// "run-" and a number of at least six digits: the order the sessions were stored in.
std::optional<uint64_t> runNumber(const std::string& name) {
    const std::string head = "run-", tail = ".replay";
    // The length is tested first so that the positions below stay inside the name. Nineteen digits
    // at most stay below 2^64, so the conversion cannot overflow; "run-000042.replay" gives 42.
    if (name.size() < head.size() + 6 + tail.size() || name.size() > head.size() + 19 + tail.size() ||
        name.compare(0, head.size(), head) != 0 || name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
        return std::nullopt;
    const std::string digits = name.substr(head.size(), name.size() - head.size() - tail.size());
    if (digits.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return std::strtoull(digits.c_str(), nullptr, 10);
}

std::vector<std::pair<uint64_t, fs::path>> keptRuns(const fs::path& folder) {
    std::vector<std::pair<uint64_t, fs::path>> runs;
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (std::optional<uint64_t> n = runNumber(it->path().filename().string())) runs.emplace_back(*n, it->path());
    // Pairs sort by number first, which puts the newest run last. Sorting by name would put
    // run-1000000 before run-999999.
    std::sort(runs.begin(), runs.end());
    return runs;
}

// Gives a finished recording the number after the newest one; the rename refuses a number
// that is taken, so two sessions never write one file. The ten highest numbers are kept.
std::string numberRecording(const fs::path& folder, const std::string& from, eng::Log& log) {
    std::vector<std::pair<uint64_t, fs::path>> runs = keptRuns(folder);
    // Counts on from the highest number and does not fill gaps: with runs 3 to 12 present the next
    // is 13, and an empty or missing folder starts at 1.
    uint64_t next = runs.empty() ? 1 : runs.back().first + 1;
    std::string path;
    for (int attempt = 0;; ++attempt, ++next) {
        char name[40];
        std::snprintf(name, sizeof name, "run-%06llu.replay", static_cast<unsigned long long>(next));
        path = (folder / name).string();
        if (eng::renameNoReplace(from, path)) break;
        // Only a taken number is worth another try with the next one. Any other error, or the
        // 1001st failure, gives up, and the empty result tells the caller that no number was
        // given.
        if (errno != EEXIST || attempt >= 1000) {
            log.warning("cannot keep the replay " + from + " as " + path + ": " + std::strerror(errno));
            return {};
        }
    }
    eng::syncFolder(folder.string());
    runs = keptRuns(folder);
    std::error_code ec;
    // With 12 runs, i takes 0 and 1 and the two lowest numbers go. Adding on the left, rather than
    // subtracting from the unsigned size, avoids a wrap when there are fewer than ten.
    for (size_t i = 0; i + kKeptRuns < runs.size(); ++i) fs::remove(runs[i].second, ec);
    return path;
}

// The writer that flushRecording reaches, or null when no session is being recorded. It is not
// owned here, so it must stay alive until storeRecording clears this.
eng::ReplayWriter* current = nullptr;

} // namespace

// Cuts each leftover session file back to its last whole line, adds an end line where there is
// none, and numbers it. A file that fails is logged and skipped, so it does not hold up the
// others.
void recoverRecordings(const std::string& dataDir, eng::Log& log) {
    const fs::path folder = fs::path(dataDir) / "replays";
    std::error_code ec;
    std::vector<fs::path> open;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("session-", 0) == 0 && name.size() > 15 && name.compare(name.size() - 11, 11, ".replay.tmp") == 0)
            open.push_back(it->path());
    }
    // The names are gathered before any work starts because the loop below renames and removes
    // files in the same folder, which a running directory walk may or may not notice.
    std::sort(open.begin(), open.end());
    for (const fs::path& file : open) {
        const std::string path = file.string();
        std::string why;
        int fd = eng::openRegularFile(path, why);
        if (fd >= 0) ::close(fd);
        // Reopened for writing without following a link: only a file a session made is closed.
        fd = fd < 0 ? -1 : ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        struct stat info {};
        // The kind is checked again on the open descriptor, since the path may have come to name
        // something else between the two opens.
        if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            if (fd >= 0) ::close(fd);
            log.warning("an unfinished replay " + path + " cannot be read" + (why.empty() ? "" : " (" + why + ")") +
                        "; it is left as it is");
            continue;
        }
        // The last whole line says how far the session got; a line the crash cut is dropped.
        const off_t size = info.st_size;
        // Only the last 4096 bytes are read, however long the session was: a file of 10000 bytes
        // is read from 5904.
        const off_t from = size > 4096 ? size - 4096 : 0;
        std::string tail(static_cast<size_t>(size - from), '\0');
        ssize_t got = ::pread(fd, tail.data(), tail.size(), from);
        tail.resize(got > 0 ? static_cast<size_t>(got) : 0);
        const size_t cut = tail.rfind('\n');
        // For a whole file of "5 x", a newline and "6 y", the newline is at 3, so 4 bytes are kept
        // and "6 y" goes.
        const off_t keep = cut == std::string::npos ? from : from + static_cast<off_t>(cut) + 1;
        // Event lines are short, so a tail without a whole line in it ends in the header.
        std::string last;
        if (cut != std::string::npos) {
            const std::string whole = tail.substr(0, cut);
            const size_t begin = whole.rfind('\n');
            // The line counts only if its start is in the tail as well, after another newline or
            // at the very beginning of the file; otherwise its first characters would be missing.
            if (begin != std::string::npos || from == 0) last = whole.substr(begin == std::string::npos ? 0 : begin + 1);
        }
        std::string end;
        uint64_t frames = 0;
        // A file that already ends in an end line was finished but not numbered, so nothing is
        // appended to it.
        if (last.rfind("end ", 0) != 0) {
            const size_t digits = last.find_first_not_of("0123456789");
            // The count is one more than the frame number that opens the last line: "41 ..." gives
            // 42. A line without leading digits, such as a header line, leaves it at 0.
            if (digits > 0 && digits != std::string::npos && digits <= 19)
                frames = std::strtoull(last.substr(0, digits).c_str(), nullptr, 10) + 1;
            end = "end " + std::to_string(frames) + "\n";
        }
        // The cut comes first, so no rest of a longer broken line can follow the end line. A short
        // write counts as a failure.
        const bool closed = ::ftruncate(fd, keep) == 0 && (end.empty() || ::pwrite(fd, end.data(), end.size(), keep) ==
                                                                                  static_cast<ssize_t>(end.size()));
        ::fsync(fd);
        ::close(fd);
        if (!closed) {
            log.warning("cannot close the unfinished replay " + path + ": " + std::strerror(errno));
            continue;
        }
        // On failure the file keeps its session name, and the next recovery finds it again.
        const std::string kept = numberRecording(folder, path, log);
        if (!kept.empty())
            log.warning("a session ended without closing its replay; what it wrote (" + std::to_string(frames) +
                        " frames) is kept as " + kept);
    }
}

// Returns an empty string on success, otherwise the reason. The header must be filled by then, as
// it is handed over when the file is opened.
std::string startRecording(eng::ReplayWriter& writer, const eng::Replay& header, const std::string& dataDir) {
    const fs::path folder = fs::path(dataDir) / "replays";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return "cannot make " + folder.string() + ": " + ec.message();
    // The process id keeps two games that run on the same data directory from writing to one file.
    const std::string path = (folder / ("session-" + std::to_string(::getpid()) + ".replay.tmp")).string();
    std::string why = writer.open(path, header);
    if (why.empty()) current = &writer;
    return why;
}

void flushRecording() {
    if (current) current->flush();
}

void storeRecording(eng::ReplayWriter& writer, uint64_t stateDigest, const std::string& dataDir, BestScores before,
                    BestScores after, eng::Log& log) {
    // Done before any early return, so that a later flush cannot reach a writer that is finished
    // or about to be destroyed.
    if (current == &writer) current = nullptr;
    if (!writer.isOpen()) return;
    const std::string temp = writer.path();
    std::string why = writer.finish(stateDigest);
    if (!why.empty()) {
        // What was written is still there and is closed as a crashed session's at the next start.
        log.warning("cannot finish the replay " + temp + ": " + why);
        return;
    }
    const fs::path folder = fs::path(dataDir) / "replays";
    const std::string path = numberRecording(folder, temp, log);
    if (path.empty()) return;
    // The best sessions are the same file under a second name: a link, put in place by a rename.
    auto keepBest = [&](int was, int now, const char* file) {
        // An equal score does not count, so the earlier session stays the best.
        if (now <= was) return;
        // link refuses a name that exists, hence the removal of a leftover temporary first. The
        // rename then replaces the old best in one step, and the data outlives the pruning of its
        // numbered run because this second name still holds it.
        const std::string best = (folder / file).string(), bestTemp = best + ".tmp";
        ::unlink(bestTemp.c_str());
        if (::link(path.c_str(), bestTemp.c_str()) != 0 || ::rename(bestTemp.c_str(), best.c_str()) != 0) {
            log.warning("cannot keep the replay " + best + ": " + std::strerror(errno));
            ::unlink(bestTemp.c_str());
        }
    };
    // The two scores are judged separately, so one session can become the best of both.
    keepBest(before.normal, after.normal, "best-normal.replay");
    keepBest(before.pro, after.pro, "best-pro.replay");
}

ReplayPlayback::~ReplayPlayback() {
    std::error_code ec;
    // The name is still empty when open was not called or refused the recording before making the
    // folder.
    if (!scratch_.empty()) fs::remove_all(scratch_, ec);
}

// Returns an empty string when the recording can be played, otherwise a message that begins with
// the path. Every header value is checked before the scratch folder is made, so a refused header
// leaves nothing on disk.
std::string ReplayPlayback::open(const std::string& path) {
    std::string error;
    if (!replay_.load(path, error)) return error;
    auto bad = [&](const std::string& why) { return path + ": " + why; };
    const std::string* fingerprint = replay_.find("fingerprint");
    if (!fingerprint) return bad("no fingerprint; not a recording this game made");
    const std::string here = replayFingerprint();
    if (*fingerprint != here)
        return bad("recorded by another build of the game or on other data (" + eng::excerpt(*fingerprint, 80) +
                   ", this one is " + here + "); it cannot be played back here");
    // Comes after the fingerprint test, so a recording from another build is not reported as
    // edited. The flag lets a caller tell this refusal from the others.
    if (replay_.hasDigest && replay_.recordedEvents != replay_.eventsDigest) {
        edited_ = true;
        return bad("the recording was edited: its events are not the ones the session wrote down");
    }
    const std::string* seed = replay_.find("seed");
    // strtoull alone would accept leading spaces and a sign, and turn "-1" into the largest value,
    // so only plain digits reach it.
    if (!seed || seed->empty() || seed->size() > 20 || seed->find_first_not_of("0123456789") != std::string::npos)
        return bad("the seed is missing or not a whole number");
    // strtoull sets errno on overflow but does not clear it on success, so an old error would look
    // like a bad seed. Twenty nines pass the length test and are caught this way.
    errno = 0;
    seed_ = std::strtoull(seed->c_str(), nullptr, 10);
    if (errno != 0) return bad("the seed is out of range");
    const std::string* scene = replay_.find("scene");
    if (!scene || !isSceneName(*scene)) return bad("the first scene is missing or not a scene name");
    scene_ = *scene;
    if (const std::string* scale = replay_.find("time-scale")) {
        char* end = nullptr;
        double d = std::strtod(scale->c_str(), &end);
        // "1.5x" stops at the x and is refused. An empty value reads as 0 and fails the lower
        // bound, while "nan" would slip past both comparisons and needs the finite test.
        if (*end != '\0' || !std::isfinite(d) || d <= 0 || d > 100) return bad("the time scale is not above 0 and at most 100");
        timeScale_ = static_cast<float>(d);
    }
    std::vector<std::pair<const char*, std::string>> files;
    for (const char* key : {"save", "settings"}) {
        const std::string* value = replay_.find(key);
        if (!value) return bad(std::string("the ") + key + " file is not recorded");
        // The session began without this file, so the scratch folder goes without it too.
        if (*value == "-") continue;
        if (*value == kUnrecorded)
            return bad(std::string("the session started from a ") + key + " file that could not be recorded (unreadable or over 64 KiB)");
        std::optional<std::string> bytes = decodeHex(*value, false);
        if (!bytes || bytes->size() > kMaxFileBytes) return bad(std::string("the recorded ") + key + " file is not valid hex of at most 64 KiB");
        files.emplace_back(key == std::string("save") ? kSaveFile : kSettingsFile, std::move(*bytes));
    }
    std::error_code ec;
    fs::path tmp = fs::temp_directory_path(ec);
    if (ec) tmp = "/tmp";
    std::string pattern = (tmp / "tavrune-replay-XXXXXX").string();
    // mkdtemp writes the final name over the six X characters, so it needs a writable buffer with
    // its own ending zero.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data())) return bad("cannot make a scratch data directory in " + pattern);
    // Set before the files are written, so that the destructor also removes the folder when a
    // write fails.
    scratch_ = name.data();
    for (const auto& [file, bytes] : files)
        if (!writeFile(scratch_ / file, bytes)) return bad("cannot write " + (scratch_ / file).string());
    return {};
}
