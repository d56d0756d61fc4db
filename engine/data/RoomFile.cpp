/*
 * Turns the text of a room into a RoomFile and a RoomFile into the JSON entry of an object tree.
 * The parser cuts the text into lines, moves through header, legend, grid and objects, and throws
 * DataError with file, line and column at the first fault. The common legend goes through the same
 * parser, but needs no grid, and its values are the starting point of each room parsed with it.
 * The builder then relies on what the parser has checked: it merges tiles into runs, places
 * objects, and records for each object path where it was written.
 */
#include "engine/data/RoomFile.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string_view>

#include "engine/data/Fields.h"
#include "engine/data/LineReader.h"

namespace eng {

using nlohmann::json;

namespace {

// The column travels with the text so that a fault found later can still point at the word.
struct Word {
    std::string text;
    int column;  // 1-based
};

// Splits at blanks, except inside brackets, braces or double quotes, so that a field's JSON
// value ([1, 2] or "a b") stays one word.
std::vector<Word> words(const std::string& line) {
    // The line `Door Gate 1 2 Box.size=[1, 2]` gives five words, the last being `Box.size=[1, 2]`
    // at column 15. A quote or bracket that is never closed takes the rest of the line into its
    // word.
    std::vector<Word> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        size_t start = i;
        int depth = 0;
        bool quoted = false;
        for (; i < line.size(); ++i) {
            char c = line[i];
            if (quoted) {
                // Steps over the escaped character, so that \" does not end the string. A
                // backslash at the very end carries `i` one past the line, which the loops and
                // substr() both allow for.
                if (c == '\\') ++i;
                else if (c == '"') quoted = false;
                continue;
            }
            if (c == '"') quoted = true;
            else if (c == '[' || c == '{') ++depth;
            else if ((c == ']' || c == '}') && depth > 0) --depth;
            else if ((c == ' ' || c == '\t') && depth == 0) break;
        }
        out.push_back({line.substr(start, i - start), int(start) + 1});
    }
    return out;
}

// Writes straight into the RoomFile it is given, whose `file` must be set beforehand because
// fail() names it.
class Parser {
public:
    Parser(RoomFile& room, bool needsGrid) : room_(room), needsGrid_(needsGrid) {}

    [[noreturn]] void fail(int line, int column, const std::string& message) const {
        throw DataError(room_.where(line, column) + ": " + message);
    }

    float number(const Word& w, int line, const char* what) const {
        const char* s = w.text.c_str();
        char* end = nullptr;
        // strtod() sets errno when a value is out of range but never clears it, so an older error
        // would make a good number fail.
        errno = 0;
        double d = std::strtod(s, &end);
        // The whole word must be used up: "12x" stops at the "x" and fails. Infinity, NaN and
        // anything beyond a million either way fail as well.
        if (w.text.empty() || *end != '\0' || errno != 0 || !std::isfinite(d) || std::fabs(d) > 1e6)
            fail(line, w.column, std::string(what) + ": expected a number, not \"" + w.text + "\"");
        return float(d);
    }

    void parse(const std::string& text) {
        // The lines are copied into a list because they are gone over twice, and the grid looks
        // ahead from a blank line.
        std::vector<std::string> lines;
        LineReader reader(text);
        for (std::string_view line; reader.next(line);) lines.emplace_back(line);
        // Anything but printable ASCII and tabs is not a room file (a binary, another encoding).
        for (size_t n = 0; n < lines.size(); ++n)
            for (size_t c = 0; c < lines[n].size(); ++c) {
                unsigned char b = static_cast<unsigned char>(lines[n][c]);
                if ((b < 0x20 && b != '\t') || b > 0x7e) {
                    char hex[8];
                    // All lines are checked before any is interpreted, so a binary file is
                    // reported as one and not as a bad header line.
                    std::snprintf(hex, sizeof hex, "0x%02x", b);
                    fail(int(n) + 1, int(c) + 1, std::string("not a room file: unexpected byte ") + hex);
                }
            }

        // Sections only move forward: a legend can start only from the header, and a grid cannot
        // follow the objects.
        enum class Section { Header, Legend, Grid, Objects } section = Section::Header;
        bool sawGrid = false;
        for (size_t n = 0; n < lines.size(); ++n) {
            const int ln = int(n) + 1;
            const std::string& l = lines[n];
            if (section == Section::Grid) {
                // Grid lines are not split into words, since each character is a cell, so this
                // keyword is matched by hand. Position 7 is the first after "objects", and only
                // blanks may follow.
                if (l.rfind("objects", 0) == 0 && l.find_first_not_of(" \t", 7) == std::string::npos) {
                    section = Section::Objects;
                    continue;
                }
                if (l.empty()) {
                    // Blank lines may only trail the grid.
                    for (size_t m = n; m < lines.size(); ++m)
                        if (!lines[m].empty()) fail(ln, 1, "blank line inside the grid");
                    // Everything after this line is empty too, so parsing ends. An "objects" line
                    // therefore has to come directly below the last row.
                    break;
                }
                gridRow(l, ln);
                continue;
            }
            std::vector<Word> w = words(l);
            // This also covers legend lines, so '#' cannot be defined as a letter. Inside the grid
            // it is an ordinary cell.
            if (w.empty() || w[0].text[0] == '#') continue;
            const std::string& key = w[0].text;
            if (key == "legend" && w.size() == 1 && section == Section::Header) {
                section = Section::Legend;
            } else if (key == "grid" && w.size() == 1 && section != Section::Objects) {
                section = Section::Grid;
                sawGrid = true;
                room_.rows.clear();
                // Rows follow each other without gaps, so row r, counted from 0, stands on line
                // firstRowLine + r.
                room_.firstRowLine = ln + 1;
            } else if (key == "objects" && w.size() == 1 && section != Section::Grid) {
                section = Section::Objects;
            } else if (section == Section::Header) {
                header(w, ln);
            } else if (section == Section::Legend) {
                legend(w, ln);
            } else {
                object(w, ln);
            }
        }
        // A common legend normally ends here. If it does have a grid, the grid is checked like any
        // other.
        if (!sawGrid && !needsGrid_) return;
        if (!sawGrid) {
            if (lines.empty()) fail(1, 1, "empty room file: a room needs a grid");
            fail(int(lines.size()), 1, "no \"grid\" section: a room needs a grid");
        }
        if (room_.rows.empty()) fail(room_.firstRowLine - 1, 1, "the grid has no rows");
        checkLetters();
    }

private:
    // A value given here replaces the one taken from the common legend, and a repeated line
    // replaces the earlier one.
    void header(const std::vector<Word>& w, int ln) {
        const std::string& key = w[0].text;
        if (key == "cell" || key == "origin") {
            if (w.size() != 3) fail(ln, w[0].column, "\"" + key + "\" takes two numbers");
            Vec2 v{number(w[1], ln, key.c_str()), number(w[2], ln, key.c_str())};
            if (key == "cell") {
                if (v.x <= 0 || v.y <= 0) fail(ln, w[1].column, "a cell's width and height must be above 0");
                room_.cell = v;
            } else {
                room_.origin = v;
            }
        } else if (key == "base") {
            if (w.size() != 2) fail(ln, w[0].column, "\"base\" takes one template name");
            room_.base = w[1].text;
            room_.baseAt = {ln, w[1].column};
        } else {
            fail(ln, w[0].column, "unknown line \"" + key + "\" (expected cell, origin, base, legend or grid)");
        }
    }

    void legend(const std::vector<Word>& w, int ln) {
        if (w.size() != 3) fail(ln, w[0].column, "a legend line is LETTER tile|object|reserved TEMPLATE");
        if (w[0].text.size() != 1 || w[0].text[0] == '.')
            fail(ln, w[0].column, "a legend letter is one character other than '.'");
        RoomFile::LegendEntry e;
        if (w[1].text == "tile") e.kind = RoomFile::LegendEntry::Kind::Tile;
        else if (w[1].text == "object") e.kind = RoomFile::LegendEntry::Kind::Object;
        else if (w[1].text == "reserved") e.kind = RoomFile::LegendEntry::Kind::Reserved;
        else fail(ln, w[1].column, "expected tile, object or reserved, not \"" + w[1].text + "\"");
        e.templateName = w[2].text;
        e.at = {ln, w[2].column};
        // Assigns instead of inserting, which lets a room redefine a letter of the common legend.
        // Within one file the last line for a letter counts.
        room_.legend[w[0].text[0]] = e;
    }

    void gridRow(const std::string& l, int ln) {
        if (!room_.rows.empty() && l.size() != room_.rows.front().size()) {
            size_t width = room_.rows.front().size();
            // Points at the first cell that is missing or too many: against a first row of 5
            // cells, a row of 3 fails at column 4 and a row of 7 at column 6.
            fail(ln, int(std::min(l.size(), width)) + 1,
                 "ragged grid: this row is " + std::to_string(l.size()) + " cells long, the first is " +
                     std::to_string(width));
        }
        room_.rows.push_back(l);
    }

    // Splits each field at its first '=': `Box.size=[1, 2]` has its dot at 3 and '=' at 8, so the
    // key is "Box.size" and the value is parsed from "[1, 2]". A string value must bring its own
    // double quotes.
    void object(const std::vector<Word>& w, int ln) {
        if (w.size() < 4) fail(ln, w[0].column, "an object line is NAME TEMPLATE X Y [COMPONENT.FIELD=VALUE ...]");
        RoomFile::Named o;
        o.name = w[0].text;
        o.templateName = w[1].text;
        o.position = {number(w[2], ln, "x"), number(w[3], ln, "y")};
        o.at = {ln, w[0].column};
        if (!objectNames_.insert(o.name).second) fail(ln, w[0].column, "a second object called \"" + o.name + "\"");
        for (size_t i = 4; i < w.size(); ++i) {
            const std::string& t = w[i].text;
            size_t eq = t.find('='), dot = t.find('.');
            // The dot must come before the '=' with something on both sides. In "a=1.5" the only
            // dot belongs to the value, so the word is refused.
            if (eq == std::string::npos || dot == std::string::npos || dot == 0 || dot + 1 >= eq)
                fail(ln, w[i].column, "expected COMPONENT.FIELD=VALUE, not \"" + t + "\"");
            json value;
            try {
                value = json::parse(t.substr(eq + 1));
            } catch (const json::exception&) {
                // Points at the value: a word at column 15 with '=' at index 8 gives column 24.
                fail(ln, w[i].column + int(eq) + 1, "the value of " + t.substr(0, eq) + " is not JSON");
            }
            o.fields.emplace_back(t.substr(0, eq), std::move(value));
        }
        room_.objects.push_back(std::move(o));
    }

    // After this, each cell other than '.' has a tile or object entry, so the builder skips no
    // letter of a parsed room.
    void checkLetters() const {
        for (size_t r = 0; r < room_.rows.size(); ++r)
            for (size_t c = 0; c < room_.rows[r].size(); ++c) {
                char letter = room_.rows[r][c];
                if (letter == '.') continue;
                RoomFile::Place p = room_.placeOf(int(r), int(c));
                auto it = room_.legend.find(letter);
                if (it == room_.legend.end())
                    fail(p.line, p.column, std::string("letter '") + letter + "' is not in the legend");
                if (it->second.kind == RoomFile::LegendEntry::Kind::Reserved)
                    fail(p.line, p.column, std::string("letter '") + letter + "' is reserved for " +
                                               it->second.templateName + ", which rooms cannot place yet");
            }
    }

    RoomFile& room_;
    bool needsGrid_;
    std::set<std::string> objectNames_;  // a room of many objects is checked in n log n, not n^2
};

json at(double x, double y) { return json::array({float(x), float(y), 0.0f}); }

} // namespace

std::string RoomFile::where(Place p) const {
    return file + ":" + std::to_string(p.line) + ":" + std::to_string(p.column);
}

char RoomFile::at(int row, int column) const {
    // Outside the grid counts as an empty cell, so a caller may ask for the neighbours of an edge
    // cell without testing bounds.
    if (row < 0 || row >= int(rows.size()) || column < 0 || column >= int(rows[row].size())) return '.';
    return rows[row][column];
}

RoomFile parseRoomFile(const std::string& text, const std::string& file, const std::string& name,
                       const RoomFile* shared) {
    RoomFile room;
    // Copied before parsing, so that the room's own lines can override them. Rows and objects of
    // the common file are not taken over.
    if (shared) {
        room.cell = shared->cell;
        room.origin = shared->origin;
        room.base = shared->base;
        room.baseAt = shared->baseAt;
        room.legend = shared->legend;
    }
    room.file = file;
    room.name = name;
    Parser(room, true).parse(text);
    return room;
}

RoomFile parseRoomLegend(const std::string& text, const std::string& file) {
    RoomFile shared;
    shared.file = file;
    shared.name = "Legend";
    Parser(shared, false).parse(text);
    return shared;
}

// Children come in a fixed order: those of the base, then the grid row by row from left to right,
// then the named objects. `templateRoot` is called for each template used, even where its content
// is not needed, so that an unknown one fails here.
json buildRoomEntry(const RoomFile& room, const std::function<const json&(const std::string&)>& templateRoot,
                    std::map<std::string, std::string>& origins) {
    auto lookup = [&](const std::string& name, RoomFile::Place p) -> const json& {
        try {
            return templateRoot(name);
        } catch (const DataError& e) {
            throw DataError(room.where(p) + ": " + e.what());
        }
    };
    json root;
    if (room.base.empty()) {
        root = json::object();
    } else {
        root = lookup(room.base, room.baseAt);
        if (root.contains("template"))
            throw DataError(room.where(room.baseAt) + ": a room's base must be a plain object entry");
    }
    // The base was copied, so naming the room does not change the base template.
    root["name"] = room.name;
    json children = root.value("children", json::array());
    origins[room.name] = room.where(room.base.empty() ? RoomFile::Place{1, 1} : room.baseAt);
    // Name and origin are set together, which keeps the path in `origins` equal to the path the
    // child will have.
    auto add = [&](json entry, const std::string& childName, RoomFile::Place p) {
        entry["name"] = childName;
        origins[room.name + "/" + childName] = room.where(p);
        children.push_back(std::move(entry));
    };

    for (int r = 0; r < int(room.rows.size()); ++r) {
        const std::string& row = room.rows[r];
        for (int c = 0; c < int(row.size());) {
            char letter = row[c];
            auto it = room.legend.find(letter);
            if (letter == '.' || it == room.legend.end()) {
                ++c;
                continue;
            }
            const RoomFile::LegendEntry& e = it->second;
            RoomFile::Place p = room.placeOf(r, c);
            json entry{{"template", e.templateName}};
            std::string childName;
            if (e.kind == RoomFile::LegendEntry::Kind::Tile) {
                // Equal tiles side by side become one wide object. With cells 2 wide, the row
                // "..GGG" gives one child from column 2 up to 5, 6 wide, with its centre 3 to the
                // right of the run's left edge. Runs do not join across rows.
                int end = c;
                while (end < int(row.size()) && row[end] == letter) ++end;
                double w = double(room.cell.x) * (end - c), h = room.cell.y;
                entry["position"] = at(room.cellLeft(c) + w / 2, room.cellTop(r) - h / 2);
                // Stretch whatever the template sizes to the run.
                json sized = json::object();
                const json& t = lookup(e.templateName, e.at);
                // Only components listed in the template's own root are looked at, and only those
                // that already have a "size" and a type in text form. A template without any is
                // placed at the run's centre without a size override.
                if (t.contains("components") && t["components"].is_array())
                    for (const json& comp : t["components"])
                        if (comp.is_object() && comp.contains("size") && comp.contains("type") &&
                            comp["type"].is_string())
                            sized[comp["type"].get<std::string>()] = {{"size", {float(w), float(h)}}};
                if (!sized.empty()) entry["overrides"] = std::move(sized);
                // Made of the row and the column where the run starts, so two runs of the same
                // template get different names.
                childName = e.templateName + "_" + std::to_string(r) + "_" + std::to_string(c);
                c = end;
            } else {
                // Called only for its exception, as the entry refers to the template by name.
                lookup(e.templateName, e.at);
                // An object stands on the floor of its cell: centred across, with the top of the
                // next row as its height. A tile is placed by its middle instead.
                entry["position"] = at(room.cellLeft(c) + room.cell.x / 2.0, room.cellTop(r + 1));
                childName = e.templateName + "_" + std::to_string(r) + "_" + std::to_string(c);
                ++c;
            }
            add(std::move(entry), childName, p);
        }
    }

    for (const RoomFile::Named& o : room.objects) {
        lookup(o.templateName, o.at);
        json entry{{"template", o.templateName}, {"position", at(o.position.x, o.position.y)}};
        json overrides = json::object();
        for (const auto& [key, value] : o.fields) {
            size_t dot = key.find('.');
            // Fields of one component gather under its name, so "Box.size" and "Box.offset" share
            // one "Box" object. The parser has made sure that the dot is there. A field given
            // twice keeps its last value.
            overrides[key.substr(0, dot)][key.substr(dot + 1)] = value;
        }
        if (!overrides.empty()) entry["overrides"] = std::move(overrides);
        add(std::move(entry), o.name, o.at);
    }
    // Put back only now, because `children` began as a copy of the base's list and has grown apart
    // from it.
    root["children"] = std::move(children);
    return root;
}

} // namespace eng
