/*
 * Plays small JSON controllers on a headless engine and checks the pose they leave on a little
 * tree of objects. The text is parsed into a controller and given to an Animator on the root; a
 * trigger then picks a state, and running frames of a sixteenth of a second moves its time on.
 * Tracks find their targets by path below the root, or move the root itself when they name none.
 * The remaining tests feed in broken controllers, directly and through a scene, and look for the
 * exact place in the error.
 */
#include "engine/render/Animator.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/data/Fields.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render/RenderFixture.h"

namespace eng {
namespace {

// A panel that fades in, bobs while shown, and fades out again.
const char* const kController = R"({
  "default": "Idle",
  "triggers": { "Show": "FadeIn", "Hide": "FadeOut" },
  "states": {
    "Idle": { "tracks": [ { "target": "Panel", "property": "active", "keys": [[0, false]] } ] },
    "FadeIn": {
      "duration": 0.5, "next": "Shown",
      "tracks": [
        { "target": "Panel", "property": "active", "keys": [[0, true]] },
        { "target": "Panel/Icon", "property": "color", "keys": [[0, [1, 0, 0, 0]], [0.5, [0, 0, 1, 1]]] }
      ]
    },
    "Shown": {
      "duration": 1, "loop": true,
      "tracks": [ { "property": "position.y", "keys": [[0, 0], [0.5, 1], [1, 0]] } ]
    },
    "FadeOut": { "tracks": [ { "target": "Panel/Icon", "property": "color.a", "keys": [[0, 1], [0.25, 0]] } ] }
  }
})";

// Parsing has two stages. Text that isn't JSON would throw the JSON library's own exception in the
// first, so cases that expect a DataError must be well-formed JSON with wrong contents. "Test" is
// the name their messages begin with.
AnimationController controller(const char* text) {
    return AnimationController::parse(nlohmann::json::parse(text), "Test");
}

// Builds Banner > Panel > Icon with the Animator on Banner, so "Panel/Icon" in a track is a path
// from there.
class AnimatorTest : public rendertest::RenderTest {
protected:
    AnimatorTest() {
        root = engine().createObject("Banner");
        panel = engine().createObject("Panel", root);
        GameObject* icon = engine().createObject("Icon", panel);
        iconRenderer = icon->addComponent<SpriteRenderer>();
        animator = root->addComponent<Animator>();
        animator->setController(controller(kController));
    }

    GameObject* root = nullptr;
    GameObject* panel = nullptr;
    SpriteRenderer* iconRenderer = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, BeginsInTheDefaultStateAndATriggerSwitchesAtOnceFromTheStart) {
    EXPECT_EQ(animator->currentState(), "Idle");
    // The state is known before any frame has run, but the panel is checked only after one, when
    // Idle's pose has been applied.
    t.run(1);
    EXPECT_FALSE(panel->activeSelf());

    animator->setTrigger("Show");
    EXPECT_EQ(animator->currentState(), "FadeIn");
    EXPECT_EQ(animator->stateTime(), 0);
    EXPECT_TRUE(panel->activeSelf()) << "the first moment's pose is set by the trigger itself";
    EXPECT_EQ(iconRenderer->color(), (Color{1, 0, 0, 0}));

    // Three frames bring the state to 0.1875 s of its 0.5, still in FadeIn, so the return to 0
    // shows a restart and not a state that never moved.
    t.run(3);
    animator->setTrigger("Show");
    EXPECT_EQ(animator->currentState(), "FadeIn");
    EXPECT_EQ(animator->stateTime(), 0) << "a trigger to the state playing restarts it";
}

TEST_F(AnimatorTest, InterpolatesColoursAndSetsOnlyAlphaForAnAlphaTrack) {
    animator->setTrigger("Show");
    // 4 * 0.0625 = 0.25 s is halfway: red falls from 1 to 0.5 while blue and alpha rise from 0 to
    // 0.5. These values are exact in binary, so plain equality works.
    t.run(4);  // a quarter second into a half-second fade from red to blue
    EXPECT_EQ(iconRenderer->color(), (Color{0.5f, 0, 0.5f, 0.5f}));
    // At 0.5 s the state ends and Shown takes over. Shown has no colour track, so the fade's last
    // key must be applied before the switch or the icon would stay short of full alpha.
    t.run(4);
    EXPECT_EQ(iconRenderer->color(), (Color{0, 0, 1, 1}));

    animator->setTrigger("Hide");
    // 0.125 s into a 0.25 s fade gives alpha 0.5. The blue is left over from FadeIn, because this
    // track writes alpha alone.
    t.run(2);
    EXPECT_EQ(iconRenderer->color(), (Color{0, 0, 1, 0.5f}));
}

struct Step {
    const char* trigger;  // set before the frames run, or nullptr
    int frames;           // of a sixteenth of a second
    const char* state;
    float time;
    float y;  // the banner's height, which "Shown" bobs
};

// The steps run on one animator, each going on from the last. Ten frames after 0.25 s make 0.875,
// where the bob is on its way down: 1 - 0.375 / 0.5 = 0.25. Four more make 1.125, which wraps to
// 0.125 and a height of 0.25 on the way up. FadeOut gives no duration, so its time stops at its
// last key, 0.25, and without a position track it leaves the height alone.
const Step kTimeline[] = {
    {"Show", 4, "FadeIn", 0.25f, 0},
    {nullptr, 4, "Shown", 0, 0},            // the fade ends and hands over to its next state
    {nullptr, 4, "Shown", 0.25f, 0.5f},
    {nullptr, 10, "Shown", 0.875f, 0.25f},
    {nullptr, 4, "Shown", 0.125f, 0.25f},   // looped, keeping the time left over
    {"Hide", 10, "FadeOut", 0.25f, 0.25f},  // no loop and no next: holds its last pose
};

TEST_F(AnimatorTest, StatesEndByMovingOnLoopingOrHolding) {
    for (const Step& s : kTimeline) {
        SCOPED_TRACE(std::string(s.state) + " at " + std::to_string(s.time));
        // Set before the frames run, so all of them count from the new state's time 0.
        if (s.trigger) animator->setTrigger(s.trigger);
        t.run(s.frames);
        EXPECT_EQ(animator->currentState(), s.state);
        EXPECT_FLOAT_EQ(animator->stateTime(), s.time);
        EXPECT_FLOAT_EQ(root->localPosition().y, s.y);
    }
}

TEST_F(AnimatorTest, FollowsUnscaledTimeOnlyWhenAskedTo) {
    // At scale 0 scaled time stands still, so only the unscaled pass can reach 4 * 0.0625 = 0.25
    // s.
    engine().time().setTimeScale(0);
    for (bool unscaled : {false, true}) {
        SCOPED_TRACE(unscaled ? "unscaled" : "scaled");
        animator->setUnscaledTime(unscaled);
        // Restarts the state, so the second pass doesn't depend on where the first one stopped.
        animator->setTrigger("Show");
        t.run(4);
        EXPECT_EQ(animator->stateTime(), unscaled ? 0.25f : 0);
    }
}

TEST_F(AnimatorTest, AnUnknownTriggerLogsAWarningAndChangesNothing) {
    t.run(1);
    animator->setTrigger("Shwo");
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_EQ(engine().log().count("Animator on \"Banner\": no trigger \"Shwo\""), 1);
    // Looks at the last line only, so it also requires that nothing is logged after the warning.
    EXPECT_EQ(engine().log().lines().back().level, Log::Level::Warning);
}

TEST_F(AnimatorTest, AMissingTargetIsLoggedOnceAndItsTrackSkipped) {
    // Replaces the fixture's controller. The track with the missing target comes first, so
    // skipping it must not stop the one behind it: eight frames are 0.5 s, half of the turn to 90
    // degrees.
    animator->setController(controller(R"({"default": "A", "states": {"A": {"loop": true, "duration": 1, "tracks": [
        {"target": "Panel/Gone", "property": "rotation", "keys": [[0, 0], [1, 90]]},
        {"property": "rotation", "keys": [[0, 0], [1, 90]]}]}}})"));
    t.run(8);
    EXPECT_FLOAT_EQ(root->localRotation(), 45);
    // Counts the lines that are warnings and name both the missing path and the animator's object.
    // Eight frames have run, so a warning on each would give 8.
    int warnings = 0;
    for (const Log::Line& l : engine().log().lines())
        warnings += l.level == Log::Level::Warning && l.text.find("\"Panel/Gone\"") != std::string::npos &&
                    l.text.find("\"Banner\"") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

struct BrokenCase {
    const char* json;
    const char* message;  // must appear in the error
};

// Messages lead to the spot by state, track, target, property and key, counting from 0 and writing
// "self" for a track without a target. In the second case [0.5] lacks its value and is the second
// key, hence "key 1".
const BrokenCase kBroken[] = {
    {R"({"default": "A", "states": {"A": {"tracks": [{"property": "colour", "keys": [[0, 1]]}]}}})",
     "state \"A\", track 0 (self colour): \"property\" must be one of"},
    {R"({"default": "A", "states": {"A": {"tracks": [{"target": "P", "property": "color.a", "keys": [[0, 1], [0.5]]}]}}})",
     "state \"A\", track 0 (\"P\" color.a), key 1: expected [time, value]"},
    {R"({"default": "A", "states": {"A": {"tracks": [{"property": "rotation", "keys": [[0, 1]]},
        {"property": "scale.x", "keys": [[0.5, 1], [0.25, 2]]}]}}})",
     "state \"A\", track 1 (self scale.x), key 1: time comes before the previous key's"},
    {R"({"default": "A", "states": {"A": {"tracks": [{"property": "color", "keys": [[0, [1, 0]]]}]}}})",
     "state \"A\", track 0 (self color), key 0: expected a colour"},
    {R"({"default": "A", "states": {"A": {"tracks": [{"property": "active", "keys": [[0, "yes"]]}]}}})",
     "state \"A\", track 0 (self active), key 0: expected true or false"},
    {R"({"default": "A", "states": {"A": {"nxt": "A"}}})", "state \"A\": unknown key \"nxt\""},
    {R"({"default": "A", "states": {"A": {"next": "B"}}})", "state \"A\", \"next\": no state named \"B\""},
    {R"({"default": "A", "states": {"A": {"loop": true, "next": "A"}}})", "state \"A\": a state that loops has no"},
    {R"({"default": "B", "states": {"A": {}}})", "\"default\": no state named \"B\""},
    {R"({"default": "A", "states": {"A": {}}, "triggers": {"Go": "C"}})", "trigger \"Go\": no state named \"C\""},
    {R"({"default": "A", "states": {}})", "\"states\" must map state names to states"},
};

TEST(AnimationControllerTest, ABrokenControllerThrowsDataErrorNamingStateAndTrack) {
    for (const BrokenCase& c : kBroken) {
        SCOPED_TRACE(c.json);
        try {
            controller(c.json);
            // Reached only when the broken controller was accepted. An exception of another type
            // isn't caught below and fails the test too.
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // The message must start with the controller's name, while the place inside it may
            // appear anywhere.
            EXPECT_EQ(std::string(e.what()).rfind("controller \"Test\"", 0), 0u) << e.what();
        }
    }
}

TEST(AnimationControllerTest, ASceneWithABrokenControllerDoesNotLoadAndSaysWhere) {
    test::TestEngine t;
    // A failed load comes back as text, not as an exception.
    std::string error = t.engine.loadSceneNow("Render_BrokenAnimator");
    // The parts run from the outside in, from scene file, object, component and field to the
    // controller's own state and track, so each layer must add its place without losing the inner
    // message.
    for (const char* part : {"Render_BrokenAnimator.json", "object \"Transition\"", "Animator", "field \"controller\"",
                             "controller \"Render_BrokenFade\"", "state \"FadeIn\"", "track 1 (\"Curtain\" color.a)"})
        EXPECT_NE(error.find(part), std::string::npos) << part << " missing from: " << error;
    // A refused scene must leave no objects behind, not even those that come before the broken
    // one.
    EXPECT_TRUE(t.engine.roots().empty());
}

} // namespace
} // namespace eng
