#pragma once
// `tavrune rooms check [FILE...]` and `tavrune rooms prove [FILE...]`; every shipped room
// when no file is named.
//   check: prints each problem as "file:line:column: message"; exit 1 when a room is broken.
//   prove: searches each room for a clearing script at time scales 1 and 3, writes the
//          witness beside the room, and prints the difficulty table (the narrowest press
//          window in frames; "-" when no press is needed), gentle to hard. Exit 1 when a room
//          cannot be cleared.
#include <optional>
#include <string>
#include <vector>

// The exit code, or nothing when the arguments are not a rooms command.
std::optional<int> runRoomsCommand(const std::vector<std::string>& args);
