/*
 * Checks the mixer on its own: the gain a group gets from its parameter's decibels, the refusal of
 * unknown names, and the errors for malformed data. The tests build mixers from JSON in memory,
 * except the last, which loads the game's own Master mixer through the resources.
 */
#include "engine/data/AudioMixer.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/data/Resources.h"
#include "tests/support/TestEngine.h"

namespace eng {
namespace {

using nlohmann::json;

// A group holds no level itself but names the parameter that does, so setting "MusicVol" moves the
// group "Music".
const json kMaster = json::parse(R"({
  "parameters": {"MusicVol": 0, "SFXVol": -20},
  "groups": {"Music": "MusicVol", "SFX": "SFXVol"}
})");

struct GainCase {
    const char* name;
    float musicDb;  // set on "MusicVol"
    const char* group;
    float gain;
};

// The gain is 10^(dB/20): 6.0206 dB gives 2 and -79 dB gives 0.000112202. At -80 dB the formula
// would still give 0.0001, but from there down the mixer returns 0. A group it does not know, or
// an empty name, gets 1.
const GainCase kGains[] = {
    {"music at 0 dB", 0, "Music", 1},
    {"effects start at -20 dB", 0, "SFX", 0.1f},
    {"half amplitude", -6.0206f, "Music", 0.5f},
    {"louder than unity", 6.0206f, "Music", 2},
    {"just above silence", -79, "Music", 0.000112202f},
    {"silence at -80", -80, "Music", 0},
    {"muted at -100", -100, "Music", 0},
    {"a muted parameter leaves other groups alone", -100, "SFX", 0.1f},
    {"unknown group", -100, "Voices", 1},
    {"no group", -100, "", 1},
};

TEST(AudioMixerTest, GroupGainIsTheLinearGainOfItsParameter) {
    for (const GainCase& c : kGains) {
        SCOPED_TRACE(c.name);
        // A new mixer for each case, so no level carries over.
        AudioMixer m("Master", kMaster);
        ASSERT_TRUE(m.setFloat("MusicVol", c.musicDb));
        // The tolerance scales with the expected gain, which keeps the tiny -79 dB value
        // meaningful. For an expected 0 it is 0 too, so silence must be exact.
        EXPECT_NEAR(m.groupGain(c.group), c.gain, c.gain * 1e-4f);
    }
}

TEST(AudioMixerTest, UnknownParametersAreRefusedAndChangeNothing) {
    AudioMixer m("Master", kMaster);
    // A value no parameter holds, so a refused getFloat() that wrote to it would show.
    float dB = 123;
    EXPECT_FALSE(m.setFloat("MusicVolume", -100));
    EXPECT_FALSE(m.getFloat("MusicVolume", dB));
    EXPECT_EQ(dB, 123);
    EXPECT_FALSE(m.setFloat("Music", -100)) << "a group is not a parameter";
    ASSERT_TRUE(m.getFloat("MusicVol", dB));
    EXPECT_EQ(dB, 0);
    ASSERT_TRUE(m.getFloat("SFXVol", dB));
    EXPECT_EQ(dB, -20);
    EXPECT_TRUE(m.setFloat("SFXVol", -100));
    ASSERT_TRUE(m.getFloat("SFXVol", dB));
    EXPECT_EQ(dB, -100);
}

// `error` is a part of the message, not the whole of it.
struct BadMixerCase {
    const char* name;
    const char* text;
    const char* error;
};

const BadMixerCase kBadMixers[] = {
    {"not an object", "[1, 2]", "a mixer is an object"},
    {"unknown key", R"({"parameters": {}, "busses": {}})", "unknown key \"busses\""},
    {"parameter not a number", R"({"parameters": {"MusicVol": "loud"}})", "parameter \"MusicVol\""},
    {"group names no parameter", R"({"parameters": {"MusicVol": 0}, "groups": {"SFX": "SFXVol"}})",
     "group \"SFX\": no parameter \"SFXVol\""},
    {"group not a name", R"({"parameters": {"MusicVol": 0}, "groups": {"Music": 0}})", "group \"Music\""},
};

TEST(AudioMixerTest, ABrokenMixerFileIsADataErrorSayingWhere) {
    for (const BadMixerCase& c : kBadMixers) {
        SCOPED_TRACE(c.name);
        try {
            AudioMixer m("Broken", json::parse(c.text));
            // Reached only when the constructor did not throw, which fails the case.
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find(c.error), std::string::npos) << what;
            // The message must also name the mixer, so that the faulty data can be found.
            EXPECT_NE(what.find("mixer \"Broken\""), std::string::npos) << what;
        }
    }
}

TEST(AudioMixerTest, TheGamesMasterMixerHasMusicAndEffects) {
    Log log;
    Resources resources(test::gameData(), test::assetRoot(), log);
    AudioMixer& m = resources.mixer("Master");
    // Comparing addresses shows that both calls return the same object, so a level set through one
    // reference is seen through the other.
    EXPECT_EQ(&resources.mixer("Master"), &m) << "loaded once";
    EXPECT_TRUE(m.hasGroup("Music"));
    EXPECT_TRUE(m.hasGroup("SFX"));
    EXPECT_FLOAT_EQ(m.groupGain("Music"), 1);
    EXPECT_NEAR(m.groupGain("SFX"), 0.1f, 1e-6f);
}

} // namespace
} // namespace eng
