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
//
// A web page has no threads: there the same queue is sent from pump(), one request at a time
// over the browser's fetch, and each run is signed by the browser (WebSigner.h) before it is
// queued. The queue folder is in the page's stored folder, which the page writes back to
// IndexedDB after the frame that changed it, so a score queued offline is sent after a reload.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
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

    // In a web page, empty until the browser has derived it from the key.
    const std::string& playerId() const { return key_.playerId; }
    const std::string& address() const { return config_.address; }

    // The JSON text of a submission, as it is signed and posted.
    static std::string body(const PlayerKey& key, const std::string& submissionId, const std::string& board,
                            const std::string& name, int64_t score, const std::string& recording);
    // What the service's answer to the queued `file` means for it: removed when taken,
    // set aside (with a line in `log`) when refused for good, kept when the service is away
    // or asks to wait (then `pass` says why and how many, `left` counting this one, wait).
    // Returns whether to go on with the next file.
    static bool settle(const SubmissionQueue& queue, const std::filesystem::path& file, const BoardsClient::Answer& a,
                       size_t left, Pass& pass, std::vector<std::string>& log);

#ifndef __EMSCRIPTEN__
    // For tests: blocks until every submission made so far is on disk and the queue is
    // empty or waiting for a retry.
    void waitIdle();

    // A signed submission, ready for the queue.
    static SubmissionQueue::Item sign(const PlayerKey& key, const std::string& submissionId, const std::string& board,
                                      const std::string& name, int64_t score, const std::string& recording);
    // Sends each waiting file once, oldest first, and stops at the first that must wait.
    // `log` gets a line for each refusal.
    static Pass sendQueued(const SubmissionQueue& queue, const BoardsClient& client, std::vector<std::string>& log);
#endif

private:
#ifndef __EMSCRIPTEN__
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
#else
    struct Run {
        std::string id, board;
        int64_t score = 0;
        std::string recording;
    };
    void signNext();
    void sendNext();
    void waited(const Pass& pass);

    Config config_;
    PlayerKey key_;
    SubmissionQueue queue_;
    BoardsClient client_;
    std::deque<Run> unsigned_;  // waiting for the browser's signature
    std::vector<std::string> lines_;
    bool signing_ = false, sending_ = false, saidAway_ = false;
    bool look_ = true;          // the queue folder may hold something to send
    std::string noSigning_;     // why the browser cannot sign, once it said so
    double backoff_ = 0;
    double nextTry_ = 0;        // ms of emscripten_get_now(); 0: now
    // Answers may come after this object is gone (a closing page); they find this false.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
#endif
};
