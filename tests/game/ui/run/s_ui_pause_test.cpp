// The heads-up display and the pause menu on Scene_N: the labels, pause and resume, home,
// the bug link, deaths while paused, the back key and the window losing focus.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/ui/run/S_UI_PauseMenu.h"
#include "tests/game/ui/run/RunTestSupport.h"

namespace {

// Plays Scene_N headless, pressing buttons and the back key or taking the window's focus between
// frames, then reads S_Instance, object counts and the engine clock. A pause sets PlayerSpeed to 0
// and opens UI_PauseMenu but leaves the time scale alone; resuming restores the speed of 10.
// Clicks act at once, while a closed menu is counted as gone only after another frame.
// UI_Pause_ref links pausing to dying: it names the display until a pause makes it name the menu,
// and a death removes what it names.
TEST(S_UI_Pause, TheLabelsShowTheRunsCoinsAndScoreEveryFrame) {
    test::Run run;
    ASSERT_EQ(run.loaded, "");
    S_Instance::Score = 0;
    run.frames(1);
    S_Instance::Score = 0;  // the runner scores during the frame; the label shows what it was
    S_Instance::Coins = 0;
    run.frames(1);
    EXPECT_EQ(run.text("CoinCount"), "0");
    EXPECT_EQ(run.text("ScoreValue"), std::to_string(S_Instance::Score));

    S_Instance::Coins = 7;
    S_Instance::Score = -12;
    S_Instance::PlayerSpeed = 0;  // stopped, so the runner leaves the score alone
    run.frames(1);
    EXPECT_EQ(run.text("CoinCount"), "7");
    EXPECT_EQ(run.text("ScoreValue"), "-12");
    S_Instance::Coins = 1234567;
    run.frames(1);
    EXPECT_EQ(run.text("CoinCount"), "1234567");
    EXPECT_EQ(S_Instance::UI_Pause_ref.get(), run.find("UI_HUD"));
}

TEST(S_UI_Pause, PauseStopsTheRunAndResumeRunsOnAtTheSameTimeScale) {
    test::Run run;
    run.frames(10);
    // Read from the running game rather than assumed to be 1, so the checks below compare against
    // the scale this run really has.
    const float scale = run.t.engine.time().timeScale();
    ASSERT_GT(S_Instance::Score, 0);

    ASSERT_TRUE(run.click("PauseButton"));
    EXPECT_EQ(S_Instance::PlayerSpeed, 0.0f);
    EXPECT_EQ(run.count("UI_PauseMenu"), 1);
    // The menu takes over UI_Pause_ref by the end of this frame, whereas the speed and the menu's
    // existence are already checked right after the click.
    run.frames(1);
    EXPECT_EQ(S_Instance::UI_Pause_ref.get(), run.find("UI_PauseMenu"));

    const int score = S_Instance::Score;
    const float x = run.player()->position().x;
    run.frames(20);
    EXPECT_EQ(S_Instance::Score, score);
    EXPECT_EQ(run.player()->position().x, x);
    // The pause works through PlayerSpeed, not through a time scale of 0, so physics goes on
    // behind the menu.
    EXPECT_EQ(run.t.engine.time().timeScale(), scale);
    EXPECT_EQ(S_Instance::StockedTimeScale, scale);

    ASSERT_TRUE(run.click("ResumeButton"));
    EXPECT_EQ(S_Instance::PlayerSpeed, 10.0f);
    EXPECT_EQ(run.t.engine.time().timeScale(), scale);
    run.frames(1);
    EXPECT_EQ(run.count("UI_PauseMenu"), 0);
    EXPECT_FALSE(S_Instance::UI_Pause_ref);  // names the destroyed menu until the next scene
    run.frames(5);
    EXPECT_GT(S_Instance::Score, score);
    EXPECT_GT(run.player()->position().x, x);
}

TEST(S_UI_Pause, ACharacterInTheAirStillFallsWhilePaused) {
    test::Run run;
    run.frames(5);
    // Placed in the air with no frame before the pause, so x must stay exactly 2: one frame of
    // running would already have moved it.
    run.player()->setPosition({2, 4, 0});
    run.click("PauseButton");
    run.frames(1);
    const float y = run.player()->position().y;
    run.frames(5);
    EXPECT_LT(run.player()->position().y, y);
    EXPECT_EQ(run.player()->position().x, 2.0f);
}

TEST(S_UI_Pause, HomeLeavesForTheMenuAtNormalSpeedWithoutSaving) {
    test::Run run;
    S_Instance::bestScore = 300;
    S_Instance::averageScore = 40;
    run.frames(30);
    // A scale other than 1 makes the reset by the home button visible.
    run.t.engine.time().setTimeScale(1.25f);
    run.click("PauseButton");
    run.frames(1);
    ASSERT_TRUE(run.click("HomeButton"));
    EXPECT_EQ(run.t.engine.time().timeScale(), 1.0f);
    run.frames(1);
    EXPECT_EQ(run.scene(), "Menu");
    EXPECT_EQ(run.count("UI_PauseMenu"), 0);
    EXPECT_EQ(S_Instance::bestScore, 300);
    EXPECT_EQ(S_Instance::bestScorePro, 0);
    EXPECT_EQ(S_Instance::averageScore, 40);
    // Ending a run from the revive screen writes this file and updates the records; leaving by the
    // home button must do neither.
    EXPECT_FALSE(std::filesystem::exists(run.t.dir.path() / "tavrune.qsv"));
}

TEST(S_UI_Pause, TheBugButtonOpensTheFormAndTheRunStaysPaused) {
    test::Run run;
    run.frames(2);
    run.click("PauseButton");
    run.frames(1);
    ASSERT_TRUE(run.click("BugButton"));
    ASSERT_EQ(run.t.backend.openedUrls().size(), 1u);
    // With a start position of 0, rfind can match only at the very beginning, so this is a prefix
    // test.
    EXPECT_EQ(run.t.backend.openedUrls()[0].rfind("https://", 0), 0u);
    EXPECT_EQ(S_Instance::PlayerSpeed, 0.0f);
    EXPECT_EQ(run.count("UI_PauseMenu"), 1);

    EXPECT_EQ(run.t.backend.openedUrls()[0], run.services->settings().linkBugReport);
}

struct DeathCase {
    const char* name;
    const char* before;  // buttons pressed before the death, a few frames apart
    int displays;        // heads-up displays left behind the revive screen
};

// The revive screen removes whatever UI_Pause_ref names when it opens.
const DeathCase kDeaths[] = {
    {"while running, the display goes", "", 0},
    {"while paused, the pause menu goes, not the display", "PauseButton", 1},
    {"after a pause and resume, the removal finds the menu gone", "PauseButton ResumeButton", 1},
};

// Opening the pause menu moves UI_Pause_ref from the display to the menu, and resuming does not
// move it back. So in the third case the reference names a destroyed menu at the time of death,
// nothing is removed, and the count of displays stays 1.
TEST(S_UI_Pause, ADeathRemovesTheOverlayShownWhenThePauseMenuWasLastOpened) {
    for (const DeathCase& c : kDeaths) {
        SCOPED_TRACE(c.name);
        test::Run run;
        run.frames(3);
        std::istringstream presses(c.before);
        // The loop's step runs two frames after each press, so the menu has opened before its
        // ResumeButton is clicked.
        for (std::string button; presses >> button; run.frames(2)) ASSERT_TRUE(run.click(button));
        run.die();
        run.frames(2);
        EXPECT_EQ(run.count("UI_PauseMenu"), 0);
        EXPECT_EQ(run.count("UI_HUD"), c.displays);
        EXPECT_EQ(run.count("UI_Revive"), 1);
    }
}

TEST(S_UI_Pause, TheBackKeyPausesAndResumes) {
    test::Run run;
    run.frames(5);
    run.t.backend.pressBack();
    run.frames(1);
    EXPECT_EQ(S_Instance::PlayerSpeed, 0.0f);
    EXPECT_EQ(run.count("UI_PauseMenu"), 1);
    // One press must act once: if it were read again in these frames, the menu would close.
    run.frames(3);
    EXPECT_EQ(run.count("UI_PauseMenu"), 1);
    run.t.backend.pressBack();
    run.frames(1);
    EXPECT_EQ(S_Instance::PlayerSpeed, 10.0f);
    run.frames(1);
    EXPECT_EQ(run.count("UI_PauseMenu"), 0);
}

TEST(S_UI_Pause, APressAndTheBackKeyInOneFrameOpenOneMenu) {
    test::Run run;
    run.frames(5);
    run.t.backend.pressBack();
    // The click is scripted for the frame about to run, so it arrives together with the back key;
    // run.click would act before that frame. Two toggles would leave 0 menus and two openings 2.
    run.t.backend.script().click(run.t.engine.framesDone(), "PauseButton");
    run.frames(2);
    EXPECT_EQ(run.count("UI_PauseMenu"), 1);
    // The display's button can still be asked for while the menu is open, and must not stack a
    // second menu.
    run.click("PauseButton");
    run.frames(1);
    EXPECT_EQ(run.count("UI_PauseMenu"), 1);
}

TEST(S_UI_Pause, TheBackKeyDoesNothingWhileTheCharacterIsDead) {
    test::Run run;
    run.frames(3);
    run.die();
    // Gives the revive screen its frame to open before the back key is pressed.
    run.frames(1);
    run.t.backend.pressBack();
    run.frames(2);
    EXPECT_EQ(run.count("UI_PauseMenu"), 0);
    EXPECT_EQ(run.count("UI_Revive"), 1);
}

TEST(S_UI_Pause, LosingFocusPausesAndNothingMovesUntilThePlayerIsBack) {
    test::Run run;
    run.frames(10);
    // The loss is noticed in the next frame, which still opens the pause menu; the values to
    // compare are therefore taken after it.
    run.t.backend.setFocused(false);
    run.frames(1);
    EXPECT_EQ(S_Instance::PlayerSpeed, 0.0f);
    EXPECT_EQ(run.count("UI_PauseMenu"), 1);

    const eng::Vec3 at = run.player()->position();
    const eng::Vec2 v = run.player()->getComponent<eng::Rigidbody2D>()->velocity();
    const double gameTime = run.t.engine.time().time();
    const int score = S_Instance::Score;
    run.player()->setPosition({at.x, at.y + 3, 0});  // in the air: even a fall must wait
    // Unlike an ordinary pause, this one also halts physics and the game clock, so the comparisons
    // are exact.
    run.frames(90);
    EXPECT_EQ(run.player()->position().y, at.y + 3);
    EXPECT_EQ(run.player()->position().x, at.x);
    EXPECT_EQ(run.t.engine.time().time(), gameTime);
    EXPECT_EQ(S_Instance::Score, score);
    // Gravity must not build up speed while away, or the character would drop abruptly on return.
    EXPECT_EQ(run.player()->getComponent<eng::Rigidbody2D>()->velocity().y, v.y);

    run.t.backend.setFocused(true);
    // Regaining focus restarts the clock but not the run: the menu waits for ResumeButton.
    run.frames(1);
    EXPECT_EQ(run.count("UI_PauseMenu"), 1);
    EXPECT_EQ(S_Instance::PlayerSpeed, 0.0f);
    const double back = run.t.engine.time().time();
    // Game time grows by the scale times one thirtieth of a second; at a scale of 1, the 90 frames
    // away would have added 3 seconds.
    run.frames(1);
    // The first frame back is an ordinary one, not the time spent away.
    EXPECT_NEAR(run.t.engine.time().time() - back, run.t.engine.time().timeScale() / 30.0, 1e-6);
    run.click("ResumeButton");
    run.frames(3);
    EXPECT_EQ(S_Instance::PlayerSpeed, 10.0f);
    EXPECT_GT(S_Instance::Score, score);
}

} // namespace
