#pragma once
// What the look-ahead bot reads from the game before a frame of a run: the mode in charge (the
// enabled controller on "P_Player"), the character's size, motion and controller flags, and
// the boxes it sees ahead (Sight.h), as the runner model's world and starting state.
#include <optional>
#include <utility>

#include "game/bot/RunnerModel.h"

namespace eng {
class Engine;
}

// No value when there is no character or no controller in charge.
// `held`: whether the bot touched in the previous frame.
std::optional<std::pair<RunnerWorld, RunnerState>> readRunner(eng::Engine& engine, bool held);
