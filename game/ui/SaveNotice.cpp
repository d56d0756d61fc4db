#include "game/ui/SaveNotice.h"

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"

void showSaveRefusal(eng::Engine& engine, const std::string& why) {
    eng::GameObject* root = engine.createObject("UI_SaveNotice");
    root->addComponent<eng::Canvas>()->setSortOrder(200);
    const std::string said = "Progress is not being saved: " + why + ".\nClose the game and check its data folder.";
    // Labels only (a panel would take the presses behind it); a dark copy two pixels down and
    // right keeps the light text readable over every backdrop.
    for (int layer = 0; layer < 2; ++layer) {
        eng::GameObject* line = engine.createObject(layer == 0 ? "Shadow" : "Line", root);
        auto* rect = line->addComponent<eng::UIRect>();
        rect->setAnchor({0.5f, 1.0f});
        rect->setPivot({0.5f, 1.0f});
        rect->setPosition(layer == 0 ? eng::Vec2{2, -6} : eng::Vec2{0, -8});
        rect->setSize({1240, 68});
        auto* text = line->addComponent<eng::Text>();
        text->setFontSize(eng::Text::kMinimumFontSize);
        text->setColor(layer == 0 ? eng::Color{0.08f, 0.06f, 0.14f, 1.0f} : eng::Color{1.0f, 0.84f, 0.37f, 1.0f});
        text->setText(said);
    }
    engine.dontDestroyOnLoad(root);
}
