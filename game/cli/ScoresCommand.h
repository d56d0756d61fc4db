#pragma once
// `tavrune scores [--board normal|pro] [--data-dir DIR]`: prints the top ten of the local
// leaderboards (both, or the one named) and the local player's best and rank, as text, for
// players and support. The data directory is found as the game finds it: --data-dir, then
// TAVRUNE_DATA_DIR, then the platform's default.
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The exit code, or nothing when `args` (without the program name) is not a scores command.
std::optional<int> runScoresCommand(const std::vector<std::string>& args,
                                    const std::function<std::string()>& defaultDataDir);
