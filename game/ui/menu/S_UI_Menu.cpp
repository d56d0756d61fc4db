#include "game/ui/menu/S_UI_Menu.h"

#include <filesystem>

#include "engine/Engine.h"
#include "engine/data/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/state/Run.h"
#include "game/state/S_Instance.h"
#include "game/state/SaveSystem.h"
#include "game/ui/menu/MenuScreen.h"
#include "game/ui/menu/Picture.h"
#include "game/ui/menu/SkinCatalogue.h"
#include "game/ui/run/S_AudioManager.h"

namespace {
// A best score above this wears the rank hat in either mode.
constexpr int kRankScore = 99999;

// The music player that the boot scene keeps alive; a scene run on its own has none.
S_AudioManager* musicPlayer(eng::Engine& engine) {
    eng::GameObject* music = engine.findWithTag("Music");
    return music ? music->getComponent<S_AudioManager>() : nullptr;
}
} // namespace

void S_UI_Menu::describe(eng::Fields& f) {
    f("UI_ref", UI_ref);
    f("UI_More_ref", UI_More_ref);
    f("totalCoinsCounter", totalCoinsCounter);
    f("bestScoreText", bestScoreText);
    f("playerImage", playerImage);
    f("Hat1", Hat1);
    f("Hat2", Hat2);
    f("ProModeButton", ProModeButton);
    f("No_Skull_Image", No_Skull_Image);
    f("Skull_Image", Skull_Image);
    f("masterMixer", masterMixer);
    f.method("PlayClicked", &S_UI_Menu::PlayClicked);
    f.method("ProModeClicked", &S_UI_Menu::ProModeClicked);
    f.method("MoreClicked", &S_UI_Menu::MoreClicked);
}

void S_UI_Menu::start() {
    // The game loaded the save at start; this reload drops what a run left through the pause
    // menu changed without saving. A damaged save is handled by the save system, which logs
    // it and puts the backup back; the registry keeps its values otherwise.
    std::error_code ec;
    if (std::filesystem::exists(SaveSystem::SavePath(), ec)) S_Instance::Load();
    playerImage = eng::ObjectRef(engine().find("Player_png"));
    if (S_AudioManager* music = musicPlayer(engine())) music->StopMusic();
    Hat_ref = eng::ObjectRef(engine().find("Hat_1"));
    MenuScreen::applyMusic(masterMixer);
    MenuScreen::applySounds(masterMixer);
    showMode(S_Instance::promod);
    MenuScreen::show(totalCoinsCounter, S_Instance::totalCoins);
    RefreshSkin();
}

void S_UI_Menu::showMode(bool pro) {
    if (ProModeButton && ProModeButton->image()) ProModeButton->image()->setSprite(pro ? Skull_Image : No_Skull_Image);
    const int best = pro ? S_Instance::bestScorePro : S_Instance::bestScore;
    MenuScreen::show(bestScoreText, best);
    const eng::Sprite* hat = best > kRankScore ? Hat2 : pro ? Hat1 : nullptr;
    Picture::set(Hat_ref.get(), hat);
}

void S_UI_Menu::ProModeClicked() {
    const bool turnOn = ProModeButton && ProModeButton->image() && ProModeButton->image()->sprite() == No_Skull_Image;
    showMode(turnOn);
    S_Instance::promod = turnOn;
}

void S_UI_Menu::PlayClicked() {
    Run::Start();
    if (S_AudioManager* music = musicPlayer(engine())) music->PlayMusic();
    engine().scenes().load("Scene_N");
}

void S_UI_Menu::MoreClicked() { MenuScreen::replace(*this, UI_More_ref, UI_ref); }

void S_UI_Menu::RefreshSkin() { SkinCatalogue::resolve(engine().resources(), playerImage.get(), &log()); }
