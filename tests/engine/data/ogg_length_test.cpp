// The length of Ogg Vorbis music, read from its pages: the web build ships its music so, and a
// clip's length must come out exactly as from the WAV it was made from, or the two builds
// would play different games.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/OggLength.h"
#include "engine/data/Resources.h"
#include "tests/support/TestEngine.h"

using namespace eng;

namespace {

void putLittle(std::string& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(i < 8 ? v >> (8 * i) & 0xff : 0);
}

// One Ogg page holding `body` (at most 255 * 255 bytes), with its granule position.
std::string page(int64_t granule, const std::string& body) {
    std::string p = "OggS";
    p += '\0';  // version
    p += '\0';  // header type
    putLittle(p, static_cast<uint64_t>(granule), 8);
    putLittle(p, 1234, 4);  // serial
    putLittle(p, 0, 4);     // sequence
    putLittle(p, 0, 4);     // checksum: not read
    std::vector<unsigned char> lacing;
    size_t left = body.size();
    do {
        lacing.push_back(static_cast<unsigned char>(left >= 255 ? 255 : left));
        left = left >= 255 ? left - 255 : 0;
    } while (lacing.back() == 255);
    p += static_cast<char>(lacing.size());
    for (unsigned char l : lacing) p += static_cast<char>(l);
    return p + body;
}

std::string identification(uint32_t rate) {
    std::string id = "\x01vorbis";
    putLittle(id, 0, 4);  // version
    id += '\x02';         // channels
    putLittle(id, rate, 4);
    putLittle(id, 0, 12);  // bit rates
    id += '\xb8';          // block sizes
    id += '\x01';          // framing
    return id;
}

std::string wav(uint32_t frames, uint32_t rate) {
    std::string w = "RIFF";
    putLittle(w, 36 + frames * 4, 4);
    w += "WAVEfmt ";
    putLittle(w, 16, 4);
    putLittle(w, 1, 2);  // PCM
    putLittle(w, 2, 2);  // stereo
    putLittle(w, rate, 4);
    putLittle(w, rate * 4, 4);
    putLittle(w, 4, 2);
    putLittle(w, 16, 2);
    w += "data";
    putLittle(w, frames * 4, 4);
    return w + std::string(frames * 4, '\0');
}

const std::string kAudio(300, 'a');

struct Case {
    const char* what;
    std::string bytes;
    bool readable;
    double seconds;
};

TEST(OggLength, ReadsTheLastGranuleOverTheRateAndRefusesWhatIsNoOggVorbis) {
    const std::string id = page(0, identification(44100));
    const std::string comments = page(0, "\x03vorbis" + std::string(40, 'c'));
    const std::string whole = id + comments + page(44100, kAudio) + page(88200, kAudio);
    const Case cases[] = {
        {"two seconds at 44.1 kHz", whole, true, 2.0},
        {"a long packet over several lacing values", id + comments + page(22050, std::string(700, 'a')), true, 0.5},
        // A page on which no packet ends carries -1: the length is the last real position.
        {"a last page with no packet end", whole + page(-1, kAudio), true, 2.0},
        {"another rate", page(0, identification(22050)) + comments + page(11025, kAudio), true, 0.5},
        {"a WAV", wav(10, 44100), false, 0},
        {"an Opus stream", page(0, "OpusHead" + std::string(11, '\0')) + page(48000, kAudio), false, 0},
        {"a rate of zero", page(0, identification(0)) + comments + page(100, kAudio), false, 0},
        {"cut inside a page", whole.substr(0, whole.size() - 10), false, 0},
        {"cut inside a page header", whole + std::string("OggS\0\0", 6), false, 0},
        {"the headers alone: no samples yet", id, true, 0.0},
        {"empty", "", false, 0},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = dir.path() / "clip.ogg";
        test::writeFile(file, c.bytes);
        double seconds = -1;
        EXPECT_EQ(oggVorbisSeconds(file.string(), seconds), c.readable);
        if (c.readable) {
            EXPECT_EQ(seconds, c.seconds);
        }
    }
    double seconds = -1;
    EXPECT_FALSE(oggVorbisSeconds((dir.path() / "missing.ogg").string(), seconds));
}

TEST(OggLength, AClipWithoutItsWavIsFoundAsOggWithTheSameLengthToTheBit) {
    // 1411207 frames at 44.1 kHz (32.0001... s) as WAV, and as Ogg beside no WAV.
    test::TempDir dir;
    constexpr uint32_t kFrames = 1411207;
    test::writeFile(dir.path() / "assets/Audio/Wave.wav", wav(kFrames, 44100));
    test::writeFile(dir.path() / "assets/Audio/Music.ogg",
                    page(0, identification(44100)) + page(0, "\x03vorbis") + page(kFrames, kAudio));
    test::writeFile(dir.path() / "assets/Audio/Both.wav", wav(44100, 44100));
    test::writeFile(dir.path() / "assets/Audio/Both.ogg",
                    page(0, identification(44100)) + page(0, "\x03vorbis") + page(88200, kAudio));
    Log log;
    Resources resources(test::fixtureData(), (dir.path() / "assets").string(), log);
    const AudioClip* wave = resources.audioClip("Audio/Wave");
    const AudioClip* music = resources.audioClip("Audio/Music");
    const AudioClip* both = resources.audioClip("Audio/Both");
    ASSERT_TRUE(wave && music && both);
    EXPECT_EQ(music->seconds, wave->seconds);
    EXPECT_EQ(music->file, (dir.path() / "assets/Audio/Music.ogg").string());
    // The WAV is taken first where both are.
    EXPECT_EQ(both->file, (dir.path() / "assets/Audio/Both.wav").string());
    EXPECT_EQ(both->seconds, 1.0);
    EXPECT_EQ(resources.audioClip("Audio/Missing"), nullptr);
    EXPECT_EQ(resources.audioClip("../Audio/Music"), nullptr);
}

} // namespace
