/*
 * Turns the argument list into Options in one pass from left to right, then checks the
 * combinations that depend on more than one option. Values are stored as they are met, so after an
 * Error or Help result the Options may be partly filled in. Error results come with a one-line
 * message in `error`.
 */
#include "game/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

const char* const kUsage =
    "usage: tavrune [options]\n"
    "\n"
    "Plays Tavrune in a window; the left mouse button, a finger or the space bar is the touch.\n"
    "\n"
    "  --headless        run without a window or sound (tests, bots); needs --frames\n"
    "  --frames N        stop after N frames\n"
    "  --dt SECONDS      headless frame time (default 1/30; 0 < SECONDS <= 1)\n"
    "  --scene NAME      start in this scene (default Scene_N)\n"
    "  --seed N          seed every random draw (default: random in a window, 1 headless)\n"
    "  --data-dir DIR    where the game writes its files (also TAVRUNE_DATA_DIR; default:\n"
    "                    the per-user directory SDL names)\n"
    "  --input FILE      headless scripted input, one event a line, frames counted from 0:\n"
    "                      FRAME down | FRAME up | FRAME click NAME\n"
    "  --dump-state      at exit, print one JSON object: every registry field, the scene,\n"
    "                    the frame count and the character's position and velocity\n"
    "  --log             also write the log to tavrune.log in the data directory\n"
    "  --verbose         echo every log line to stderr\n"
    "  --help            show this text\n"
    "\n"
    "Exit codes: 0 done, 1 the game could not start (window, data files), 2 bad options or input.\n";

namespace {
// Digits only, so signs, spaces and the empty string are refused before strtoull sees them. The
// 19-digit limit rules out overflow: 9999999999999999999 still fits in 64 bits, while some
// 20-digit numbers do not. `out` is untouched on failure.
bool parseCount(const std::string& text, uint64_t& out) {
    if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::strtoull(text.c_str(), nullptr, 10);
    return true;
}
} // namespace

ParseResult parseCommandLine(const std::vector<std::string>& args, Options& o, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like, so "--scene --log" names a scene
        // "--log". Advancing i here makes the loop step past the value; `a` still refers to the
        // option itself, so later messages can quote it.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        // Returns at once, so "--headless --help" shows help although --frames is missing, but a
        // bad option before it is still reported as an error.
        if (a == "--help" || a == "-h") return ParseResult::Help;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--dump-state") {
            o.dumpState = true;
        } else if (a == "--log") {
            o.logFile = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--frames" || a == "--seed") {
            uint64_t n;
            if (!value(v)) return ParseResult::Error;
            if (!parseCount(v, n)) {
                error = a + " needs a whole number, not \"" + v + "\"";
                return ParseResult::Error;
            }
            (a == "--frames" ? o.frames : o.seed) = n;
        } else if (a == "--dt") {
            if (!value(v)) return ParseResult::Error;
            char* end = nullptr;
            // strtod sets errno on a range error but never clears it, so a stale value would
            // refuse a good number.
            errno = 0;
            double d = std::strtod(v.c_str(), &end);
            // The check on `end` refuses trailing text such as "0.5s". NaN compares false with
            // both bounds, so isfinite has to catch it.
            if (v.empty() || *end != '\0' || errno != 0 || !std::isfinite(d) || d <= 0 || d > 1) {
                error = "--dt needs seconds between 0 and 1, not \"" + v + "\"";
                return ParseResult::Error;
            }
            o.dt = d;
        } else if (a == "--scene") {
            if (!value(v)) return ParseResult::Error;
            o.scene = v;
        } else if (a == "--data-dir") {
            if (!value(v)) return ParseResult::Error;
            o.dataDir = v;
        } else if (a == "--input") {
            if (!value(v)) return ParseResult::Error;
            o.input = v;
        } else {
            error = "unknown option \"" + a + "\" (try --help)";
            return ParseResult::Error;
        }
    }
    // Checked after the loop so that options may come in any order: "--frames 10 --headless"
    // passes.
    if (o.headless && !o.frames) {
        error = "--headless needs --frames N";
        return ParseResult::Error;
    }
    // When both were given without --headless, the message names --dt.
    if (!o.headless && (o.dt || o.input)) {
        error = std::string(o.dt ? "--dt" : "--input") + " only works with --headless";
        return ParseResult::Error;
    }
    return ParseResult::Run;
}
