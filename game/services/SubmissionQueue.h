#pragma once
// The online submissions waiting to be sent, one file each in "boards-queue/" in the data
// directory, so that a score made offline, or before a crash, is sent when the service is
// next reachable. A file holds the signed body and its signature exactly as they are posted;
// it is written whole and renamed into place, and removed only once the service has answered
// it (accepted, or refused for good, which keeps it as "<file>.refused" with a log line).
// Files are named by the time they were queued, so they are sent in the order played.
// Not thread-safe: one thread works on one queue folder at a time.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class SubmissionQueue {
public:
    struct Item {
        std::string body;       // the JSON text that was signed
        std::string signature;  // hex
    };

    static constexpr const char* kFolder = "boards-queue";
    static constexpr size_t kMaxFileBytes = 8u << 20;

    explicit SubmissionQueue(const std::string& dataDir) : folder_(std::filesystem::path(dataDir) / kFolder) {}

    // Writes the item; `submissionId` names the file. Returns an empty string or why it failed.
    std::string add(const Item& item, const std::string& submissionId, uint64_t queuedAtMs);
    // The waiting files, oldest first.
    std::vector<std::filesystem::path> waiting() const;
    // Reads one; nullopt with `error` set when it is damaged (it is then set aside).
    std::optional<Item> read(const std::filesystem::path& file, std::string& error) const;
    void remove(const std::filesystem::path& file) const;
    void setAside(const std::filesystem::path& file) const;

    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};
