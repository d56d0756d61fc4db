/*
 * Takes a snapshot of the running game as a world that stays fixed over a plan and a state that
 * changes with each simulated frame. The enabled controller supplies the mode, flags and motion;
 * speed and frame time then set how far ahead to look. The boxes are gathered after that, and the
 * support last, because it is looked up among those boxes from the state's position.
 */
#include "game/bot/RunnerReading.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/bot/LookAhead.h"
#include "game/player/S_Player.h"
#include "game/state/S_Instance.h"

namespace {
// How far above and below the character the look-ahead bot looks: a room and a half.
constexpr float kSightHeight = 12;

// The first enabled controller in component order wins; null means that none is enabled.
PlayerController* controllerInCharge(eng::GameObject& player) {
    for (const auto& c : player.components())
        if (auto* controller = dynamic_cast<PlayerController*>(c.get()); controller && controller->isEnabled)
            return controller;
    return nullptr;
}

} // namespace

std::optional<std::pair<RunnerWorld, RunnerState>> readRunner(eng::Engine& engine, bool held) {
    eng::GameObject* player = engine.find("P_Player");
    PlayerController* c = player ? controllerInCharge(*player) : nullptr;
    if (!c || !c->rb) return std::nullopt;
    RunnerWorld w;
    w.mode = c->mode();
    w.speed = S_Instance::PlayerSpeed;
    // A zero frame time or a stopped clock would make every planned frame last no time, so both
    // have a fallback.
    const float dt = engine.time().unscaledDeltaTime() > 0 ? engine.time().unscaledDeltaTime() : 1.0f / 30;
    const float scale = engine.time().timeScale() > 0 ? engine.time().timeScale() : S_Instance::StockedTimeScale;
    // A scale of 3 at 1/30 s gives 0.1 game seconds a frame; a scale of 0.5 counts as 1.
    w.frameTime = dt * std::max(scale, 1.0f);
    w.jumpVelocity = c->jumpSpeed / (c->rb->mass() > 0 ? c->rb->mass() : 1);
    w.fallingThreshold = c->FallingThreshold;
    if (const auto* capsule = player->getComponent<eng::CapsuleCollider2D>()) {
        const eng::Vec2 scaleOf = player->lossyScale();
        // A mirrored character has a negative scale, but the half sizes must stay positive.
        w.halfWidth = capsule->size().x * std::fabs(scaleOf.x) / 2;
        w.halfHeight = capsule->size().y * std::fabs(scaleOf.y) / 2;
    }
    // The platform flag takes precedence, so a plan never starts with both zone flags set.
    w.nearBarrel = c->IsNearBaril && c->CollisionOther && !c->Platform_fall;
    w.platformZone = c->Platform_fall;
    const eng::Vec3 at = player->position();
    // At speed 10 and 1/30 s a frame, a horizon of 60 frames gives 20 units, plus 3 to spare.
    const float reach = w.speed * w.frameTime * static_cast<float>(planHorizon(w)) + 3;
    w.boxes = seeArea(engine, *player, at.x - 1, at.x + reach, at.y - kSightHeight, at.y + kSightHeight);

    RunnerState s;
    s.x = at.x;
    s.y = at.y;
    s.vy = c->rb->velocity().y;
    s.gravity = c->rb->gravityScale();
    s.held = held;
    if (const auto* normal = dynamic_cast<const S_Player*>(c)) {
        s.jumping = normal->isJumping;
        s.gliding = normal->Falling;
        s.inVent = normal->vent;
    }
    s.support = supportUnder(w, s);
    // The gravity mode flips only on a ground contact it counted; past the boxes' indices
    // stands for one the sight has no box for.
    if (w.mode == Mode::Gravity)
        s.support = c->groundState() != "Ground" ? -1 : s.support >= 0 ? s.support : static_cast<int>(w.boxes.size());

    return std::make_pair(std::move(w), s);
}
