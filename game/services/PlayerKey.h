#pragma once
// This install's player at the online boards: a private key made on the first start and kept
// in "boards-player.key" in the data directory (hex, readable by its owner only). The player
// id the boards know is derived from it (BoardsProtocol.h). A key file that cannot be used is
// kept as "boards-player.key.bad" and a new player made, with a log line saying so: the old
// scores stay on the boards under the old id.
#include <string>

namespace eng {
class Log;
}

struct PlayerKey {
    std::string privateKey;  // raw bytes
    std::string playerId;    // in a web page, empty here: the browser derives it later

    // Reads the key in `dataDir`, or makes and writes one. An empty privateKey means none
    // could be made or written (logged); the boards are then not used.
    static PlayerKey loadOrCreate(const std::string& dataDir, eng::Log& log);
    // Reads the key in `dataDir` and changes nothing there: an empty privateKey when there is
    // none, or with `why` set when the file cannot be used.
    static PlayerKey load(const std::string& dataDir, std::string& why);
};
