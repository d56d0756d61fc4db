#pragma once
// `tavrune save show [--data-dir DIR]`: prints the save in the data directory as one JSON
// object with the 27 field names as keys (exit 0), says plainly that there is none (exit 0),
// or says where it is damaged or why it cannot be read (exit 1). It never changes the save.
// The data directory is DIR, else $TAVRUNE_DATA_DIR, else `defaultDataDir()`.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/state/PlayerData.h"

// The exit code when `args` (the arguments after the program name) are a save command;
// nothing when they are not, and the game should run.
std::optional<int> runSaveCommand(const std::vector<std::string>& args,
                                  const std::function<std::string()>& defaultDataDir);

// The record as the JSON text `save show` prints.
std::string saveRecordJson(const PlayerData& record);
