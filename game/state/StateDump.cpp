#include "game/state/StateDump.h"

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/player/Modes.h"
#include "game/state/PlayerData.h"
#include "game/state/S_Instance.h"
#include "game/services/Services.h"

namespace {
nlohmann::ordered_json sprite(const eng::Sprite* s) { return s ? nlohmann::ordered_json(s->path) : nullptr; }
nlohmann::ordered_json object(const eng::ObjectRef& r) { return r ? nlohmann::ordered_json(r->name()) : nullptr; }
} // namespace

std::string dumpState(eng::Engine& engine) {
    using S = S_Instance;
    nlohmann::ordered_json j;
    j["PlayerSpeed"] = S::PlayerSpeed;
    j["StockedTimeScale"] = S::StockedTimeScale;
    j["PreviousRoom"] = object(S::PreviousRoom);
    j["UI_Pause_ref"] = object(S::UI_Pause_ref);
    j["Coins"] = S::Coins;
    j["Score"] = S::Score;
    j["adWatched"] = S::adWatched;
    j["promod"] = S::promod;
    j["coinPrice"] = S::coinPrice;
    // The saved fields, in the save file's order.
    for (const SaveField& f : kSaveFields) {
        if (f.isBoolean())
            j[f.name] = *f.registryFlag;
        else
            j[f.name] = *f.registryNumber;
    }
    // Each mode's sprite fields under their registry names ("N_FloorSprite", "N_AirSprite"...).
    for (const ModeInfo& m : kModes) {
        j[m.letter + std::string("_FloorSprite")] = sprite(*m.floorSprite);
        j[m.letter + std::string("_AirSprite")] = sprite(*m.airSprite);
    }

    j["scene"] = engine.scenes().activeSceneName();
    j["frames"] = engine.framesDone();
    j["timeScale"] = engine.time().timeScale();
    if (eng::GameObject* player = engine.find("P_Player")) {
        eng::Vec3 p = player->position();
        nlohmann::ordered_json c;
        c["position"] = {p.x, p.y, p.z};
        if (auto* rb = player->getComponent<eng::Rigidbody2D>()) {
            eng::Vec2 v = rb->velocity();
            c["velocity"] = {v.x, v.y};
        }
        j["character"] = c;
    }
    // Root objects by name, so a script can count revive screens or rooms.
    std::map<std::string, int> roots;
    engine.forEachRoot([&](eng::GameObject& o) {
        ++roots[o.name()];
        return true;
    });
    j["objects"] = roots;
    // The runs ended in this session and the boards they went to, for the online boards' check.
    nlohmann::ordered_json reported = nlohmann::ordered_json::array();
    if (Services* services = Services::of(engine))
        for (const Services::ReportedRun& r : services->reportedRuns())
            reported.push_back({{"board", r.pro ? "pro" : "normal"}, {"score", r.score}});
    j["reported"] = reported;
    return j.dump(2);
}
