/*
 * Routes each button to a shared helper: MenuScreen::replace for another menu screen,
 * openSettingsLink for an outside page, ShowLeaderboards for the rankings. The handlers keep no
 * state of their own; they pass on the references that describe binds from data.
 */
#include "game/ui/menu/S_UI_More.h"

#include "engine/Engine.h"
#include "engine/data/Fields.h"
#include "game/services/Leaderboards.h"
#include "game/services/LinkOpener.h"
#include "game/ui/menu/MenuScreen.h"

void S_UI_More::describe(eng::Fields& f) {
    f("UI_ref", UI_ref);
    f("UI_Menu_ref", UI_Menu_ref);
    f("UI_Options_ref", UI_Options_ref);
    f("UI_Shop_ref", UI_Shop_ref);
    f("UI_Gift_ref", UI_Gift_ref);
    f("UI_Stats_ref", UI_Stats_ref);
    // Buttons in the data call handlers by these strings, so a renamed string must be changed
    // there too.
    f.method("BackClicked", &S_UI_More::BackClicked);
    f.method("OptionsClicked", &S_UI_More::OptionsClicked);
    f.method("ShopClicked", &S_UI_More::ShopClicked);
    f.method("GiftClicked", &S_UI_More::GiftClicked);
    f.method("StatsClicked", &S_UI_More::StatsClicked);
    f.method("BugClicked", &S_UI_More::BugClicked);
    f.method("RateClicked", &S_UI_More::RateClicked);
    f.method("LeaderboardClicked", &S_UI_More::LeaderboardClicked);
}

void S_UI_More::BackClicked() { MenuScreen::replace(*this, UI_Menu_ref, UI_ref); }
void S_UI_More::OptionsClicked() { MenuScreen::replace(*this, UI_Options_ref, UI_ref); }
void S_UI_More::ShopClicked() { MenuScreen::replace(*this, UI_Shop_ref, UI_ref); }
void S_UI_More::GiftClicked() { MenuScreen::replace(*this, UI_Gift_ref, UI_ref); }
void S_UI_More::StatsClicked() { MenuScreen::replace(*this, UI_Stats_ref, UI_ref); }
// The string is the name of a settings entry, not the address itself.
void S_UI_More::BugClicked() { openSettingsLink(engine(), "linkBugReport"); }
void S_UI_More::RateClicked() { openSettingsLink(engine(), "linkStorePage"); }

void S_UI_More::LeaderboardClicked() { ShowLeaderboards(engine()); }
