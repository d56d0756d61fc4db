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

#include "engine/core/Component.h"

namespace eng {
class Text;
}

// How a rewarded video ended, as the ad service reports it.
enum class ShowCompletion { Completed, Skipped, Unknown };

class S_UI_Revive : public eng::Component {
public:
    void describe(eng::Fields& f) override;
    void start() override;

    // The skip button: ends the run. Time scale 1; the best score of the current mode if
    // beaten; the running average; the score report; save; "Menu" at the end of the frame.
    void SkipClicked();
    // The pay button: with at least coinPrice in totalCoins, pays it (from the run's Coins
    // too, down to 0), doubles the price and revives. Otherwise nothing, silently.
    void PayClicked();
    // Continues the run: the active scene is loaded again at the end of the frame, which
    // starts the mode's course from its beginning; time scale 1 until then; this screen goes.
    void Revive();

    // ---- Where the rewarded-ad and game-services clients plug in -------------------------
    // The video button. Asks the ad service to show a rewarded video for myPlacementId; the
    // service answers later through OnShowCompleted. Until the ad client is bound here it
    // only logs that there is no video to show, and the screen stays open.
    void AdClicked();
    // The reward rule, for the ad listener's show-completed callback (the placement is not
    // looked at): a completed video revives and sets adWatched; a skipped or undetermined one
    // ends the run like the skip button; any other value does nothing.
    void OnShowCompleted(ShowCompletion state);
    // The end of the run reports the score to the leaderboard of the mode it was run in.
    // Until the game-services client is bound here it logs the report instead.
    void ReportScore(int64_t score, bool proMode);
    // ---------------------------------------------------------------------------------------

    // The end-of-run arithmetic, also used by tests: the new running average from the old
    // one, the run count (this run included) and this run's score.
    static int RunningAverage(int average, int runs, int score);

    eng::ObjectRef UI_ref;
    eng::Ref<eng::Text> coinPrice;  // optional: a screen without a pay button has none
    eng::Ref<eng::Text> ScoreText;  // optional: this run's score, for the player to see

private:
    // The ad settings; the ad client reads them when it is bound.
    [[maybe_unused]] std::string gameId;
    [[maybe_unused]] bool testMode = false;
    std::string myPlacementId = "Rewarded_Android";
    bool decided = false;
};
