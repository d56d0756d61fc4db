// The headless backend's sounds over a long session: a voice is found by its id while it
// plays, an ended one is dropped, and what is tracked and recorded stays bounded however
// many sounds a bot plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/headless/HeadlessBackend.h"

namespace {

using eng::AudioClip;
using eng::HeadlessBackend;

AudioClip clip(const std::string& path, double seconds) {
    AudioClip c;
    c.path = path;
    c.seconds = seconds;
    return c;
}

TEST(HeadlessSounds, VoicesEndStopAndLoopByTheClock) {
    HeadlessBackend b(0.1);
    const AudioClip click = clip("Audio/Click", 0.25), music = clip("Audio/Music", 60);
    b.frameSeconds();
    const uint64_t c = b.playSound(click, 0.5f, false);
    const uint64_t m = b.playSound(music, 1.0f, true);
    const uint64_t stopped = b.playSound(click, 0.5f, false);
    b.stopSound(stopped);
    b.setSoundVolume(m, 0.25f);
    // Frame by frame (0.1 s each): whether the quarter-second click, the looping music and the
    // stopped voice play.
    const std::vector<std::vector<bool>> expected = {
        {true, true, false}, {true, true, false}, {true, true, false}, {false, true, false}, {false, true, false}};
    for (size_t f = 0; f < expected.size(); ++f) {
        EXPECT_EQ((std::vector<bool>{b.soundPlaying(c), b.soundPlaying(m), b.soundPlaying(stopped)}), expected[f])
            << "frame " << f;
        b.frameSeconds();
    }
    EXPECT_EQ(b.soundVolume(m), 0.25f);
    EXPECT_EQ(b.soundVolume(c), 0.0f) << "an ended voice has no volume";
    EXPECT_EQ(b.voicesTracked(), 1u) << "only the music is left";
    b.stopSound(m);
    EXPECT_FALSE(b.soundPlaying(m));
    EXPECT_EQ(b.voicesTracked(), 0u);
}

TEST(HeadlessSounds, ALongSessionTracksOnlyWhatPlaysAndKeepsTheNewestRecord) {
    HeadlessBackend b(1.0 / 30.0);
    const AudioClip music = clip("Audio/Music", 60), coin = clip("Audio/Coin", 0.2);
    const uint64_t loop = b.playSound(music, 1, true);
    size_t mostTracked = 0;
    const int sounds = 50000;
    uint64_t last = 0;
    for (int i = 0; i < sounds; ++i) {
        b.frameSeconds();
        last = b.playSound(coin, static_cast<float>(i % 100) / 100, false);  // a coin every frame, never asked about
        mostTracked = std::max(mostTracked, b.voicesTracked());
    }
    EXPECT_LE(mostTracked, 128u) << "ended voices are swept";
    EXPECT_TRUE(b.soundPlaying(loop)) << "the loop survives every sweep";
    EXPECT_TRUE(b.soundPlaying(last));
    const auto& played = b.playedSounds();
    ASSERT_GE(played.size(), HeadlessBackend::kPlayedSoundsKept);
    ASSERT_LE(played.size(), 2 * HeadlessBackend::kPlayedSoundsKept);
    // The newest, oldest first, in the order they were played.
    for (size_t k = 0; k < played.size(); ++k) {
        const int i = sounds - static_cast<int>(played.size()) + static_cast<int>(k);
        ASSERT_EQ(played[k].clip, "Audio/Coin") << k;
        ASSERT_FLOAT_EQ(played[k].volume, static_cast<float>(i % 100) / 100) << k;
    }
}

} // namespace
