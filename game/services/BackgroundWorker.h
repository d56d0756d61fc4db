#pragma once
// One thread that runs jobs in the order they were posted, so slow work (disk, database)
// never holds up a frame. A job returns what the main thread should do with its result; the
// main thread runs those in deliver(), in order. Jobs must touch nothing the main thread
// uses; their results are the only way back.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class BackgroundWorker {
public:
    using Result = std::function<void()>;  // runs on the main thread
    using Job = std::function<Result()>;   // runs on the worker thread

    BackgroundWorker();
    // Finishes the jobs already posted, then stops; their results are dropped.
    ~BackgroundWorker();
    BackgroundWorker(const BackgroundWorker&) = delete;
    BackgroundWorker& operator=(const BackgroundWorker&) = delete;

    void post(Job job);
    // Main thread: runs the results that are ready. Returns how many ran.
    int deliver();
    // Blocks until every job posted so far has run (tests, `tavrune scores`, shutdown).
    void waitIdle();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    std::vector<Result> results_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};
