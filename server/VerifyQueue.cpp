/*
 * Worker threads take jobs from one queue in the order they were posted. The mutex guards the
 * queue and the stopping flag, and the condition variable wakes workers when either changes.
 */
#include "server/VerifyQueue.h"

namespace boards {

VerifyQueue::VerifyQueue(int threads, size_t capacity) : capacity_(capacity) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { run(); });
}

VerifyQueue::~VerifyQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

bool VerifyQueue::post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        if (jobs_.size() >= capacity_) return false;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
    return true;
}

size_t VerifyQueue::waiting() const {
    std::lock_guard lock(mutex_);
    return jobs_.size();
}

void VerifyQueue::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        // Tested instead of stopping_, so queued jobs still run during shutdown.
        if (jobs_.empty()) return;
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        // Others can post and take jobs meanwhile.
        lock.unlock();
        job();
        lock.lock();
    }
}

} // namespace boards
