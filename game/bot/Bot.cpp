#include "game/bot/Bot.h"

#include <box2d/b2_world.h>

#include <array>
#include <climits>
#include <cmath>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "game/bot/LookAhead.h"
#include "game/player/S_Player.h"
#include "game/player/S_Player_Flip.h"
#include "game/player/S_Player_Gravity.h"
#include "game/player/S_Player_Snake.h"
#include "game/player/S_Player_Thrust.h"
#include "game/state/S_Instance.h"
#include "game/state/SaveSystem.h"
#include "game/world/S_BasicRoom.h"
#include "game/world/S_Rooms.h"

namespace {
// Buttons that leave the game for a browser; a bot in a window must not open one a second.
constexpr std::array kOutsideLinks = {"BugButton", "RateButton", "FendraButton", "DabroskButton"};
// Far above what a run holds (a dozen roots, a few hundred objects in three rooms): a leak of
// objects or bodies crosses these within a few minutes of play.
constexpr size_t kMostObjects = 5000;
constexpr int kMostBodies = 2000;
constexpr int kMostRooms = 3;
// The look-ahead bot's own presses, about one every three seconds at 30 frames a second:
// enough to cover what presses do, rare enough not to throw away the runs it saves.
constexpr uint64_t kRarePress = 90;
// How far above and below the character the look-ahead bot looks: a room and a half.
constexpr float kSightHeight = 12;
constexpr std::array kReviveScreens = {"UI_Revive", "UI_Revive_NoAd", "UI_Revive_promod"};

PlayerController* controllerInCharge(eng::GameObject& player) {
    for (const auto& c : player.components())
        if (auto* controller = dynamic_cast<PlayerController*>(c.get()); controller && controller->isEnabled)
            return controller;
    return nullptr;
}

RunMode modeOf(const PlayerController& c) {
    if (dynamic_cast<const S_Player_Gravity*>(&c)) return RunMode::Gravity;
    if (dynamic_cast<const S_Player_Thrust*>(&c)) return RunMode::Thrust;
    if (dynamic_cast<const S_Player_Flip*>(&c)) return RunMode::Flip;
    if (dynamic_cast<const S_Player_Snake*>(&c)) return RunMode::Snake;
    return RunMode::Normal;
}
} // namespace

bool Bot::running() const {
    const std::string& scene = engine_.scenes().activeSceneName();
    return S_Instance::PlayerSpeed > 0 && scene != "Menu" && scene != "Boot";
}

void Bot::pressSomeButton(eng::InputSample& out) {
    std::vector<eng::GameObject*> buttons;
    eng::GameObject* play = nullptr;
    for (eng::GameObject* o : engine_.allObjects()) {
        const eng::Button* b = o->getComponent<eng::Button>();
        if (!b || !b->clickable()) continue;
        bool outside = false;
        for (const char* name : kOutsideLinks) outside |= o->name() == name;
        if (outside) continue;
        buttons.push_back(o);
        if (o->name() == "PlayButton") play = o;
    }
    if (buttons.empty()) return;
    // Half the presses in the menu start a run, so soak runs play more than they browse.
    eng::GameObject* chosen = play && random_() % 2 ? play : buttons[random_() % buttons.size()];
    eng::Vec2 at = eng::screenRect(*chosen).center();
    out.pointer.push_back({eng::PointerEvent::Kind::Down, at});
    out.pointer.push_back({eng::PointerEvent::Kind::Up, at});
    ++tally_["click " + chosen->name()];
}

bool Bot::randomTouch() {
    if (hold_ == 0 && random_() % 12 == 0) {
        hold_ = 1 + static_cast<int>(random_() % 24);
        ++tally_["press"];
    }
    if (hold_ == 0) return false;
    --hold_;
    return true;
}

bool Bot::lookAheadTouch() {
    eng::GameObject* player = engine_.find("P_Player");
    PlayerController* c = player ? controllerInCharge(*player) : nullptr;
    if (!c || !c->rb) return randomTouch();
    RunnerWorld w;
    w.mode = modeOf(*c);
    w.speed = S_Instance::PlayerSpeed;
    const float dt = engine_.time().unscaledDeltaTime() > 0 ? engine_.time().unscaledDeltaTime() : 1.0f / 30;
    const float scale = engine_.time().timeScale() > 0 ? engine_.time().timeScale() : S_Instance::StockedTimeScale;
    w.frameTime = dt * std::max(scale, 1.0f);
    w.jumpVelocity = c->jumpSpeed / (c->rb->mass() > 0 ? c->rb->mass() : 1);
    if (const auto* capsule = player->getComponent<eng::CapsuleCollider2D>()) {
        const eng::Vec2 scaleOf = player->lossyScale();
        w.halfWidth = capsule->size().x * std::fabs(scaleOf.x) / 2;
        w.halfHeight = capsule->size().y * std::fabs(scaleOf.y) / 2;
    }
    w.nearBarrel = c->IsNearBaril && c->CollisionOther && !c->Platform_fall;
    w.platformZone = c->Platform_fall;
    const eng::Vec3 at = player->position();
    const float reach = w.speed * w.frameTime * static_cast<float>(planHorizon(w)) + 3;
    w.boxes = seeArea(engine_, *player, at.x - 1, at.x + reach, at.y - kSightHeight, at.y + kSightHeight);

    RunnerState s;
    s.x = at.x;
    s.y = at.y;
    s.vy = c->rb->velocity().y;
    s.gravity = c->rb->gravityScale();
    s.held = touched_;
    if (const auto* normal = dynamic_cast<const S_Player*>(c)) {
        s.jumping = normal->isJumping;
        s.gliding = normal->Falling;
        s.inVent = normal->vent;
    }
    s.support = supportUnder(w, s);
    // The gravity mode flips only on a ground contact it counted; past the boxes' indices
    // stands for one the sight has no box for.
    if (w.mode == RunMode::Gravity)
        s.support = c->groundState() != "Ground" ? -1 : s.support >= 0 ? s.support : static_cast<int>(w.boxes.size());

    const TouchChoice choice = chooseTouch(w, s);
    bool touch = choice.touch;
    if (choice.dodging) {
        hold_ = 0;
    } else {
        // A rare press of its own, held only while holding it out lives as long as the choice.
        if (hold_ == 0 && random_() % kRarePress == 0) hold_ = 1 + static_cast<int>(random_() % 24);
        if (hold_ > 0 && framesAlive(w, s, 0, hold_, choice.horizon) >= choice.lives) {
            touch = true;
            --hold_;
        } else {
            hold_ = 0;
        }
    }
    if (touch && !touched_) {
        ++tally_["press"];
        if (choice.dodging) ++tally_["dodge"];
    }
    return touch;
}

void Bot::beginStretch(const std::string& scene) {
    ++tally_[sawMenu_ ? "run" : stopped_ == "a portal" ? "portal" : "continue"];
    sawMenu_ = false;
    stretchScene_ = scene;
    stretchFrames_ = 0;
    stretchUnits_ = 0;
}

void Bot::endStretch(const std::string& why) {
    stopped_ = why;
    if (why == "a death") ++tally_["death"];
    engine_.log().info("bot: " + stretchScene_ + ": " + std::to_string(stretchFrames_) + " frames, " +
                       std::to_string(std::lround(stretchUnits_)) + " units, ended by " + why);
}

void Bot::finish() {
    if (wasRunning_) endStretch("the end of the session");
    wasRunning_ = false;
}

void Bot::decide(eng::InputSample& out) {
    out.touchCount = 0;
    out.mouseLeft = false;
    out.pointer.clear();
    out.clicks.clear();
    out.backPresses = 0;
    const std::string& scene = engine_.scenes().activeSceneName();
    if (scene != scene_) ++tally_["scene " + scene];
    scene_ = scene;
    if (scene == "Menu") sawMenu_ = true;
    const bool run = running();
    if (run && !wasRunning_) {
        beginStretch(scene);
    } else if (run) {
        ++stretchFrames_;
        stretchUnits_ += S_Instance::PlayerSpeed * engine_.time().deltaTime();
    } else if (wasRunning_) {
        bool revive = false;
        for (const char* name : kReviveScreens) revive |= engine_.find(name) != nullptr;
        endStretch(engine_.find("UI_PauseMenu") ? "a pause" : revive ? "a death" : "a portal");
    }
    wasRunning_ = run;
    if (run) {
        touched_ = policy_ == BotPolicy::LookAhead ? lookAheadTouch() : randomTouch();
        out.touchCount = touched_ ? 1 : 0;
        if (random_() % 900 == 0) {
            out.backPresses = 1;
            ++tally_["pause"];
        }
        return;
    }
    touched_ = false;
    hold_ = 0;
    if (wait_ > 0) {
        --wait_;
        return;
    }
    // Mostly quick presses, sometimes a long wait, long enough to watch a video to its end.
    wait_ = random_() % 8 == 0 ? 150 + static_cast<int>(random_() % 200) : 4 + static_cast<int>(random_() % 30);
    pressSomeButton(out);
}

std::vector<std::string> Bot::check() {
    std::vector<std::string> broken;
    const std::string at = " at frame " + std::to_string(engine_.framesDone());
    if (S_Instance::PlayerSpeed != 0 && S_Instance::PlayerSpeed != 10)
        broken.push_back("PlayerSpeed is " + std::to_string(S_Instance::PlayerSpeed) + at);
    const int price = S_Instance::coinPrice;
    bool powerOfTwo = price >= 50 && price % 50 == 0 && ((price / 50) & (price / 50 - 1)) == 0;
    if (!powerOfTwo && price != INT_MAX) broken.push_back("coinPrice is " + std::to_string(price) + at);
    int rooms = 0;
    engine_.forEachRoot([&](eng::GameObject& o) {
        rooms += o.getComponent<S_Rooms>() != nullptr || o.getComponent<S_BasicRoom>() != nullptr;
        return true;
    });
    if (rooms > kMostRooms) broken.push_back(std::to_string(rooms) + " rooms alive" + at);
    const size_t objects = engine_.allObjects().size();
    if (objects > kMostObjects) broken.push_back(std::to_string(objects) + " objects" + at);
    const int bodies = engine_.physics().world().GetBodyCount();
    if (bodies > kMostBodies) broken.push_back(std::to_string(bodies) + " bodies" + at);
    if (++checks_ % 30 == 0) {
        std::error_code ec;
        const std::string path = SaveSystem::SavePath();
        if (std::filesystem::exists(path, ec) && SaveSystem::Inspect(path).state != SaveSystem::Inspection::State::Good)
            broken.push_back("the save does not load" + at);
    }
    return broken;
}

void BotBackend::pollInput(uint64_t frame, eng::InputSample& out) {
    inner_.pollInput(frame, out);
    if (bot_) bot_->decide(out);
}

std::string Bot::summary() const {
    std::string line;
    for (const auto& [what, count] : tally_) line += (line.empty() ? "" : ", ") + what + " " + std::to_string(count);
    return line.empty() ? "did nothing" : line;
}
