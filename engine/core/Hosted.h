#pragma once
// Objects the game owns and lends to the engine for the engine's lifetime, so that its
// components can reach them through the engine they already hold, instead of through a global:
// at most one per type, stored without ownership. The game provides them before the first
// frame and withdraws them (or outlives the engine).
//
// Frame hooks run once per frame on the main thread, right after input is sampled and before
// any start or update, in the order they were added. Outside answers (services, workers) are
// delivered there, so they are seen by the whole frame that follows and never arrive inside
// the call that asked for them.
#include <functional>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace eng {

class Hosted {
public:
    template <class T>
    void provide(T* object) {
        if (object) objects_[std::type_index(typeid(T))] = object;
        else objects_.erase(std::type_index(typeid(T)));
    }
    // The object provided for T, or nullptr.
    template <class T>
    T* get() const {
        auto it = objects_.find(std::type_index(typeid(T)));
        return it == objects_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Returns an id for removeFrameHook.
    int addFrameHook(std::function<void()> hook) {
        hooks_.emplace_back(++lastHook_, std::move(hook));
        return lastHook_;
    }
    void removeFrameHook(int id) {
        std::erase_if(hooks_, [id](const auto& h) { return h.first == id; });
    }
    void runFrameHooks() {
        // A hook may add or remove hooks; the ones present when the frame began run.
        auto running = hooks_;
        for (auto& [id, hook] : running) hook();
    }

private:
    std::unordered_map<std::type_index, void*> objects_;
    std::vector<std::pair<int, std::function<void()>>> hooks_;
    int lastHook_ = 0;
};

} // namespace eng
