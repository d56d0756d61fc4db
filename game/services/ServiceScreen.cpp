/*
 * Builds a screen from its template and checks its root before handing it out. The check comes in
 * as a plain function pointer, so one body here serves the header's template for every component
 * type.
 */
#include "game/services/ServiceScreen.h"

#include "engine/data/Fields.h"
#include "engine/data/Resources.h"

eng::GameObject* instantiateServiceScreen(eng::Engine& engine, const std::string& templateName,
                                          const std::string& componentType, bool hasComponent(eng::GameObject&)) {
    eng::GameObject* root = nullptr;
    try {
        root = engine.instantiate(engine.resources().templateNamed(templateName), {0, 0, 0});
    } catch (const eng::DataError& e) {
        engine.log().error("the screen \"" + templateName + "\" cannot be built: " + e.what());
        return nullptr;
    }
    // A null root skips this test and is returned without a log line.
    if (root && !hasComponent(*root)) {
        engine.log().error("the screen \"" + templateName + "\" has no " + componentType + " on its root");
        engine.destroy(root);
        return nullptr;
    }
    return root;
}
