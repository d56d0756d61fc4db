#include "game/services/BackgroundWorker.h"

#include <utility>

#ifdef __EMSCRIPTEN__
// A web page has no threads to start: a job runs when it is posted, and its result still
// waits for deliver(), as from a worker that is always done.
BackgroundWorker::BackgroundWorker() {}
BackgroundWorker::~BackgroundWorker() { stopping_ = busy_ = false; }
void BackgroundWorker::post(Job job) {
    Result result = job();
    std::lock_guard lock(mutex_);
    results_.push_back(std::move(result));
}
void BackgroundWorker::waitIdle() {}
void BackgroundWorker::run() {}
#else
BackgroundWorker::BackgroundWorker() : thread_([this] { run(); }) {}

BackgroundWorker::~BackgroundWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void BackgroundWorker::post(Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}
#endif

int BackgroundWorker::deliver() {
    std::vector<Result> ready;
    {
        std::lock_guard lock(mutex_);
        ready.swap(results_);
    }
    for (Result& r : ready)
        if (r) r();
    return static_cast<int>(ready.size());
}

#ifndef __EMSCRIPTEN__
void BackgroundWorker::waitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void BackgroundWorker::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping, and nothing left
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        Result result = job();
        lock.lock();
        results_.push_back(std::move(result));
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
}
#endif
