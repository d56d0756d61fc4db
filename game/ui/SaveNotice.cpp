#include "game/ui/SaveNotice.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"

void showSaveRefusal(eng::Engine& engine, const std::string& why) {
    eng::GameObject* root = engine.createObject("UI_SaveNotice");
    root->addComponent<eng::Canvas>()->setSortOrder(200);
    eng::GameObject* line = engine.createObject("Line", root);
    auto* rect = line->addComponent<eng::UIRect>();
    rect->setAnchor({0.5f, 1.0f});
    rect->setPivot({0.5f, 1.0f});
    rect->setPosition({0, -8});
    rect->setSize({1200, 64});
    auto* text = line->addComponent<eng::Text>();
    text->setFontSize(eng::Text::kMinimumFontSize);
    text->setColor(eng::Color{1.0f, 0.55f, 0.45f, 1.0f});
    text->setText("Progress is not being saved: " + why + ".\nClose the game and check the data folder.");
    engine.dontDestroyOnLoad(root);
}
