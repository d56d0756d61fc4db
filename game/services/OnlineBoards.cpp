/*
 * Gets finished runs to the scores service: each becomes a signed JSON text, then a file in the
 * queue folder, then a POST whose answer settle() turns into removal, setting aside or waiting. In
 * the threaded build submit() hands signed items to run() through unwritten_, under mutex_, and
 * wake_ rouses it. In the page build signNext() and sendNext() are chains of callbacks with one
 * signature and one request under way at a time. Both collect messages in lines_ until pump() logs
 * them.
 */
#include "game/services/OnlineBoards.h"

#include <algorithm>
#include <chrono>

#include <nlohmann/json.hpp>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/Log.h"
#include "game/services/BoardsProtocol.h"
#ifdef __EMSCRIPTEN__
#include "game/services/WebSigner.h"
#endif

namespace {
uint64_t nowMs() {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count());
}

// The service is away or asks us to wait: try again later. Any other answer is final.
bool mustWait(int status) { return status == 0 || status == 408 || status == 429 || status >= 500; }

std::string newSubmissionId() { return boards::toHex(boards::randomBytes(boards::kSubmissionIdChars / 2)); }
} // namespace

// The signature covers exactly these bytes, so the text is built once and travels with its
// signature. dump() throws on a string that is not valid UTF-8, so the name and the recording must
// be valid by now.
std::string OnlineBoards::body(const PlayerKey& key, const std::string& submissionId, const std::string& board,
                               const std::string& name, int64_t score, const std::string& recording) {
    return nlohmann::json{{"submission", submissionId}, {"board", board}, {"player", key.playerId},
                          {"name", name},             {"score", score}, {"recording", recording}}
        .dump();
}

bool OnlineBoards::settle(const SubmissionQueue& queue, const std::filesystem::path& file, const BoardsClient::Answer& a,
                          size_t left, Pass& pass, std::vector<std::string>& log) {
    if (mustWait(a.status)) {
        pass.away = "the service cannot take scores now (" +
                    (a.status == 0 ? a.error : std::to_string(a.status) + " " + a.message()) + "); " +
                    std::to_string(left) + " waiting";
        pass.retryAfter = a.retryAfter;
        // `left` includes this file: when the third of five must wait, 5 - 2 = 3 are reported. It
        // is at least 1 here, so run() can take waiting > 0 as the sign of a stopped pass.
        pass.waiting = static_cast<int>(left);
        return false;
    }
    if (a.status == 200 || a.status == 201) {
        queue.remove(file);
        ++pass.accepted;
    } else {
        log.push_back("the service refused a score (" + std::to_string(a.status) + " " + a.reason() + ": " + a.message() +
                      "); kept as " + file.filename().string() + ".refused");
        queue.setAside(file);
        ++pass.refused;
    }
    return true;
}

#ifndef __EMSCRIPTEN__
// thread_ is the last member declared, so the mutex, the queue and the flags exist before run()
// starts using them.
OnlineBoards::OnlineBoards(Config config, PlayerKey key)
    : config_(std::move(config)), key_(std::move(key)), queue_(config_.dataDir), thread_([this] { run(); }) {}

OnlineBoards::~OnlineBoards() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so run() cannot test its wait condition, miss the change and then
        // sleep through the notification. The join lasts until run() has dealt with what is still
        // in unwritten_.
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

SubmissionQueue::Item OnlineBoards::sign(const PlayerKey& key, const std::string& submissionId, const std::string& board,
                                         const std::string& name, int64_t score, const std::string& recording) {
    const std::string text = body(key, submissionId, board, name, score, recording);
    return {text, boards::sign(key.privateKey, text)};
}

void OnlineBoards::submit(const std::string& board, int64_t score, std::string recording) {
    const std::string id = newSubmissionId();
    SubmissionQueue::Item item = sign(key_, id, board, config_.displayName, score, recording);
    {
        std::lock_guard lock(mutex_);
        unwritten_.emplace_back(id, std::move(item));
        // Makes run() send without waiting for nextTry. The back-off is kept: after waits of 2 s
        // and 4 s, a failure now waits 8 s.
        retryWaiting_ = false;  // a new run is a good moment to try again
    }
    wake_.notify_all();
}

void OnlineBoards::pump(eng::Log& log) {
    std::vector<std::string> lines;
    {
        std::lock_guard lock(mutex_);
        lines.swap(lines_);
    }
    for (std::string& l : lines) log.warning("online boards: " + l);
}

void OnlineBoards::waitIdle() {
    std::unique_lock lock(mutex_);
    // busy_ covers an item already taken from unwritten_ but not yet on disk, and a pass under
    // way; without it this could return too early.
    idle_.wait(lock, [this] { return unwritten_.empty() && !busy_ && (retryWaiting_ || queue_.waiting().empty()); });
}

OnlineBoards::Pass OnlineBoards::sendQueued(const SubmissionQueue& queue, const BoardsClient& client,
                                            std::vector<std::string>& log) {
    Pass pass;
    const std::vector<std::filesystem::path> files = queue.waiting();
    for (size_t i = 0; i < files.size(); ++i) {
        std::string error;
        std::optional<SubmissionQueue::Item> item = queue.read(files[i], error);
        if (!item) {
            log.push_back(error + "; kept aside as .refused");
            ++pass.refused;
            continue;
        }
        const BoardsClient::Answer a = client.post("/v1/scores", item->body, item->signature);
        if (!settle(queue, files[i], a, files.size() - i, pass, log)) return pass;
    }
    return pass;
}

// Called with the lock held; drops it while writing.
void OnlineBoards::writeUnwritten(std::unique_lock<std::mutex>& lock) {
    while (!unwritten_.empty()) {
        auto [id, item] = std::move(unwritten_.front());
        unwritten_.pop_front();
        // Left true on return; run() clears it after the pass, so waitIdle() sees no gap between
        // writing and sending.
        busy_ = true;
        lock.unlock();
        // The disk write runs unlocked so submit() on the main thread does not wait for it. An
        // item that cannot be added is dropped, with a line saying why.
        std::string why = queue_.add(item, id, nowMs());
        lock.lock();
        if (!why.empty()) lines_.push_back("a score is not kept for sending: " + why);
    }
}

void OnlineBoards::run() {
    // This callback takes mutex_, which is not recursive, so the client must be used with the lock
    // released, as it is around sendQueued() below.
    const BoardsClient client(config_.address, [this] {
        std::lock_guard lock(mutex_);
        return stopping_;
    });
    using Clock = std::chrono::steady_clock;
    double backoff = config_.firstRetrySeconds;
    Clock::time_point nextTry = Clock::now();
    bool saidAway = false;
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        // Written first, always: a submission is safe once it is on disk.
        writeUnwritten(lock);
        if (!retryWaiting_ || Clock::now() >= nextTry) {
            busy_ = true;
            lock.unlock();
            std::vector<std::string> lines;
            Pass pass = sendQueued(queue_, client, lines);
            lock.lock();
            for (std::string& l : lines) lines_.push_back(std::move(l));
            if (pass.waiting > 0) {
                // Said once until the service answers again, not at every retry.
                if (!saidAway) lines_.push_back(pass.away);
                saidAway = true;
                // The longer wait counts: a back-off of 8 s and a Retry-After of 30 s give 30 s.
                // The back-off itself still doubles to 16; with the default settings it runs 2, 4,
                // 8 and so on to 256, then 300.
                nextTry = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(std::max(backoff, pass.retryAfter)));
                backoff = std::min(backoff * 2, config_.maxRetrySeconds);
                retryWaiting_ = true;
            } else {
                saidAway = false;
                backoff = config_.firstRetrySeconds;
                retryWaiting_ = false;
            }
        }
        busy_ = false;
        idle_.notify_all();
        if (stopping_) break;
        // Both waits test unwritten_ before sleeping, so a run submitted while the lock was
        // dropped is picked up at once. The first also ends at nextTry; the second has no deadline
        // because the pass left nothing to retry.
        if (retryWaiting_)
            wake_.wait_until(lock, nextTry, [this] { return stopping_ || !unwritten_.empty() || !retryWaiting_; });
        else
            wake_.wait(lock, [this] { return stopping_ || !unwritten_.empty(); });
    }
    // What came while closing is kept for the next start.
    writeUnwritten(lock);
    busy_ = false;
    idle_.notify_all();
}
#else
// The page's side: the same queue and answers, driven by pump() on the page's one thread.
OnlineBoards::OnlineBoards(Config config, PlayerKey key)
    : config_(std::move(config)), key_(std::move(key)), queue_(config_.dataDir), client_(config_.address),
      backoff_(config_.firstRetrySeconds) {
    // The callback holds its own share of the flag, so it can test it even when this object is
    // gone. Runs submitted before the id arrives stay in unsigned_, since body() needs the id;
    // signNext() then starts on them.
    web::playerIdOf(key_.privateKey, [this, alive = alive_](std::string id, std::string error) {
        if (!*alive) return;
        if (id.empty()) {
            noSigning_ = error;
            lines_.push_back("scores are not sent online: " + error);
            return;
        }
        key_.playerId = std::move(id);
        signNext();
    });
}

OnlineBoards::~OnlineBoards() { *alive_ = false; }

void OnlineBoards::submit(const std::string& board, int64_t score, std::string recording) {
    if (!noSigning_.empty()) return;
    unsigned_.push_back({newSubmissionId(), board, score, std::move(recording)});
    nextTry_ = 0;  // a new run is a good moment to try again
    signNext();
}

void OnlineBoards::signNext() {
    // One signature at a time. The run stays at the front of unsigned_ until its callback pops it,
    // so the id read there belongs to the text that was signed.
    if (signing_ || key_.playerId.empty() || unsigned_.empty()) return;
    signing_ = true;
    const Run& run = unsigned_.front();
    auto text = std::make_shared<std::string>(body(key_, run.id, run.board, config_.displayName, run.score, run.recording));
    web::sign(key_.privateKey, *text, [this, alive = alive_, text](std::string signature, std::string error) {
        if (!*alive) return;
        signing_ = false;
        const std::string id = unsigned_.front().id;
        unsigned_.pop_front();
        if (signature.empty()) lines_.push_back("a score is not sent online: " + error);
        else if (std::string why = queue_.add({*text, signature}, id, nowMs()); !why.empty())
            lines_.push_back("a score is not kept for sending: " + why);
        else
            look_ = true;
        signNext();
        sendNext();
    });
}

void OnlineBoards::waited(const Pass& pass) {
    // Said once until the service answers again, not at every retry.
    if (!saidAway_) lines_.push_back(pass.away);
    saidAway_ = true;
    // The clock counts milliseconds and the waits are in seconds: a back-off of 2 sets nextTry_
    // 2000 ms ahead.
    nextTry_ = emscripten_get_now() + 1000 * std::max(backoff_, pass.retryAfter);
    backoff_ = std::min(backoff_ * 2, config_.maxRetrySeconds);
}

void OnlineBoards::sendNext() {
    if (sending_ || key_.playerId.empty()) return;
    if (nextTry_ > 0) {
        if (emscripten_get_now() < nextTry_) return;
        nextTry_ = 0;
        look_ = true;
    }
    // The folder is listed only when something may have come or gone, not at every frame.
    if (!look_) return;
    const std::vector<std::filesystem::path> files = queue_.waiting();
    // Stays true while files remain; after the last one is removed, one more listing finds the
    // folder empty and ends the looking until a run is queued.
    look_ = !files.empty();
    if (files.empty()) return;
    std::string error;
    std::optional<SubmissionQueue::Item> item = queue_.read(files.front(), error);
    if (!item) {
        lines_.push_back(error + "; kept aside as .refused");
        // Relies on read() having moved the bad file away, so that the next listing starts with
        // another one.
        return sendNext();
    }
    sending_ = true;
    client_.post("/v1/scores", item->body, item->signature,
                 [this, alive = alive_, file = files.front(), left = files.size()](BoardsClient::Answer a) {
                     if (!*alive) return;
                     sending_ = false;
                     Pass pass;
                     // A refusal is an answer too: it resets the back-off just as an accepted
                     // score does, and the next file follows without waiting for a frame.
                     if (!settle(queue_, file, a, left, pass, lines_)) return waited(pass);
                     saidAway_ = false;
                     backoff_ = config_.firstRetrySeconds;
                     nextTry_ = 0;
                     sendNext();
                 });
}

void OnlineBoards::pump(eng::Log& log) {
    sendNext();
    for (std::string& l : lines_) log.warning("online boards: " + l);
    lines_.clear();
}
#endif
