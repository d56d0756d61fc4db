// The two run tracks the music player picks between, each a minute long so a run does not
// hear the same eight seconds over and over. Each is eight four-bar sections over one chord
// progression, with an intro, a break and an outro that leads back into the intro, written
// as chords and short motifs and spelled out into the song's lanes here.
#include <array>
#include <string>
#include <vector>

#include "Music.h"
#include "Registry.h"

namespace ag {
namespace {

struct Chord {
    int root;   // MIDI note in the fourth octave
    bool minor;
};

constexpr Chord C{60, false}, Dm{62, true}, D{62, false}, E{64, false}, Em{64, true}, F{65, false},
    G{67, false}, A{69, false}, Am{69, true}, Bm{71, true};

std::string noteName(int midi) {
    static constexpr const char* kNames[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    return std::string(kNames[midi % 12]) + std::to_string(midi / 12 - 1);
}

// A chord tone: 0 root, 1 third, 2 fifth, 3 octave.
int tone(const Chord& c, int which) {
    static constexpr int kMajor[] = {0, 4, 7, 12}, kMinor[] = {0, 3, 7, 12};
    return c.root + (c.minor ? kMinor : kMajor)[which];
}

// One bar of a motif: digits pick chord tones `octave` octaves from the fourth, "-" holds,
// "." rests.
std::string bar(const Chord& c, std::string_view motif, int octave) {
    std::string out;
    for (char m : motif) {
        if (m == ' ') continue;
        if (m == '-' || m == '.') out += std::string(1, m) + " ";
        else out += noteName(tone(c, m - '0') + 12 * octave) + " ";
    }
    return out;
}

struct Section {
    std::array<Chord, 4> chords;
    const char* lead;   // a motif per bar, or nullptr for none
    int leadOctave;
    const char* drums;  // one bar, repeated; the last bar takes the fill
    bool fill;
};

struct Arrangement {
    int stepSamples;
    int stepsPerBar;
    const char* bass;   // motifs for every bar
    const char* arp;
    const char* fill;
    std::vector<Section> sections;
    uint32_t seed;
};

std::vector<float> render(const Arrangement& a) {
    std::string lead, bass, arp, drums;
    const std::string rest = [&] {
        std::string r;
        for (int i = 0; i < a.stepsPerBar; ++i) r += ". ";
        return r;
    }();
    for (const Section& s : a.sections)
        for (size_t b = 0; b < s.chords.size(); ++b) {
            lead += s.lead ? bar(s.chords[b], s.lead, s.leadOctave) : rest;
            bass += bar(s.chords[b], a.bass, -2);
            arp += bar(s.chords[b], a.arp, 0);
            drums += std::string(s.fill && b + 1 == s.chords.size() ? a.fill : s.drums) + " ";
        }
    const int steps = int(a.sections.size() * 4) * a.stepsPerBar;
    Song song{a.stepSamples, steps, {}, drums, a.seed};
    song.lanes.push_back({lead, Wave::Square, 0.25, 0.30, 0.5});
    song.lanes.push_back({bass, Wave::Triangle, 0.0, 0.55, 0.7});
    song.lanes.push_back({arp, Wave::Square, 0.125, 0.09, 2.0});
    return renderSong(song);
}

// A minor, straight sixteenths at about 120 bpm: 8 sections x 64 steps of 5512 samples = 64 s.
std::vector<float> runMusic1() {
    const char* beat = "k . h . s . h . k . h k s . h .";
    const char* kicks = "k . . . k . . . k . . . k . . .";
    const char* hats = "h . h . h . h . h . h . h . h .";
    const char* hook = "2 - 3 - 2 - 1 - 2 - 1 0 - - . .";
    const char* answer = "0 - 1 - 2 - - 3 2 - 1 - 0 - . .";
    return render({5512, 16, "0 - 3 - 0 - 3 - 0 - 3 - 2 - 1 -", "0 1 2 1 0 1 2 1 0 1 2 1 0 1 2 3",
                   "k . h . s . h k k . h k s . s s",
                   {
                       {{Am, F, C, G}, nullptr, 1, kicks, false},
                       {{Am, F, C, G}, hook, 1, beat, false},
                       {{Am, F, C, G}, hook, 1, beat, true},
                       {{F, G, Em, Am}, answer, 1, beat, false},
                       {{F, G, Em, Am}, answer, 2, beat, true},
                       {{Dm, Am, Dm, E}, "3 - - - . . . . 2 - - - . . . .", 1, hats, false},
                       {{Am, F, C, G}, hook, 2, beat, true},
                       {{Am, F, G, Am}, "0 - - - 2 - - - 1 - - - . . . .", 1, kicks, false},
                   },
                   0x5EED0011u});
}

// D major with a triplet shuffle at 120 bpm: 8 sections x 48 steps of 7350 samples = 64 s.
std::vector<float> runMusic2() {
    const char* beat = "k . h s . h k . h s . h";
    const char* light = "k . . . . h k . . . . h";
    const char* hats = ". . h . . h . . h . . h";
    const char* hook = "0 - 1 2 - 3 2 - 1 0 - .";
    const char* answer = "3 - 2 1 - 2 0 - - . . .";
    return render({7350, 12, "0 - 3 0 - 3 0 - 3 2 - 1", ". 1 2 . 1 2 . 1 2 . 1 2", "k . h s . h k . h s s s",
                   {
                       {{D, A, Bm, G}, nullptr, 1, light, false},
                       {{D, A, Bm, G}, hook, 1, beat, false},
                       {{D, A, Bm, G}, hook, 1, beat, true},
                       {{Em, G, A, D}, answer, 1, beat, false},
                       {{Em, G, A, D}, answer, 2, beat, true},
                       {{Bm, G, Em, A}, "2 - - . . . 3 - - . . .", 1, hats, false},
                       {{D, A, Bm, G}, hook, 2, beat, true},
                       {{G, A, D, D}, "2 - - 1 - - 0 - - . . .", 1, light, false},
                   },
                   0x5EED0012u});
}

} // namespace

void addRunMusic(Registry& r) {
    r.sound({"Audio/RunMusic1", runMusic1, SoundDef::Kind::Music});
    r.sound({"Audio/RunMusic2", runMusic2, SoundDef::Kind::Music});
}

} // namespace ag
