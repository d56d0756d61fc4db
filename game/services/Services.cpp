#include "game/services/Services.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

#include "engine/Engine.h"
#include "game/services/LocalGameServices.h"
#include "game/services/LocalRewardedVideo.h"

std::string systemUserName() {
    for (const char* var : {"USER", "LOGNAME", "USERNAME"})
        if (const char* v = std::getenv(var); v && *v) return v;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name && *pw->pw_name) return pw->pw_name;
    return "Player";
}

Services::Services(eng::Engine& engine, Settings settings)
    : engine_(engine),
      settings_(std::move(settings)),
      social_([&engine](const std::string& line) { engine.log().warning(line); }) {
    video_ = std::make_unique<LocalRewardedVideo>(engine, settings_.adMode);
    gameServices_ = std::make_unique<LocalGameServices>(
        engine, social_, settings_.gameServicesMode,
        settings_.profileName.empty() ? systemUserName() : settings_.profileName);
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
