/*
 * Reads and writes witness files: line-based text in which a scale line opens a run and the press
 * lines below it belong to that run. Reading stops at the first bad line and reports it as file,
 * line and column. Writing produces the same layout that reading expects.
 */
#include "game/world/Witness.h"

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "engine/data/LineReader.h"

namespace fs = std::filesystem;

const WitnessRun* Witness::at(float scale) const {
    // The match is exact: 1.5 finds a run at 1.5 but not one at 1.4999.
    for (const WitnessRun& r : runs)
        if (r.scale == scale) return &r;
    return nullptr;
}

std::string witnessPath(const std::string& roomFile) {
    return (fs::path(roomFile).replace_extension(".witness")).string();
}

std::string formatScale(float scale) {
    std::ostringstream s;
    // Default stream formatting gives up to six significant digits and no trailing zeros: 1.5
    // prints as "1.5", 1.0 as "1".
    s << scale;
    return s.str();
}

bool readWitness(const std::string& file, Witness& out, std::string& error) {
    std::string text, why;
    if (!eng::readTextFile(file, kMaxWitnessBytes, text, why)) {
        error = file + ":1:1: " + (errno == EFBIG ? why : "no witness; run tavrune rooms prove on the room");
        return false;
    }
    // Cleared only once the file has been read; a bad line further on leaves the runs parsed
    // before it in out.
    out.runs.clear();
    eng::LineReader lines(text);
    int n = 0;
    // Captures n by reference, so each message carries the number of the line being parsed.
    auto fail = [&](int column, const std::string& message) {
        error = file + ":" + std::to_string(n) + ":" + std::to_string(column) + ": " + message;
        return false;
    };
    for (std::string_view line; lines.next(line);) {
        n = lines.number();
        std::istringstream words{std::string(line)};
        std::string key;
        if (!(words >> key) || key[0] == '#') continue;
        if (key == "scale") {
            WitnessRun r;
            std::string f, w;
            if (!(words >> r.scale >> f >> r.frames >> w >> r.window) || f != "frames" || w != "window" ||
                !std::isfinite(r.scale) || r.scale <= 0 || r.frames <= 0 || r.frames > 100000 || r.window < 0)
                return fail(1, "expected: scale SCALE frames N window N");
            r.line = n;
            out.runs.push_back(r);
        } else if (key == "press") {
            Press p;
            if (out.runs.empty()) return fail(1, "a press before any scale line");
            if (!(words >> p.down >> p.hold) || p.down < 0 || p.hold < 1 || p.down > 100000 || p.hold > 100000)
                return fail(1, "expected: press DOWN-FRAME HOLD-FRAMES");
            auto& presses = out.runs.back().presses;
            // At least one untouched frame must separate presses: after "press 10 5", a press at
            // 15 is refused and one at 16 accepted. The 100000 limits above keep this sum far from
            // overflow.
            if (!presses.empty() && p.down <= presses.back().down + presses.back().hold)
                return fail(7, "presses must follow one another, each after the last is lifted");
            presses.push_back(p);
        } else {
            return fail(1, "unknown line \"" + key + "\"");
        }
        std::string extra;
        if (words >> extra) return fail(int(line.find(extra)) + 1, "unexpected \"" + extra + "\"");
    }
    return true;
}

bool writeWitness(const std::string& file, const std::string& roomName, const Witness& witness, std::string& error) {
    std::ostringstream s;
    s << "# " << roomName << " cleared from its entry, one run per time scale; written by tavrune rooms prove\n"
      << "# and replayed by the tests. press DOWN-FRAME HOLD-FRAMES, frames counted from 0.\n";
    for (const WitnessRun& r : witness.runs) {
        s << "scale " << formatScale(r.scale) << " frames " << r.frames << " window " << r.window << "\n";
        for (const Press& p : r.presses) s << "press " << p.down << " " << p.hold << "\n";
    }
    // Binary mode keeps line ends as a bare newline on every platform.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // A failed open leaves the stream failed, so this test catches that as well as a failed write.
    if (!(out << s.str())) {
        error = file + ": cannot be written";
        return false;
    }
    return true;
}
