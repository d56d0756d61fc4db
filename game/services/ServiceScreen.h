#pragma once
// The local services draw their own screens (the video, the leaderboards) from templates in
// data/templates, each driven by one component on its root.
#include <string>

#include "engine/Engine.h"

// The root of a new `templateName`, or nullptr with a log line when the template is missing,
// broken or does not carry `componentType` on its root (then nothing of it is left behind).
eng::GameObject* instantiateServiceScreen(eng::Engine& engine, const std::string& templateName,
                                          const std::string& componentType, bool hasComponent(eng::GameObject&));

template <class T>
T* instantiateServiceScreen(eng::Engine& engine, const std::string& templateName, const std::string& componentType) {
    eng::GameObject* root = instantiateServiceScreen(engine, templateName, componentType,
                                                     [](eng::GameObject& o) { return o.getComponent<T>() != nullptr; });
    return root ? root->getComponent<T>() : nullptr;
}
