#include "game/bot/Bot.h"

#include <box2d/b2_world.h>

#include <array>
#include <climits>
#include <filesystem>

#include "engine/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UiSystem.h"
#include "game/bot/LookAhead.h"
#include "game/bot/RunnerReading.h"
#include "game/player/Tuning.h"
#include "game/state/Run.h"
#include "game/state/S_Instance.h"
#include "game/state/SaveSystem.h"
#include "game/world/S_BasicRoom.h"
#include "game/world/S_Rooms.h"
#include "game/objects/S_YellowCube.h"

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
constexpr std::array kReviveScreens = {"UI_Revive", "UI_Revive_NoAd", "UI_Revive_promod"};
} // namespace

bool Bot::running() const {
    const std::string& scene = engine_.scenes().activeSceneName();
    return Run::Running() && scene != "Menu" && scene != "Boot";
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
    // A quick tap, as a finger makes one: down and up between two frames, and down in this
    // frame's touch level.
    out.touchCount = 1;
    out.pointer.push_back({eng::PointerEvent::Kind::Down, at});
    out.pointer.push_back({eng::PointerEvent::Kind::Up, at});
    ++tally_["click " + chosen->name()];
    // What is drawn over it may take the tap instead; then it is a touch like any other.
    pressedButton_ = engine_.ui().buttonAt(at) != nullptr;
    cubesBeforeTap_ = cubeStates();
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
    std::optional<std::pair<RunnerWorld, RunnerState>> runner = readRunner(engine_, touched_);
    if (!runner) return randomTouch();
    const auto& [w, s] = *runner;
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
    pressedButton_ = false;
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
    if (S_Instance::PlayerSpeed != 0 && S_Instance::PlayerSpeed != tuning::kRunSpeed)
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
    checkRunStates(broken, at);
    if (++checks_ % 30 == 0) {
        std::error_code ec;
        const std::string path = SaveSystem::SavePath();
        if (std::filesystem::exists(path, ec) && SaveSystem::Inspect(path).state != SaveSystem::Inspection::State::Good)
            broken.push_back("the save does not load" + at);
    }
    return broken;
}

std::vector<std::pair<eng::ObjectRef, bool>> Bot::cubeStates() const {
    std::vector<std::pair<eng::ObjectRef, bool>> states;
    for (eng::GameObject* o : engine_.allObjects())
        if (const auto* cube = o->getComponent<S_YellowCube>(); cube && cube->ready())
            states.emplace_back(eng::ObjectRef(o), cube->solid());
    return states;
}

void Bot::checkRunStates(std::vector<std::string>& broken, const std::string& at) {
    const std::string& scene = engine_.scenes().activeSceneName();
    const eng::GameObject* player = engine_.find("P_Player");
    const eng::Vec3 where = player ? player->position() : eng::Vec3{};
    auto same = [&](const std::optional<Frozen>& before) { return before && before->scene == scene; };

    int revives = 0;
    for (eng::GameObject* o : engine_.allObjects())
        for (const char* name : kReviveScreens) revives += o->name() == name && !o->destroyPending();
    if (revives > 1) broken.push_back(std::to_string(revives) + " revive screens" + at);
    if (revives > 0) {
        if (engine_.time().timeScale() != 0 || S_Instance::PlayerSpeed != 0)
            broken.push_back("a revive screen is open while the run goes on" + at);
        if (same(dead_) && (dead_->score != S_Instance::Score || dead_->at.x != where.x || dead_->at.y != where.y))
            broken.push_back("the run scored or moved behind a revive screen" + at);
        dead_ = Frozen{scene, S_Instance::Score, where};
    } else {
        dead_.reset();
    }

    const eng::GameObject* menu = engine_.find("UI_PauseMenu");
    if (menu && !menu->destroyPending()) {
        if (S_Instance::PlayerSpeed != 0) broken.push_back("the pause menu is open while the run goes on" + at);
        // The physics goes on while paused (pro mode even keeps its rightward momentum), but
        // the run does not: no forward running, no score.
        if (same(paused_) && paused_->score != S_Instance::Score)
            broken.push_back("the run scored behind the pause menu" + at);
        paused_ = Frozen{scene, S_Instance::Score, where};
    } else {
        paused_.reset();
    }

    if (pressedButton_) {
        if (engine_.input().touching()) broken.push_back("a tap on a button was also a touch of the run" + at);
        // The cubes that were there at the tap and still are (a revive loads fresh ones).
        for (const auto& [cube, solid] : cubesBeforeTap_) {
            const eng::GameObject* o = cube.get();
            if (o && !o->destroyPending() && o->getComponent<S_YellowCube>()->solid() != solid) {
                broken.push_back("a tap on a button switched the cubes" + at);
                break;
            }
        }
    }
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
