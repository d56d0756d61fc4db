/*
 * Checks how an audio source drives voices in a headless sound backend. Each test builds its
 * sources on a fresh engine, acts on them or on the Master mixer, steps whole frames where time
 * matters, and reads the result back from the backend. Voice ids link the two sides: a source
 * names its current voice, and the backend answers for that id.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/Audio.h"
#include "engine/data/AudioMixer.h"
#include "engine/data/Resources.h"
#include "tests/support/TestEngine.h"

namespace eng {
namespace {

// Frames of an eighth of a second keep headless sound clocks exact.
constexpr double kFrame = 0.125;

// Holds one engine and two clips that exist only in the test. At 0.125 s a frame the music lasts
// 16 frames and the blip 2.
class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        music.path = "Test/Music";
        music.seconds = 2;
        blip.path = "Test/Blip";
        blip.seconds = 0.25;
    }
    AudioMixer& master() { return t.engine.resources().mixer("Master"); }
    // Puts each source on an object of its own and sets it up completely without starting it, so a
    // test can still change the mixer or the parent before play().
    AudioSource* source(const char* name, const AudioClip& clip, float volume, const char* group, bool loop) {
        GameObject* o = t.engine.createObject(name);
        auto* s = o->addComponent<AudioSource>();
        s->setClip(&clip);
        s->setVolume(volume);
        s->setLoop(loop);
        s->setOutput(&master(), group);
        return s;
    }
    // Asks about the voice the source has now, so after a new play() it answers for the new voice.
    float heard(const AudioSource& s) { return t.backend.soundVolume(s.voice()); }

    // The game's own data, for its Master mixer.
    test::TestEngine t{test::gameData(), kFrame, 1};
    AudioClip music, blip;
};

// The music group stands at 0 dB, a gain of 1, so 0.5 stays 0.5. The effects group gives
// 10^(-20/20) = 0.1, and 0.8 x 0.1 = 0.08.
TEST_F(AudioSourceTest, PlaysAtItsVolumeTimesTheGroupGain) {
    AudioSource* song = source("Music", music, 0.5f, "Music", true);
    AudioSource* effect = source("Blip", blip, 0.8f, "SFX", false);
    song->play();
    effect->play();
    // An assertion rather than an expectation, because the lines below index both entries.
    ASSERT_EQ(t.backend.playedSounds().size(), 2u);
    EXPECT_EQ(t.backend.playedSounds()[0].clip, "Test/Music");
    EXPECT_FLOAT_EQ(t.backend.playedSounds()[0].volume, 0.5f);
    EXPECT_TRUE(t.backend.playedSounds()[0].loop);
    EXPECT_NEAR(t.backend.playedSounds()[1].volume, 0.08f, 1e-6f);  // SFX starts at -20 dB
    EXPECT_FALSE(t.backend.playedSounds()[1].loop);
}

TEST_F(AudioSourceTest, APlayingSourceFollowsMusicVolFromTheNextFrame) {
    AudioSource* song = source("Music", music, 0.5f, "Music", true);
    // Looped, so that it outlasts the five frames stepped below, 0.625 s against a clip of 0.25 s.
    AudioSource* effect = source("Blip", blip, 1, "SFX", true);
    song->play();
    effect->play();
    // The expected volume is 0.5 times the group's gain: -6.0206 dB halves the amplitude, giving
    // 0.25. The steps return to 0 dB after each silence to show that the voice lives on through
    // it.
    const struct {
        float dB;
        float volume;
    } steps[] = {{-100, 0}, {-6.0206f, 0.25f}, {0, 0.5f}, {-80, 0}, {0, 0.5f}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.dB);
        ASSERT_TRUE(master().setFloat("MusicVol", step.dB));
        // The new level is looked for only after a frame has run.
        t.run(1);
        EXPECT_NEAR(heard(*song), step.volume, 1e-6f);
        EXPECT_NEAR(heard(*effect), 0.1f, 1e-6f) << "the effects group is untouched";
        EXPECT_TRUE(song->isPlaying());
    }
}

TEST_F(AudioSourceTest, PlayRestartsAndAnEndedClipStopsPlaying) {
    AudioSource* effect = source("Blip", blip, 1, "SFX", false);
    effect->play();
    // Kept because the second play() gives the source another voice, and the first must still be
    // checked.
    uint64_t first = effect->voice();
    effect->play();
    EXPECT_NE(effect->voice(), first);
    EXPECT_FALSE(t.backend.soundPlaying(first)) << "the earlier voice is cut off";
    EXPECT_TRUE(effect->isPlaying());
    t.run(3);  // longer than the quarter-second clip
    EXPECT_FALSE(effect->isPlaying());
    // Voice 0 means none.
    effect->stop();
    EXPECT_EQ(effect->voice(), 0u);
}

struct StopCase {
    const char* name;
    std::function<void(test::TestEngine&, AudioSource&)> act;
};

// Each entry ends the sound by another route. The parent case relies on the test having placed the
// source under a holder.
const StopCase kStops[] = {
    {"destroyed", [](test::TestEngine& t, AudioSource& s) { t.engine.destroy(&s.gameObject()); }},
    {"its parent destroyed", [](test::TestEngine& t, AudioSource& s) { t.engine.destroy(s.gameObject().parent()); }},
    {"deactivated", [](test::TestEngine&, AudioSource& s) { s.gameObject().setActive(false); }},
    {"disabled", [](test::TestEngine&, AudioSource& s) { s.setEnabled(false); }},
    {"stopped", [](test::TestEngine&, AudioSource& s) { s.stop(); }},
};

TEST_F(AudioSourceTest, NothingKeepsPlayingFromAStoppedDisabledOrDestroyedSource) {
    for (const StopCase& c : kStops) {
        SCOPED_TRACE(c.name);
        ObjectRef holder = t.engine.createObject("Holder");
        AudioSource* song = source("Music", music, 1, "Music", true);
        song->gameObject().setParent(holder.get());
        song->play();
        // Read before the act, since afterwards the source may be gone and cannot be asked.
        uint64_t voice = song->voice();
        ASSERT_TRUE(t.backend.soundPlaying(voice));
        c.act(t, *song);
        t.run(1);
        EXPECT_FALSE(t.backend.soundPlaying(voice));
        // Clears away what the case left, so that the mixer can be expected empty after the loop.
        t.engine.destroy(holder);
        t.run(1);
    }
    EXPECT_TRUE(master().playing().empty()) << "the mixer forgets sources that stopped or went";
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysEachTimeTheSourceIsEnabled) {
    GameObject* o = t.engine.createObject("Ambience");
    // Inactive while it is set up, so that adding the component does not enable it before it has
    // its clip and flag.
    o->setActive(false);
    auto* s = o->addComponent<AudioSource>();
    s->setClip(&music);
    s->setLoop(true);
    s->setPlayOnAwake(true);
    EXPECT_TRUE(t.backend.playedSounds().empty());
    o->setActive(true);
    EXPECT_TRUE(s->isPlaying());
    o->setActive(false);
    o->setActive(true);
    // Two activations, two plays. No frame is run, so play starts within setActive() itself.
    EXPECT_EQ(t.backend.playedSounds().size(), 2u);
}

TEST_F(AudioSourceTest, APausedVoiceHoldsItsPlaceAndGoesOnFromIt) {
    AudioSource* song = source("Music", music, 1, "Music", true);
    song->play();
    t.run(3);
    EXPECT_DOUBLE_EQ(t.backend.soundPosition(song->voice()), 3 * kFrame);
    song->pause();
    EXPECT_TRUE(song->paused());
    EXPECT_TRUE(t.backend.soundPaused(song->voice()));
    // 20 frames are 2.5 s, longer than the clip, so a voice that ran on would not be found at
    // 0.375 s.
    t.run(20);
    EXPECT_DOUBLE_EQ(t.backend.soundPosition(song->voice()), 3 * kFrame) << "held";
    EXPECT_TRUE(song->isPlaying()) << "a held voice is still the source's";
    song->unPause();
    // 3 + 14 = 17 frames, as the 20 held ones do not count.
    t.run(14);
    EXPECT_DOUBLE_EQ(t.backend.soundPosition(song->voice()), kFrame) << "17 frames played: 2.125 s, a loop of 2 s";
    song->pause();
    song->play();
    EXPECT_FALSE(song->paused()) << "a new play starts unheld";
    EXPECT_FALSE(t.backend.soundPaused(song->voice()));
}

// A muted effect could never be heard, so it takes no voice; a muted loop does, so that it is
// heard once its group is turned up again.
TEST_F(AudioSourceTest, AMutedEffectStartsNoVoiceAndAMutedLoopDoes) {
    // -100 dB is a gain of exactly 0, so both sources would start silent.
    ASSERT_TRUE(master().setFloat("SFXVol", -100));
    ASSERT_TRUE(master().setFloat("MusicVol", -100));
    AudioSource* effect = source("Blip", blip, 1, "SFX", false);
    AudioSource* song = source("Music", music, 1, "Music", true);
    effect->play();
    song->play();
    EXPECT_EQ(effect->voice(), 0u);
    EXPECT_FALSE(effect->isPlaying());
    ASSERT_EQ(t.backend.playedSounds().size(), 1u);
    EXPECT_EQ(t.backend.playedSounds()[0].clip, "Test/Music");
    ASSERT_TRUE(master().setFloat("MusicVol", 0));
    // The loop kept its voice while muted, so one frame is enough to hear it at 1 x 1, with no
    // second play().
    t.run(1);
    EXPECT_NEAR(heard(*song), 1.0f, 1e-6f);
}

} // namespace
} // namespace eng
