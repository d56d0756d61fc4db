/*
 * Turns the argument list into options in one pass, left to right, and then checks the
 * combinations that depend on more than one option. Each option's value is checked as it is read,
 * while conflicts wait until the loop ends, so the order of the arguments does not matter to them.
 * The first problem found stops the parse with a message; by then the options may be partly filled
 * in, so they are only meant for use after a Run result.
 */
#include "game/cli/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

// The limits and defaults in this text are typed out by hand: 0.1 and 100 are also tested in
// parseCommandLine, and Menu and random are set in Options. A change to one of them has to be made
// in both places.
const char* const kUsage =
    "usage: tavrune [options]\n"
    "       tavrune save show [--data-dir DIR]\n"
    "       tavrune rooms check|prove [FILE...]\n"
    "       tavrune scores [--board normal|pro] [--data-dir DIR]\n"
    "\n"
    "Plays Tavrune in a window; the left mouse button, a finger or the space bar is the touch.\n"
    "\n"
    "  --headless        run without a window or sound (tests, bots); needs --frames\n"
    "  --frames N        stop after N frames\n"
    "  --dt SECONDS      headless frame time (default 1/30; 0 < SECONDS <= 0.1, the cap\n"
    "                    on any frame's length)\n"
    "  --time-scale X    start the run with this time scale (0 < X <= 100; the runner\n"
    "                    raises it to at least 1)\n"
    "  --scene NAME      start in this scene (default Menu)\n"
    "  --seed N          seed every random draw (default: random in a window, 1 headless)\n"
    "  --data-dir DIR    where the game writes its files (also TAVRUNE_DATA_DIR; default:\n"
    "                    the per-user directory SDL names)\n"
    "  --input FILE      headless scripted input, one event a line, frames counted from 0:\n"
    "                      FRAME down | FRAME up | FRAME click NAME | FRAME back |\n"
    "                      FRAME focus-lost | FRAME focus-gained\n"
    "  --replay FILE     play a recorded session back (the data directory's replays/ keeps\n"
    "                    the last ten and the best of each mode); with --headless, --frames\n"
    "                    is not needed\n"
    "  --bot SEED        a bot plays, from the menu on, its choices drawn from SEED; it checks\n"
    "                    the game after every frame and exits with 3 when something broke\n"
    "  --bot-policy P    how the bot plays a run: random (presses at random, the default) or\n"
    "                    lookahead (presses when it sees a death coming, else rarely)\n"
    "  --dump-state      at exit, print one JSON object: every registry field, the scene,\n"
    "                    the frame count, the character's position and velocity, and the\n"
    "                    scene's root objects by name with their counts\n"
    "  --log             also write the log to tavrune.log in the data directory\n"
    "  --verbose         echo every log line to stderr\n"
    "  --help            show this text\n"
    "\n"
    "Exit codes: 0 done, 1 the game could not start (window, data files, a data directory that\n"
    "cannot be used or that another copy holds) or a replay was edited or ends elsewhere,\n"
    "2 bad options or input, 3 the bot found the game broken.\n";

// Handing the code back lets a caller report and leave in one statement.
int exitWith(int code, const std::string& message) {
    std::fprintf(stderr, "tavrune: %s\n", message.c_str());
    return code;
}

namespace {
// Accepts digits alone, because strtoull would also take leading spaces and a sign, turning "-1"
// into a huge number. Nineteen digits is the longest length that always fits: 9999999999999999999
// is below the 64-bit limit of 18446744073709551615, so the conversion cannot overflow. Leading
// zeros count towards the length.
bool parseCount(const std::string& text, uint64_t& out) {
    if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::strtoull(text.c_str(), nullptr, 10);
    return true;
}
} // namespace

ParseResult parseCommandLine(const std::vector<std::string>& args, Options& o, std::string& error) {
    std::string fromReplay;  // an option a replay sets itself
    bool botPolicySet = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves the loop's index onto the value, so the next round starts after it. The reference
        // to the option's own text stays on the option, which is why messages built later still
        // name it. The next argument is taken as it stands, even when it begins with dashes.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        // Help ends the parse at once: a mistake before it is still reported, one after it is
        // never reached.
        if (a == "--help" || a == "-h") return ParseResult::Help;
        // Only noted here, because --replay may come later on the line. With several such options,
        // the last one is named in the message.
        if (a == "--seed" || a == "--scene" || a == "--time-scale" || a == "--input" || a == "--bot" ||
            a == "--bot-policy")
            fromReplay = a;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--dump-state") {
            o.dumpState = true;
        } else if (a == "--log") {
            o.logFile = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--bot-policy") {
            if (!value(o.botPolicy)) return ParseResult::Error;
            if (o.botPolicy != "random" && o.botPolicy != "lookahead") {
                error = a + " needs random or lookahead, not \"" + eng::excerpt(o.botPolicy) + "\"";
                return ParseResult::Error;
            }
            // The policy already has a default, so its text cannot tell whether the option was
            // given; the flag can.
            botPolicySet = true;
        } else if (a == "--frames" || a == "--seed" || a == "--bot") {
            uint64_t n;
            if (!value(v)) return ParseResult::Error;
            if (!parseCount(v, n)) {
                error = a + " needs a whole number, not \"" + eng::excerpt(v) + "\"";
                return ParseResult::Error;
            }
            (a == "--frames" ? o.frames : a == "--seed" ? o.seed : o.bot) = n;
        } else if (a == "--dt" || a == "--time-scale") {
            if (!value(v)) return ParseResult::Error;
            // A frame longer than the cap would be cut to it, scoring and moving less than
            // asked for; such a value is refused rather than quietly changed.
            const bool dt = a == "--dt";
            // The small margin keeps a plain 0.1 from being refused when rounding leaves the cap a
            // hair below it.
            const double most = dt ? eng::Time::kMaximumDeltaTime + 1e-9 : 100;
            char* end = nullptr;
            // strtod sets errno on a range error but does not clear it on success, so an old value
            // would look like a failure.
            errno = 0;
            double d = std::strtod(v.c_str(), &end);
            // Each test stops a different input: an empty string, which also leaves the end
            // pointer on the terminator; trailing text, as in "0.1s"; a number out of range, as in
            // "1e999"; and "inf" or "nan", which strtod accepts as numbers.
            if (v.empty() || *end != '\0' || errno != 0 || !std::isfinite(d) || d <= 0 || d > most) {
                error = a + (dt ? " needs seconds above 0 and at most 0.1" : " needs a number above 0 and at most 100") +
                        ", not \"" + eng::excerpt(v) + "\"";
                return ParseResult::Error;
            }
            if (dt)
                o.dt = d;
            else
                o.timeScale = static_cast<float>(d);
        } else if (a == "--scene") {
            if (!value(v)) return ParseResult::Error;
            o.scene = v;
        } else if (a == "--data-dir") {
            if (!value(v)) return ParseResult::Error;
            o.dataDir = v;
        } else if (a == "--input") {
            if (!value(v)) return ParseResult::Error;
            o.input = v;
        } else if (a == "--replay") {
            if (!value(v)) return ParseResult::Error;
            o.replay = v;
        } else {
            error = "unknown option \"" + eng::excerpt(a) + "\" (try --help)";
            return ParseResult::Error;
        }
    }
    if (o.replay && !fromReplay.empty()) {
        error = fromReplay + " comes from the replay; leave it out";
        return ParseResult::Error;
    }
    if (botPolicySet && !o.bot && !o.replay) {
        error = "--bot-policy needs --bot SEED";
        return ParseResult::Error;
    }
    // Without a window a run needs some other end: a frame count or the end of a replay.
    if (o.headless && !o.frames && !o.replay) {
        error = "--headless needs --frames N";
        return ParseResult::Error;
    }
    // When both were given, --dt is the one named.
    if (!o.headless && (o.dt || o.input)) {
        error = std::string(o.dt ? "--dt" : "--input") + " only works with --headless";
        return ParseResult::Error;
    }
    return ParseResult::Run;
}
