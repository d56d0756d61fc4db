#pragma once
// Scene loading by name. A load asked for during a frame happens at the end of that frame
// (step 7), after the destroys: the active scene's objects go, except those marked to survive
// loads, and the new scene's objects are created and awoken. A scene file that fails to load
// leaves the current scene as it was and logs why.
#include <optional>
#include <string>
#include <utility>

namespace eng {

class SceneManager {
public:
    // Asks for `name` to be loaded at the end of this frame. A later request in the same
    // frame replaces an earlier one.
    void load(std::string name) { pending_ = std::move(name); }
    // Asks for the active scene to be loaded again, from its file.
    void reload() { pending_ = active_; }

    const std::string& activeSceneName() const { return active_; }
    const std::optional<std::string>& pending() const { return pending_; }
    // The load asked for, which is then no longer pending (the engine's step 7).
    std::optional<std::string> takePending() { return std::exchange(pending_, std::nullopt); }

private:
    friend class World;
    std::string active_;
    std::optional<std::string> pending_;
};

} // namespace eng
