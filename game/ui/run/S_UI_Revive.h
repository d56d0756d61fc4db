#pragma once
// The revive offer, on the three revive screens a death opens (UI_Revive, the full offer;
// UI_Revive_NoAd, once a video has bought a revive in this run; UI_Revive_promod, every death
// in pro mode). The screens differ only in their buttons and in whether they show the price.
//
// At creation (start): the price label, if the screen has one, shows the registry's
// coinPrice, and the overlay UI_Pause_ref names (the heads-up display, or the pause menu)
// is destroyed. The screen works at time scale 0.
//
// A screen takes one choice: after a revive or the end of the run its buttons do nothing,
// so a double tap cannot pay twice for one revive or end a run that was just revived.
//
// Counters saturate at the 32-bit limits (Saturating.h); the running average is worked out
// in 64 bits, so it never overflows, and always fits the 32-bit field it is kept in.
#include <cstdint>
#include <string>

#include "game/services/RewardedAdListener.h"

#include "engine/core/Math.h"

namespace eng {
class Button;
class Text;
}

// The revive screen is one of the two listeners of the rewarded-video protocol: its video
// button is the protocol's AdClicked, and a finished video comes back through OnShowCompleted.
class S_UI_Revive : public RewardedAdListener {
public:
    void describe(eng::Fields& f) override;
    // The protocol's set-up (initialise the ad service if needed), then the screen's own.
    void start() override;
    // The pay button can act only with coinPrice in totalCoins and before a choice: otherwise
    // it is not interactable (drawn in grey) and its price shows in kUnaffordable.
    void update() override;

    // The skip button: ends the run. Time scale 1; the best score of the current mode if
    // beaten; the running average; the score report; save; "Menu" at the end of the frame.
    void SkipClicked();
    // The pay button: with at least coinPrice in totalCoins, pays it (from the run's Coins
    // too, down to 0), doubles the price and revives. Otherwise nothing, silently.
    void PayClicked();
    // Continues the run: the active scene is loaded again at the end of the frame, which
    // starts the mode's course from its beginning; time scale 1 until then; this screen goes.
    void Revive();

    // The reward rule, for the ad listener's show-completed callback (the placement is not
    // looked at): a completed video revives and sets adWatched; a skipped or undetermined one
    // ends the run like the skip button; any other value does nothing. Once the screen has
    // taken a choice, a late answer changes nothing.
    void OnShowCompleted(AdShowCompletionState state) override;

    // The end-of-run arithmetic, also used by tests: the new running average from the old
    // one, the run count (this run included) and this run's score.
    static int RunningAverage(int average, int runs, int score);

    eng::ObjectRef UI_ref;
    eng::Ref<eng::Text> coinPrice;  // optional: a screen without a pay button has none
    eng::Ref<eng::Text> ScoreText;  // optional: this run's score, for the player to see
    eng::Ref<eng::Button> PayButton;  // optional, as coinPrice

    // The price the player cannot pay: a warm red beside the usual gold.
    static constexpr eng::Color kUnaffordable{0.95f, 0.42f, 0.37f, 1};

private:
    bool decided = false;
    eng::Color priceColor;  // as the screen's data gives it
};
