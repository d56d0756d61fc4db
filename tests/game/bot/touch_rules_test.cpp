// The bot's runner model and the real controllers answer a touch alike. Every mode's
// controller is put on the ground or in the air, touched or not in the frame before, and then
// one touch step is taken both ways from the same reading: the controller's own update on the
// real body, and the model's touch step on what the bot reads of it. The vertical velocity,
// the gravity scale and the mode's flags must come out exactly equal, so the model's plans
// cannot drift from what the game will do with the touch.
#include <gtest/gtest.h>

#include <string>

#include "game/bot/RunnerModel.h"
#include "game/bot/RunnerReading.h"
#include "tests/game/player/ModeFixture.h"

namespace {

using modetest::ModeRun;

enum class Where { Ground, Air, AirInVent };

struct TouchCase {
    Where where;
    bool before;  // the finger in the frame before
    bool now;     // the finger in the frame compared
};

std::string describe(Mode mode, const TouchCase& c) {
    const char* where[] = {"on the ground", "in the air", "in the air, in a vent"};
    return std::string("mode ") + modeInfo(mode).letter + " " + where[int(c.where)] + ", finger " +
           (c.before ? "down" : "up") + " then " + (c.now ? "down" : "up");
}

void expectSameStep(Mode mode, const TouchCase& c) {
    SCOPED_TRACE(describe(mode, c));
    ModeRun r(mode);
    ASSERT_MODE_LOADED(r);
    if (c.where == Where::Ground) {
        r.stand();
    } else {
        r.airborne();
        if (c.where == Where::AirInVent) static_cast<S_Player*>(r.active)->vent = true;
    }
    r.finger(c.before);
    r.frames(1);
    ASSERT_FALSE(r.died());

    auto read = readRunner(r.t.engine, c.before);
    ASSERT_TRUE(read.has_value());
    auto& [world, state] = *read;
    ASSERT_EQ(world.mode, mode);
    eng::InputSample sample;
    sample.touchCount = c.now ? 1 : 0;
    r.t.engine.input().sample(sample);
    r.active->update();
    touchStep(world, state, c.now);

    EXPECT_EQ(state.vy, r.vy());
    EXPECT_EQ(state.gravity, r.gravity());
    EXPECT_FALSE(state.dead);
    if (mode == Mode::Normal) {
        const auto* normal = static_cast<const S_Player*>(r.active);
        EXPECT_EQ(state.jumping, normal->isJumping);
        EXPECT_EQ(state.gliding, normal->Falling);
    }
    if (mode == Mode::Gravity) {
        EXPECT_EQ(state.support >= 0, r.active->groundState() == "Ground");
    }
}

const TouchCase kCases[] = {
    {Where::Ground, false, false}, {Where::Ground, false, true}, {Where::Ground, true, false},
    {Where::Ground, true, true},   {Where::Air, false, false},   {Where::Air, false, true},
    {Where::Air, true, false},     {Where::Air, true, true},
};

TEST(TouchRules, TheModelTakesEachTouchAsTheControllerDoes) {
    for (const ModeInfo& m : kModes)
        for (const TouchCase& c : kCases) expectSameStep(m.mode, c);
}

// Only the normal mode feels a vent's updraft in its touch step: the glide opens at the
// vent's gravity, or the fall is reversed with the glider folded.
TEST(TouchRules, TheModelGlidesInAVentAsTheNormalControllerDoes) {
    for (bool before : {false, true})
        for (bool now : {false, true}) expectSameStep(Mode::Normal, {Where::AirInVent, before, now});
}

} // namespace
