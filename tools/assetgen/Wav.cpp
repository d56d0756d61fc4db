/*
 * Turns float samples into the bytes of a sound file: scaleToPeak sets the level in place, toPcm16
 * rounds to integers, and encodeWav writes a 44-byte header before them. Scaling has to come
 * before toPcm16, which flattens peaks beyond 1 for good.
 */
#include "Wav.h"

#include <cmath>

namespace ag {
namespace {

// Low byte first whatever the host's order: 0x1234 in 2 bytes gives 34, then 12.
void putLe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

void putTag(std::vector<uint8_t>& out, const char tag[4]) { out.insert(out.end(), tag, tag + 4); }

} // namespace

std::vector<uint8_t> encodeWav(const std::vector<int16_t>& samples) {
    constexpr uint32_t kChannels = 1, kBits = 16;
    constexpr uint32_t kBlockAlign = kChannels * kBits / 8;
    const uint32_t dataBytes = uint32_t(samples.size()) * kBlockAlign;

    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // 100 samples make 200 data bytes, so 236 here.
    putLe(out, 36 + dataBytes, 4);  // everything after this field
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    putLe(out, 16, 4);
    putLe(out, 1, 2);  // PCM
    putLe(out, kChannels, 2);
    putLe(out, kSampleRate, 4);
    putLe(out, kSampleRate * kBlockAlign, 4);  // bytes per second
    putLe(out, kBlockAlign, 2);
    putLe(out, kBits, 2);
    putTag(out, "data");
    putLe(out, dataBytes, 4);
    for (int16_t s : samples) putLe(out, uint16_t(s), 2);
    return out;
}

std::vector<int16_t> toPcm16(const std::vector<float>& samples) {
    std::vector<int16_t> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        const float s = std::fmax(-1.0f, std::fmin(1.0f, samples[i]));
        // Gives -32767 to 32767, so -32768 never occurs.
        out[i] = int16_t(std::lround(s * 32767.0f));
    }
    return out;
}

void scaleToPeak(std::vector<float>& samples, float peak) {
    float top = 0;
    for (float v : samples) top = std::fmax(top, std::fabs(v));
    // With top at 0, peak / top would turn silent samples into NaN.
    if (top > 0)
        for (float& v : samples) v *= peak / top;
}

} // namespace ag
