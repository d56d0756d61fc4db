/*
 * Counts cues, spawns their templates and works out landings from contacts. Enter and exit events
 * keep grounds_, update() lets air_ grow only while grounds_ is zero, and onCollisionEnter reads
 * both.
 */
#include "game/cues/S_Cues.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/data/Fields.h"
#include "game/state/Run.h"

std::array<int, size_t(Cue::Count)> S_Cues::counts_{};

namespace {
// Indexed like Fx, so the names must stay in Cue's order; the assertion below checks only their
// number.
constexpr const char* kFields[] = {"JumpFx", "GlideFx", "LandFx", "DeathFx", "FlipFx",
                                   "ThrustFx", "TurnFx", "ToggleFx", "PortalFx"};
static_assert(std::size(kFields) == size_t(Cue::Count));

bool standsOn(const std::string& tag) { return tag == "Ground" || tag == "Baril" || tag == "Platform"; }
// A floor or a ceiling: its normal mostly up or down. A wall's is mostly sideways.
constexpr float kFloorNormalY = 0.7f;
} // namespace

void S_Cues::describe(eng::Fields& f) {
    for (size_t i = 0; i < Fx.size(); ++i) f(kFields[i], Fx[i]);
}

void S_Cues::Play(eng::GameObject& player, Cue cue) {
    if (auto* cues = player.getComponent<S_Cues>()) cues->play(cue);
}

void S_Cues::play(Cue cue) {
    ++counts_[size_t(cue)];
    if (const eng::Template* fx = Fx[size_t(cue)]) engine().instantiate(*fx, gameObject().position(), 0);
}

void S_Cues::update() {
    if (grounds_ == 0) air_ += time().deltaTime();
}

void S_Cues::onCollisionEnter(const eng::Contact& contact) {
    if (!standsOn(contact.otherTag)) return;
    const bool fromAbove = contact.pointCount > 0 && std::fabs(contact.points[0].normal.y) >= kFloorNormalY;
    if (grounds_++ == 0 && fromAbove && air_ >= kLandingAir && Run::Running()) play(Cue::Land);
    // A wall touch keeps the air time: 0.15 s before it and 0.1 s after it give 0.25 s at the
    // floor, a landing.
    if (fromAbove) air_ = 0;
}

void S_Cues::onCollisionExit(const eng::Contact& contact) {
    if (standsOn(contact.otherTag) && grounds_ > 0) --grounds_;
}
