/*
 * Streams a session to a file through one buffer, keeping a running hash of the event lines. After
 * open(), add() and frameDone() take the session frame by frame and finish() seals the file. Lines
 * must be hashed in the order they reach the file, because parse() hashes them in that order.
 */
#include "engine/platform/replay/ReplayWriter.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/data/BoundedFile.h"

namespace eng {

ReplayWriter::~ReplayWriter() {
    if (fd_ >= 0) {
        flush();
        ::close(fd_);
    }
}

std::string ReplayWriter::open(const std::string& path, const Replay& header) {
    path_ = path;
    fd_ = createExclusive(path, error_);
    if (fd_ < 0) return error_;
    // Must stay equal to kFirstLine in Replay.cpp, or parse() refuses the file.
    std::string text = "tavrune-replay 1\n";
    for (const auto& [k, v] : header.header) text += k + " " + v + "\n";
    write(text);
    if (!flush()) return error_;
    return {};
}

// A full buffer is written out before the text goes in, so a frame mark that flush() adds
// always comes before the event that follows it.
void ReplayWriter::write(const std::string& text) {
    if (buffer_.size() + text.size() > kBufferBytes) flush();
    buffer_ += text;
}

void ReplayWriter::add(Replay::Event event) {
    const std::string line = Replay::line(event);
    // Written before it is hashed: write() may flush, and flush() may put a frame mark, with its
    // own hash step, ahead of this line.
    if (fd_ >= 0) write(line);
    digest_ = Replay::digest(line, digest_);
    lastEventFrame_ = event.frame;
    anyEvent_ = true;
}

void ReplayWriter::frameDone(uint64_t frames, double seconds) {
    frames_ = frames;
    seconds_ = seconds;
    // Checked every 64 frames: a clock read is cheap, but not free at thousands of frames a second.
    if (fd_ >= 0 && (frames & 63) == 0 &&
        std::chrono::duration<double>(std::chrono::steady_clock::now() - lastFlush_).count() >= kFlushSeconds)
        flush();
}

bool ReplayWriter::flush() {
    if (fd_ < 0) return false;
    // With frames_ at 128 and the last event at frame 100, a mark goes in at frame 127. Recording
    // it as the last event prevents a second mark for that frame.
    if (frames_ > 0 && (!anyEvent_ || lastEventFrame_ + 1 < frames_)) {
        Replay::Event mark;
        mark.frame = frames_ - 1;
        mark.kind = Replay::Event::Kind::Seconds;
        mark.number = seconds_;
        const std::string line = Replay::line(mark);
        digest_ = Replay::digest(line, digest_);
        lastEventFrame_ = mark.frame;
        anyEvent_ = true;
        buffer_ += line;
    }
    lastFlush_ = std::chrono::steady_clock::now();
    if (buffer_.empty()) return true;
    if (!writeAll(fd_, buffer_)) {
        if (error_.empty()) error_ = path_ + ": " + std::strerror(errno);
        buffer_.clear();
        return false;
    }
    buffer_.clear();
    return true;
}

std::string ReplayWriter::finish(uint64_t stateDigest) {
    if (fd_ < 0) return error_.empty() ? path_ + ": not open" : error_;
    // Bypasses flush(), so no frame mark is added; the end line gives the count.
    buffer_ += "digest " + Replay::hex64(digest_) + " " + Replay::hex64(stateDigest) + "\n";
    buffer_ += "end " + std::to_string(frames_) + "\n";
    const bool written = writeAll(fd_, buffer_);
    buffer_.clear();
    if ((!written || ::fsync(fd_) != 0) && error_.empty()) error_ = path_ + ": " + std::strerror(errno);
    if (::close(fd_) != 0 && error_.empty()) error_ = path_ + ": " + std::strerror(errno);
    fd_ = -1;
    return error_;
}

} // namespace eng
