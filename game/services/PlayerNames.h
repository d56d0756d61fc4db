#pragma once
// Player names come from outside (a settings file, the system, the leaderboard database), so
// they are made safe before they are stored or shown: valid UTF-8 (a bad byte becomes U+FFFD),
// at most kMaxPlayerNameChars characters, and, on a terminal, no control characters.
#include <cstddef>
#include <string>
#include <string_view>

inline constexpr size_t kMaxPlayerNameChars = 24;

// `text` with every byte that does not start a valid UTF-8 sequence replaced by U+FFFD.
std::string validUtf8(std::string_view text);
// A name as the game keeps it: valid UTF-8, cut to kMaxPlayerNameChars characters.
std::string cappedPlayerName(std::string_view name);
// A name for a row on screen: valid UTF-8, control characters as U+FFFD, and cut to `most`
// characters with an ellipsis as the last one when it is longer.
std::string shownPlayerName(std::string_view name, size_t most = kMaxPlayerNameChars);
// A name for a terminal: valid UTF-8 with control characters, DEL and backslashes escaped
// (\n, \t, \\, \xNN, \u{NN}), so a name cannot move the cursor or change colours.
std::string escapedPlayerName(std::string_view name);
