#pragma once
// The life of a run and its speed, kept in one place. The registry's fields stay what the
// save, the state dump and the rest of the game read (PlayerSpeed, StockedTimeScale, Coins,
// Score, coinPrice, adWatched, numParties); this is the one code that moves a run from one
// state to the next and writes the running speed and the engine's time scale as it does.
//
//   Running  the character runs at tuning::kRunSpeed; the speed ramp raises the time scale
//   Paused   the pause menu is open: speed 0, the clock and the physics go on
//   Leaving  speed 0 until the next scene replaces this one: a portal's wait, a revive's reload
//   Dead     speed 0 and time scale 0 behind a revive screen
//   Ended    the run was ended or left for the menu; the play button starts the next one
//
// A call that does not fit the state it meets is refused: it returns false and changes
// nothing (a revive when not dead, a pause when not running, a resume when not paused).
// Every mode scene's controllers enter the run as they start, whatever came before. A session
// begins Running, as the registry begins at the running speed, so a scene started on its
// own (the command line's --scene, a room's proof) runs from its first frame as a run does.
//
// The controllers and the speed ramp read PlayerSpeed itself: a touch counts, the character
// moves, the score grows and the clock speeds up only while it is not 0. What asks whether a
// run is going (the heads-up display's pause on a lost focus, the portal's and the landing's
// sounds, the bot) asks Running().
namespace eng {
class Time;
}

enum class RunState { Running, Paused, Leaving, Dead, Ended };

class Run {
public:
    static RunState State() { return state_; }
    static bool Running() { return state_ == RunState::Running; }

    // The play button: a new run, whatever came before. In this order: adWatched false,
    // coinPrice kFirstRevivePrice, Coins 0, Score 0, the running speed, numParties + 1, and the
    // run's time scale 1 (kProTimeScale in pro mode), applied when the first scene enters.
    static void Start();
    // Each mode controller's start-up set-up, in every scene of a run: the running speed,
    // then the run's time scale raised to at least 1 and given to the engine.
    static void Enter(eng::Time& time);
    // The run's time scale before its first scene (the command line, a room's proof); the
    // scene raises it to 1 if it is below.
    static void SetTimeScale(float scale);
    // The speed ramp (the registry's IncreaseSpeed): while the character moves, the run's
    // time scale grows by frame time x 0.003 and is given to the engine. Frame time is
    // scaled, so the growth compounds.
    static void Ramp(eng::Time& time);

    // Running -> Paused: speed 0. The time scale is not touched.
    static bool Pause();
    // Paused -> Running: the running speed again, not a remembered one.
    static bool Resume();
    // Running or Paused -> Leaving (a portal): speed 0, the time scale kept, so the wait
    // for the next scene runs at the run's pace. Refused when already leaving, dead (the
    // revive screen decides) or ended.
    static bool Leave();
    // Any state but Dead -> Dead: speed 0 and time scale 0, the whole run frozen.
    static bool Die(eng::Time& time);
    // Dead -> Leaving: time scale 1 until the reloaded scene enters the run again.
    static bool Revive(eng::Time& time);
    // Dead -> Ended: time scale 1, for the menu. The end-of-run bookkeeping is the revive
    // screen's.
    static bool End(eng::Time& time);
    // Leaving a run from the pause menu, in any state -> Ended: speed 0, time scale 1, nothing
    // kept.
    static void Abandon(eng::Time& time);

    // Back to the state a session begins in; the registry's Reset does it with the rest of
    // the run state.
    static void Reset() { state_ = RunState::Running; }

    static constexpr int kFirstRevivePrice = 50;
    static constexpr float kProTimeScale = 1.5f;

private:
    static RunState state_;
};
