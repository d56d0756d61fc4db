/*
 * Turns the player's choice into either a continued run or a finished one. A payment and a
 * completed video both lead to Revive, the skip button and a skipped video both lead to
 * SkipClicked, and the shared decided flag lets the first of them win. PayClicked leaves that flag
 * to Revive: if it set the flag itself, Revive would return at once.
 */
#include "game/ui/run/S_UI_Revive.h"

#include <string>

#include "engine/Engine.h"
#include "engine/data/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/services/Leaderboards.h"
#include "game/replay/Replays.h"
#include "game/state/Run.h"
#include "game/state/S_Instance.h"
#include "game/state/Saturating.h"
#include "game/state/Wallet.h"

void S_UI_Revive::describe(eng::Fields& f) {
    RewardedAdListener::describe(f);
    f("UI_ref", UI_ref);
    f("coinPrice", coinPrice);
    f("ScoreText", ScoreText);
    f("PayButton", PayButton);
    f.method("SkipClicked", &S_UI_Revive::SkipClicked);
    f.method("PayClicked", &S_UI_Revive::PayClicked);
}

void S_UI_Revive::start() {
    RewardedAdListener::start();
    if (coinPrice) {
        coinPrice->setText(std::to_string(S_Instance::coinPrice));
        // Taken before update first recolours the label, so the price can return to it.
        priceColor = coinPrice->color();
    }
    if (ScoreText) ScoreText->setText(std::to_string(S_Instance::Score));
    engine().destroy(S_Instance::UI_Pause_ref);
}

void S_UI_Revive::update() {
    const bool canPay = !decided && Wallet::CanAfford(S_Instance::coinPrice);
    if (PayButton) PayButton->setInteractable(canPay);
    if (coinPrice) coinPrice->setColor(canPay ? priceColor : kUnaffordable);
}

// The old average stands for runs - 1 earlier runs: average 100, runs 4 and score 200 give (100 x
// 3 + 200) / 4 = 125, with any fraction dropped.
int S_UI_Revive::RunningAverage(int average, int runs, int score) {
    if (average == 0) return score;
    // A count of 0 (or below) only comes from a damaged save.
    if (runs <= 0) return 0;
    // |average x (runs - 1)| < 2^62, so the sum fits 64 bits, and the quotient lies between
    // average and score, so it fits 32.
    return static_cast<int>((int64_t{average} * (int64_t{runs} - 1) + score) / runs);
}

void S_UI_Revive::SkipClicked() {
    if (decided) return;
    decided = true;
    Run::End(time());
    int& best = S_Instance::promod ? S_Instance::bestScorePro : S_Instance::bestScore;
    if (S_Instance::Score > best) best = S_Instance::Score;
    S_Instance::averageScore = RunningAverage(S_Instance::averageScore, S_Instance::numParties, S_Instance::Score);
    ReportRunScore(engine());
    // Comes after the best score and the average are set, so that the save holds both.
    S_Instance::Save();
    // The run is over: its recording goes to the disk now, so a crash later keeps it.
    flushRecording();
    engine().scenes().load("Menu");
}

void S_UI_Revive::PayClicked() {
    // decided is tested first, so a press after the choice never reaches SpendFromRun.
    if (decided || !Wallet::SpendFromRun(S_Instance::coinPrice)) return;
    // Doubled after the old price is paid: at 100 the player pays 100, and the next revive costs
    // 200.
    S_Instance::coinPrice = sat::twice(S_Instance::coinPrice);
    Revive();
}

void S_UI_Revive::Revive() {
    if (decided) return;
    decided = true;
    engine().scenes().reload();
    Run::Revive(time());
    engine().destroy(UI_ref);
}

void S_UI_Revive::OnShowCompleted(AdShowCompletionState state) {
    switch (state) {
    case AdShowCompletionState::Completed:
        // Revive has the same test, but without this one a late video would still set adWatched.
        if (decided) return;
        Revive();
        S_Instance::adWatched = true;
        break;
    case AdShowCompletionState::Skipped:
    case AdShowCompletionState::Unknown: SkipClicked(); break;
    default: break;
    }
}
