/*
 * Finds the shared click source once, then walks the object tree and adds a play call to each
 * button found.
 */
#include "game/ui/menu/S_PressSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"

void S_PressSound::start() {
    eng::GameObject* sounds = engine().find("PressSound");
    source_ = eng::Ref<eng::AudioSource>(sounds ? sounds->getComponent<eng::AudioSource>() : nullptr);
    if (source_) bind(gameObject());
}

// Recurses through the children at set-up, so buttons added to the screen later get no click.
void S_PressSound::bind(eng::GameObject& object) {
    if (auto* button = object.getComponent<eng::Button>())
        button->addCall(*this, [](eng::Component& self) {
            if (auto& source = static_cast<S_PressSound&>(self).source_) source->play();
        }, "S_PressSound.play");
    for (eng::GameObject* child : object.children()) bind(*child);
}
