#pragma once
// What a web page waits for from the browser (a fetch, a signature): each call's `done` kept
// under a number, the answers that come between frames kept beside them, and both joined on
// a frame by deliver(), so the game never runs inside the browser's callbacks.
#include <functional>
#include <map>
#include <utility>
#include <vector>

template <class Answer>
class LaterAnswers {
public:
    using Done = std::function<void(Answer)>;

    // The number the answer will come under.
    int wait(Done done) {
        const int id = next_++;
        waiting_.emplace(id, std::move(done));
        return id;
    }
    void answered(int id, Answer answer) { answered_.emplace_back(id, std::move(answer)); }
    // Runs the `done` of every answer that has come; returns how many.
    int deliver() {
        std::vector<std::pair<int, Answer>> ready;
        ready.swap(answered_);
        for (auto& [id, answer] : ready) {
            auto it = waiting_.find(id);
            if (it == waiting_.end()) continue;
            Done done = std::move(it->second);
            waiting_.erase(it);
            done(std::move(answer));
        }
        return static_cast<int>(ready.size());
    }

private:
    int next_ = 1;
    std::map<int, Done> waiting_;
    std::vector<std::pair<int, Answer>> answered_;
};
