#include "Generate.h"

#include <charconv>
#include <map>
#include <stdexcept>

#include "Png.h"
#include "Wav.h"

namespace ag {
namespace {

// Shortest form that reads back to the same double ("320", "6.4", "0.5"), independent of
// the locale, so the manifest is byte-identical on every machine.
std::string number(double v) {
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

std::filesystem::path fileFor(const std::filesystem::path& outDir, const std::string& path,
                              const char* ext) {
    std::filesystem::path p = outDir / (path + ext);
    std::filesystem::create_directories(p.parent_path());
    return p;
}

} // namespace

std::string manifestJson(const Registry& r) {
    std::map<std::string, const SpriteDef*> sorted;
    for (const auto& s : r.sprites()) sorted[s.path] = &s;
    std::string out = "{\n";
    size_t i = 0;
    for (const auto& [path, s] : sorted) {
        out += "  \"" + path + "\": {\"ppu\": " + number(s->ppu) + ", \"pivot\": [" +
               number(s->pivotX) + ", " + number(s->pivotY) + "]}";
        out += ++i < sorted.size() ? ",\n" : "\n";
    }
    out += "}\n";
    return out;
}

void generate(const Registry& r, const std::filesystem::path& outDir) {
    std::filesystem::create_directories(outDir);
    // A stamp left from an earlier run would vouch for files this run may fail to write.
    std::filesystem::remove(outDir / kManifestName);
    for (const auto& s : r.sprites()) {
        Canvas c(s.width, s.height);
        s.draw(c);
        writeFile(fileFor(outDir, s.path, ".png"), encodePng(s.width, s.height, c.rgba()));
    }
    for (const auto& s : r.sounds()) {
        std::vector<float> samples = s.synth();
        scaleToPeak(samples, s.kind == SoundDef::Kind::Music ? kMusicPeak : kEffectPeak);
        writeFile(fileFor(outDir, s.path, ".wav"), encodeWav(toPcm16(samples)));
    }
    const std::string json = manifestJson(r);
    writeFile(outDir / kManifestName, std::vector<uint8_t>(json.begin(), json.end()));
}

} // namespace ag
