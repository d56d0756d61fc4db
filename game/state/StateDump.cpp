#include "game/state/StateDump.h"

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/physics/Rigidbody2D.h"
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
    j["N_FloorSprite"] = sprite(S::N_FloorSprite);
    j["N_AirSprite"] = sprite(S::N_AirSprite);
    j["G_FloorSprite"] = sprite(S::G_FloorSprite);
    j["G_AirSprite"] = sprite(S::G_AirSprite);
    j["T_FloorSprite"] = sprite(S::T_FloorSprite);
    j["T_AirSprite"] = sprite(S::T_AirSprite);
    j["F_FloorSprite"] = sprite(S::F_FloorSprite);
    j["F_AirSprite"] = sprite(S::F_AirSprite);
    j["S_FloorSprite"] = sprite(S::S_FloorSprite);
    j["S_AirSprite"] = sprite(S::S_AirSprite);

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
