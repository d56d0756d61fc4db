/*
 * Each counted frame swaps the previous offset for the next one, with applied_ remembering what is
 * currently added to the camera. settle() takes that remainder out when the component is disabled
 * early.
 */
#include "game/objects/S_ScreenShake.h"

#include "engine/Engine.h"
#include "engine/data/Fields.h"

void S_ScreenShake::describe(eng::Fields& f) {
    f("Frames", Frames);
    f("Amplitude", Amplitude);
    f("Unscaled", Unscaled);
}

void S_ScreenShake::start() {
    if (eng::GameObject* cam = engine().find("MainCamera")) camera_ = cam->ref();
}

void S_ScreenShake::lateUpdate() {
    const float dt = Unscaled ? time().unscaledDeltaTime() : time().deltaTime();
    if (done_ >= Frames || dt == 0) return;
    ++done_;
    // Alternating up and down, shrinking to nothing on the last frame.
    float offset = done_ >= Frames ? 0 : Amplitude * float(Frames - done_) / float(Frames) * (done_ % 2 ? 1 : -1);
    if (eng::GameObject* cam = camera_.get()) {
        eng::Vec3 p = cam->position();
        // Removing the old offset first keeps height changes made by others. With 6 frames and
        // 0.15 the offsets run 0.125, -0.1, 0.075, -0.05, 0.025, 0.
        cam->setPosition({p.x, p.y - applied_ + offset, p.z});
        applied_ = offset;
    }
}

void S_ScreenShake::onDisable() { settle(); }

void S_ScreenShake::settle() {
    if (eng::GameObject* cam = camera_.get()) {
        eng::Vec3 p = cam->position();
        cam->setPosition({p.x, p.y - applied_, p.z});
    }
    // Cleared so that a second settle() takes nothing more out.
    applied_ = 0;
}
