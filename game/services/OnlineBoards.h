#pragma once
// The game's side of the online boards ("gameServicesMode": "online"). The local boards are
// still written first, as in every mode; each run's score is also signed with this install's
// player key (PlayerKey.h) together with the session's recording up to the run's end, and
// put in the queue folder (SubmissionQueue.h). A thread of its own writes the queue and sends
// it, oldest first; while the service is away it tries again after 2 s, then twice as long
// each time up to 5 minutes (or what the service's Retry-After asks). Nothing queued is lost
// when the game closes: what is still in memory is written before the thread stops, and the
// next start sends it.
//
// Back-off is timed by the system clock on the sending thread, not by game time: the service
// being away is a matter of real seconds, and a paused game must still send.
//
// The thread writes nothing to the log itself; pump() (once a frame, on the main thread)
// passes its lines on.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/services/BoardsClient.h"
#include "game/services/PlayerKey.h"
#include "game/services/SubmissionQueue.h"

namespace eng {
class Log;
}

class OnlineBoards {
public:
    struct Config {
        std::string address;
        std::string dataDir;
        std::string displayName;
        double firstRetrySeconds = 2;
        double maxRetrySeconds = 300;
    };
    // What one pass over the queue did.
    struct Pass {
        int accepted = 0;
        int refused = 0;  // set aside for good
        int waiting = 0;  // left for later
        std::string away; // why the rest waits, when it does
        double retryAfter = 0;
    };

    OnlineBoards(Config config, PlayerKey key);
    ~OnlineBoards();
    OnlineBoards(const OnlineBoards&) = delete;
    OnlineBoards& operator=(const OnlineBoards&) = delete;

    // Main thread; returns at once. `recording` is the session's recording text so far.
    void submit(const std::string& board, int64_t score, std::string recording);
    void pump(eng::Log& log);

    const std::string& playerId() const { return key_.playerId; }
    const std::string& address() const { return config_.address; }
    // For tests: blocks until every submission made so far is on disk and the queue is
    // empty or waiting for a retry.
    void waitIdle();

    // A signed submission, ready for the queue.
    static SubmissionQueue::Item sign(const PlayerKey& key, const std::string& submissionId, const std::string& board,
                                      const std::string& name, int64_t score, const std::string& recording);
    // Sends each waiting file once, oldest first, and stops at the first that must wait.
    // `log` gets a line for each refusal.
    static Pass sendQueued(const SubmissionQueue& queue, const BoardsClient& client, std::vector<std::string>& log);

private:
    void run();
    void writeUnwritten(std::unique_lock<std::mutex>& lock);

    Config config_;
    PlayerKey key_;
    SubmissionQueue queue_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::pair<std::string, SubmissionQueue::Item>> unwritten_;  // submission id, item
    std::vector<std::string> lines_;
    bool stopping_ = false;
    bool busy_ = false;
    bool retryWaiting_ = false;
    std::thread thread_;
};
