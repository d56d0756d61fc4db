#pragma once
// The game's outside services, made once by whoever owns the engine (main, or a test) and lent
// to it through eng::Engine::hosted(), so a component reaches them as
// `Services::of(engine())` without any global. It holds the settings, the rewarded-video
// service, the game-services client and the social interface that client serves, picks their
// local implementations by the settings' modes, and pumps their answers once per frame through
// an engine frame hook. It must outlive every frame it is lent for; its destructor withdraws
// it from the engine.
#include <cstdint>
#include <memory>
#include <vector>

#include "game/services/GameServicesClient.h"
#include "game/services/RewardedVideoService.h"
#include "game/services/Settings.h"

namespace eng {
class Engine;
class ReplayWriter;
}
class LocalGameServices;
class OnlineBoards;
class LocalRewardedVideo;

class Services {
public:
    Services(eng::Engine& engine, Settings settings);
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    // The services lent to this engine, or nullptr (with no services, the components that
    // need them log a line and do nothing).
    static Services* of(eng::Engine& engine);

    const Settings& settings() const { return settings_; }
    RewardedVideoService& video();
    GameServicesClient& gameServices();
    Social& social() { return social_; }

    // Every run end's report in this session, in order; the end state lists them, so that the
    // online boards can check a submitted run by playing its recording.
    struct ReportedRun {
        bool pro = false;
        int64_t score = 0;
    };
    const std::vector<ReportedRun>& reportedRuns() const { return reported_; }
    // A run's end was reported: noted, and in online mode also sent to the online boards
    // with the session's recording so far.
    void runReported(int64_t score, bool proMode);

    // In the "online" mode, starts the online boards (OnlineBoards.h) for a session whose
    // recording is `recording` (it must outlive this object). Not called for a recording
    // played back, which must never send anything.
    void goOnline(eng::ReplayWriter& recording);
    OnlineBoards* online() { return online_.get(); }

    // The local implementations, for tests and the tools.
    LocalRewardedVideo& localVideo() { return *video_; }
    LocalGameServices& localGameServices() { return *gameServices_; }

private:
    eng::Engine& engine_;
    Settings settings_;
    Social social_;
    std::unique_ptr<LocalRewardedVideo> video_;
    std::unique_ptr<LocalGameServices> gameServices_;
    std::vector<ReportedRun> reported_;
    eng::ReplayWriter* recording_ = nullptr;
    std::unique_ptr<OnlineBoards> online_;
    int frameHook_ = 0;
};

// The local player's display name when the settings name none: the system user's name.
std::string systemUserName();
// The name the local player's scores go under: the settings' one, else the system user's,
// as valid UTF-8 and cut to kMaxPlayerNameChars (PlayerNames.h).
std::string localPlayerName(const Settings& settings);

// The end of a session: the score reports still on their way are given a moment to be stored
// (see LocalGameServices::settle), and the ones that could not be are logged.
void finishGameServices(eng::Engine& engine);
