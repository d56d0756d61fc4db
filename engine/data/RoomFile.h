#pragma once
// Room files: hand-made stretches of level written as a character grid, loaded as templates.
// The engine knows nothing of what the letters mean to a game: the legend maps each letter to
// a template name, and a template's components do the rest.
//
//   # A gap over a pit.              comment lines start with #
//   cell 0.65 1                      width and height of a grid cell, world units
//   origin 0 9.5                     local position of the grid's top-left corner
//   base Room_Base                   the template the room's root is made from
//   legend
//   = tile Room_Ground               runs of the letter in a row become one object
//   P object Portal_N                one object per cell, its root at the cell's bottom centre
//   c reserved Coin                  a letter kept for later; using it is an error
//   grid
//   ..........P.........             '.' is empty; every row has the same length
//   ====================
//   objects
//   Trigger Room_Trigger 0 0         NAME TEMPLATE X Y, then COMPONENT.FIELD=VALUE (JSON)
//
// A tile letter's template is stretched to its run: every component of the template's root
// that has a "size" gets the run's width and height. Tiles and objects are placed in local
// units of the room's root, which is the base template's root renamed after the file.
//
// A file "rooms/Legend.room" (optional) holds what every room shares: its cell, origin, base
// and legend lines apply first, and a room's own lines add to them or replace them.
//
// Every fault is a DataError that starts with "file:line:column: ". A room file is read up to
// kMaxRoomFileBytes; the hand-made ones are a few KiB, so a larger one is refused as damaged.
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace eng {

struct Template;

inline constexpr size_t kMaxRoomFileBytes = 1 << 20;

struct RoomFile {
    struct Place {
        int line = 0, column = 0;  // 1-based; 0: not given
    };
    struct LegendEntry {
        enum class Kind { Tile, Object, Reserved } kind = Kind::Tile;
        std::string templateName;
        Place at;
    };
    struct Named {
        std::string name, templateName;
        Vec2 position;
        // "Component.field" and its value, in file order.
        std::vector<std::pair<std::string, nlohmann::json>> fields;
        Place at;
    };

    std::string file;  // for messages
    std::string name;  // the room's name: its file name without ".room"
    Vec2 cell{1, 1};
    Vec2 origin;
    std::string base;
    Place baseAt;
    std::map<char, LegendEntry> legend;
    std::vector<std::string> rows;
    int firstRowLine = 0;
    std::vector<Named> objects;

    // "file:line:column" for messages.
    std::string where(Place p) const;
    std::string where(int line, int column) const { return where(Place{line, column}); }
    // Local position of the grid cell's corners and centre.
    double cellLeft(int column) const { return double(origin.x) + double(cell.x) * column; }
    double cellTop(int row) const { return double(origin.y) - double(cell.y) * row; }
    int columns() const { return rows.empty() ? 0 : int(rows.front().size()); }
    // The grid's letter at a cell, '.' outside it.
    char at(int row, int column) const;
    // The place in the file of a grid cell.
    Place placeOf(int row, int column) const { return {firstRowLine + row, column + 1}; }
};

// Parses a room file's text. `shared` is the parsed Legend.room, or nullptr. Throws DataError.
RoomFile parseRoomFile(const std::string& text, const std::string& file, const std::string& name,
                       const RoomFile* shared);

// Parses the shared Legend.room: the same lines as a room, with no grid needed.
RoomFile parseRoomLegend(const std::string& text, const std::string& file);

// The room as a template's root entry. `templateRoot` gives the root entry of a template by
// name and throws DataError when it is missing. Records in `origins` where each object's
// entry came from ("Room/Ground_3_0" -> "file:5:1"), so later binding errors point at the
// file, line and column.
nlohmann::json buildRoomEntry(const RoomFile& room,
                              const std::function<const nlohmann::json&(const std::string&)>& templateRoot,
                              std::map<std::string, std::string>& origins);

} // namespace eng
