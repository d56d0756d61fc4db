#pragma once
// The game's two uses of the leaderboards. Neither waits for the service, and both ignore
// the outcome; with no services set up they log a line and do nothing.
#include <cstdint>

namespace eng {
class Engine;
}

// The end-of-run report (the revive screen calls it after updating the best score and the
// average, before saving): S_Instance::Score, widened to 64 bits, goes to the pro-mode board
// when S_Instance::promod is set, else to the normal-mode board. A score of 0 is reported too.
void ReportRunScore(eng::Engine& engine);
// The same with the score and the mode given.
void ReportScore(eng::Engine& engine, int64_t score, bool proMode);

// The More screen's leaderboard button (S_UI_More.LeaderboardClicked): shows the leaderboard
// screen at once when signed in; otherwise signs in first (one prompt) and shows the screen
// whatever the sign-in's outcome.
void ShowLeaderboards(eng::Engine& engine);
