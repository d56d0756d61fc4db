/*
 * Owns the ad service, the local game services and, once goOnline() succeeds, the online boards,
 * and lends itself to the engine so that Services::of() can find it. One frame hook pumps them
 * all, which is how their answers reach the game between calls. A reported run is always noted in
 * reported_, and goes to the online boards only while a recording is open.
 */
#include "game/services/Services.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

#include "engine/Engine.h"
#include "engine/data/BoundedFile.h"
#include "engine/platform/replay/ReplayWriter.h"
#include "game/services/BoardsClient.h"
#include "game/services/BoardsProtocol.h"
#include "game/services/OnlineBoards.h"
#ifdef __EMSCRIPTEN__
#include "game/services/WebSigner.h"
#endif
#include "game/services/LocalGameServices.h"
#include "game/services/LocalRewardedVideo.h"
#include "game/services/PlayerNames.h"

// The first variable that is set and not empty wins, then the password database, then a fixed
// name, so the result is never empty.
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
    // Reads settings_ and not the parameter, which has been moved from.
    video_ = std::make_unique<LocalRewardedVideo>(engine, settings_.adMode);
    gameServices_ = std::make_unique<LocalGameServices>(
        engine, social_, settings_.gameServicesMode,
        localPlayerName(settings_));
    gameServices_->setBoards(settings_.leaderboardNormal, settings_.leaderboardPro);
    engine.hosted().provide(this);
    frameHook_ = engine.hosted().addFrameHook([this] {
        video_->pump();
        // The page's fetches and signatures answer between frames; they are taken here.
        BoardsClient::deliver();
#ifdef __EMSCRIPTEN__
        web::deliverSigned();
#endif
        gameServices_->pump();
        if (online_) online_->pump(engine_.log());
    });
}

Services::~Services() {
    // The hook goes first, as it uses the members torn down below. The local services then drop
    // their pointer to the online boards before those are destroyed.
    engine_.hosted().removeFrameHook(frameHook_);
    gameServices_->setOnlineBoards(nullptr);
    online_.reset();
    // Withdraws the entry only if it is still this object, so a later Services that took its place
    // stays registered.
    if (engine_.hosted().get<Services>() == this) engine_.hosted().provide<Services>(nullptr);
}

Services* Services::of(eng::Engine& engine) { return engine.hosted().get<Services>(); }

RewardedVideoService& Services::video() { return *video_; }
GameServicesClient& Services::gameServices() { return *gameServices_; }

void Services::goOnline(eng::ReplayWriter& recording) {
    // Once online, further calls do nothing, and the first recording stays in use.
    if (settings_.gameServicesMode != "online" || online_) return;
    PlayerKey key = PlayerKey::loadOrCreate(engine_.config().dataDir, engine_.log());
    // Without a key the game stays on its local boards.
    if (key.privateKey.empty()) return;
    // Only the address is kept, so the recording must outlive the reports made with it.
    recording_ = &recording;
    const std::string name = settings_.profileName.empty() ? systemUserName() : settings_.profileName;
    online_ = std::make_unique<OnlineBoards>(
        OnlineBoards::Config{settings_.boardsAddress, engine_.config().dataDir, boards::cleanName(name)}, std::move(key));
    gameServices_->setOnlineBoards(online_.get());
}

void Services::runReported(int64_t score, bool proMode) {
    reported_.push_back({proMode, score});
    if (!online_ || !recording_ || !recording_->isOpen()) return;
    // The boards play the session up to this frame: what the recording holds so far, closed
    // there as an unfinished session's is (no digest: the session goes on).
    constexpr size_t kMaxSubmitted = 3u << 20;  // what the boards take
    std::string text, error;
    // The flush comes first so that the file holds everything recorded up to this frame. If it
    // fails, nothing is read and `error` stays empty, so the warning takes the recording's own
    // error.
    if (!recording_->flush() || !eng::readBoundedFile(recording_->path(), kMaxSubmitted, text, error)) {
        engine_.log().warning("the run's score is not sent to the online boards: its recording cannot be read (" +
                              (error.empty() ? recording_->error() : error) + ")");
        return;
    }
    // Added to the copy in memory only, so the file can go on growing: after 1200 frames the copy
    // ends with "end 1200".
    text += "end " + std::to_string(recording_->frames()) + "\n";
    online_->submit(proMode ? "pro" : "normal", score, std::move(text));
}
