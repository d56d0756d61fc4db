#include "game/cues/S_Flash.h"

#include "engine/Engine.h"
#include "engine/data/Fields.h"
#include "engine/render/SpriteRenderer.h"

void S_Flash::describe(eng::Fields& f) {
    f("Alpha", Alpha);
    f("Seconds", Seconds);
}

void S_Flash::start() {
    own_ = gameObject().getComponent<eng::SpriteRenderer>();
    if (eng::GameObject* parent = gameObject().parent()) watched_ = parent->getComponent<eng::SpriteRenderer>();
    if (watched_) last_ = watched_->sprite();
    if (own_) own_->setColor({1, 1, 1, 0});
}

void S_Flash::lateUpdate() {
    if (!own_ || !watched_) return;
    if (watched_->sprite() != last_) {
        last_ = watched_->sprite();
        left_ = Seconds;
    } else if (left_ > 0) {
        // What float steps leave over (a fifth of a second is not six thirtieths exactly) is
        // no flash.
        left_ -= time().deltaTime();
        if (left_ < 1e-4f) left_ = 0;
    }
    own_->setColor({1, 1, 1, Seconds > 0 ? Alpha * left_ / Seconds : 0});
}
