#pragma once
// Scripted input for headless runs, one event a line:
//   FRAME down         a finger goes down at that frame (0 is the first frame)
//   FRAME up           the finger is lifted at that frame
//   FRAME click NAME   clicks the button on the object called NAME at that frame
//   FRAME back         presses the back key (Escape) at that frame
//   FRAME focus-lost   the window loses focus at that frame (focus-gained: gets it back)
// Blank lines and lines starting with # are ignored.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class InputScript {
public:
    struct Frame {
        std::optional<bool> finger;  // true: goes down, false: is lifted
        std::vector<std::string> clicks;
        std::optional<bool> focus;  // true: regained, false: lost
        int backPresses = 0;
    };

    // Parses the text; on a bad line returns false and sets `error` to "LINE: reason".
    bool parse(const std::string& text, std::string& error);
    // Reads a file; on failure `error` says which file and why.
    bool load(const std::string& path, std::string& error);

    const Frame* at(uint64_t frame) const {
        auto it = frames_.find(frame);
        return it == frames_.end() ? nullptr : &it->second;
    }
    void fingerDown(uint64_t frame) { frames_[frame].finger = true; }
    void fingerUp(uint64_t frame) { frames_[frame].finger = false; }
    void click(uint64_t frame, std::string name) { frames_[frame].clicks.push_back(std::move(name)); }

private:
    std::map<uint64_t, Frame> frames_;
};

} // namespace eng
