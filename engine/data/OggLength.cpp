/*
 * Finds how long an Ogg Vorbis file plays by hopping from page header to page header, without
 * reading the packets beyond the first sixteen bytes. The first page must carry the Vorbis
 * identification, which gives the rate. The last position seen, divided by that rate, is the
 * length. `seconds` is written only when the last page ends exactly at the end of the file.
 */
#include "engine/data/OggLength.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace eng {

namespace {
uint64_t little(const unsigned char* p, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
    return v;
}
} // namespace

bool oggVorbisSeconds(const std::string& file, double& seconds) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0);
    if (size <= 0) return false;
    uint32_t rate = 0;
    int64_t granule = -1;
    bool first = true;
    for (;;) {
        unsigned char head[27];
        if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;  // a page cut short
        if (std::memcmp(head, "OggS", 4) != 0 || head[4] != 0) return false;
        unsigned char lacing[255];
        const int segments = head[26];
        if (!in.read(reinterpret_cast<char*>(lacing), segments)) return false;
        size_t body = 0;
        // The lacing values add up to the size of the page's body: 255 and 10 make 265 bytes to
        // skip.
        for (int i = 0; i < segments; ++i) body += lacing[i];
        if (first) {
            // The identification header: type 1, "vorbis", version, channels, rate.
            unsigned char id[16];
            if (body < sizeof id || !in.read(reinterpret_cast<char*>(id), sizeof id)) return false;
            if (id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0) return false;
            rate = static_cast<uint32_t>(little(id + 12, 4));
            if (rate == 0) return false;
            // These bytes are already behind the read position, from which the hop below is
            // counted.
            body -= sizeof id;
            first = false;
        }
        // A page on which no packet ends says -1; it leaves the count as it was.
        const auto position = static_cast<int64_t>(little(head + 6, 8));
        if (position >= 0) granule = position;
        const std::streamoff next = static_cast<std::streamoff>(in.tellg()) + static_cast<std::streamoff>(body);
        if (next > size) return false;  // the last page is cut short
        if (next == size) break;
        in.seekg(next);
    }
    if (granule < 0) return false;
    // A granule of 96000 at a rate of 48000 gives 2 seconds.
    seconds = static_cast<double>(granule) / rate;
    return true;
}

} // namespace eng
