#pragma once
// A recording written to its file as the session goes, so that memory stays flat however long
// the session runs and a crash leaves what was written: events go to a small buffer that is
// written out when it fills, at least every couple of seconds, and whenever flush() is called
// (the game does at the end of each run). finish() writes the digest and end lines, flushes
// the file to the disk and closes it.
//
// The file is created exclusively (see eng::createExclusive), never through a link. When the
// buffer is written, a frame that had no event of its own gets its frame time written again,
// so that a recording cut short by a crash still says how far the session got.
#include <chrono>
#include <cstdint>
#include <string>

#include "engine/platform/replay/ReplayBackends.h"

namespace eng {

class ReplayWriter : public ReplaySink {
public:
    static constexpr size_t kBufferBytes = 16 << 10;
    static constexpr double kFlushSeconds = 2.0;

    ReplayWriter() = default;
    ~ReplayWriter() override;
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    // Creates `path` and writes the first line and `header`'s keys. Returns an empty string,
    // or why not; the writer then takes events and writes nothing.
    std::string open(const std::string& path, const Replay& header);
    bool isOpen() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }

    void add(Replay::Event event) override;
    void frameDone(uint64_t frames, double seconds) override;
    // Writes out the buffer; false when the file cannot take it (said once in error()).
    bool flush();
    // The digest and end lines; `stateDigest` is the hash of the state the session ended in.
    // Returns an empty string, or why the file is not complete.
    std::string finish(uint64_t stateDigest);

    uint64_t frames() const { return frames_; }
    uint64_t eventsDigest() const { return digest_; }
    const std::string& error() const { return error_; }

private:
    void write(const std::string& text);

    int fd_ = -1;
    std::string path_;
    std::string buffer_;
    std::string error_;
    uint64_t digest_ = Replay::kDigestStart;
    uint64_t frames_ = 0;
    uint64_t lastEventFrame_ = 0;
    bool anyEvent_ = false;
    double seconds_ = 0;
    std::chrono::steady_clock::time_point lastFlush_ = std::chrono::steady_clock::now();
};

} // namespace eng
