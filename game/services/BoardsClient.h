#pragma once
// The game's HTTP client for the online score service. Natively it is libcurl, and calls
// block, with short time bounds, so they run off the main thread (OnlineBoards' thread, the
// leaderboard screen's reader, `tavrune scores --online`); `cancelled`, when given, is asked
// while a call waits and ends it early (the game closing). In a web page it is the browser's
// fetch: the page has one thread, so every call returns at once and its answer is handed to
// `done` on a later frame, from deliver() (which the services call once a frame).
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

    // A board's top ten (the answer to topPath()) and `me`, the answer to playerPath() or
    // null, in the local boards' form (the display names as players). Empty with `error` set
    // when the service cannot be read.
    static std::string topPath(const std::string& board);
    static std::string playerPath(const std::string& board, const std::string& playerId);
    static std::optional<ScoreStore::Board> readBoard(const Answer& top, const Answer* me, std::string& error);

#ifndef __EMSCRIPTEN__
    Answer post(const std::string& path, const std::string& body, const std::string& signature) const;
    Answer get(const std::string& path, long maxSeconds = 5) const;

    // A board's top ten and `playerId`'s best and rank there (none asked for when it is empty).
    std::optional<ScoreStore::Board> board(const std::string& name, const std::string& playerId, std::string& error) const;
#else
    using Done = std::function<void(Answer)>;
    void post(const std::string& path, const std::string& body, const std::string& signature, Done done) const;
    void get(const std::string& path, Done done, long maxSeconds = 5) const;
    void board(const std::string& name, const std::string& playerId,
               std::function<void(std::optional<ScoreStore::Board>, std::string error)> done) const;
#endif
    // Hands the answers that have come to their `done`; returns how many. Nothing to do natively.
    static int deliver();

private:
#ifndef __EMSCRIPTEN__
    Answer request(const std::string& path, const std::string* body, const std::string& signature, long maxSeconds) const;
#else
    void request(const char* method, const std::string& path, const std::string* body, const std::string& signature,
                 long maxSeconds, Done done) const;
#endif

    std::string address_;
    std::function<bool()> cancelled_;
};
