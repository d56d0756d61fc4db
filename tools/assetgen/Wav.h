#pragma once
// A WAV writer for what the game plays: 16-bit PCM, mono, 44100 Hz.
#include <cstdint>
#include <vector>

namespace ag {

inline constexpr int kSampleRate = 44100;

std::vector<uint8_t> encodeWav(const std::vector<int16_t>& samples);

// Converts -1..1 to 16-bit, clipping anything beyond.
std::vector<int16_t> toPcm16(const std::vector<float>& samples);

// Scales the samples so that their largest magnitude is `peak` (silence stays silent).
void scaleToPeak(std::vector<float>& samples, float peak);

} // namespace ag
