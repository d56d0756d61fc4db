#pragma once
// The game's HTTP client for the online score service (libcurl). Calls block, with short
// time bounds, so they run off the main thread (OnlineBoards' thread, the leaderboard
// screen's reader, `tavrune scores --online`). `cancelled`, when given, is asked while a
// call waits and ends it early (the game closing).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "game/services/ScoreStore.h"

class BoardsClient {
public:
    struct Answer {
        int status = 0;         // 0: no answer (service away, or a bad address)
        std::string body;
        std::string error;      // why there was no answer
        double retryAfter = 0;  // seconds, from a Retry-After header
        // The answer's "reason" and "message", when it carries them.
        std::string reason() const;
        std::string message() const;
    };

    static constexpr long kConnectSeconds = 3;
    static constexpr long kRequestSeconds = 90;  // a submission waits for its recording to be played

    // `address` is "http://HOST:PORT" or https; anything else answers nothing.
    explicit BoardsClient(std::string address, std::function<bool()> cancelled = {});

    Answer post(const std::string& path, const std::string& body, const std::string& signature) const;
    Answer get(const std::string& path, long maxSeconds = 5) const;

    // A board's top ten and `playerId`'s best and rank there, in the local boards' form (the
    // display names as players). Empty with `error` set when the service cannot be read.
    std::optional<ScoreStore::Board> board(const std::string& name, const std::string& playerId, std::string& error) const;

private:
    Answer request(const std::string& path, const std::string* body, const std::string& signature, long maxSeconds) const;

    std::string address_;
    std::function<bool()> cancelled_;
};
