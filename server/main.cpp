// tavrune-boards: the online score service. See BoardsService.h for the API and
// ReplayVerifier.h for how a score is checked; scripts/boards starts it beside a database.
#include <signal.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "server/BoardsService.h"

namespace {
constexpr const char* kUsage =
    "usage: tavrune-boards --db CONNINFO [options]\n"
    "  --db CONNINFO          the PostgreSQL connection string (libpq's form)\n"
    "  --listen ADDRESS       the address to listen on (default 127.0.0.1)\n"
    "  --port N               the port (default 0: any free one)\n"
    "  --port-file FILE       write the port there once listening\n"
    "  --game PATH            the tavrune program that plays recordings (default: beside this one);\n"
    "                         again for more builds, e.g. build-web/tavrune-node for the web page's\n"
    "  --work-dir DIR         where recordings are played (default: a new folder in /tmp)\n"
    "  --verifiers N          recordings played at once (default: half the cores)\n"
    "  --queue N              submissions waiting to be played (default 32)\n"
    "  --max-frames N         the longest recording played, in frames (default 108000)\n"
    "  --verify-seconds S     one playback's time bound (default 60)\n"
    "  --player-rate N        submissions a minute per player (default 6; 20 at once)\n"
    "  --address-rate N       submissions a minute per address (default 60; 120 at once)\n"
    "  --player-burst N       submissions one player may send at once (default 20)\n"
    "  --address-burst N      submissions one address may send at once (default 120)\n"
    "  --allow-origin ORIGIN  a web page that may call the service, as http(s)://HOST[:PORT]\n"
    "                         (again for more; default none)\n";

// The service that onSignal() stops. A signal handler gets no argument of its own choosing, hence
// a global; null means there is nothing to stop.
boards::BoardsService* running = nullptr;

void onSignal(int) {
    // httplib's stop() only closes the listening socket and sets a flag.
    if (running) running->stop();
}

// Returns 2, the exit status for a bad command line, so that main() can return the call's result
// directly. Faults met while starting or serving give 1.
int usage(const std::string& message) {
    std::fprintf(stderr, "tavrune-boards: %s\n%s", message.c_str(), kUsage);
    return 2;
}

// Accepts the text only when strtod reads it to its end and the value lies in the closed range:
// "30x" stops at the x and is refused, "1e3" counts as 1000. The empty text needs its own test,
// since there the end pointer already stands on the terminator. `out` is written even when the
// answer is false.
bool number(const std::string& text, double low, double high, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0' && out >= low && out <= high;
}

// An origin as a browser sends it: a scheme, a host and perhaps a port, nothing after.
bool isOrigin(const std::string& text) {
    // rfind with position 0 is a starts-with test. The result is the length of the scheme prefix,
    // 8 or 7, or 0 when neither matches.
    const size_t scheme = text.rfind("https://", 0) == 0 ? 8 : text.rfind("http://", 0) == 0 ? 7 : 0;
    // A prefix with no host fails the size test. The search starts after the prefix, so the
    // slashes of the scheme do not count but a trailing one does.
    return scheme > 0 && text.size() > scheme && text.find_first_of("/?#*@ ", scheme) == std::string::npos;
}

// Finds the program's own folder through Linux's /proc, so the default does not depend on the
// working directory. If the link cannot be read, the bare name is returned.
std::string besideThisProgram(const char* name) {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(name) : (self.parent_path() / name).string();
}
} // namespace

int main(int argc, char** argv) {
    boards::ServiceConfig config;
    config.verifier.game = besideThisProgram("tavrune");
    // hardware_concurrency() may return 0 when the count is unknown, and one core halves to 0 as
    // well; both become 1. Eight cores give 4.
    config.verifiers = std::max(1u, std::thread::hardware_concurrency() / 2);
    std::string portFile, workDir;
    // Counts the --game options: the first replaces the default program, later ones are added to
    // moreGames.
    int games = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // Past the help options, each option takes a value, so a last argument standing alone is
        // an error whatever it says.
        if (i + 1 >= argc) return usage(a + " needs a value, or is not an option");
        const std::string v = argv[++i];
        double n = 0;
        // A branch with a failing value test is passed over like one with another name, so "--port
        // 70000" runs down to the final else and is reported there. `n` holds the parsed number
        // only within the branch whose test succeeded.
        if (a == "--db") config.conninfo = v;
        else if (a == "--listen") config.listen = v;
        else if (a == "--port" && number(v, 0, 65535, n)) config.port = static_cast<int>(n);
        else if (a == "--port-file") portFile = v;
        else if (a == "--game" && games++ == 0) config.verifier.game = v;
        else if (a == "--game") config.verifier.moreGames.push_back(v);
        else if (a == "--work-dir") workDir = v;
        else if (a == "--verifiers" && number(v, 1, 256, n)) config.verifiers = static_cast<int>(n);
        else if (a == "--queue" && number(v, 1, 100000, n)) config.queue = static_cast<size_t>(n);
        else if (a == "--max-frames" && number(v, 1, 1e9, n)) config.verifier.maxFrames = static_cast<uint64_t>(n);
        else if (a == "--verify-seconds" && number(v, 0.1, 86400, n)) config.verifier.maxSeconds = n;
        else if (a == "--player-rate" && number(v, 0, 1e6, n)) config.playerPerMinute = n;
        else if (a == "--address-rate" && number(v, 0, 1e6, n)) config.addressPerMinute = n;
        else if (a == "--player-burst" && number(v, 1, 1e6, n)) config.playerBurst = n;
        else if (a == "--address-burst" && number(v, 1, 1e6, n)) config.addressBurst = n;
        else if (a == "--allow-origin" && isOrigin(v)) config.allowedOrigins.push_back(v);
        else return usage("bad option or value: " + a + " " + v);
    }
    if (config.conninfo.empty()) return usage("--db is needed");
    std::error_code ec;
    if (workDir.empty()) {
        // mkdtemp replaces the six X's in place, so `pattern` holds the real folder name
        // afterwards.
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "tavrune-boards-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return usage("cannot make a work folder in the temporary folder");
        workDir = pattern;
    }
    // Needed for a folder given with --work-dir; one made by mkdtemp exists already and is left as
    // it is.
    std::filesystem::create_directories(workDir, ec);
    config.verifier.workDir = workDir;

    try {
        boards::BoardsService service(config);
        // Set before the handlers are installed, so that they find the service from the first
        // signal they receive.
        running = &service;
        struct sigaction sa {};
        sa.sa_handler = onSignal;
        sigaction(SIGTERM, &sa, nullptr);
        sigaction(SIGINT, &sa, nullptr);
        // Writing to a peer that has closed its end then fails with an error instead of ending the
        // whole process.
        signal(SIGPIPE, SIG_IGN);
        // The port is asked of the service rather than of the config, where 0 means any free one.
        if (!portFile.empty()) {
            // Written whole and renamed, so a reader never sees half a number.
            std::ofstream(portFile + ".tmp") << service.port() << "\n";
            std::filesystem::rename(portFile + ".tmp", portFile, ec);
        }
        std::fprintf(stderr, "tavrune-boards: listening on %s:%d, playing recordings of %s\n", config.listen.c_str(),
                     service.port(), service.fingerprint().c_str());
        const bool served = service.run();
        // Cleared while the service still exists, so a later signal does not reach a destroyed
        // object.
        running = nullptr;
        return served ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tavrune-boards: %s\n", e.what());
        return 1;
    }
}
