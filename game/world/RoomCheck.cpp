/*
 * Checks a room in stages that all add to one list of messages. checkRoom loads the file, builds
 * its template, lets Checker examine the grid and the trigger, then reads the witness and replays
 * its runs. A room that cannot be loaded or built, or a witness that cannot be read, ends the
 * check there. What Checker finds does not end it, but it turns the replays off, while missing
 * runs are still reported.
 */
#include "game/world/RoomCheck.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

#include "engine/Engine.h"
#include "engine/data/Fields.h"
#include "engine/data/Resources.h"
#include "engine/data/RoomFile.h"
#include "game/world/RoomProof.h"
#include "game/world/S_RoomSpawner.h"
#include "game/world/S_Rooms.h"

namespace fs = std::filesystem;

namespace {

// Float noise in cell sizes that sum to 40.3 must not count as a gap.
constexpr double kTolerance = 1e-4;
// kHeight is the world height of a room's root, so subtracting it turns a world height into a
// local one: with the root at -2.5, world 0 is local 2.5.
constexpr double kJointTop = 0 - S_Rooms::kHeight;  // the floor's top, world y 0, in room units
constexpr double kFlatRun = 3;                      // units of joint column at entry and exit
constexpr double kHeadroom = 2;                     // units open above the joint floor there

// Both flags stay false for an empty cell, a letter that is no tile and a tile with another tag.
struct Tile {
    bool solidGround = false;
    bool deadly = false;
};

// Keeps references, so the engine, the room and the list must outlive it; checkRoom uses it as a
// temporary for one run.
class Checker {
public:
    Checker(eng::Engine& engine, const eng::RoomFile& room, std::vector<std::string>& out)
        : engine_(engine), room_(room), out_(out) {}

    void run() {
        const bool starting = isStartingRoom(room_.name);
        // The left edge of the column after the last one is the grid's right edge.
        const double left = room_.cellLeft(0), right = room_.cellLeft(room_.columns());
        const eng::RoomFile::Place gridStart = room_.placeOf(0, 0);
        if (std::fabs(right - S_RoomSpawner::kRoomSpacing) > kTolerance)
            report(gridStart, "the grid ends at x " + number(right) + ", not at the next room's root (40.3)");
        // A starting room may begin elsewhere, but its right end is held to the same place as a
        // chain room's.
        if (!starting && std::fabs(left) > kTolerance)
            report(gridStart, "the grid starts at x " + number(left) + ", not at the room's root (0)");

        const int bottom = int(room_.rows.size()) - 1;
        for (int c = 0; c < room_.columns(); ++c)
            if (!tileAt(bottom, c).deadly) {
                report(room_.placeOf(bottom, c), "the bottom row must be deadly across the whole width");
                // The first bad column speaks for the row, so one mistake does not fill the list.
                break;
            }

        // Rounded up to whole columns: cells 1 wide need 3, cells 0.8 wide need 4 (3.75 rounded
        // up). The tolerance keeps a quotient a hair above 3 from asking for a fourth column.
        const int flat = int(std::ceil(kFlatRun / room_.cell.x - kTolerance));
        if (!starting) jointRun(0, flat, "entry");
        jointRun(room_.columns() - flat, flat, "exit");

        if (!starting) trigger();
    }

private:
    static std::string number(double v) {
        char text[32];
        // Six significant digits hide float noise: 40.2999992 prints as 40.3.
        std::snprintf(text, sizeof text, "%g", v);
        return text;
    }

    void report(eng::RoomFile::Place p, const std::string& message) { out_.push_back(room_.where(p) + ": " + message); }

    // What a tile counts as comes from the tag of the template its letter names, not from the
    // letter. A missing tag, or one that is not a string, reads as empty.
    Tile tileAt(int row, int column) {
        char letter = room_.at(row, column);
        auto it = room_.legend.find(letter);
        if (letter == '.' || it == room_.legend.end() || it->second.kind != eng::RoomFile::LegendEntry::Kind::Tile)
            return {};
        const nlohmann::json& root = engine_.resources().templateNamed(it->second.templateName).root;
        std::string tag = root.contains("tag") && root["tag"].is_string() ? root["tag"].get<std::string>() : "";
        return {tag == "Ground", tag == "Deadly"};
    }

    // `count` columns from `first` must each be the joint column.
    void jointRun(int first, int count, const char* what) {
        const int rows = int(room_.rows.size());
        // In a grid narrower than the run the exit's first column is negative: 2 columns with a
        // count of 3 give -1, and the clamp leaves columns 0 and 1 to check.
        for (int c = std::max(0, first); c < first + count && c < room_.columns(); ++c) {
            // A ceiling over the joint is part of the room (gravity, thrust and snake rooms run
            // under one) as long as it leaves the headroom: the floor is looked for below it.
            int top = 0;
            // A filled cell is passed when its underside is at 4.5 or above. With cells 1 high, a
            // top at 5.5 is passed, while a top at 5 has its underside at 4 and stops the scan.
            while (top < rows && (room_.at(top, c) == '.' ||
                                  room_.cellTop(top) - room_.cell.y >= kJointTop + kHeadroom - kTolerance))
                ++top;
            const double height = room_.cellTop(top);
            // An underside above the joint means something hanging in the headroom, not a floor.
            // With cells 1 high, a top at 4 has its underside at 3 and is reported here; a top at
            // 3 has it at 2 and goes on to the next test as a floor at the wrong height.
            if (top < rows - 1 && height - room_.cell.y > kJointTop + kTolerance) {
                report(room_.placeOf(top, c), std::string("the ") + what + " must leave " + number(kHeadroom) +
                                                  " units open above its floor (local y 2.5 to 4.5)");
                return;
            }
            // top equals rows when nothing stopped the scan, and the last row is meant to be
            // deadly, so neither can be the floor. This test stands first to keep tileAt inside
            // the grid.
            if (top >= rows - 1 || !tileAt(top, c).solidGround || std::fabs(height - kJointTop) > kTolerance) {
                report(room_.placeOf(std::min(top, rows - 1), c),
                       std::string("the ") + what + " must be " + number(kFlatRun) +
                           " units of flat ground with its top at the joint height (local y 2.5)");
                return;
            }
            // Stops short of the bottom row, which run wants deadly, not ground.
            for (int r = top; r < rows - 1; ++r)
                if (!tileAt(r, c).solidGround) {
                    report(room_.placeOf(r, c), std::string("the ") + what + "'s ground must be solid down to the deadly row");
                    return;
                }
        }
    }

    // An object is a trigger by the component list of its template's root, whatever its name. With
    // several, the first is held to x 0 and the others are reported as extra.
    void trigger() {
        const eng::RoomFile::Named* found = nullptr;
        for (const eng::RoomFile::Named& o : room_.objects) {
            const nlohmann::json& root = engine_.resources().templateNamed(o.templateName).root;
            bool isTrigger = false;
            if (root.contains("components") && root["components"].is_array())
                for (const nlohmann::json& c : root["components"])
                    if (c.is_object() && c.value("type", "") == "S_TriggerRoomSpawner") isTrigger = true;
            if (!isTrigger) continue;
            if (found) {
                report(o.at, "a second room trigger: the chain would spawn two rooms here");
                continue;
            }
            found = &o;
            if (std::fabs(o.position.x) > kTolerance)
                report(o.at, "the room trigger must sit at x 0 (the next room goes 40.3 to the right of it), not " +
                                 number(o.position.x));
        }
        if (!found)
            report(room_.placeOf(int(room_.rows.size()) - 1, 0), "no room trigger: the chain would end here");
    }

    eng::Engine& engine_;
    const eng::RoomFile& room_;
    std::vector<std::string>& out_;
};

} // namespace

bool isStartingRoom(const std::string& roomName) {
    // The size must exceed 6, so a bare "_Start" with no mode before it does not count.
    return roomName.size() > 6 && roomName.compare(roomName.size() - 6, 6, "_Start") == 0;
}

std::vector<std::string> checkRoom(eng::Engine& engine, const std::string& file) {
    std::vector<std::string> out;
    eng::RoomFile room;
    eng::Template tmpl;
    try {
        room = engine.resources().roomFile(file);
        tmpl = engine.resources().roomTemplate(file);
    } catch (const eng::DataError& e) {
        out.push_back(e.what());
        return out;
    }
    if (std::string error = engine.tryBuild(tmpl); !error.empty()) {
        out.push_back(error);
        return out;
    }
    Checker(engine, room, out).run();
    std::string witnessError;
    Witness witness;
    if (!readWitness(witnessPath(file), witness, witnessError)) {
        out.push_back(witnessError);
        return out;
    }
    // Fixed before the loop, so a problem found at one scale does not stop the replay at the next.
    const bool sound = out.empty();
    // Stays empty until a replay needs it, so a room with other problems never opens a second set
    // of resources.
    std::optional<ProofLibrary> library;
    for (float scale : kProvingScales) {
        const WitnessRun* run = witness.at(scale);
        if (!run) {
            out.push_back(witnessPath(file) + ":1:1: no run at time scale " + formatScale(scale) +
                          "; run tavrune rooms prove " + file);
            continue;
        }
        // An edited room may no longer be cleared by the presses found for it before; only a
        // room that is otherwise sound is worth the replay.
        if (!sound) continue;
        // One library for the room's replays at every scale.
        if (!library) library.emplace(engine.config().dataRoot, engine.config().assetRoot);
        ProofOutcome o = playRoom(*library, file, scale, run->presses);
        std::string where = witnessPath(file) + ":" + std::to_string(run->line) + ":1: ";
        // An error means the replay could not take place, so it says nothing about whether the
        // presses still work.
        if (!o.error.empty()) {
            out.push_back(where + "the witness cannot be replayed: " + o.error);
        } else if (!o.cleared) {
            char x[32];
            std::snprintf(x, sizeof x, "%.1f", double(o.x));
            out.push_back(where + "witness no longer clears the room at time scale " + formatScale(scale) +
                          " (dies at x=" + x + "); run tavrune rooms prove " + file);
        }
    }
    return out;
}

std::vector<std::string> shippedRooms(const std::string& dataRoot) {
    std::vector<std::string> files;
    std::error_code ec;
    fs::path rooms = fs::path(dataRoot) / "rooms";
    if (!fs::is_directory(rooms, ec)) return files;
    // Looks exactly one folder deep: a room file directly under rooms, or deeper than a mode's
    // folder, is not listed.
    for (const auto& mode : fs::directory_iterator(rooms, ec)) {
        if (!mode.is_directory(ec)) continue;
        for (const auto& f : fs::directory_iterator(mode.path(), ec))
            if (f.path().extension() == ".room") files.push_back(f.path().string());
    }
    // Directory iteration has no fixed order; sorting makes the list the same on every run.
    std::sort(files.begin(), files.end());
    return files;
}
