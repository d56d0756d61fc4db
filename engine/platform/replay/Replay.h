#pragma once
// A recording of one session: what the backend handed the engine in each frame (the frame's
// seconds and its input sample), kept as changes so a long session stays a small text file.
// Played back through the same engine and data with the same seed, it ends in the same state.
//
// The text, one item a line:
//   tavrune-replay 1           the format; always the first line
//   KEY VALUE                  what the game stores about the session (no spaces in either)
//   FRAME seconds S            the frame time from this frame on
//   FRAME touch N              fingers down from this frame on (0..10)
//   FRAME mouse 0|1            the left mouse button from this frame on
//   FRAME focus 0|1            the window's focus from this frame on
//   FRAME back N               back presses in this frame
//   FRAME click NAME           a scripted click in this frame
//   FRAME pointer-down X Y     a pointer press in this frame, in reference pixels
//   FRAME pointer-up X Y       its release
//   FRAME quit                 the window was closed in this frame
//   digest EVENTS STATE        two 64-bit hashes in hex: of the event lines above, and of the
//                              state the session ended in (the game's --dump-state)
//   end FRAMES                 how many frames the session ran; always the last line
// Blank lines are skipped. Frame numbers never go down and are below FRAMES. A file is read as outside input: at most
// kMaxBytes, lines of at most kMaxLine bytes, and any fault is refused with its line number.
//
// The digest line is missing only from a session that did not end (a crash): its recording is
// closed at the next start with the frames it had written. The events' hash is over each
// event's line as text() writes it, so it stands for what the events mean, not their spelling.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

struct Replay {
    static constexpr size_t kMaxBytes = 256u << 20;
    static constexpr size_t kMaxLine = 512;
    static constexpr size_t kMaxValue = 256 << 10;   // one header value (a saved file, in hex)
    static constexpr uint64_t kMaxFrames = 1'000'000'000;  // over a year at 30 frames a second
    static constexpr int kMaxTouches = 10;

    struct Event {
        enum class Kind { Seconds, Touch, Mouse, Focus, Back, Click, PointerDown, PointerUp, Quit };
        uint64_t frame = 0;
        Kind kind = Kind::Seconds;
        double number = 0;   // Seconds, Touch, Mouse, Focus, Back
        Vec2 at;             // PointerDown, PointerUp
        std::string name;    // Click
    };

    std::vector<std::pair<std::string, std::string>> header;
    std::vector<Event> events;
    uint64_t frames = 0;
    // From the digest line, when there is one: what the session wrote down.
    bool hasDigest = false;
    uint64_t recordedEvents = 0;
    uint64_t recordedState = 0;
    // parse(): the hash of the events as read, to compare with recordedEvents.
    uint64_t eventsDigest = 0;

    // FNV-1a, 64 bits, continued from `h`; kDigestStart starts one.
    static constexpr uint64_t kDigestStart = 1469598103934665603ull;
    static uint64_t digest(std::string_view bytes, uint64_t h = kDigestStart);
    static std::string hex64(uint64_t value);
    // One event's line, newline included.
    static std::string line(const Event& e);

    // The value of a header key; nullptr when absent.
    const std::string* find(const std::string& key) const;
    void set(const std::string& key, std::string value);

    std::string text() const;
    // Parses the text; on a fault returns false and sets `error` to "LINE: reason".
    bool parse(const std::string& text, std::string& error);
    // Reads a regular file; on failure `error` names the file and says why.
    bool load(const std::string& path, std::string& error);
};

} // namespace eng
