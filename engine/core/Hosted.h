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
#include <deque>
#include <functional>
#include <typeindex>
#include <unordered_map>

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

    // Returns an id for removeFrameHook. A hook added while the hooks run first runs in the
    // next frame.
    int addFrameHook(std::function<void()> hook) {
        hooks_.push_back({++lastHook_, true, std::move(hook)});
        return lastHook_;
    }
    // A hook removed while the hooks run (by itself or another) does not run again.
    void removeFrameHook(int id) {
        for (Hook& h : hooks_)
            if (h.id == id) h.live = false;
        if (!running_) compact();
    }
    // Called by the engine once per frame.
    void runFrameHooks() {
        running_ = true;
        // A deque keeps the running hook in place while another is added behind it, and a
        // removed hook is only marked until the loop is over.
        for (size_t i = 0, count = hooks_.size(); i < count; ++i)
            if (hooks_[i].live) hooks_[i].run();
        running_ = false;
        compact();
    }

private:
    struct Hook {
        int id;
        bool live;
        std::function<void()> run;
    };
    void compact() {
        std::erase_if(hooks_, [](const Hook& h) { return !h.live; });
    }

    std::unordered_map<std::type_index, void*> objects_;
    std::deque<Hook> hooks_;
    int lastHook_ = 0;
    bool running_ = false;
};

} // namespace eng
