/*
 * Passes a run's score, or a press of the leaderboard button, to the Services that belong to the
 * engine, and takes the board's identifier from their settings. Where no Services exist, each path
 * ends at one error line in the log.
 */
#include "game/services/Leaderboards.h"

#include "engine/Engine.h"
#include "game/services/Services.h"
#include "game/state/S_Instance.h"

namespace {
Services* servicesOrLog(eng::Engine& engine, const char* what) {
    Services* s = Services::of(engine);
    if (!s) engine.log().error(std::string("game services: none are set up; ") + what);
    return s;
}
} // namespace

void ReportRunScore(eng::Engine& engine) { ReportScore(engine, S_Instance::Score, S_Instance::promod); }

void ReportScore(eng::Engine& engine, int64_t score, bool proMode) {
    Services* s = servicesOrLog(engine, "the run's score is not reported");
    if (!s) return;
    const std::string& board = proMode ? s->settings().leaderboardPro : s->settings().leaderboardNormal;
    // Called for each run given here, even when the social report below is dropped for want of a
    // provider or a sign-in.
    s->runReported(score, proMode);
    s->social().reportScore(score, board, [](bool) {});
}

void ShowLeaderboards(eng::Engine& engine) {
    Services* s = servicesOrLog(engine, "the leaderboards are not shown");
    if (!s) return;
    if (s->gameServices().isAuthenticated()) return s->social().showLeaderboardUI();
    // The answer comes in a later frame and holds the bare pointer s, so the Services must still
    // exist then.
    s->gameServices().authenticate(SignInInteractivity::CanPromptOnce,
                                   [s](SignInStatus) { s->social().showLeaderboardUI(); });
}
