// The asset generator: the encoders must produce files any reader accepts, and the generated
// set must be complete, consistent with its manifest, within the look's rules, and the same
// on every run. The PNG and WAV readers here are written separately from the writers (a
// bitwise CRC, a plain Adler sum) so a shared mistake cannot hide.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "Generate.h"
#include "Palette.h"
#include "Png.h"
#include "Registry.h"
#include "Wav.h"

namespace fs = std::filesystem;

namespace {

// ---- Independent readers ---------------------------------------------------------------

uint32_t refCrc(const uint8_t* p, size_t n) {
    // Starting from all ones makes leading zero bytes change the result; the complement at the end
    // is the other half of the same convention.
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        // Works from the low bit up, hence the reflected polynomial. 0u - (c & 1u) is all ones
        // when the low bit is set and zero otherwise, so the polynomial is applied without a
        // branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

uint32_t refAdler(const std::vector<uint8_t>& d) {
    // The first sum starts at 1, so empty input gives 1. Reducing after every byte is slow but
    // leaves no overflow to reason about.
    uint64_t a = 1, b = 0;
    for (uint8_t v : d) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    return uint32_t(b << 16 | a);
}

// PNG and zlib store numbers high byte first, WAV low byte first. Bytes are widened to uint32_t
// before the shift, because a byte promoted to int could be shifted into the sign bit.
uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint32_t le32(const uint8_t* p) { return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]; }
uint16_t le16(const uint8_t* p) { return uint16_t(p[1] << 8 | p[0]); }

// Throws on a file that cannot be opened, so a missing asset is reported by its path and not
// decoded as an empty one.
std::vector<uint8_t> readFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    if (!f) throw std::runtime_error("missing " + p.string());
    return {std::istreambuf_iterator<char>(f), {}};
}

// Pixels run row by row, four bytes each: in a 16 wide image, pixel (3, 2) starts at byte (2 * 16
// + 3) * 4 = 140. at() does no range check, so callers must stay inside the image.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    ag::Rgba at(int x, int y) const {
        const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

// Decodes what encodePng promises to write, recording a failure for every structural rule
// it breaks; a file too broken to go on with comes back with no pixels.
Image decodePng(const std::vector<uint8_t>& f) {
    static const uint8_t kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Image img;
    if (f.size() < 8 || !std::equal(kSig, kSig + 8, f.begin())) {
        ADD_FAILURE() << "bad signature";
        return img;
    }
    std::vector<std::string> order;
    std::vector<uint8_t> z;
    // A chunk is a 4 byte length, a 4 byte type, the data and a 4 byte CRC. The 12 bytes around
    // the data must fit before the length can be read, and are counted again with the data before
    // any of it is touched.
    for (size_t pos = 8; pos < f.size();) {
        if (pos + 12 > f.size()) {
            ADD_FAILURE() << "truncated chunk";
            return img;
        }
        const uint32_t len = be32(&f[pos]);
        if (pos + 12 + len > f.size()) {
            ADD_FAILURE() << "chunk overruns file";
            return img;
        }
        const std::string type(f.begin() + long(pos + 4), f.begin() + long(pos + 8));
        const uint8_t* data = &f[pos + 8];
        // The CRC covers the type and the data but not the length, so it starts at pos + 4 and
        // spans len + 4 bytes.
        EXPECT_EQ(be32(data + len), refCrc(&f[pos + 4], len + 4)) << "CRC of " << type;
        order.push_back(type);
        if (type == "IHDR") {
            EXPECT_EQ(len, 13u);
            img.width = int(be32(data));
            img.height = int(be32(data + 4));
            EXPECT_EQ(data[8], 8) << "bit depth";
            EXPECT_EQ(data[9], 6) << "colour type RGBA";
            EXPECT_EQ(data[10], 0);
            EXPECT_EQ(data[11], 0);
            EXPECT_EQ(data[12], 0) << "interlace";
        } else if (type == "IDAT") {
            // One zlib stream may be split over several IDAT chunks at any byte, so the pieces are
            // joined first and parsed after the loop.
            z.insert(z.end(), data, data + len);
        }
        pos += 12 + len;
    }
    EXPECT_GE(order.size(), 3u);
    EXPECT_EQ(order.front(), "IHDR");
    EXPECT_EQ(order.back(), "IEND");

    // zlib wrapper around stored deflate blocks.
    if (z.size() < 6) {
        ADD_FAILURE() << "short zlib stream";
        return img;
    }
    EXPECT_EQ(z[0] & 0x0F, 8) << "deflate";
    // The two header bytes, read as one big-endian number, must be a multiple of 31: 0x78 0x01 is
    // 30721, which is 31 * 991.
    EXPECT_EQ((z[0] * 256 + z[1]) % 31, 0) << "zlib header check";
    EXPECT_EQ(z[1] & 0x20, 0) << "no preset dictionary";
    std::vector<uint8_t> raw;
    size_t p = 2;
    // Only a block with its final bit set ends the loop. A stream that never sets it runs into the
    // size check below and is reported there.
    for (bool last = false; !last;) {
        if (p + 5 > z.size()) {
            ADD_FAILURE() << "block header past the end";
            return img;
        }
        // Bit 0 marks the final block and the next two bits give its type, 0 for stored. A stored
        // block pads the rest of that byte, so its length starts on the next one and the header
        // takes 5 bytes.
        last = z[p] & 1;
        EXPECT_EQ((z[p] >> 1) & 3, 0) << "stored block";
        const uint16_t len = le16(&z[p + 1]), nlen = le16(&z[p + 3]);
        // The second length is the first with its bits flipped. ~ works on int, so the cast cuts
        // the result back to 16 bits: length 1 gives -2, then 0xFFFE.
        EXPECT_EQ(uint16_t(~len), nlen);
        p += 5;
        if (p + len > z.size()) {
            ADD_FAILURE() << "block past the end";
            return img;
        }
        raw.insert(raw.end(), z.begin() + long(p), z.begin() + long(p + len));
        p += len;
    }
    EXPECT_EQ(p + 4, z.size()) << "Adler-32 must follow the final block";
    // The line above records a wrong size but lets the test go on, so this guard keeps the read
    // inside the stream. The checksum is over the inflated bytes, filter bytes included.
    if (p + 4 <= z.size()) {
        EXPECT_EQ(be32(&z[p]), refAdler(raw));
    }

    // Each inflated row is one filter byte and then its pixels: a 7x3 image has a stride of 28 and
    // must inflate to 29 * 3 = 87 bytes.
    const size_t stride = size_t(img.width) * 4;
    if (raw.size() != (stride + 1) * size_t(img.height)) {
        ADD_FAILURE() << "inflated size " << raw.size() << " does not fit the header";
        return img;
    }
    for (int y = 0; y < img.height; ++y) {
        const auto row = raw.begin() + long((stride + 1) * size_t(y));
        // Filter 0 means the row is stored as it is. The copy below relies on that, since no other
        // filter is undone here.
        EXPECT_EQ(*row, 0) << "filter of row " << y;
        img.rgba.insert(img.rgba.end(), row + 1, row + 1 + long(stride));
    }
    return img;
}

// seconds() divides the sample count by the rate, which is the playing time for one channel; the
// tests check the channel count on its own.
struct Wav {
    int channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;
    double seconds() const { return double(samples.size()) / rate; }
};

Wav decodeWav(const std::vector<uint8_t>& f) {
    Wav w;
    // The plain header is 44 bytes: 12 for RIFF and WAVE, 24 for the fmt chunk and 8 for the data
    // chunk's name and size. The fixed offsets below depend on that layout, with no other chunks
    // between.
    if (f.size() < 44) {
        ADD_FAILURE() << "short WAV";
        return w;
    }
    EXPECT_EQ(std::string(f.begin(), f.begin() + 4), "RIFF");
    // The RIFF size leaves out the 8 bytes that hold the tag and the size itself.
    EXPECT_EQ(le32(&f[4]), f.size() - 8) << "RIFF size";
    EXPECT_EQ(std::string(f.begin() + 8, f.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(le32(&f[16]), 16u);
    EXPECT_EQ(le16(&f[20]), 1) << "PCM";
    w.channels = le16(&f[22]);
    w.rate = int(le32(&f[24]));
    w.bits = le16(&f[34]);
    // For 44100 Hz, one channel and 16 bits, this is 88200 bytes a second, and the block align
    // below is 2.
    EXPECT_EQ(le32(&f[28]), uint32_t(w.rate * w.channels * w.bits / 8)) << "byte rate";
    EXPECT_EQ(le16(&f[32]), w.channels * w.bits / 8) << "block align";
    EXPECT_EQ(std::string(f.begin() + 36, f.begin() + 40), "data");
    EXPECT_EQ(le32(&f[40]), f.size() - 44) << "data size";
    // Stopping at i + 1 keeps an odd last byte from being read as half a sample. The cast restores
    // the sign: 0xFFFF becomes -1.
    for (size_t i = 44; i + 1 < f.size(); i += 2) w.samples.push_back(int16_t(le16(&f[i])));
    return w;
}

// The result is in sample units, up to 32768, unlike peak(), which is scaled to 1; thresholds
// compared with it must be scaled too. No samples give 0, not a division by zero.
double rms(const std::vector<int16_t>& s) {
    double sum = 0;
    for (int16_t v : s) sum += double(v) * v;
    return s.empty() ? 0 : std::sqrt(sum / double(s.size()));
}

double peak(const std::vector<int16_t>& s) {
    int top = 0;
    // Widened to int first, since 32768, the size of the lowest sample, does not fit in int16_t.
    for (int16_t v : s) top = std::max(top, std::abs(int(v)));
    return top / 32767.0;
}

// Decibels of a linear level.
double dB(double level) { return 20 * std::log10(level); }

// The game's mixer values (data/audio/Master.json, as the menu sets them): the music group at
// 0 dB, the effects group at -20 dB.
constexpr double kMusicGain = 1.0, kEffectGain = 0.1;

// mkdtemp replaces the X's in place, so it needs a writable buffer, and tmpl holds the real name
// afterwards. Whoever calls this removes the folder.
fs::path freshDir(const char* tag) {
    std::string tmpl = (fs::temp_directory_path() / (std::string("assetgen_") + tag + "_XXXXXX")).string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    return tmpl;
}

// ---- Encoders ----------------------------------------------------------------------------

TEST(Checksums, MatchPublishedValues) {
    const std::string digits = "123456789", wiki = "Wikipedia";
    const auto* d = reinterpret_cast<const uint8_t*>(digits.data());
    EXPECT_EQ(ag::crc32(d, digits.size()), 0xCBF43926u);
    EXPECT_EQ(ag::adler32(reinterpret_cast<const uint8_t*>(wiki.data()), wiki.size()), 0x11E60398u);
    // No input must give the starting value 1, and the null pointer must not be read.
    EXPECT_EQ(ag::adler32(nullptr, 0), 1u);
}

// For the last size, a row is 5461 * 4 + 1 = 21845 bytes, and six rows make 131070, which is 2 *
// 65535, the most that two stored blocks can hold.
TEST(Png, DecodesBackToThePixels) {
    // 5461x6 fills exactly two maximal stored blocks: the edge where an encoder tends to
    // emit an empty or unterminated final block.
    const struct { int w, h; } sizes[] = {{1, 1}, {7, 3}, {200, 120}, {5461, 6}};
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
        uint32_t s = 12345;
        // A fixed seed gives the same pixels on every run. The byte comes from bits 16 to 23
        // because the lowest bits of such a generator repeat quickly. Alpha is random too, so the
        // colour of a fully transparent pixel must survive as well.
        for (auto& b : px) b = uint8_t((s = s * 1103515245u + 12345u) >> 16);
        const Image img = decodePng(ag::encodePng(w, h, px));
        EXPECT_EQ(img.width, w);
        EXPECT_EQ(img.height, h);
        EXPECT_TRUE(img.rgba == px);
    }
    // A 2x2 image needs 16 bytes, so 15 must be refused rather than read past the end.
    EXPECT_THROW(ag::encodePng(2, 2, std::vector<uint8_t>(15)), std::invalid_argument);
}

TEST(Wav, HeaderMatchesTheData) {
    // Covers a file with no data, a single sample, and both ends of the 16 bit range, where a
    // mistake in sign or byte order would show.
    const std::vector<std::vector<int16_t>> cases = {{}, {0}, {1, -1, 32767, -32768, 1234}};
    for (const auto& samples : cases) {
        const Wav w = decodeWav(ag::encodeWav(samples));
        EXPECT_EQ(w.channels, 1);
        EXPECT_EQ(w.rate, 44100);
        EXPECT_EQ(w.bits, 16);
        EXPECT_EQ(w.samples, samples);
    }
    // Input is held to -1..1 and scaled by 32767, so both ends have the same size and -32768 is
    // not produced. 0.5 gives 16383.5, which rounds to 16384.
    EXPECT_EQ(ag::toPcm16({-3.0f, -1.0f, 0.0f, 0.5f, 1.0f, 3.0f}),
              (std::vector<int16_t>{-32767, -32767, 0, 16384, 32767, 32767}));
}

// ---- The generated set -------------------------------------------------------------------

struct ManifestEntry {
    double ppu, px, py;
};

// Reads the exact layout the generator writes, one entry a line, and is no general JSON reader: an
// entry spread over two lines is reported as a failure.
std::map<std::string, ManifestEntry> readManifest(const fs::path& file) {
    const auto bytes = readFile(file);
    std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.substr(0, 2), "{\n");
    EXPECT_EQ(text.substr(text.size() - 2), "}\n");
    static const std::regex kLine(
        R"re(\s*"([^"]+)": \{"ppu": ([0-9.e+-]+), "pivot": \[([0-9.e+-]+), ([0-9.e+-]+)\]\}(,?))re");
    std::map<std::string, ManifestEntry> out;
    std::vector<std::string> lines;
    // Skips the opening brace and its newline. The loop stops at the file's last newline, where nl
    // + 2 passes the size, so the closing brace is not taken for an entry; an empty manifest
    // yields no lines.
    size_t start = 2;
    for (size_t nl; (nl = text.find('\n', start)) != std::string::npos && nl + 2 <= text.size(); start = nl + 1)
        lines.push_back(text.substr(start, nl - start));
    for (size_t i = 0; i < lines.size(); ++i) {
        std::smatch m;
        if (!std::regex_match(lines[i], m, kLine)) {
            ADD_FAILURE() << "manifest line: " << lines[i];
            continue;
        }
        // The fifth group is the comma, which must be missing on the last entry and present on the
        // ones before it, as JSON requires.
        EXPECT_EQ(m[5].str().empty(), i + 1 == lines.size()) << "commas between entries only";
        // emplace reports false when the name is already there, so a sprite listed twice fails
        // here instead of being dropped silently.
        EXPECT_TRUE(out.emplace(m[1], ManifestEntry{std::stod(m[2]), std::stod(m[3]), std::stod(m[4])}).second);
    }
    return out;
}

// Generates the whole set once for the suite, into one folder that its tests share, so a test must
// not change what is in it. sprite() and sound() take asset names without an extension and decode
// with the checking readers, so a malformed file fails the test that asked for it.
class Generated : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new fs::path(freshDir("out"));
        ag::generate(ag::buildRegistry(), *dir_);
    }
    static void TearDownTestSuite() {
        fs::remove_all(*dir_);
        delete dir_;
    }
    static Image sprite(const std::string& path) { return decodePng(readFile(*dir_ / (path + ".png"))); }
    static Wav sound(const std::string& path) { return decodeWav(readFile(*dir_ / (path + ".wav"))); }
    static fs::path* dir_;
};
fs::path* Generated::dir_ = nullptr;

TEST_F(Generated, ManifestDescribesEverySpriteOnDisk) {
    const ag::Registry reg = ag::buildRegistry();
    const auto manifest = readManifest(*dir_ / ag::kManifestName);
    // The registry refuses a repeated path, so equal counts together with every sprite being found
    // below mean that the manifest has no extra entries either.
    EXPECT_EQ(manifest.size(), reg.sprites().size());
    for (const auto& def : reg.sprites()) {
        SCOPED_TRACE(def.path);
        const auto it = manifest.find(def.path);
        // Must be an ASSERT: the lines below read through the iterator, which is not allowed at
        // end().
        ASSERT_NE(it, manifest.end());
        EXPECT_DOUBLE_EQ(it->second.ppu, def.ppu);
        EXPECT_DOUBLE_EQ(it->second.px, def.pivotX);
        EXPECT_DOUBLE_EQ(it->second.py, def.pivotY);
        const Image img = sprite(def.path);
        EXPECT_EQ(img.width, def.width);
        EXPECT_EQ(img.height, def.height);
    }
}

// The sizes and pivots the scenes are laid out for: changing one of these moves or stretches
// what a scene shows, not just its picture. (That every name the game uses is made, and
// nothing else, is asset_names_test.cpp.)
TEST_F(Generated, KeepsTheSizesTheScenesAreLaidOutFor) {
    // The glider and the hats have a vertical pivot of 0, where the other sprites listed have 0.5.
    const struct { const char* path; int w, h; double ppu, px, py; } want[] = {
        {"Textures/PlayerSkins/Basic/Player_N", 16, 16, 320, 0.5, 0.5},
        {"Textures/PlayerSkins/Basic/Player_jump_N", 16, 16, 320, 0.5, 0.5},
        {"Textures/Player/Glider", 32, 16, 320, 0.5, 0},
        {"Textures/Hats/Hat1", 16, 8, 320, 0.5, 0},
        {"Textures/Hats/Hat2", 16, 8, 320, 0.5, 0},
        {"Textures/World/Ground", 16, 16, 16, 0.5, 0.5},
        {"Textures/World/GroundFill", 16, 16, 16, 0.5, 0.5},
        {"Textures/World/Deadly", 16, 16, 16, 0.5, 0.5},
        {"Textures/World/Wall", 16, 16, 16, 0.5, 0.5},
        {"Textures/World/Background", 128, 72, 6.4, 0.5, 0.5},
        {"Textures/World/Background_G", 128, 72, 6.4, 0.5, 0.5},
        {"Textures/World/Background_T", 128, 72, 6.4, 0.5, 0.5},
        {"Textures/World/Background_F", 128, 72, 6.4, 0.5, 0.5},
        {"Textures/World/Background_S", 128, 72, 6.4, 0.5, 0.5},
        {"Textures/World/DeadlyCeiling", 16, 16, 16, 0.5, 0.5},
        {"Textures/UI/Panel", 32, 32, 16, 0.5, 0.5},
        {"Textures/UI/Button", 32, 16, 16, 0.5, 0.5},
        {"Textures/UI/IconPause", 16, 16, 16, 0.5, 0.5},
        {"Textures/UI/IconCoin", 16, 16, 16, 0.5, 0.5},
        {"Textures/UI/IconPlay", 16, 16, 16, 0.5, 0.5},
        {"Textures/UI/ButtonSquare", 24, 24, 16, 0.5, 0.5},
        {"Textures/UI/IconHome", 16, 16, 16, 0.5, 0.5},
        {"Textures/UI/IconBug", 16, 16, 16, 0.5, 0.5},
        {"Textures/UI/IconPay", 16, 16, 16, 0.5, 0.5},
        {"Textures/UI/IconVideo", 16, 16, 16, 0.5, 0.5},
        {"Textures/UI/IconSkip", 16, 16, 16, 0.5, 0.5},
        {"Textures/FX/Dot", 4, 4, 16, 0.5, 0.5},
    };
    // Read once, outside the loop, as the manifest holds the entries for all the paths.
    const auto manifest = readManifest(*dir_ / ag::kManifestName);
    for (const auto& w : want) {
        SCOPED_TRACE(w.path);
        const auto it = manifest.find(w.path);
        ASSERT_NE(it, manifest.end());
        EXPECT_DOUBLE_EQ(it->second.ppu, w.ppu);
        EXPECT_DOUBLE_EQ(it->second.px, w.px);
        EXPECT_DOUBLE_EQ(it->second.py, w.py);
        const Image img = sprite(w.path);
        EXPECT_EQ(img.width, w.w);
        EXPECT_EQ(img.height, w.h);
    }
}

TEST_F(Generated, SpritesKeepToThePaletteAndOutlines) {
    std::set<uint32_t> palette;
    // The key is the colour packed as 0xRRGGBB without alpha, so a partly transparent pixel passes
    // if its colour is in the palette.
    for (ag::Rgba c : ag::pal::All) palette.insert(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
    const ag::Registry reg = ag::buildRegistry();
    for (const auto& def : reg.sprites()) {
        SCOPED_TRACE(def.path);
        const Image img = sprite(def.path);
        int opaque = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const ag::Rgba c = img.at(x, y);
                // A fully transparent pixel shows no colour, so its colour bytes are not held to
                // the palette.
                if (c.a == 0) continue;
                ++opaque;
                // ASSERT stops at the first wrong pixel, so one bad sprite does not print a
                // failure for each of its pixels.
                ASSERT_TRUE(palette.count(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b))
                    << "off-palette colour at " << x << "," << y;
            }
        EXPECT_GT(opaque, 0) << "blank sprite";
    }

    // Characters and things the player touches are ringed in ink: every opaque pixel that
    // faces a transparent one is the outline colour.
    const char* outlined[] = {"Textures/PlayerSkins/Basic/Player_N", "Textures/PlayerSkins/Basic/Player_jump_N",
                              "Textures/Player/Glider", "Textures/Hats/Hat1", "Textures/Hats/Hat2",
                              "Textures/World/Deadly", "Textures/World/DeadlyCeiling", "Textures/UI/Button", "Textures/UI/Panel",
                              "Textures/UI/IconPause", "Textures/UI/IconCoin",
                              "Textures/UI/IconPlay", "Textures/UI/ButtonSquare", "Textures/UI/IconHome",
                              "Textures/UI/IconBug", "Textures/UI/IconPay", "Textures/UI/IconVideo",
                              "Textures/UI/IconSkip"};
    for (const char* path : outlined) {
        SCOPED_TRACE(path);
        const Image img = sprite(path);
        // Outside the image counts as not clear, so a shape that runs to the border needs no ink
        // along it. The bounds are tested before at(), which does not check them itself.
        auto clear = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < img.width && y < img.height && img.at(x, y).a == 0;
        };
        // Only the four direct neighbours count: a pixel that touches a transparent one just at a
        // corner may have any palette colour.
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                if (img.at(x, y).a != 0 && (clear(x - 1, y) || clear(x + 1, y) || clear(x, y - 1) || clear(x, y + 1))) {
                    ASSERT_EQ(img.at(x, y), ag::pal::Ink) << "edge pixel " << x << "," << y;
                }
    }
    // Tiles must repeat without a seam where their pattern relies on it: the background and
    // the opaque ground tiles cover every pixel.
    for (const char* path : {"Textures/World/Background", "Textures/World/Background_G", "Textures/World/Background_T",
                             "Textures/World/Background_F", "Textures/World/Background_S", "Textures/World/Ground",
                             "Textures/World/GroundFill", "Textures/World/Wall"}) {
        const Image img = sprite(path);
        // Byte 3 is the alpha of the first pixel, and each step of 4 reaches the next one's.
        for (size_t i = 3; i < img.rgba.size(); i += 4) ASSERT_EQ(img.rgba[i], 255) << path;
    }
}

// Every effect, as heard through the effects group, peaks within 6 dB of the run music's peak
// through the music group: over the music, never masked by it, never drowning it.
TEST_F(Generated, EveryEffectIsShortDistinctAndHeardOverTheMusic) {
    const struct { const char* path; double seconds; } effects[] = {
        {"Audio/Jump", 0.12}, {"Audio/Land", 0.08}, {"Audio/Death", 0.5}, {"Audio/Coin", 0.15}, {"Audio/Click", 0.05},
        {"Audio/Glide", 0.22}, {"Audio/Portal", 0.34}, {"Audio/Toggle", 0.095}, {"Audio/Thrust", 0.2},
        {"Audio/Flip", 0.16}, {"Audio/Turn", 0.08}, {"Audio/Best", 0.72}, {"Audio/Bumper", 0.22},
        {"Audio/Explosion", 0.5},
    };
    // The louder track sets the level. If it peaked at 0.15, about -16.5 dB, an effect would have
    // to be heard at -22.5 dB or more; with the effects group at -20 dB its own peak must then be
    // about 0.75 or higher.
    const double music = dB(kMusicGain * std::max(peak(sound("Audio/RunMusic1").samples),
                                                  peak(sound("Audio/RunMusic2").samples)));
    // Holds whole sample lists, so it catches two effects that are identical, not two that merely
    // sound alike.
    std::set<std::vector<int16_t>> distinct;
    for (const auto& e : effects) {
        SCOPED_TRACE(e.path);
        const Wav w = sound(e.path);
        EXPECT_EQ(w.rate, 44100);
        EXPECT_EQ(w.channels, 1);
        EXPECT_NEAR(w.seconds(), e.seconds, 0.01);
        EXPECT_LE(w.seconds(), 0.75) << "short";
        const double heard = dB(kEffectGain * peak(w.samples));
        EXPECT_NEAR(heard, music, 6.0);
        // front() and back() need at least one sample, so an empty sound has to end the test here.
        ASSERT_FALSE(w.samples.empty());
        EXPECT_EQ(w.samples.front(), 0) << "starts from silence";
        EXPECT_EQ(w.samples.back(), 0) << "ends in silence";
        EXPECT_TRUE(distinct.insert(w.samples).second) << "sounds like no other";
    }
}

// The run tracks: a minute or more each, so a run does not loop the same bars, and they loop
// cleanly, start and end at zero; every section is heard.
TEST_F(Generated, RunMusicIsTwoDistinctMinuteLongLoops) {
    const Wav m1 = sound("Audio/RunMusic1"), m2 = sound("Audio/RunMusic2");
    for (const Wav* m : {&m1, &m2}) {
        EXPECT_GE(m->seconds(), 60.0);
        EXPECT_LT(m->seconds(), 70.0);
        ASSERT_FALSE(m->samples.empty());
        // With both ends at zero, going from the last sample back to the first makes no jump that
        // would be heard as a click.
        EXPECT_EQ(m->samples.front(), 0);
        EXPECT_EQ(m->samples.back(), 0);
        // Whole division may leave up to 7 samples at the end out of the sections, which is
        // nothing at this rate.
        const size_t eighth = m->samples.size() / 8;
        for (size_t s = 0; s < 8; ++s) {
            std::vector<int16_t> part(m->samples.begin() + long(s * eighth), m->samples.begin() + long((s + 1) * eighth));
            // rms() is in sample units, so 2% of full scale is about 655. Checking each eighth on
            // its own finds a silent stretch that the average over the track would hide.
            EXPECT_GT(rms(part), 0.02 * 32767) << "section " << s;
        }
    }
    EXPECT_NE(m1.samples, m2.samples);
}

TEST_F(Generated, SecondRunWritesTheSameBytes) {
    const fs::path again = freshDir("again");
    // Builds the registry again rather than reusing one, so state carried over from the first run
    // would show as a difference too.
    ag::generate(ag::buildRegistry(), again);
    // Paths are kept relative to each run's folder, as the two folder names differ.
    std::set<fs::path> first, second;
    for (const auto& e : fs::recursive_directory_iterator(*dir_))
        if (e.is_regular_file()) first.insert(fs::relative(e.path(), *dir_));
    for (const auto& e : fs::recursive_directory_iterator(again))
        if (e.is_regular_file()) second.insert(fs::relative(e.path(), again));
    // Comparing the sets finds files missing from either run; the loop below goes through the
    // first run's names only and compares contents.
    EXPECT_EQ(first, second);
    for (const auto& rel : first)
        EXPECT_TRUE(readFile(*dir_ / rel) == readFile(again / rel)) << rel;
    fs::remove_all(again);
}

// The build takes the manifest as proof that the rest was written; a failed run must not
// leave one behind.
TEST(Generate, NoManifestWhenADrawingFails) {
    ag::Registry reg;
    // The good sprite is registered before the broken one, so the failure does not come from the
    // first entry.
    reg.sprite({"Textures/Ok", 4, 4, 16, 0.5, 0.5, [](ag::Canvas& c) { c.fill(ag::pal::Ink); }});
    reg.sprite({"Textures/Broken", 4, 4, 16, 0.5, 0.5, [](ag::Canvas&) { throw std::runtime_error("no"); }});
    const fs::path dir = freshDir("fail");
    EXPECT_THROW(ag::generate(reg, dir), std::runtime_error);
    // The folder is new, so a manifest found here could only come from the failed run.
    EXPECT_FALSE(fs::exists(dir / ag::kManifestName));
    // A path can be registered once only; a second sprite under it would overwrite the first one's
    // file.
    EXPECT_THROW(reg.sprite({"Textures/Ok", 4, 4, 16, 0.5, 0.5, [](ag::Canvas&) {}}), std::logic_error);
    fs::remove_all(dir);
}

} // namespace
