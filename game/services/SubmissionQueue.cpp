/*
 * Makes the folder itself the queue: each submission is one JSON file whose name sorts by time,
 * and no list is kept in memory between calls. add() writes under a temporary name, syncs and
 * renames; waiting() lists the finished files; read() returns one or renames it out of the list. A
 * file that was read stays queued until remove() is called.
 */
#include "game/services/SubmissionQueue.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/data/BoundedFile.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kSuffix = ".json";

// Mode 0600 keeps the file to its owner. close() comes first in the last test, so the descriptor
// is released even after a failed write, and its own error counts too.
bool syncedWrite(const fs::path& path, const std::string& text) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool ok = eng::writeAll(fd, text) && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}
} // namespace

std::string SubmissionQueue::add(const Item& item, const std::string& submissionId, uint64_t queuedAtMs) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    char stamp[24];
    // The zeros make name order equal time order: 1700000000000 becomes "0001700000000000-".
    std::snprintf(stamp, sizeof stamp, "%016llu-", static_cast<unsigned long long>(queuedAtMs));
    const fs::path file = folder_ / (stamp + submissionId + kSuffix);
    // The ".tmp" ending keeps a half-written file out of waiting(), and sharing the folder keeps
    // the rename within one file system.
    const fs::path temp = folder_ / (stamp + submissionId + ".tmp");
    const std::string text = nlohmann::json{{"body", item.body}, {"signature", item.signature}}.dump();
    if (!syncedWrite(temp, text)) {
        fs::remove(temp, ec);
        return "cannot write " + temp.string();
    }
    fs::rename(temp, file, ec);
    if (ec) {
        fs::remove(temp, ec);
        return "cannot rename " + temp.string() + ": " + ec.message();
    }
    // Syncing the file does not cover its new name; the folder has to be synced as well.
    eng::syncFolder(folder_.string());
    return {};
}

std::vector<fs::path> SubmissionQueue::waiting() const {
    std::vector<fs::path> files;
    std::error_code ec;
    // A folder not yet created sets `ec` and gives an empty list. A name ending in ".json.refused"
    // has the extension ".refused", so it is not listed.
    for (auto it = fs::directory_iterator(folder_, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (it->path().extension() == kSuffix && it->is_regular_file(ec)) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    return files;
}

std::optional<SubmissionQueue::Item> SubmissionQueue::read(const fs::path& file, std::string& error) const {
    std::string text;
    if (!eng::readBoundedFile(file.string(), kMaxFileBytes, text, error)) {
        setAside(file);
        return std::nullopt;
    }
    // Without exceptions, bad JSON gives a discarded value, which fails the is_object() test.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object() || !j.contains("body") || !j["body"].is_string() || !j.contains("signature") ||
        !j["signature"].is_string()) {
        error = file.string() + ": not a queued submission";
        setAside(file);
        return std::nullopt;
    }
    return Item{j["body"].get<std::string>(), j["signature"].get<std::string>()};
}

void SubmissionQueue::remove(const fs::path& file) const {
    std::error_code ec;
    fs::remove(file, ec);
    eng::syncFolder(folder_.string());
}

void SubmissionQueue::setAside(const fs::path& file) const {
    std::error_code ec;
    fs::rename(file, file.string() + ".refused", ec);
}
