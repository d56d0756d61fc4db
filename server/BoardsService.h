#pragma once
// The score service's HTTP side (cpp-httplib), JSON in and out:
//
//   POST /v1/scores                        a signed submission (game/services/BoardsProtocol.h)
//   GET  /v1/boards/{board}?top=N          the best N players of a board (N 1..100, default 10)
//   GET  /v1/boards/{board}/players/{id}   a player's best and rank there
//   GET  /v1/health                        up, and which build's recordings it plays
//   OPTIONS any of them                    a browser's preflight, for the allowed origins
//
// Every answer is an object with "status" ("ok", "accepted", "refused", "error"); one that
// is not "ok" or "accepted" carries "reason" (a word a program can test) and "message" (a
// sentence a player can read). A submission is accepted only when its recording, played by
// the game, ends a run of its board with its score; it is answered only once it is
// committed, so an "accepted" is never lost, and sent again with the same submission id it
// is answered "accepted" again without being stored twice.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "server/ReplayVerifier.h"

namespace httplib {
class Server;
}

namespace boards {

struct ServiceConfig {
    std::string listen = "127.0.0.1";
    int port = 0;                  // 0: any free port (see port())
    std::string conninfo;          // libpq's connection string
    VerifierConfig verifier;
    int verifiers = 2;             // threads playing recordings at once
    size_t queue = 32;             // submissions waiting for one of them
    size_t maxBody = 4u << 20;     // a request's bytes
    size_t maxRecording = 3u << 20;
    double playerPerMinute = 6, playerBurst = 20;
    double addressPerMinute = 60, addressBurst = 120;
    // The web pages that may call the service from a browser ("https://host" or
    // "http://host:port", exactly as the browser sends Origin). None by default: a hosted
    // service names the page it serves the game from. No credentials are ever allowed, and
    // no wildcard: players sign, they do not log in.
    std::vector<std::string> allowedOrigins;
};

class BoardsService {
public:
    // Connects to the database (waiting up to `databaseWaitSeconds` for it to come up),
    // prepares its tables, probes the game and binds the port. Throws std::runtime_error
    // with a message saying what is wrong.
    BoardsService(ServiceConfig config, double databaseWaitSeconds = 30);
    ~BoardsService();

    int port() const { return port_; }
    const std::string& fingerprint() const;
    // Serves until stop(); returns false when the server could not run.
    bool run();
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
};

} // namespace boards
