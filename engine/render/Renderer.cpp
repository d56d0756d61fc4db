#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/core/SceneWalk.h"
#include "engine/render/WorldDrawable.h"

namespace eng {

Renderer::Renderer(World& world) : world_(world) {}
Renderer::~Renderer() = default;

void Renderer::build(DrawList& list) {
    list.reset();
    list.clear = Color{0, 0, 0, 1};

    // One walk of the scene finds the main camera and everything it may draw. Walking, rather
    // than keeping a list of what is enabled, gives scene order for free however objects were
    // created, re-parented or re-enabled.
    entries_.clear();
    const Camera* camera = nullptr;
    visitActiveObjects(world_, [&](GameObject& o) {
        for (auto& c : o.components()) {
            if (!c->enabled()) continue;
            if (!camera)
                if (auto* cam = dynamic_cast<const Camera*>(c.get())) camera = cam;
            if (auto* d = dynamic_cast<const WorldDrawable*>(c.get()))
                entries_.push_back({d->sortingOrder(), static_cast<int>(entries_.size()), d});
        }
        return true;
    });

    if (camera) {
        list.clear = camera->backgroundColor();
        // The sequence makes every key distinct, so an unstable sort gives the stable order
        // without std::stable_sort's scratch buffer.
        std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
            return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
        });
        CameraView view = camera->view();
        for (const Entry& e : entries_) e.drawable->draw(view, list);
    }
}

} // namespace eng
