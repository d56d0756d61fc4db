/*
 * Turns RGBA pixels into the bytes of a PNG and writes bytes to disk. encodePng puts a filter byte
 * before each row, zlibStored wraps the rows in a zlib stream without compressing them, and
 * putChunk frames each part with its length and CRC. Everything is appended to byte vectors in
 * memory, and writeFile is a separate step that takes the finished bytes.
 */
#include "Png.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <stdexcept>
#include <string>

namespace ag {
namespace {

constexpr std::array<uint32_t, 256> makeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr auto kCrcTable = makeCrcTable();

void putBe32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v >> 24));
    out.push_back(uint8_t(v >> 16));
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

void putChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    putBe32(out, uint32_t(data.size()));
    // An offset, not a pointer, because the inserts below may reallocate the vector.
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The CRC covers the type as well as the data, not the length.
    putBe32(out, crc32(out.data() + typeAt, out.size() - typeAt));
}

// Deflate allows at most 65535 bytes in a stored block.
constexpr size_t kMaxStored = 65535;

std::vector<uint8_t> zlibStored(const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> z;
    z.reserve(raw.size() + raw.size() / kMaxStored * 5 + 16);
    // CMF 0x78: deflate with a 32K window; FLG 0x01 makes CMF*256+FLG a multiple of 31.
    z.push_back(0x78);
    z.push_back(0x01);
    size_t pos = 0;
    // Testing at the end gives empty input its one final block. 70000 bytes become a block of
    // 65535, then a last one of 4465.
    do {
        const size_t len = std::min(kMaxStored, raw.size() - pos);
        const bool last = pos + len == raw.size();
        z.push_back(last ? 1 : 0);  // BFINAL, BTYPE = 00 (stored)
        // The length and its complement go low byte first, unlike the big-endian numbers elsewhere
        // in the stream.
        z.push_back(uint8_t(len));
        z.push_back(uint8_t(len >> 8));
        z.push_back(uint8_t(~len));
        z.push_back(uint8_t(~len >> 8));
        z.insert(z.end(), raw.begin() + long(pos), raw.begin() + long(pos + len));
        pos += len;
    } while (pos < raw.size());
    putBe32(z, adler32(raw.data(), raw.size()));
    return z;
}

} // namespace

uint32_t crc32(const uint8_t* data, size_t size, uint32_t crc) {
    // Inverting on entry and exit lets a caller pass an earlier result as `crc` to carry on over
    // more data.
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = kCrcTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

uint32_t adler32(const uint8_t* data, size_t size) {
    constexpr uint32_t kMod = 65521;
    uint32_t a = 1, b = 0;
    for (size_t i = 0; i < size; ++i) {
        // Reducing at every step keeps both sums below 65521, so they cannot overflow and each
        // fits its 16-bit half of the result.
        a = (a + data[i]) % kMod;
        b = (b + a) % kMod;
    }
    return (b << 16) | a;
}

std::vector<uint8_t> encodePng(int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4)
        throw std::invalid_argument("encodePng: pixel data does not match the size");

    std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

    std::vector<uint8_t> ihdr;
    putBe32(ihdr, uint32_t(width));
    putBe32(ihdr, uint32_t(height));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter set, no interlace
    putChunk(out, "IHDR", ihdr);

    // A 2 x 2 image has a stride of 8, so raw holds 2 * (8 + 1) = 18 bytes.
    const size_t stride = size_t(width) * 4;
    std::vector<uint8_t> raw;
    raw.reserve((stride + 1) * size_t(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // filter type None
        const auto row = rgba.begin() + long(stride * size_t(y));
        raw.insert(raw.end(), row, row + long(stride));
    }
    putChunk(out, "IDAT", zlibStored(raw));
    putChunk(out, "IEND", {});
    return out;
}

void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    // If the open failed, the stream is already in a failed state and this writes nothing, so the
    // test below catches both cases.
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!f) throw std::runtime_error("cannot write " + path.string());
}

} // namespace ag
