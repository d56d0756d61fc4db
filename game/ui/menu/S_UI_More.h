#pragma once
// The More screen, the hub behind the main menu: options, the shop, the gift board, stats,
// the leaderboards, two outside links, and back to a new main menu (whose set-up runs again).
#include "engine/core/Component.h"

namespace eng {
struct Template;
}

class S_UI_More : public eng::Component {
public:
    void describe(eng::Fields& f) override;

    void BackClicked();
    void OptionsClicked();
    void ShopClicked();
    void GiftClicked();
    void StatsClicked();
    void BugClicked();
    void RateClicked();
    // The game-services leaderboard screen, signing in first when needed. The client lives
    // with the game services; until it is bound here the press only logs.
    void LeaderboardClicked();

    eng::ObjectRef UI_ref;
    const eng::Template* UI_Menu_ref = nullptr;
    const eng::Template* UI_Options_ref = nullptr;
    const eng::Template* UI_Shop_ref = nullptr;
    const eng::Template* UI_Gift_ref = nullptr;
    const eng::Template* UI_Stats_ref = nullptr;
};
