#pragma once
// Visits the objects that are active in the hierarchy, in scene order (depth first, roots
// in the World's order, children in their order). An inactive object's subtree is skipped
// whole, since nothing under it can be active. `fn(GameObject&)` returns false to stop.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace eng {

namespace detail {
template <class Fn>
bool visitActiveTree(GameObject& object, Fn& fn) {
    if (!object.activeInHierarchy()) return true;
    if (!fn(object)) return false;
    for (GameObject* child : object.children())
        if (!visitActiveTree(*child, fn)) return false;
    return true;
}
} // namespace detail

template <class Fn>
void visitActiveObjects(const World& world, Fn&& fn) {
    world.forEachRoot([&](GameObject& root) { return detail::visitActiveTree(root, fn); });
}

} // namespace eng
