#pragma once
// Songs for the music tracks, rendered by Sounds.cpp. A song is a number of equal steps; each
// lane is a pattern with one token per step: a note name ("C5", "F#4", "Bb2") starts a note,
// "-" holds the one before, "." is a rest. The drum lane uses k (kick), s (snare), h (hat).
// Every note and hit ends at zero and the song is a whole number of steps, so the rendered
// loop joins its own start without a click.
#include <cstdint>
#include <string_view>
#include <vector>

namespace ag {

enum class Wave { Square, Triangle };

struct Lane {
    std::string_view pattern;
    Wave wave;
    double duty;   // for squares
    double gain;
    double curve;  // envelope decay shape; small keeps the note sustained
};

struct Song {
    int stepSamples;
    int steps;
    std::vector<Lane> lanes;
    std::string_view drums;
    uint32_t seed;
};

// Mono samples at kSampleRate, scaled to the music's peak. Throws std::logic_error when a
// lane does not have `steps` tokens or names a note it cannot read.
std::vector<float> renderSong(const Song& song);

} // namespace ag
