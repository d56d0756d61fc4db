#pragma once
// The verification work: a fixed number of threads play recordings, and at most `capacity`
// wait for them. A submission that finds the queue full is answered at once (busy) instead
// of tying up a connection, and reads never wait behind verification: they run on the HTTP
// threads, which outnumber the places in this queue.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace boards {

class VerifyQueue {
public:
    VerifyQueue(int threads, size_t capacity);
    // Finishes the jobs already queued, then stops.
    ~VerifyQueue();
    VerifyQueue(const VerifyQueue&) = delete;
    VerifyQueue& operator=(const VerifyQueue&) = delete;

    // Queues the job; false when the queue is full.
    bool post(std::function<void()> job);
    size_t waiting() const;

private:
    void run();

    const size_t capacity_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace boards
