/*
 * Copies the registry's progress figures into labels once, when the screen starts; nothing
 * refreshes them while it stays open. The skin figure is counted from the ownership flags at that
 * moment.
 */
#include "game/ui/menu/S_UI_Stats.h"

#include "engine/Engine.h"
#include "engine/data/Fields.h"
#include "engine/ui/Text.h"
#include "game/state/S_Instance.h"
#include "game/ui/menu/MenuScreen.h"
#include "game/ui/menu/SkinCatalogue.h"

void S_UI_Stats::describe(eng::Fields& f) {
    f("UI_ref", UI_ref);
    f("UI_More_ref", UI_More_ref);
    f("txtBest", txtBest);
    f("txtBestPro", txtBestPro);
    f("txtAverage", txtAverage);
    f("txtNumGames", txtNumGames);
    f("txtNumSkins", txtNumSkins);
    f("txtNumTaps", txtNumTaps);
    f.method("BackClicked", &S_UI_Stats::BackClicked);
}

void S_UI_Stats::start() {
    MenuScreen::show(txtBest, S_Instance::bestScore);
    MenuScreen::show(txtBestPro, S_Instance::bestScorePro);
    MenuScreen::show(txtAverage, S_Instance::averageScore);
    MenuScreen::show(txtNumGames, S_Instance::numParties);
    MenuScreen::show(txtNumTaps, S_Instance::numTaps);
    // With no skin unlocked this gives 1, since skin 0 counts as owned.
    numSkins = SkinCatalogue::ownedCount();
    MenuScreen::show(txtNumSkins, numSkins);
}

void S_UI_Stats::BackClicked() { MenuScreen::replace(*this, UI_More_ref, UI_ref); }
