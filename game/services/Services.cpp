#include "game/services/Services.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/platform/replay/Replay.h"
#include "game/services/BoardsProtocol.h"
#include "game/services/OnlineBoards.h"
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
        if (online_) online_->pump(engine_.log());
    });
}

Services::~Services() {
    engine_.hosted().removeFrameHook(frameHook_);
    gameServices_->setOnlineBoards(nullptr);
    online_.reset();
    if (engine_.hosted().get<Services>() == this) engine_.hosted().provide<Services>(nullptr);
}

Services* Services::of(eng::Engine& engine) { return engine.hosted().get<Services>(); }

RewardedVideoService& Services::video() { return *video_; }
GameServicesClient& Services::gameServices() { return *gameServices_; }

void Services::goOnline(const eng::Replay& recording) {
    if (settings_.gameServicesMode != "online" || online_) return;
    PlayerKey key = PlayerKey::loadOrCreate(engine_.config().dataDir, engine_.log());
    if (key.playerId.empty()) return;
    recording_ = &recording;
    const std::string name = settings_.profileName.empty() ? systemUserName() : settings_.profileName;
    online_ = std::make_unique<OnlineBoards>(
        OnlineBoards::Config{settings_.boardsAddress, engine_.config().dataDir, boards::cleanName(name)}, std::move(key));
    gameServices_->setOnlineBoards(online_.get());
}

void Services::runReported(int64_t score, bool proMode) {
    reported_.push_back({proMode, score});
    if (online_ && recording_) online_->submit(proMode ? "pro" : "normal", score, recording_->text());
}
