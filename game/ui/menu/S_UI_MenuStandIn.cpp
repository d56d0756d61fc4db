/*
 * Fills the menu's labels and mixer levels from the static S_Instance registry at start, and on
 * Play writes a new run's starting values back to it before changing scene. The save is loaded
 * before anything is read, so the labels and switches show the file's values. The music player is
 * looked up by tag at each use, and without one the menu works silently.
 */
#include "game/ui/menu/S_UI_MenuStandIn.h"

#include <filesystem>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/data/Fields.h"
#include "engine/ui/Text.h"
#include "game/state/S_Instance.h"
#include "game/state/SaveSystem.h"
#include "game/state/Saturating.h"
#include "game/ui/run/S_AudioManager.h"

namespace {
S_AudioManager* musicPlayer(eng::Engine& engine) {
    eng::GameObject* o = engine.findWithTag("Music");
    return o ? o->getComponent<S_AudioManager>() : nullptr;
}
} // namespace

void S_UI_MenuStandIn::describe(eng::Fields& f) {
    f("Mixer", Mixer);
    f("CoinsText", CoinsText);
    f("BestScoreText", BestScoreText);
    f.method("PlayClicked", &S_UI_MenuStandIn::PlayClicked);
}

void S_UI_MenuStandIn::start() {
    // With an error_code, exists reports a failed check as false instead of throwing, so the
    // registry then simply keeps its present values.
    std::error_code ec;
    if (std::filesystem::exists(SaveSystem::SavePath(), ec)) S_Instance::Load();
    if (S_AudioManager* music = musicPlayer(engine())) music->StopMusic();
    if (Mixer) {
        Mixer->setFloat("MusicVol", S_Instance::musicOff ? -100.0f : 0.0f);
        Mixer->setFloat("SFXVol", S_Instance::soundsOff ? -100.0f : -20.0f);
    }
    if (CoinsText) CoinsText->setText(std::to_string(S_Instance::totalCoins));
    if (BestScoreText)
        BestScoreText->setText(std::to_string(S_Instance::promod ? S_Instance::bestScorePro : S_Instance::bestScore));
}

void S_UI_MenuStandIn::PlayClicked() {
    S_Instance::adWatched = false;
    S_Instance::coinPrice = 50;
    S_Instance::Coins = 0;
    S_Instance::Score = 0;
    S_Instance::PlayerSpeed = 10;
    // The multiplier is fixed here from promod: 1.5 in pro mode, 1.0 otherwise.
    S_Instance::StockedTimeScale = S_Instance::promod ? 1.5f : 1.0f;
    S_Instance::numParties = sat::add(S_Instance::numParties, 1);
    if (S_AudioManager* music = musicPlayer(engine())) music->PlayMusic();
    engine().scenes().load("Scene_N");
}
