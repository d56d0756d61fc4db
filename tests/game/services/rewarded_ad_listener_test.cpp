// The rewarded-video protocol that the revive and rewarded-coins screens share, driven through
// a small screen of its own against the local ad service in each of its modes.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/services/RewardedAdListener.h"
#include "game/services/S_RewardedVideoOverlay.h"
#include "game/state/S_Instance.h"
#include "tests/game/services/ServicesWorld.h"

namespace {

// A screen whose reward rule only writes down what it was told, and when.
class TestVideoScreen : public RewardedAdListener {
public:
    // Replaces only the reward hook, so the callbacks and log lines under test are still those of
    // RewardedAdListener. An entry in states means a video ended and the screen was told how.
    void OnShowCompleted(AdShowCompletionState state) override { states.push_back(state); }
    std::vector<AdShowCompletionState> states;
};

// The lines the protocol writes (callback names and the ad service's lines).
std::vector<std::string> adLines(test::ServicesWorld& w) {
    // Keeps the lines that start with "On", mention "Ad Unit" or start with the ad service's name,
    // in log order. Anything else the engine logs is left out, so tests can compare the whole list
    // exactly.
    std::vector<std::string> out;
    for (const auto& l : w.t.engine.log().lines())
        if (l.text.rfind("On", 0) == 0 || l.text.find("Ad Unit") != std::string::npos ||
            l.text.rfind(w.settings.adServiceName, 0) == 0)
            out.push_back(l.text);
    return out;
}

struct Fixture : ::testing::Test {
    void SetUp() override { S_Instance::Reset(); }
    void TearDown() override { S_Instance::Reset(); }

    // Services in `mode`, and a screen created and started (its set-up has run).
    TestVideoScreen& open(const std::string& mode) {
        w.settings.adMode = mode;
        w.start();
        screenObject = w.engine().createObject("TestVideoScreen");
        TestVideoScreen* s = screenObject->addComponent<TestVideoScreen>();
        // The component's set-up runs in this frame and makes the first "initialize" call that the
        // tests see in the call list.
        w.run(1);
        return *s;
    }
    // Runs until the service is initialised (at most two seconds).
    void untilInitialized() {
        for (int i = 0; i < 60 && !w.video().isInitialized(); ++i) w.run(1);
        // A fatal failure here leaves only this helper, not the test that called it, so the test
        // would go on with an uninitialised service.
        ASSERT_TRUE(w.video().isInitialized());
    }
    // Null when no video is on the screen; tests use that to tell whether one is playing.
    S_RewardedVideoOverlay* overlay() {
        eng::GameObject* o = w.engine().find("UI_RewardedVideo");
        return o ? o->getComponent<S_RewardedVideoOverlay>() : nullptr;
    }

    test::ServicesWorld w;
    eng::GameObject* screenObject = nullptr;
};

using Listener = Fixture;

TEST_F(Listener, UnsupportedServiceStillRequestsALoadWhoseFailureIsTheOnlyLine) {
    TestVideoScreen& screen = open("unsupported");
    EXPECT_TRUE(w.video().calls().empty()) << "an unsupported service is never initialised";
    screen.AdClicked();
    w.run(30);
    // The press skips initialisation and still asks for a load. The service answers with the load
    // failure, so no show request and no overlay follow.
    EXPECT_EQ(w.video().calls(), (std::vector<std::string>{"load Rewarded_Android"}));
    EXPECT_EQ(adLines(w), (std::vector<std::string>{
                              "Error showing Ad Unit Rewarded_Android: NOT_SUPPORTED - rewarded video is not supported here"}));
    EXPECT_TRUE(screen.states.empty());
    EXPECT_EQ(overlay(), nullptr);
}

TEST_F(Listener, APressBeforeInitialisationOnlyInitialisesAgain) {
    TestVideoScreen& screen = open("local");
    EXPECT_EQ(w.video().calls(), (std::vector<std::string>{"initialize"})) << "the screen's set-up initialises";
    screen.AdClicked();
    // The first "initialize" has not been answered yet, so the press asks again and does not load.
    EXPECT_EQ(w.video().calls(), (std::vector<std::string>{"initialize", "initialize"}));
    w.run(w.framesFor(2));
    EXPECT_TRUE(w.video().isInitialized());
    EXPECT_EQ(w.video().calls(), (std::vector<std::string>{"initialize", "initialize"}))
        << "the initialisation's completion does not start a load";
    // Both requests are answered, which is why the line appears twice. The press itself is
    // forgotten: the player has to press again to get a video.
    EXPECT_EQ(adLines(w), (std::vector<std::string>{"Local Video Ads initialization complete.",
                                                    "Local Video Ads initialization complete."}));
}

TEST_F(Listener, ASuccessfulPressLoadsShowsHidesTheBannerAndCompletesInOrder) {
    TestVideoScreen& screen = open("local");
    untilInitialized();
    screen.AdClicked();
    w.run(w.framesFor(1));
    ASSERT_NE(overlay(), nullptr) << "the video is showing";
    EXPECT_EQ(overlay()->Countdown->text(), "5");
    w.run(w.framesFor(3));
    EXPECT_EQ(overlay()->Countdown->text(), "2") << "four seconds after the press, about one of them loading";
    EXPECT_TRUE(screen.states.empty());
    // Six seconds after the press in all: about one for the load and five for the video, which is
    // enough to reach its end.
    w.run(w.framesFor(2));
    EXPECT_EQ(screen.states, (std::vector<AdShowCompletionState>{AdShowCompletionState::Completed}));
    EXPECT_EQ(overlay(), nullptr) << "the overlay is gone once the video ends";
    // The banner is hidden after the show request, once the video has started. Compare the failing
    // show below, where it is left alone.
    EXPECT_EQ(w.video().calls(),
              (std::vector<std::string>{"initialize", "load Rewarded_Android", "show Rewarded_Android", "hideBanner"}));
    // The completion leaves no line of its own; it reaches the screen as a state and not through
    // the log.
    EXPECT_EQ(adLines(w), (std::vector<std::string>{"Local Video Ads initialization complete.", "OnPlacementLoaded",
                                                    "OnShowStart"}));
}

TEST_F(Listener, TheVideoPlaysOnRealTimeWhileTheGameIsStopped) {
    TestVideoScreen& screen = open("local");
    // Stopped before the service is ready, so the initialisation and the load must also go by real
    // time, not just the video.
    w.engine().time().setTimeScale(0);
    untilInitialized();
    screen.AdClicked();
    w.run(w.framesFor(1));
    ASSERT_NE(overlay(), nullptr);
    // Eight pictures at six a second: every one of them within 4/3 s, and round again.
    std::set<const eng::Sprite*> shown;
    for (int i = 0; i < w.framesFor(4.0 / 3); ++i) {
        w.run(1);
        shown.insert(overlay()->Picture->sprite());
    }
    EXPECT_EQ(shown.size(), 8u);
    // A missing picture would be a null pointer and count as one of the eight, so null is ruled
    // out separately.
    EXPECT_EQ(shown.count(nullptr), 0u);
    w.run(w.framesFor(4));
    EXPECT_EQ(screen.states, (std::vector<AdShowCompletionState>{AdShowCompletionState::Completed}));
}

TEST_F(Listener, AnyOtherPlacementDoesNothing) {
    TestVideoScreen& screen = open("local");
    untilInitialized();
    // Drops the initialisation line, so that the empty list below speaks for the placements alone.
    w.t.engine.log().clear();
    // Near misses on purpose: a different case and a trailing space must fail, so the placement
    // name is matched exactly.
    for (const char* id : {"", "rewarded_android", "Rewarded_Android ", "Interstitial_Android", "Banner_Android"})
        screen.ShowRewardedVideo(id);
    // Longer than a load and a whole video together, so anything wrongly started would have shown
    // itself by now.
    w.run(w.framesFor(7));
    EXPECT_EQ(w.video().calls(), (std::vector<std::string>{"initialize"}));
    EXPECT_TRUE(adLines(w).empty());
    EXPECT_TRUE(screen.states.empty());
}

TEST_F(Listener, AFailedShowLogsOneLineChangesNothingAndMayBeTriedAgain) {
    TestVideoScreen& screen = open("fail-show");
    untilInitialized();
    // Recognisable amounts, compared again after the failure to show that a video that was not
    // shown pays nothing.
    S_Instance::totalCoins = 120;
    S_Instance::Score = 345;
    w.t.engine.log().clear();
    screen.AdClicked();
    w.run(w.framesFor(7));
    EXPECT_EQ(adLines(w), (std::vector<std::string>{"OnPlacementLoaded", "OnShowFailure"}));
    EXPECT_TRUE(screen.states.empty());
    // Hiding the banner belongs to a show that started; here the load succeeded and the show did
    // not, so the banner stays.
    EXPECT_EQ(w.video().bannerHides(), 0);
    EXPECT_EQ(S_Instance::totalCoins, 120);
    EXPECT_EQ(S_Instance::Score, 345);
    EXPECT_EQ(overlay(), nullptr);
    screen.AdClicked();
    w.run(w.framesFor(2));
    // The log was not cleared between the presses, so two means one failure for each press: the
    // first failure does not block the second try.
    EXPECT_EQ(w.t.engine.log().count("OnShowFailure"), 2);
}

// Each failing mode gives the one line the protocol writes for it, and no reward.
TEST_F(Listener, EachFailingModeLogsItsLine) {
    struct Case {
        const char* mode;
        std::vector<std::string> lines;
    };
    // In the "fail-init" case the second line comes from the direct load request below. In the
    // "fail-load" case it comes from a press, as initialisation succeeded there.
    for (const Case& c : std::vector<Case>{
             {"fail-init", {"Local Video Ads Initialization Failed: INTERNAL_ERROR - the ad service did not answer",
                            "Error showing Ad Unit Rewarded_Android: NOT_INITIALIZED - the ad service is not initialised"}},
             {"fail-load", {"Local Video Ads initialization complete.",
                            "Error showing Ad Unit Rewarded_Android: NO_FILL - no video is available now"}},
         }) {
        SCOPED_TRACE(c.mode);
        test::ServicesWorld world;
        world.settings.adMode = c.mode;
        world.start();
        auto* screen = world.engine().createObject("Screen")->addComponent<TestVideoScreen>();
        // Long enough for the initialisation to be answered either way, which the choice below
        // depends on.
        world.run(world.framesFor(2));
        // fail-init: the service is still not initialised, so a press only initialises again
        // and a direct load request is what reaches the service.
        if (world.video().isInitialized()) screen->AdClicked();
        else world.video().load("Rewarded_Android", *screen);
        world.run(world.framesFor(2));
        EXPECT_EQ(adLines(world), c.lines);
        EXPECT_TRUE(screen->states.empty());
    }
}

TEST_F(Listener, SkipFocusLossAndClicksAreReportedAsThePlayerDidThem) {
    TestVideoScreen& screen = open("local");
    untilInitialized();

    screen.AdClicked();
    w.run(w.framesFor(1));
    ASSERT_NE(overlay(), nullptr);
    // A click on the video is only reported. It neither ends nor rewards it, so the skip button is
    // still there for the next step.
    overlay()->VideoClicked();
    w.run(2);
    EXPECT_EQ(w.t.engine.log().count("OnShowClick"), 1);
    ASSERT_TRUE(w.engine().ui().click("VideoSkipButton"));
    w.run(2);
    // Leaving early is passed on as Skipped and not Completed, so a reward rule can tell the two
    // apart.
    EXPECT_EQ(screen.states, (std::vector<AdShowCompletionState>{AdShowCompletionState::Skipped}));

    // Losing the focus pauses the video with the game; it plays on when the player is back.
    screen.AdClicked();
    w.run(w.framesFor(1));
    ASSERT_NE(overlay(), nullptr);
    w.t.backend.setFocused(false);
    // Twenty seconds is far more than the video's length, so an unchanged list and a live overlay
    // prove that it stood still.
    w.run(w.framesFor(20));
    EXPECT_EQ(screen.states, (std::vector<AdShowCompletionState>{AdShowCompletionState::Skipped}));
    EXPECT_NE(overlay(), nullptr);
    w.t.backend.setFocused(true);
    // A full video length and one second more, which reaches the end however much had played
    // before the focus went.
    w.run(w.framesFor(overlay()->Seconds + 1));
    // The list holds both videos: the skipped one from the first press and this one, which ran to
    // its end despite the pause.
    EXPECT_EQ(screen.states, (std::vector<AdShowCompletionState>{AdShowCompletionState::Skipped,
                                                                 AdShowCompletionState::Completed}));
    EXPECT_EQ(overlay(), nullptr);
}

TEST_F(Listener, AShowWhileAnotherVideoPlaysFailsThroughTheShowFailedCallback) {
    TestVideoScreen& first = open("local");
    auto* second = w.engine().createObject("Second")->addComponent<TestVideoScreen>();
    untilInitialized();
    first.AdClicked();
    w.run(w.framesFor(1));
    ASSERT_TRUE(w.video().showing());
    // Clears the first video's lines, so what follows is the second screen's attempt alone.
    w.t.engine.log().clear();
    second->AdClicked();
    w.run(w.framesFor(1));
    // A load is allowed while another video plays; it is the show that is refused. The refusal
    // goes to the screen that asked, and the first video still completes below.
    EXPECT_EQ(adLines(w), (std::vector<std::string>{"OnPlacementLoaded", "OnShowFailure"}));
    w.run(w.framesFor(5));
    EXPECT_EQ(first.states, (std::vector<AdShowCompletionState>{AdShowCompletionState::Completed}));
    EXPECT_TRUE(second->states.empty());
}

// A listener that notes whether a callback arrived inside one of its own calls, or in the
// frame the call was made in.
class WatchfulScreen : public RewardedAdListener {
public:
    // Makes a request with inCall raised and the frame noted, so that note can tell a callback
    // that comes too early from one that comes in a later frame.
    void ask(const std::function<void()>& call) {
        inCall = true;
        askedInFrame = time().frameCount();
        call();
        inCall = false;
    }
    void note() {
        ++callbacks;
        if (inCall) ++insideTheCall;
        // "Less than or equal" also catches a callback in the asking frame after the call has
        // returned, which inCall alone would miss.
        if (time().frameCount() <= askedInFrame) ++inTheSameFrame;
    }
    void OnInitializationComplete() override { note(); }
    void OnInitializationFailed(AdInitializationError, const std::string&) override { note(); }
    // The base's handler asks for the show from inside this callback, so it runs through ask and
    // that request is watched too. note comes first, because this callback answers the load and
    // must not be measured against the show that follows.
    void OnPlacementLoaded(const std::string& p) override {
        note();
        ask([&] { RewardedAdListener::OnPlacementLoaded(p); });
    }
    void OnPlacementFailedToLoad(const std::string&, AdLoadError, const std::string&) override { note(); }
    void OnShowFailure(const std::string&, AdShowError, const std::string&) override { note(); }
    void OnShowStart(const std::string&) override { note(); }
    void OnShowClick(const std::string&) override { note(); }
    void OnShowComplete(const std::string&, AdShowCompletionState) override { note(); }

    bool inCall = false;
    uint64_t askedInFrame = 0;
    int callbacks = 0, insideTheCall = 0, inTheSameFrame = 0;
};

TEST_F(Listener, NoCallbackArrivesInsideTheCallOrInTheFrameThatCausedIt) {
    // Covers the answers of every mode used in this suite, failures included: an early failure
    // would break a caller just as an early success would.
    for (const char* mode : {"local", "unsupported", "fail-init", "fail-load", "fail-show"}) {
        SCOPED_TRACE(mode);
        test::ServicesWorld world;
        world.settings.adMode = mode;
        world.start();
        auto* screen = world.engine().createObject("Screen")->addComponent<WatchfulScreen>();
        world.run(1);
        RewardedVideoService& ads = world.services->video();
        screen->ask([&] { ads.initialize("0000000", false, *screen); });
        world.run(world.framesFor(1));
        screen->ask([&] { ads.load("Rewarded_Android", *screen); });
        world.run(world.framesFor(1));
        screen->ask([&] { ads.show("Rewarded_Android", *screen); });
        world.run(world.framesFor(6));
        // Three requests should bring at least three answers. Without this check, the zero counts
        // below would also hold if no callback came at all.
        EXPECT_GE(screen->callbacks, 3);
        EXPECT_EQ(screen->insideTheCall, 0);
        EXPECT_EQ(screen->inTheSameFrame, 0);
    }
}

TEST_F(Listener, CallbacksForADestroyedScreenAreDropped) {
    TestVideoScreen& screen = open("local");
    untilInitialized();

    // Gone while its load is in flight: nothing is shown to it and nothing reaches it.
    screen.AdClicked();
    // Destroyed in the same frame as the press, so the load has been asked for but its answer has
    // not arrived.
    w.engine().destroy(screenObject);
    w.run(w.framesFor(2));
    EXPECT_EQ(w.t.engine.log().count("OnPlacementLoaded"), 0);
    // The show is asked for by the screen's own loaded callback. Once that is dropped, no video
    // can follow.
    EXPECT_FALSE(w.video().showing());

    // Gone while its video plays: the video ends on time and its end is dropped.
    auto* other = w.engine().createObject("Other")->addComponent<TestVideoScreen>();
    other->AdClicked();
    w.run(w.framesFor(1));
    ASSERT_TRUE(w.video().showing());
    // This time the listener goes while the service is showing for it, so the service must finish
    // the video without its owner.
    w.engine().destroy(other->gameObject().ref());
    w.run(w.framesFor(5));
    EXPECT_FALSE(w.video().showing());
    // Dropped callbacks must also leave the queue, or the service would hold on to answers for a
    // screen that no longer exists.
    EXPECT_EQ(w.video().pendingCallbacks(), 0u);
    EXPECT_EQ(overlay(), nullptr);
}

} // namespace
