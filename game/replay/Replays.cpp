#include "game/replay/Replays.h"

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/BoundedFile.h"
#include "engine/platform/replay/BuildId.h"
#include "game/GamePaths.h"
#include "game/state/SaveSystem.h"

namespace fs = std::filesystem;

namespace {
constexpr int kKeptRuns = 10;
constexpr const char* kSaveFile = "tavrune.qsv";
constexpr const char* kSettingsFile = "settings.json";
constexpr const char* kUnrecorded = "unrecorded";

// Files go in as hex, one word on their line; "-" when there was none.
std::string hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::optional<std::string> unhex(const std::string& text) {
    auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; };
    if (text.size() % 2 != 0) return std::nullopt;
    std::string out;
    for (size_t i = 0; i < text.size(); i += 2) {
        int hi = digit(text[i]), lo = digit(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

// FNV-1a, fed file by file.
struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void mix(const char* p, size_t n) {
        for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * 1099511628211ull;
    }
    void file(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        char buffer[1 << 14];
        while (in.read(buffer, sizeof buffer) || in.gcount() > 0) mix(buffer, static_cast<size_t>(in.gcount()));
    }
};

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
        name.erase(0, std::min(name.size(), prefix.size()));
        name.erase(0, name.find_first_not_of('/'));
        files.emplace_back(std::move(name), it->path());
    }
    std::sort(files.begin(), files.end());
    Fnv f;
    for (const auto& [name, file] : files) {
        f.mix(name.c_str(), name.size() + 1);
        f.file(file);
    }
    return f.h;
}

namespace {
bool writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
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
    std::string id = eng::buildId();
    char data[24];
    const uint64_t hash = dataTreeHash(gamePaths().data) ^ hashFile(fs::path(gamePaths().assets) / "sprites.json");
    std::snprintf(data, sizeof data, "%016llx", static_cast<unsigned long long>(hash));
    return (id.empty() ? "unknown" : id) + "/" + data;
}

void beginRecording(eng::Replay& replay, const std::string& dataDir, uint64_t seed,
                    const std::string& scene, std::optional<float> timeScale) {
    replay.set("fingerprint", replayFingerprint());
    replay.set("seed", std::to_string(seed));
    replay.set("scene", scene);
    if (timeScale) {
        char text[32];
        std::snprintf(text, sizeof text, "%.9g", *timeScale);
        replay.set("time-scale", text);
    }
    for (const char* file : {kSaveFile, kSettingsFile}) {
        // A file that is there but cannot be carried is marked, so that playback refuses
        // rather than start from something else.
        const std::string path = (fs::path(dataDir) / file).string();
        std::string bytes, why;
        std::error_code ec;
        const char* key = file == kSaveFile ? "save" : "settings";
        if (!fs::exists(path, ec))
            replay.set(key, "-");
        else if (eng::readBoundedFile(path, ReplayPlayback::kMaxFileBytes, bytes, why))
            replay.set(key, hex(bytes));
        else
            replay.set(key, kUnrecorded);
    }
}

BestScores savedBestScores(const std::string& dataDir) {
    SaveSystem::Inspection saved = SaveSystem::Inspect((fs::path(dataDir) / kSaveFile).string());
    if (!saved.record) return {};
    return {saved.record->bestScore, saved.record->bestScorePro};
}

void storeRecording(const eng::Replay& replay, const std::string& dataDir, BestScores before, BestScores after,
                    eng::Log& log) {
    fs::path folder = fs::path(dataDir) / "replays";
    std::error_code ec;
    fs::create_directories(folder, ec);
    // Runs are numbered on from the newest kept one.
    std::vector<std::pair<unsigned long, fs::path>> runs;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        unsigned long n = 0;
        char tail = 0;
        if (name.size() == 17 && std::sscanf(name.c_str(), "run-%6lu.replay%c", &n, &tail) == 1) runs.emplace_back(n, it->path());
    }
    std::sort(runs.begin(), runs.end());
    unsigned long next = runs.empty() ? 1 : runs.back().first % 999999 + 1;
    char name[32];
    std::snprintf(name, sizeof name, "run-%06lu.replay", next);
    fs::path path = folder / name;
    fs::path temp = folder / (std::string(name) + ".tmp");
    const std::string text = replay.text();
    // Hours of play in a window; a file the reader would refuse is not kept.
    if (text.size() > eng::Replay::kMaxBytes) {
        log.warning("the session is too long to keep as a replay (" + std::to_string(text.size() >> 20) + " MiB)");
        return;
    }
    if (!writeFile(temp, text) || (fs::rename(temp, path, ec), ec)) {
        fs::remove(temp, ec);
        log.warning("cannot write the replay " + path.string());
        return;
    }
    runs.emplace_back(next, path);
    for (size_t i = 0; i + kKeptRuns < runs.size(); ++i) fs::remove(runs[i].second, ec);
    auto keepBest = [&](int was, int now, const char* file) {
        if (now <= was) return;
        fs::path best = folder / file;
        fs::path bestTemp = folder / (std::string(file) + ".tmp");
        if (!writeFile(bestTemp, text) || (fs::rename(bestTemp, best, ec), ec)) {
            fs::remove(bestTemp, ec);
            log.warning("cannot write the replay " + best.string());
        }
    };
    keepBest(before.normal, after.normal, "best-normal.replay");
    keepBest(before.pro, after.pro, "best-pro.replay");
}

ReplayPlayback::~ReplayPlayback() {
    std::error_code ec;
    if (!scratch_.empty()) fs::remove_all(scratch_, ec);
}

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
    const std::string* seed = replay_.find("seed");
    if (!seed || seed->empty() || seed->size() > 20 || seed->find_first_not_of("0123456789") != std::string::npos)
        return bad("the seed is missing or not a whole number");
    errno = 0;
    seed_ = std::strtoull(seed->c_str(), nullptr, 10);
    if (errno != 0) return bad("the seed is out of range");
    const std::string* scene = replay_.find("scene");
    if (!scene || !isSceneName(*scene)) return bad("the first scene is missing or not a scene name");
    scene_ = *scene;
    if (const std::string* scale = replay_.find("time-scale")) {
        char* end = nullptr;
        double d = std::strtod(scale->c_str(), &end);
        if (*end != '\0' || !std::isfinite(d) || d <= 0 || d > 100) return bad("the time scale is not above 0 and at most 100");
        timeScale_ = static_cast<float>(d);
    }
    std::vector<std::pair<const char*, std::string>> files;
    for (const char* key : {"save", "settings"}) {
        const std::string* value = replay_.find(key);
        if (!value) return bad(std::string("the ") + key + " file is not recorded");
        if (*value == "-") continue;
        if (*value == kUnrecorded)
            return bad(std::string("the session started from a ") + key + " file that could not be recorded (unreadable or over 64 KiB)");
        std::optional<std::string> bytes = unhex(*value);
        if (!bytes || bytes->size() > kMaxFileBytes) return bad(std::string("the recorded ") + key + " file is not valid hex of at most 64 KiB");
        files.emplace_back(key == std::string("save") ? kSaveFile : kSettingsFile, std::move(*bytes));
    }
    std::error_code ec;
    fs::path tmp = fs::temp_directory_path(ec);
    if (ec) tmp = "/tmp";
    std::string pattern = (tmp / "tavrune-replay-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data())) return bad("cannot make a scratch data directory in " + pattern);
    scratch_ = name.data();
    for (const auto& [file, bytes] : files)
        if (!writeFile(scratch_ / file, bytes)) return bad("cannot write " + (scratch_ / file).string());
    return {};
}
