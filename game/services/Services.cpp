#include "game/services/Services.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

#include "engine/Engine.h"
#include "game/services/LocalGameServices.h"
#include "game/services/LocalRewardedVideo.h"
#include "game/services/PlayerNames.h"

std::string systemUserName() {
    for (const char* var : {"USER", "LOGNAME", "USERNAME"})
        if (const char* v = std::getenv(var); v && *v) return v;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name && *pw->pw_name) return pw->pw_name;
    return "Player";
}

std::string localPlayerName(const Settings& settings) {
    return cappedPlayerName(settings.profileName.empty() ? systemUserName() : settings.profileName);
}

void finishGameServices(eng::Engine& engine) {
    // Long enough for the database's busy waits of every retry, short enough not to be a hang.
    if (Services* services = Services::of(engine)) services->localGameServices().settle(3.0);
}

Services::Services(eng::Engine& engine, Settings settings)
    : engine_(engine),
      settings_(std::move(settings)),
      social_([&engine](const std::string& line) { engine.log().warning(line); }) {
    video_ = std::make_unique<LocalRewardedVideo>(engine, settings_.adMode);
    gameServices_ = std::make_unique<LocalGameServices>(
        engine, social_, settings_.gameServicesMode,
        localPlayerName(settings_));
    gameServices_->setBoards(settings_.leaderboardNormal, settings_.leaderboardPro);
    engine.hosted().provide(this);
    frameHook_ = engine.hosted().addFrameHook([this] {
        video_->pump();
        gameServices_->pump();
    });
}

Services::~Services() {
    engine_.hosted().removeFrameHook(frameHook_);
    if (engine_.hosted().get<Services>() == this) engine_.hosted().provide<Services>(nullptr);
}

Services* Services::of(eng::Engine& engine) { return engine.hosted().get<Services>(); }

RewardedVideoService& Services::video() { return *video_; }
GameServicesClient& Services::gameServices() { return *gameServices_; }
