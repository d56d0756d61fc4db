/*
 * Checks or proves a list of room files and reports on them. Both commands go through the whole
 * list even when a room fails, and turn any failure into exit code 1. Checking loads the rooms
 * into one shared headless engine; proving searches for a run at each time scale, saves the runs
 * as a witness, and keeps a row for the table printed at the end.
 */
#include "game/cli/RoomsCommand.h"
#include "game/GamePaths.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/Engine.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "game/GameTypes.h"
#include "game/world/RoomCheck.h"
#include "game/world/RoomProof.h"

namespace {

int check(const std::vector<std::string>& files) {
    // With an error code the temp directory lookup does not throw; on failure it gives an empty
    // path, and the folder name becomes relative to the working directory.
    std::error_code ec;
    eng::HeadlessBackend backend;
    eng::Engine engine(backend, eng::EngineConfig{gamePaths().data, gamePaths().assets,
                                                  (std::filesystem::temp_directory_path(ec) / "tavrune-rooms").string(), 1});
    registerGameTypes(engine);
    int broken = 0;
    for (const std::string& file : files) {
        std::vector<std::string> problems = checkRoom(engine, file);
        for (const std::string& p : problems) std::printf("%s\n", p.c_str());
        // Counts rooms, not problems: three messages about one file add one.
        if (!problems.empty()) ++broken;
    }
    std::fprintf(stderr, "rooms check: %zu room(s), %d broken\n", files.size(), broken);
    return broken ? 1 : 0;
}

// A run without presses has no window to show, so it gets a dash instead of a number.
std::string windowText(const WitnessRun& r) { return r.presses.empty() ? "-" : std::to_string(r.window); }

int prove(const std::vector<std::string>& files) {
    struct Row {
        std::string room;
        Witness witness;
        int runs = 0;
        std::string quiet = "-";  // game seconds to the last moment of the first press at scale 1
    };
    std::vector<Row> rows;
    int failed = 0;
    const ProofLibrary library(gamePaths().data, gamePaths().assets);
    for (const std::string& file : files) {
        Row row{std::filesystem::path(file).stem().string(), {}, 0, "-"};
        bool ok = true;
        // A room must be proven at every scale. The first failure ends its search, and it then
        // gets neither a witness nor a table row.
        for (float scale : kProvingScales) {
            ProofResult r = proveRoom(library, file, scale);
            row.runs += r.runs;
            if (!r.found) {
                std::printf("%s: not proven at time scale %s: %s\n", file.c_str(), formatScale(scale).c_str(),
                            r.error.c_str());
                ok = false;
                break;
            }
            row.witness.runs.push_back(r.run);
            // Only the first scale fills this column; a negative value leaves the dash in place.
            if (scale == kProvingScales[0] && r.lastFirstPress >= 0) {
                char text[16];
                std::snprintf(text, sizeof text, "%.2f", proofSeconds(r.lastFirstPress, scale));
                row.quiet = text;
            }
        }
        if (!ok) {
            ++failed;
            continue;
        }
        std::string error;
        if (!writeWitness(witnessPath(file), row.room, row.witness, error)) {
            std::printf("%s\n", error.c_str());
            ++failed;
            continue;
        }
        rows.push_back(std::move(row));
    }
    // Gentle to hard: no press at all first, then by the narrowest window at either scale.
    auto narrowest = [](const Row& r) {
        // Larger than the windows expected of real runs, so a room without presses sorts first.
        // Windows of 12 and 5 give 5, and the larger result comes earlier in the table; ties keep
        // the order of the files.
        int n = 1 << 20;
        for (const WitnessRun& w : r.witness.runs)
            if (!w.presses.empty()) n = std::min(n, w.window);
        return n;
    };
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) { return narrowest(a) > narrowest(b); });
    std::printf("%-14s %9s %9s %8s %8s %8s %8s\n", "room", "window@1", "window@3", "press@1", "press@3", "scripts",
                "quiet@1");
    for (const Row& r : rows) {
        // Both entries exist because a row is kept only after every scale succeeded. The fixed
        // headings rely on the proving scales being 1 and then 3.
        const WitnessRun& a = r.witness.runs[0];
        const WitnessRun& b = r.witness.runs[1];
        std::printf("%-14s %9s %9s %8zu %8zu %8d %8s\n", r.room.c_str(), windowText(a).c_str(), windowText(b).c_str(),
                    a.presses.size(), b.presses.size(), r.runs, r.quiet.c_str());
    }
    return failed ? 1 : 0;
}

} // namespace

std::optional<int> runRoomsCommand(const std::vector<std::string>& args) {
    // No value passes the arguments on to the caller, while a malformed rooms command is handled
    // here with code 2.
    if (args.empty() || args[0] != "rooms") return std::nullopt;
    if (args.size() < 2 || (args[1] != "check" && args[1] != "prove")) {
        std::fprintf(stderr, "tavrune: usage: tavrune rooms check|prove [FILE...]\n");
        return 2;
    }
    std::vector<std::string> files(args.begin() + 2, args.end());
    if (files.empty()) files = shippedRooms(gamePaths().data);
    return args[1] == "check" ? check(files) : prove(files);
}
