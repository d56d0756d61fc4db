/*
 * Moves a run from state to state, setting the registry's speed and, where the move needs it, the
 * engine's time scale. Start() only prepares the registry; Enter() hands the stored scale to the
 * engine, and Ramp() raises it from there.
 */
#include "game/state/Run.h"

#include "engine/core/Time.h"
#include "game/player/Tuning.h"
#include "game/state/S_Instance.h"
#include "game/state/Saturating.h"

// Set at compile time, so the registry's Reset() may write it during start-up without being
// overwritten later.
RunState Run::state_ = RunState::Running;

void Run::Start() {
    S_Instance::adWatched = false;
    S_Instance::coinPrice = kFirstRevivePrice;
    S_Instance::Coins = 0;
    S_Instance::Score = 0;
    S_Instance::PlayerSpeed = tuning::kRunSpeed;
    // Counted at the start, so a run that is abandoned counts too.
    S_Instance::numParties = sat::add(S_Instance::numParties, 1);
    S_Instance::StockedTimeScale = S_Instance::promod ? kProTimeScale : 1.0f;
    state_ = RunState::Running;
}

void Run::Enter(eng::Time& time) {
    S_Instance::PlayerSpeed = tuning::kRunSpeed;
    // A stored 0.5 becomes 1, while pro mode's 1.5 is kept.
    if (S_Instance::StockedTimeScale < 1.0f) S_Instance::StockedTimeScale = 1.0f;
    time.setTimeScale(S_Instance::StockedTimeScale);
    state_ = RunState::Running;
}

void Run::SetTimeScale(float scale) { S_Instance::StockedTimeScale = scale; }

void Run::Ramp(eng::Time& time) {
    if (!(S_Instance::PlayerSpeed > 0)) return;
    // At scale 1 this adds about 0.003 per real second, at scale 1.5 about 0.0045.
    S_Instance::StockedTimeScale += time.deltaTime() * 0.003f;
    time.setTimeScale(S_Instance::StockedTimeScale);
}

bool Run::Pause() {
    if (state_ != RunState::Running) return false;
    S_Instance::PlayerSpeed = 0;
    state_ = RunState::Paused;
    return true;
}

bool Run::Resume() {
    if (state_ != RunState::Paused) return false;
    S_Instance::PlayerSpeed = tuning::kRunSpeed;
    state_ = RunState::Running;
    return true;
}

bool Run::Leave() {
    if (state_ != RunState::Running && state_ != RunState::Paused) return false;
    S_Instance::PlayerSpeed = 0;
    state_ = RunState::Leaving;
    return true;
}

bool Run::Die(eng::Time& time) {
    // A second hit returns false, so a caller that acts on true handles one death once.
    if (state_ == RunState::Dead) return false;
    S_Instance::PlayerSpeed = 0;
    time.setTimeScale(0);
    state_ = RunState::Dead;
    return true;
}

bool Run::Revive(eng::Time& time) {
    if (state_ != RunState::Dead) return false;
    // The stored scale is untouched: a run that died at 1.8 reloads at 1, and Enter() brings back
    // 1.8.
    time.setTimeScale(1);
    state_ = RunState::Leaving;
    return true;
}

bool Run::End(eng::Time& time) {
    if (state_ != RunState::Dead) return false;
    time.setTimeScale(1);
    state_ = RunState::Ended;
    return true;
}

void Run::Abandon(eng::Time& time) {
    S_Instance::PlayerSpeed = 0;
    time.setTimeScale(1);
    state_ = RunState::Ended;
}
