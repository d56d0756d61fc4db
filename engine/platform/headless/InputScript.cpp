#include "engine/platform/headless/InputScript.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace eng {

bool InputScript::parse(const std::string& text, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string frameText, verb, name, extra;
        if (!(words >> frameText) || frameText[0] == '#') continue;
        auto fail = [&](const std::string& why) {
            error = std::to_string(number) + ": " + why;
            return false;
        };
        if (frameText.find_first_not_of("0123456789") != std::string::npos || frameText.size() > 12)
            return fail("expected a frame number, got \"" + frameText + "\"");
        uint64_t frame = std::strtoull(frameText.c_str(), nullptr, 10);
        if (!(words >> verb)) return fail("expected an event after the frame number");
        if (verb == "down" || verb == "up") {
            if (words >> extra) return fail("unexpected \"" + extra + "\" after " + verb);
            frames_[frame].finger = verb == "down";
        } else if (verb == "back" || verb == "focus-lost" || verb == "focus-gained") {
            if (words >> extra) return fail("unexpected \"" + extra + "\" after " + verb);
            if (verb == "back") ++frames_[frame].backPresses;
            else frames_[frame].focus = verb == "focus-gained";
        } else if (verb == "click") {
            if (!(words >> name)) return fail("click needs an object name");
            if (words >> extra) return fail("unexpected \"" + extra + "\" after the object name");
            frames_[frame].clicks.push_back(name);
        } else {
            return fail("unknown event \"" + verb + "\" (expected down, up, click, back, focus-lost or focus-gained)");
        }
    }
    return true;
}

bool InputScript::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string why;
    if (!parse(text.str(), why)) {
        error = path + ":" + why;
        return false;
    }
    return true;
}

} // namespace eng
