// The run's life: every call from every state, what it leaves (state, the engine's time scale,
// the running speed) and which calls are refused; and the play button's reset.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "engine/core/Time.h"
#include "game/state/Run.h"
#include "game/state/S_Instance.h"

namespace {

using S = RunState;

// Turns a state into text, so that a failed comparison or a trace reads as "Paused" and not as a
// bare number. The switch has no default, and a value outside the five states falls through to
// "?".
const char* name(RunState s) {
    switch (s) {
    case S::Running: return "Running";
    case S::Paused: return "Paused";
    case S::Leaving: return "Leaving";
    case S::Dead: return "Dead";
    case S::Ended: return "Ended";
    }
    return "?";
}

// The run's time scale, raised by the ramp; the engine runs at 1.25 when a case begins, unless
// the way into the state set it (0 dead, 1 ended).
constexpr float kStocked = 1.75f;

// Puts a fresh run into `state` the way the game gets there.
void reach(RunState state, eng::Time& time) {
    // The order matters. Reset writes the registry's initial values, so the stocked scale has to
    // be set after it. The engine's 1.25 has to be set before the switch, since Die puts it to 0
    // and End to 1, and those are the values the later checks expect for a dead or ended run.
    S_Instance::Reset();
    S_Instance::StockedTimeScale = kStocked;
    time.setTimeScale(1.25f);
    switch (state) {
    case S::Running: break;
    case S::Paused: Run::Pause(); break;
    case S::Leaving: Run::Leave(); break;
    case S::Dead: Run::Die(time); break;
    // End is refused from every state but Dead, so the run has to die first. The pair leaves the
    // engine at 1, where Die alone would leave it at 0.
    case S::Ended:
        Run::Die(time);
        Run::End(time);
        break;
    }
    // A failed ASSERT_ returns from the function it stands in, which is why reach returns void. It
    // marks the test as failed but does not stop the caller.
    ASSERT_EQ(Run::State(), state);
}

// Gives the nine calls one signature. Those that return nothing are wrapped to answer true, so the
// table can treat them as accepted.
struct Call {
    const char* name;
    std::function<bool(eng::Time&)> apply;
};

// The order is part of the table's check: row i of kTable is run with entry i % 9 of this array,
// so a call moved or added here has to be moved or added in every state's block there.
const Call kCalls[] = {
    {"Start", [](eng::Time&) { Run::Start(); return true; }},
    {"Enter", [](eng::Time& t) { Run::Enter(t); return true; }},
    {"Pause", [](eng::Time&) { return Run::Pause(); }},
    {"Resume", [](eng::Time&) { return Run::Resume(); }},
    {"Leave", [](eng::Time&) { return Run::Leave(); }},
    {"Die", [](eng::Time& t) { return Run::Die(t); }},
    {"Revive", [](eng::Time& t) { return Run::Revive(t); }},
    {"End", [](eng::Time& t) { return Run::End(t); }},
    {"Abandon", [](eng::Time& t) { Run::Abandon(t); return true; }},
};

// One expectation: the starting state, the call, whether it is accepted, and what is left
// afterwards. A timeScale of 1.25 means the engine's scale was not touched since reach set it,
// kStocked means the run's own scale was applied, and 0 and 1 come from dying and from ending or
// reviving. The speed is 10 in Running and 0 in the other four states.
struct Row {
    RunState from;
    const char* call;
    bool accepted;
    RunState to;
    float timeScale, speed;
};

// A refused call leaves the state, the time scale and the speed as they were.
const Row kTable[] = {
    {S::Running, "Start", true, S::Running, 1.25f, 10},
    {S::Running, "Enter", true, S::Running, kStocked, 10},
    {S::Running, "Pause", true, S::Paused, 1.25f, 0},
    {S::Running, "Resume", false, S::Running, 1.25f, 10},
    {S::Running, "Leave", true, S::Leaving, 1.25f, 0},
    {S::Running, "Die", true, S::Dead, 0, 0},
    {S::Running, "Revive", false, S::Running, 1.25f, 10},
    {S::Running, "End", false, S::Running, 1.25f, 10},
    {S::Running, "Abandon", true, S::Ended, 1, 0},

    {S::Paused, "Start", true, S::Running, 1.25f, 10},
    {S::Paused, "Enter", true, S::Running, kStocked, 10},
    {S::Paused, "Pause", false, S::Paused, 1.25f, 0},
    {S::Paused, "Resume", true, S::Running, 1.25f, 10},
    {S::Paused, "Leave", true, S::Leaving, 1.25f, 0},
    {S::Paused, "Die", true, S::Dead, 0, 0},
    {S::Paused, "Revive", false, S::Paused, 1.25f, 0},
    {S::Paused, "End", false, S::Paused, 1.25f, 0},
    {S::Paused, "Abandon", true, S::Ended, 1, 0},

    {S::Leaving, "Start", true, S::Running, 1.25f, 10},
    {S::Leaving, "Enter", true, S::Running, kStocked, 10},
    {S::Leaving, "Pause", false, S::Leaving, 1.25f, 0},
    {S::Leaving, "Resume", false, S::Leaving, 1.25f, 0},
    {S::Leaving, "Leave", false, S::Leaving, 1.25f, 0},
    {S::Leaving, "Die", true, S::Dead, 0, 0},
    {S::Leaving, "Revive", false, S::Leaving, 1.25f, 0},
    {S::Leaving, "End", false, S::Leaving, 1.25f, 0},
    {S::Leaving, "Abandon", true, S::Ended, 1, 0},

    {S::Dead, "Start", true, S::Running, 0, 10},
    {S::Dead, "Enter", true, S::Running, kStocked, 10},
    {S::Dead, "Pause", false, S::Dead, 0, 0},
    {S::Dead, "Resume", false, S::Dead, 0, 0},
    {S::Dead, "Leave", false, S::Dead, 0, 0},
    {S::Dead, "Die", false, S::Dead, 0, 0},
    {S::Dead, "Revive", true, S::Leaving, 1, 0},
    {S::Dead, "End", true, S::Ended, 1, 0},
    {S::Dead, "Abandon", true, S::Ended, 1, 0},

    {S::Ended, "Start", true, S::Running, 1, 10},
    {S::Ended, "Enter", true, S::Running, kStocked, 10},
    {S::Ended, "Pause", false, S::Ended, 1, 0},
    {S::Ended, "Resume", false, S::Ended, 1, 0},
    {S::Ended, "Leave", false, S::Ended, 1, 0},
    {S::Ended, "Die", true, S::Dead, 0, 0},
    {S::Ended, "Revive", false, S::Ended, 1, 0},
    {S::Ended, "End", false, S::Ended, 1, 0},
    {S::Ended, "Abandon", true, S::Ended, 1, 0},
};

// Walks the 45 rows, each with a new Time and a state built again by reach, so no row depends on
// the one before.
TEST(Run, EveryCallFromEveryStateLeavesItsStateTimeScaleAndSpeed) {
    // The table is whole: each state meets each call exactly once.
    ASSERT_EQ(std::size(kTable), 5 * std::size(kCalls));
    for (size_t i = 0; i < std::size(kTable); ++i) {
        const Row& row = kTable[i];
        // Row 13, for example, is in the Paused block (rows 9 to 17), and 13 % 9 = 4 picks
        // "Leave". The name comparison below stops the test if the two arrays have drifted apart.
        const Call& call = kCalls[i % std::size(kCalls)];
        ASSERT_STREQ(call.name, row.call) << "row " << i << " is out of order";
        SCOPED_TRACE(testing::Message() << row.call << " from " << name(row.from));
        eng::Time time;
        reach(row.from, time);
        EXPECT_EQ(call.apply(time), row.accepted);
        EXPECT_STREQ(name(Run::State()), name(row.to));
        // Exact comparison of floats is sound here: 0, 1, 1.25, 1.75 and 10 have exact binary
        // forms and are stored, not computed.
        EXPECT_EQ(time.timeScale(), row.timeScale);
        EXPECT_EQ(S_Instance::PlayerSpeed, row.speed);
        EXPECT_EQ(Run::Running(), row.to == S::Running);
    }
    // The registry is static and outlives the test, so it is put back for whichever test runs next
    // in the process.
    S_Instance::Reset();
}

TEST(Run, ASessionBeginsRunningAndResetPutsThatBack) {
    eng::Time time;
    // Dead is a useful start because its state and its speed of 0 both differ from what Reset must
    // restore.
    reach(S::Dead, time);
    S_Instance::Reset();
    EXPECT_EQ(Run::State(), S::Running);
    EXPECT_TRUE(Run::Running());
    EXPECT_EQ(S_Instance::PlayerSpeed, 10.0f);
}

// Enter takes the larger of 1 and the stocked scale, stores it back and gives it to the engine:
// 0.999 becomes 1, while 1.0 and 1.5 stay as they are.
TEST(Run, EnteringRaisesTheRunsTimeScaleToOneAndAppliesIt) {
    const struct {
        float stocked, expected;
    } cases[] = {{0.25f, 1.0f}, {0.999f, 1.0f}, {1.0f, 1.0f}, {1.5f, 1.5f}, {3.0f, 3.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stocked " << c.stocked);
        eng::Time time;
        // reach leaves the engine at 1.25, which is none of the expected values, so a match at the
        // end shows that Enter wrote it.
        reach(S::Leaving, time);
        Run::SetTimeScale(c.stocked);
        EXPECT_EQ(S_Instance::StockedTimeScale, c.stocked) << "kept as given until a scene enters";
        Run::Enter(time);
        EXPECT_EQ(S_Instance::StockedTimeScale, c.expected);
        EXPECT_EQ(time.timeScale(), c.expected);
    }
    S_Instance::Reset();
}

TEST(Run, StartResetsTheRunAndCountsItInEitherMode) {
    // The mode decides the scale a new run is stocked with, 1.0 in normal and 1.5 in pro. The last
    // row is the counter's upper end: INT_MAX stays INT_MAX and does not overflow.
    const struct {
        bool pro;
        int partiesBefore, partiesAfter;
        float stocked;
    } cases[] = {{false, 0, 1, 1.0f}, {true, 41, 42, 1.5f}, {false, INT_MAX, INT_MAX, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.pro ? "pro" : "normal") << " after " << c.partiesBefore << " runs");
        eng::Time time;
        // An ended run has speed 0 and a stocked scale of 1.75, so both must change for the checks
        // below to hold. The fields are filled after this call because reach resets the registry.
        reach(S::Ended, time);
        S_Instance::promod = c.pro;
        S_Instance::adWatched = true;
        S_Instance::coinPrice = 800;
        S_Instance::Coins = 12;
        S_Instance::Score = 3456;
        S_Instance::numParties = c.partiesBefore;
        S_Instance::totalCoins = 90;
        S_Instance::bestScore = 7000;
        Run::Start();
        EXPECT_FALSE(S_Instance::adWatched);
        EXPECT_EQ(S_Instance::coinPrice, 50);
        EXPECT_EQ(S_Instance::Coins, 0);
        EXPECT_EQ(S_Instance::Score, 0);
        EXPECT_EQ(S_Instance::PlayerSpeed, 10.0f);
        EXPECT_EQ(S_Instance::numParties, c.partiesAfter);
        EXPECT_EQ(S_Instance::StockedTimeScale, c.stocked);
        // This 1 was left by End. Start is given no Time and cannot change it, so a pro run
        // stocked at 1.5 still shows 1 here until Enter is called.
        EXPECT_EQ(time.timeScale(), 1.0f) << "the first scene applies the run's time scale";
        EXPECT_EQ(S_Instance::promod, c.pro);
        EXPECT_EQ(S_Instance::totalCoins, 90) << "the balance is not the run's";
        EXPECT_EQ(S_Instance::bestScore, 7000);
        EXPECT_EQ(Run::State(), S::Running);
    }
    S_Instance::Reset();
}

} // namespace
