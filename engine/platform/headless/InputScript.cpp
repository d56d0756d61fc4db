/*
 * Turns script text into events stored by frame number, where the headless backend looks them up
 * with at(). Lines need not be in frame order, and several may add to the same frame. Events are
 * stored as lines are read, so those before a bad line remain, and a second parse adds to the
 * first.
 */
#include "engine/platform/headless/InputScript.h"

#include <cstdlib>
#include <sstream>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/data/LineReader.h"

namespace eng {

bool InputScript::parse(const std::string& text, std::string& error) {
    if (!LineReader::fits(text, kMaxBytes, "the script", error)) return false;
    LineReader lines(text);
    for (std::string_view line; lines.next(line);) {
        auto fail = [&](const std::string& why) {
            error = lines.fault(why);
            return false;
        };
        if (line.size() > kMaxLine) return fail(LineReader::tooLong(kMaxLine));
        std::istringstream words{std::string(line)};
        std::string frameText, verb, name, extra;
        if (!(words >> frameText) || frameText[0] == '#') continue;
        // Digits alone rule out a sign, and 12 of them stay far below the 64-bit limit, so the
        // conversion cannot overflow.
        if (frameText.find_first_not_of("0123456789") != std::string::npos || frameText.size() > 12)
            return fail("expected a frame number, got \"" + excerpt(frameText) + "\"");
        uint64_t frame = std::strtoull(frameText.c_str(), nullptr, 10);
        if (!(words >> verb)) return fail("expected an event after the frame number");
        if (verb == "down" || verb == "up") {
            if (words >> extra) return fail("unexpected \"" + excerpt(extra) + "\" after " + verb);
            Frame& f = frames_[frame];
            bool down = verb == "down";
            // A press and its release in one frame still count as one frame of touch.
            f.tap = !down && f.finger == true;
            // Set after tap, which needs the earlier state: "5 down" then "5 up" gives tap true
            // and finger false, while up then down gives tap false and finger true.
            f.finger = down;
        } else if (verb == "back" || verb == "focus-lost" || verb == "focus-gained") {
            if (words >> extra) return fail("unexpected \"" + excerpt(extra) + "\" after " + verb);
            // Back presses on one frame add up, but the last focus event wins.
            if (verb == "back") ++frames_[frame].backPresses;
            else frames_[frame].focus = verb == "focus-gained";
        } else if (verb == "click") {
            if (!(words >> name)) return fail("click needs an object name");
            if (words >> extra) return fail("unexpected \"" + excerpt(extra) + "\" after the object name");
            frames_[frame].clicks.push_back(name);
        } else {
            return fail("unknown event \"" + excerpt(verb) + "\" (expected down, up, click, back, focus-lost or focus-gained)");
        }
    }
    return true;
}

bool InputScript::load(const std::string& path, std::string& error) {
    return parseTextFile(
        path, kMaxBytes, [this](const std::string& text, std::string& why) { return parse(text, why); }, error);
}

} // namespace eng
