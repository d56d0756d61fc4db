// Every sound is synthesised from square, triangle and sine waves plus seeded noise, so the
// game has no recorded audio to license and the same build always sounds the same.
//
// No sound may click. Every voice (an effect, a note, a drum hit) starts from silence and
// returns to exactly zero on its last sample, so sounds can be cut, overlapped and looped
// freely. Notes also hold whole periods of their wave, so each one ends where its wave
// crosses zero rather than mid-swing. The music loops are a whole number of steps of a
// whole number of samples, which keeps the loop point on the beat.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Music.h"
#include "Registry.h"
#include "Wav.h"

namespace ag {
namespace {

constexpr double kSr = kSampleRate;
constexpr double kTau = 2 * std::numbers::pi;

double frac(double x) { return x - std::floor(x); }
// A pulse wave with its average taken out: a narrow pulse otherwise sits mostly below zero,
// and that offset thumps whenever a note starts or stops.
double square(double phase, double duty) { return frac(phase) < duty ? 2 * (1 - duty) : -2 * duty; }
// Zero at phase 0, like a sine, so a note that starts its wave starts at silence.
double triangle(double phase) {
    const double p = frac(phase);
    return p < 0.25 ? 4 * p : p < 0.75 ? 2 - 4 * p : 4 * p - 4;
}

// xorshift32: tiny, and fixed seeds give the same hiss on every build.
class Noise {
public:
    explicit Noise(uint32_t seed) : s_(seed) {}
    double next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return double(s_) / 2147483648.0 - 1.0;
    }

private:
    uint32_t s_;
};

int samplesFor(double seconds) { return int(std::lround(seconds * kSr)); }

// The gain of sample i of n: a short linear attack, a decay shaped by `curve` (1 linear,
// larger falls faster), and exactly 0 on the last sample.
double envelope(int i, int n, double attackSeconds, double curve) {
    if (n <= 1) return 0;
    const double attack = std::min(1.0, i / std::max(1.0, attackSeconds * kSr));
    const double left = double(n - 1 - i) / double(n - 1);
    return attack * std::pow(left, curve);
}

// ---- Effects --------------------------------------------------------------------------

// A square blip gliding up an octave and a half: the feel of leaving the ground.
std::vector<float> jump() {
    const int n = samplesFor(0.12);
    std::vector<float> s(static_cast<size_t>(n));
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / n;
        phase += 330.0 * std::pow(2.8, t) / kSr;
        s[size_t(i)] = float(square(phase, 0.25) * envelope(i, n, 0.003, 1.5));
    }
    return s;
}

// A low triangle dropping in pitch under a puff of muffled noise.
std::vector<float> land() {
    const int n = samplesFor(0.08);
    std::vector<float> s(static_cast<size_t>(n));
    Noise noise(0x1A4Du);
    double phase = 0, lp = 0;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / n;
        phase += (140.0 - 80.0 * t) / kSr;
        lp += 0.08 * (noise.next() - lp);
        s[size_t(i)] = float((0.7 * triangle(phase) + 1.6 * lp) * envelope(i, n, 0.002, 2.0));
    }
    return s;
}

// A long fall from high to low, roughened with noise, fading out.
std::vector<float> death() {
    const int n = samplesFor(0.5);
    std::vector<float> s(static_cast<size_t>(n));
    Noise noise(0xDEADu);
    double phase = 0, lp = 0;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / n;
        const double wobble = 1.0 + 0.04 * std::sin(kTau * 14.0 * t);
        phase += 640.0 * std::pow(70.0 / 640.0, t) * wobble / kSr;
        lp += 0.25 * (noise.next() - lp);
        const double tone = 0.6 * square(phase, 0.5) + 0.8 * lp * (0.3 + t);
        s[size_t(i)] = float(tone * envelope(i, n, 0.004, 1.2));
    }
    return s;
}

// Two quick rising notes, B5 then E6: the classic pickup.
std::vector<float> coin() {
    const int first = samplesFor(0.05), second = samplesFor(0.10);
    std::vector<float> s;
    s.reserve(size_t(first + second));
    for (auto [hz, n] : {std::pair{987.77, first}, std::pair{1318.51, second}})
        for (int i = 0; i < n; ++i)
            s.push_back(float(square(hz * i / kSr, 0.5) * envelope(i, n, 0.002, 0.8)));
    return s;
}

// A dry, bright tick for buttons.
std::vector<float> click() {
    const int n = samplesFor(0.05);
    std::vector<float> s(static_cast<size_t>(n));
    Noise noise(0xC11Cu);
    for (int i = 0; i < n; ++i) {
        const double tone = triangle(1800.0 * i / kSr) + 0.3 * noise.next();
        s[size_t(i)] = float(tone * envelope(i, n, 0.001, 4.0));
    }
    return s;
}

// The glider opening: a breath of air, noise swelling and easing off under a soft high
// triangle that sinks a little, like cloth catching the wind.
std::vector<float> glide() {
    const int n = samplesFor(0.22);
    std::vector<float> s(static_cast<size_t>(n));
    Noise noise(0x611Du);
    double phase = 0, lp = 0;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / n;
        phase += (880.0 - 220.0 * t) / kSr;
        lp += (0.05 + 0.25 * t) * (noise.next() - lp);
        const double swell = std::sin(std::numbers::pi * t);
        s[size_t(i)] = float((1.8 * lp * swell + 0.35 * triangle(phase)) * envelope(i, n, 0.03, 0.6));
    }
    return s;
}

// A portal: a quick rising arpeggio of bell-like squares, C6 E6 G6 C7, shimmering.
std::vector<float> portal() {
    std::vector<float> s;
    for (double hz : {1046.50, 1318.51, 1567.98, 2093.00}) {
        const int n = samplesFor(hz > 2000 ? 0.16 : 0.06);
        for (int i = 0; i < n; ++i) {
            const double shimmer = 1.0 + 0.01 * std::sin(kTau * 30.0 * i / kSr);
            s.push_back(float((0.7 * square(hz * shimmer * i / kSr, 0.25) + 0.3 * triangle(hz * 2 * i / kSr)) *
                              envelope(i, n, 0.002, 1.2)));
        }
    }
    return s;
}

// The switch cubes turning: a hard mechanical tick-tock, high then low.
std::vector<float> toggle() {
    std::vector<float> s;
    Noise noise(0x7066u);
    for (auto [hz, seconds] : {std::pair{1480.0, 0.035}, std::pair{740.0, 0.06}}) {
        const int n = samplesFor(seconds);
        for (int i = 0; i < n; ++i)
            s.push_back(float((square(hz * i / kSr, 0.5) + 0.4 * noise.next()) * envelope(i, n, 0.0005, 2.5)));
    }
    return s;
}

// The thrust lighting: a rough low roar that rises in pitch as it fades.
std::vector<float> thrust() {
    const int n = samplesFor(0.2);
    std::vector<float> s(static_cast<size_t>(n));
    Noise noise(0x7A57u);
    double phase = 0, lp = 0;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / n;
        phase += (90.0 + 160.0 * t) / kSr;
        lp += 0.35 * (noise.next() - lp);
        s[size_t(i)] = float((0.8 * lp + 0.6 * square(phase, 0.3)) * envelope(i, n, 0.004, 1.4));
    }
    return s;
}

// Gravity turning over: a triangle sweeping up and straight back down, a "whoop".
std::vector<float> flip() {
    const int n = samplesFor(0.16);
    std::vector<float> s(static_cast<size_t>(n));
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / n;
        phase += (300.0 + 700.0 * std::sin(std::numbers::pi * t)) / kSr;
        s[size_t(i)] = float((triangle(phase) + 0.3 * square(phase, 0.5)) * envelope(i, n, 0.003, 1.0));
    }
    return s;
}

// The snake turning: a short two-note blip, a fourth apart, like a change of direction.
std::vector<float> turn() {
    std::vector<float> s;
    for (double hz : {659.26, 880.0}) {
        const int n = samplesFor(0.04);
        for (int i = 0; i < n; ++i) s.push_back(float(square(hz * i / kSr, 0.125) * envelope(i, n, 0.001, 1.0)));
    }
    return s;
}

// A new best: a bright fanfare climbing C5 E5 G5 to a held C6 with a little vibrato.
std::vector<float> best() {
    std::vector<float> s;
    const std::pair<double, double> notes[] = {{523.25, 0.09}, {659.26, 0.09}, {783.99, 0.09}, {1046.50, 0.45}};
    for (auto [hz, seconds] : notes) {
        const int n = samplesFor(seconds);
        double phase = 0;
        for (int i = 0; i < n; ++i) {
            const double vibrato = seconds > 0.2 ? 1.0 + 0.006 * std::sin(kTau * 6.0 * i / kSr) : 1.0;
            phase += hz * vibrato / kSr;
            s.push_back(float((square(phase, 0.5) * 0.6 + triangle(phase * 2) * 0.4) *
                              envelope(i, n, 0.003, seconds > 0.2 ? 1.5 : 0.6)));
        }
    }
    return s;
}

// ---- Music ----------------------------------------------------------------------------
//
// Patterns are written one token per step: a note name ("C5", "F#4", "Bb2") starts a note,
// "-" holds the one before, "." is a rest. Drum lanes use k (kick), s (snare), h (hat).

std::vector<std::string_view> tokens(std::string_view text) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        const size_t start = i;
        while (i < text.size() && text[i] != ' ') ++i;
        if (i > start) out.push_back(text.substr(start, i - start));
    }
    return out;
}

int midiOf(std::string_view name) {
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.empty() || name[0] < 'A' || name[0] > 'G') throw std::logic_error("bad note");
    int semi = kSemitone[name[0] - 'A'];
    size_t i = 1;
    if (i < name.size() && name[i] == '#') { ++semi; ++i; }
    else if (i < name.size() && name[i] == 'b') { --semi; ++i; }
    const int octave = std::stoi(std::string(name.substr(i)));
    return 12 * (octave + 1) + semi;
}

double hzOf(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Renders one tonal lane into `mix`. A note lasts until the next token that is not a hold.
void renderLane(const Lane& lane, int stepSamples, std::vector<float>& mix) {
    const auto steps = tokens(lane.pattern);
    for (size_t k = 0; k < steps.size(); ++k) {
        if (steps[k] == "-" || steps[k] == ".") continue;
        size_t end = k + 1;
        while (end < steps.size() && steps[end] == "-") ++end;
        const double hz = hzOf(midiOf(steps[k]));
        const long start = long(k) * stepSamples;
        const long span = std::min<long>(long(end - k) * stepSamples, long(mix.size()) - start);
        // Whole periods only: the note stops where its wave is back at phase zero.
        const int n = int(std::floor(std::floor(span * hz / kSr) * kSr / hz));
        for (int i = 0; i < n; ++i) {
            const double phase = hz * i / kSr;
            const double v = lane.wave == Wave::Square ? square(phase, lane.duty) : triangle(phase);
            // A brief release on top of the decay: the tail of a held square would otherwise
            // drop from full height on its last sample.
            const double release = std::min(1.0, (n - 1 - i) / (0.006 * kSr));
            mix[size_t(start + i)] +=
                float(lane.gain * v * envelope(i, n, 0.002, lane.curve) * (0.35 + 0.65 * release));
        }
    }
}

void renderDrums(std::string_view pattern, double gain, int stepSamples, uint32_t seed,
                 std::vector<float>& mix) {
    Noise noise(seed);
    const auto steps = tokens(pattern);
    for (size_t k = 0; k < steps.size(); ++k) {
        const char hit = steps[k][0];
        if (hit == '.' || hit == '-') continue;
        const long start = long(k) * stepSamples;
        const double seconds = hit == 'k' ? 0.11 : hit == 's' ? 0.10 : 0.035;
        const int n = int(std::min<long>(samplesFor(seconds), long(mix.size()) - start));
        double phase = 0, lp = 0, prev = 0;
        for (int i = 0; i < n; ++i) {
            const double t = double(i) / n;
            double v = 0;
            if (hit == 'k') {
                phase += (150.0 * std::pow(45.0 / 150.0, t)) / kSr;
                v = 1.2 * std::sin(kTau * phase) * envelope(i, n, 0.001, 1.5);
            } else if (hit == 's') {
                const double white = noise.next();
                lp += 0.5 * (white - lp);
                v = (0.6 * lp + 0.35 * triangle(190.0 * i / kSr)) * envelope(i, n, 0.001, 2.5);
            } else {
                const double white = noise.next();
                v = 0.45 * (white - prev) * envelope(i, n, 0.0005, 3.0);  // a crude high-pass
                prev = white;
            }
            mix[size_t(start + i)] += float(gain * v);
        }
    }
}

} // namespace

std::vector<float> renderSong(const Song& song) {
    std::vector<float> mix(size_t(song.stepSamples) * size_t(song.steps), 0.0f);
    for (const Lane& lane : song.lanes) {
        if (tokens(lane.pattern).size() != size_t(song.steps)) throw std::logic_error("lane length");
        renderLane(lane, song.stepSamples, mix);
    }
    if (tokens(song.drums).size() != size_t(song.steps)) throw std::logic_error("drum length");
    renderDrums(song.drums, 0.30, song.stepSamples, song.seed, mix);
    scaleToPeak(mix, kMusicPeak);
    return mix;
}

void addSounds(Registry& r) {
    r.sound({"Audio/Jump", jump});
    r.sound({"Audio/Land", land});
    r.sound({"Audio/Death", death});
    r.sound({"Audio/Coin", coin});
    r.sound({"Audio/Click", click});
    r.sound({"Audio/Glide", glide});
    r.sound({"Audio/Portal", portal});
    r.sound({"Audio/Toggle", toggle});
    r.sound({"Audio/Thrust", thrust});
    r.sound({"Audio/Flip", flip});
    r.sound({"Audio/Turn", turn});
    r.sound({"Audio/Best", best});
}

} // namespace ag
