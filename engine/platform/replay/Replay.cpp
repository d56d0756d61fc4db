/*
 * Turns a recorded session into lines of text and back. text() writes the format and parse() reads
 * it in one pass, refusing the first fault it meets; line() serves both, since parse() hashes each
 * event in that spelling. The small checkers at the top decide which words are acceptable. parse()
 * leaves its own hash in eventsDigest and the file's in recordedEvents without comparing them, so
 * noticing a mismatch is up to the caller.
 */
#include "engine/platform/replay/Replay.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/data/LineReader.h"

namespace eng {

namespace {
const char* const kFirstLine = "tavrune-replay 1";

const char* kindWord(Replay::Event::Kind k) {
    using K = Replay::Event::Kind;
    switch (k) {
    case K::Seconds: return "seconds";
    case K::Touch: return "touch";
    case K::Mouse: return "mouse";
    case K::Focus: return "focus";
    case K::Back: return "back";
    case K::Click: return "click";
    case K::PointerDown: return "pointer-down";
    case K::PointerUp: return "pointer-up";
    case K::Quit: return "quit";
    }
    return "";
}

// Seventeen significant digits bring a double back bit for bit; nine a float.
std::string number(double d, int digits) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, d);
    return buffer;
}

// The digit check refuses the signs and leading blanks strtoull would accept, and 19 digits always
// fit in 64 bits, so the conversion cannot overflow. `out` is also written when the number exceeds
// `most`.
bool wholeNumber(const std::string& s, uint64_t most, uint64_t& out) {
    if (s.empty() || s.size() > 19 || s.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::strtoull(s.c_str(), nullptr, 10);
    return out <= most;
}

// The whole word must be consumed, so "1.5x" fails. errno refuses overflow such as "1e999", and
// isfinite refuses "inf" and "nan", which strtod reads without complaint.
bool finiteNumber(const std::string& s, double& out) {
    if (s.empty() || s.size() > 40) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    return *end == '\0' && errno == 0 && std::isfinite(out);
}

// The leading letter is what lets parse() tell a header line from an event line, which starts with
// a digit.
bool isKey(const std::string& s) {
    if (s.empty() || s.size() > 40 || !(s[0] >= 'a' && s[0] <= 'z')) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
    return true;
}

// Printable ASCII without spaces, so a value stays one word on its line.
bool isWord(const std::string& s) {
    // Bytes above 127 are refused whether char is signed (they are negative, so below the space)
    // or unsigned (above '~').
    for (char c : s)
        if (c <= ' ' || c > '~') return false;
    return !s.empty();
}
} // namespace

// The pointer refers into `header`, so a set() that appends, or another parse(), can invalidate
// it.
const std::string* Replay::find(const std::string& key) const {
    for (const auto& [k, v] : header)
        if (k == key) return &v;
    return nullptr;
}

// An existing key keeps its place and a new one goes last, so text() writes keys in the order they
// were first set. Nothing is checked here; for parse() to read the result back, key and value must
// pass isKey() and isWord().
void Replay::set(const std::string& key, std::string value) {
    for (auto& [k, v] : header)
        if (k == key) {
            v = std::move(value);
            return;
        }
    header.emplace_back(key, std::move(value));
}

// Chaining calls gives the same hash as one call over the joined bytes, which lets events be
// hashed line by line. The unsigned char keeps bytes above 127 from being sign-extended, and the
// product wraps modulo 2^64.
uint64_t Replay::digest(std::string_view bytes, uint64_t h) {
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

// Zero-padded, because parse() insists on exactly 16 digits: 255 becomes "00000000000000ff".
std::string Replay::hex64(uint64_t value) {
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// This spelling is what gets hashed, so changing it changes the digest of existing recordings. Two
// fingers down at frame 120 give "120 touch 2" and a newline.
std::string Replay::line(const Event& e) {
    std::string out = std::to_string(e.frame) + " " + kindWord(e.kind);
    using K = Event::Kind;
    switch (e.kind) {
    case K::Seconds: out += " " + number(e.number, 17); break;
    case K::Touch:
    case K::Mouse:
    case K::Focus:
    case K::Back: out += " " + std::to_string(static_cast<int>(e.number)); break;
    case K::Click: out += " " + e.name; break;
    case K::PointerDown:
    case K::PointerUp: out += " " + number(e.at.x, 9) + " " + number(e.at.y, 9); break;
    case K::Quit: break;
    }
    return out + "\n";
}

std::string Replay::text() const {
    std::string out = std::string(kFirstLine) + "\n";
    for (const auto& [k, v] : header) out += k + " " + v + "\n";
    for (const Event& e : events) out += line(e);
    // Writes the hash held in recordedEvents, not one computed from `events`; whoever edits the
    // events must update it.
    if (hasDigest) out += "digest " + hex64(recordedEvents) + " " + hex64(recordedState) + "\n";
    out += "end " + std::to_string(frames) + "\n";
    return out;
}

bool Replay::parse(const std::string& text, std::string& error) {
    header.clear();
    events.clear();
    frames = 0;
    hasDigest = false;
    recordedEvents = recordedState = 0;
    eventsDigest = kDigestStart;
    if (!LineReader::fits(text, kMaxBytes, "the replay", error)) return false;
    LineReader lines(text);
    bool ended = false;
    for (std::string_view line; lines.next(line);) {
        // Clears what was read so far, so a refused replay leaves no partial header, events or
        // frame count to play. The message is built by the caller before `frames` is reset, so it
        // can still quote the count.
        auto fail = [&](const std::string& why) {
            error = lines.fault(why);
            header.clear();
            events.clear();
            frames = 0;
            return false;
        };
        if (lines.number() == 1) {
            if (line != kFirstLine) return fail("not a replay (the first line should be \"" + std::string(kFirstLine) + "\")");
            continue;
        }
        std::istringstream words{std::string(line)};
        std::string first, verb, a, b, extra;
        if (!(words >> first)) continue;
        if (ended) return fail("nothing may follow the end line");
        if (first == "digest") {
            auto hex = [](const std::string& s, uint64_t& out) {
                if (s.size() != 16 || s.find_first_not_of("0123456789abcdef") != std::string::npos) return false;
                out = std::strtoull(s.c_str(), nullptr, 16);
                return true;
            };
            if (hasDigest) return fail("digest is given twice");
            if (!(words >> a >> b) || !hex(a, recordedEvents) || !hex(b, recordedState))
                return fail("digest needs two hashes of 16 hex digits");
            if (words >> extra) return fail("unexpected \"" + excerpt(extra) + "\" after the digest");
            hasDigest = true;
            continue;
        }
        if (hasDigest && first != "end") return fail("only the end line may follow the digest");
        if (first == "end") {
            if (!(words >> a) || !wholeNumber(a, kMaxFrames, frames))
                return fail("end needs the frame count, a whole number up to " + std::to_string(kMaxFrames));
            if (words >> extra) return fail("unexpected \"" + excerpt(extra) + "\" after the frame count");
            // Frames count from 0, so "end 100" allows events up to frame 99. Events are already
            // in order, so checking the last one covers them all.
            if (!events.empty() && events.back().frame >= frames)
                return fail("the session ran " + std::to_string(frames) + " frames, but an event is at frame " +
                            std::to_string(events.back().frame));
            ended = true;
            continue;
        }
        // Tested after "digest" and "end", which would pass as keys themselves and so can't be
        // used as header keys.
        if (isKey(first)) {
            // Header lines get a larger limit than the kMaxLine applied to events below, as one
            // value may take 262144 bytes; the extra 512 leave room for the key and blanks.
            if (line.size() > kMaxValue + kMaxLine) return fail("the value of " + first + " is too long");
            if (!events.empty()) return fail("\"" + first + "\" comes after the first frame");
            if (!(words >> a) || !isWord(a) || a.size() > kMaxValue) return fail(first + " needs one printable word");
            if (words >> extra) return fail("unexpected \"" + excerpt(extra) + "\" after the value of " + first);
            if (find(first)) return fail(first + " is given twice");
            header.emplace_back(first, a);
            continue;
        }
        if (line.size() > kMaxLine) return fail(LineReader::tooLong(kMaxLine));
        Event e;
        if (!wholeNumber(first, kMaxFrames, e.frame))
            return fail("expected a frame number, a header key or end, got \"" + excerpt(first) + "\"");
        // Equal frame numbers are fine: several events may share a frame and keep their order.
        if (!events.empty() && e.frame < events.back().frame) return fail("frame " + first + " comes after a later frame");
        if (!(words >> verb)) return fail("expected an event after the frame number");
        using K = Event::Kind;
        uint64_t n = 0;
        if (verb == "seconds") {
            e.kind = K::Seconds;
            if (!(words >> a) || !finiteNumber(a, e.number) || e.number < 0 || e.number > 1)
                return fail("seconds needs a number from 0 to 1");
        } else if (verb == "touch" || verb == "mouse" || verb == "focus" || verb == "back") {
            e.kind = verb == "touch" ? K::Touch : verb == "mouse" ? K::Mouse : verb == "focus" ? K::Focus : K::Back;
            const uint64_t most = e.kind == K::Touch ? kMaxTouches : e.kind == K::Back ? 100 : 1;
            if (!(words >> a) || !wholeNumber(a, most, n)) return fail(verb + " needs a whole number from 0 to " + std::to_string(most));
            e.number = static_cast<double>(n);
        } else if (verb == "click") {
            e.kind = K::Click;
            if (!(words >> e.name) || !isWord(e.name)) return fail("click needs an object name");
        } else if (verb == "pointer-down" || verb == "pointer-up") {
            e.kind = verb == "pointer-down" ? K::PointerDown : K::PointerUp;
            double x, y;
            // The order of the tests matters: x and y have no value until both finiteNumber()
            // calls succeed.
            if (!(words >> a >> b) || !finiteNumber(a, x) || !finiteNumber(b, y) || std::fabs(x) > 1e6 || std::fabs(y) > 1e6)
                return fail(verb + " needs two coordinates");
            e.at = {static_cast<float>(x), static_cast<float>(y)};
        } else if (verb == "quit") {
            e.kind = K::Quit;
        } else {
            return fail("unknown event \"" + excerpt(verb) + "\"");
        }
        if (words >> extra) return fail("unexpected \"" + excerpt(extra) + "\" after " + verb);
        // Hashes the event as line() spells it, so "007 touch 02" counts as "7 touch 2". This must
        // precede the move below, which may empty the click's name.
        eventsDigest = digest(Replay::line(e), eventsDigest);
        events.push_back(std::move(e));
    }
    if (lines.number() == 0) {
        error = "1: empty (a replay starts with \"" + std::string(kFirstLine) + "\")";
        return false;
    }
    // `frames` needs no reset here, since only an end line sets it.
    if (!ended) {
        error = lines.fault("the replay is cut short (no end line)");
        header.clear();
        events.clear();
        return false;
    }
    return true;
}

bool Replay::load(const std::string& path, std::string& error) {
    return parseTextFile(
        path, kMaxBytes, [this](const std::string& text, std::string& why) { return parse(text, why); }, error);
}

} // namespace eng
