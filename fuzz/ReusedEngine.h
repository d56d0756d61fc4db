#pragma once
// A headless engine with the game's types that serves one input after another, so that an
// execution does only the work of reading its input: the types registered, the templates and
// sprites read, stay from one input to the next. The target resets what an input may change.
// A new engine is made for the first input, every kRenewEvery-th input (so the caches of names
// looked up and missed stay small) and after drop() (an input left more behind than the
// target can reset).
#include <memory>

#include "engine/Engine.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "game/GameTypes.h"
#include "game/state/SaveSystem.h"

namespace fuzz {

class ReusedEngine {
public:
    static constexpr int kRenewEvery = 20000;

    explicit ReusedEngine(eng::EngineConfig config) : config_(std::move(config)) {}

    // The engine for the next input.
    eng::Engine& next() {
        if (!session_ || ++session_->inputs >= kRenewEvery) {
            session_.reset();
            session_ = std::make_unique<Session>(config_);
        }
        session_->engine.log().clear();
        return session_->engine;
    }
    void drop() { session_.reset(); }

private:
    struct Session {
        eng::HeadlessBackend backend;
        eng::Engine engine;
        int inputs = 0;

        explicit Session(const eng::EngineConfig& config) : engine(backend, config) {
            registerGameTypes(engine);
            SaveSystem::Bind(config.dataDir, &engine.log());
        }
    };

    eng::EngineConfig config_;
    std::unique_ptr<Session> session_;
};

} // namespace fuzz
