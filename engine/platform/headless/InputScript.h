#pragma once
// Scripted input for headless runs, one event a line:
//   FRAME down         a finger goes down at that frame (0 is the first frame)
//   FRAME up           the finger is lifted at that frame
//   FRAME click NAME   a one-frame tap at the middle of the object called NAME (UiSystem.h)
//   FRAME back         presses the back key (Escape) at that frame
//   FRAME focus-lost   the window loses focus at that frame (focus-gained: gets it back)
// Blank lines and lines starting with # are ignored. A down and an up on the same frame are a
// tap: the finger counts as down for that one frame, as a quick press between two polls does
// in the window. A script is a text file of at most kMaxBytes, lines of at most kMaxLine bytes.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class InputScript {
public:
    static constexpr size_t kMaxBytes = 4 << 20;
    static constexpr size_t kMaxLine = 256;

    struct Frame {
        std::optional<bool> finger;  // true: goes down, false: is lifted
        bool tap = false;            // down for this frame only (then finger is false)
        std::vector<std::string> clicks;
        std::optional<bool> focus;  // true: regained, false: lost
        int backPresses = 0;
    };

    // Parses the text; on a bad line returns false and sets `error` to "LINE: reason".
    bool parse(const std::string& text, std::string& error);
    // Reads a regular file; on failure `error` says which file and why.
    bool load(const std::string& path, std::string& error);

    const Frame* at(uint64_t frame) const {
        auto it = frames_.find(frame);
        return it == frames_.end() ? nullptr : &it->second;
    }
    void click(uint64_t frame, std::string name) { frames_[frame].clicks.push_back(std::move(name)); }

private:
    std::map<uint64_t, Frame> frames_;
};

} // namespace eng
