// A new player is taught: the first run of a fresh install shows "Tap to jump", then "Hold to
// glide", beside the character, each gone once done; a player who has run before sees none.
// The first visit of each mode in a process names its touch in a banner once the wipe is over,
// unless the hints are teaching then.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/teach/S_ModeBanner.h"
#include "game/teach/S_TouchHints.h"
#include "tests/game/ui/menu/MenuTestSupport.h"

namespace {

struct FirstRun : test::MenuGame {
    // `runsBefore`: the runs the save had counted before this one.
    explicit FirstRun(int runsBefore)
        : test::MenuGame([runsBefore](test::MenuGame&) { S_Instance::numParties = runsBefore; }) {
        EXPECT_TRUE(press("PlayButton"));
    }
    // The lesson showing, "" when the panel is gone.
    std::string hint() const { return find("UI_TouchHints") ? text("Panel/Label") : ""; }
    std::string text(const std::string& path) const {
        eng::GameObject* o = find("UI_TouchHints");
        size_t start = 0;
        while (o && start <= path.size()) {
            size_t slash = path.find('/', start);
            o = o->findChild(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        auto* label = o ? o->getComponent<eng::Text>() : nullptr;
        return label ? label->text() : "<none>";
    }
    void hold(int frames) {
        t.backend.setFinger(true);
        t.run(frames);
        t.backend.setFinger(false);
    }
};

TEST(TouchHints, AFreshInstallIsShownTheJumpThenTheGlideEachGoneOnceDone) {
    FirstRun r(0);
    ASSERT_EQ(S_Instance::numParties, 1) << "the run the play button counted";
    r.t.run(10);
    EXPECT_EQ(r.hint(), "Tap to jump");
    r.t.run(20);
    EXPECT_EQ(r.hint(), "Tap to jump") << "it waits for the player";
    r.hold(1);
    r.t.run(1);
    EXPECT_EQ(r.hint(), "Hold to glide");
    r.t.run(30);  // landed again
    EXPECT_EQ(r.hint(), "Hold to glide");
    r.hold(30);   // a jump held through its fall: the glider opens
    r.t.run(1);
    EXPECT_EQ(r.hint(), "");
    EXPECT_EQ(r.find("UI_TouchHints"), nullptr);
}

TEST(TouchHints, ALessonLearnedStaysLearnedAcrossARevive) {
    FirstRun r(0);
    r.t.run(10);
    r.hold(1);
    r.t.run(1);
    ASSERT_EQ(r.hint(), "Hold to glide");
    r.t.engine.scenes().reload();  // as a revive does
    r.t.run(2);
    EXPECT_EQ(r.hint(), "Hold to glide");
}

TEST(TouchHints, APlayerWithRunsBehindThemSeesNone) {
    for (int before : {1, 2, 40}) {
        SCOPED_TRACE(before);
        FirstRun r(before);
        r.t.run(2);
        EXPECT_EQ(r.find("UI_TouchHints"), nullptr);
    }
}

struct Banner {
    const char* scene;
    const char* line;
};

const Banner kBanners[] = {
    {"Scene_N", "Tap to jump, hold while falling to glide"},
    {"Scene_G", "Tap on the floor or ceiling: flip gravity"},
    {"Scene_T", "Hold to rise, let go to fall"},
    {"Scene_F", "Tap to switch the cubes between solid and open"},
    {"Scene_S", "Hold to fly level, let go to turn up or down"},
};

// The banner at the frame's end: its text, and how opaque it is (-1 when it is gone).
std::pair<std::string, float> banner(const test::MenuGame& g) {
    eng::GameObject* b = g.find("UI_ModeBanner");
    if (!b) return {"", -1};
    auto* label = b->findChild("Label")->getComponent<eng::Text>();
    return {label->text(), label->color().a};
}

TEST(ModeBanner, EachModeNamesItsTouchOnceAProcessAfterTheWipe) {
    test::MenuGame r([](test::MenuGame&) { S_Instance::numParties = 5; });
    for (const Banner& b : kBanners) {
        SCOPED_TRACE(b.scene);
        r.t.engine.scenes().load(b.scene);
        S_Instance::StockedTimeScale = 1;
        r.t.run(2);
        EXPECT_EQ(banner(r).second, 0) << "hidden under the wipe";
        r.t.run(15);  // half a game second at time scale 1: the wipe is over
        EXPECT_EQ(banner(r), (std::pair<std::string, float>{b.line, 1}));
        r.t.run(3 * 30);
        EXPECT_GT(banner(r).second, 0);
        EXPECT_LT(banner(r).second, 1) << "fading out";
        r.t.run(15);
        EXPECT_EQ(banner(r).second, -1) << "gone";
    }
    for (const Banner& b : kBanners) {
        SCOPED_TRACE(b.scene);
        r.t.engine.scenes().load(b.scene);
        r.t.run(30);
        EXPECT_EQ(banner(r).second, -1) << "once a process";
    }
}

// One lesson at a time: in a fresh install's first run the hints teach and the normal mode's
// banner, which names the same touches, gives way; at no frame do both show. The mode stays
// unvisited, so the next run, taught by nothing else, shows the banner once.
TEST(ModeBanner, GivesWayToTheFirstRunsHintsAndShowsInTheNextRun) {
    FirstRun r(0);
    // What each frame shows: h the hint, b the banner, . neither.
    std::string shown;
    auto frames = [&](int n, bool touch) {
        r.t.backend.setFinger(touch);
        for (int i = 0; i < n; ++i) {
            r.t.run(1);
            const bool hint = !r.hint().empty(), line = banner(r).second > 0;
            ASSERT_FALSE(hint && line) << "both at frame " << shown.size();
            shown += hint ? 'h' : line ? 'b' : '.';
        }
    };
    frames(10, false);
    frames(1, true);    // a tap: the jump is learned
    frames(30, false);
    frames(30, true);   // a jump held through its fall: the glider opens
    frames(120, false);
    EXPECT_EQ(shown, std::string(48, 'h') + std::string(143, '.')) << "the hints until the glide, then nothing";
    EXPECT_EQ(r.find("UI_ModeBanner"), nullptr) << "it went when it gave way";

    r.t.backend.setFinger(false);
    r.t.engine.scenes().load("Menu");
    r.t.run(1);
    ASSERT_TRUE(r.press("PlayButton"));
    ASSERT_EQ(S_Instance::numParties, 2);
    r.t.run(16);
    EXPECT_EQ(r.find("UI_TouchHints"), nullptr);
    EXPECT_EQ(banner(r), (std::pair<std::string, float>{kBanners[0].line, 1}));
}

} // namespace
