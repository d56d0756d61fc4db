// Room files as templates: runs of a tile letter become one stretched object each, object
// letters stand at their cell's bottom centre, named objects carry their field values, the
// shared legend applies first, and every object remembers where in the file it came from.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/data/Fields.h"
#include "engine/data/RoomFile.h"

namespace {

using nlohmann::json;

const char* const kRoom =
    "# two runs of floor, a crate, a named sign\n"
    "cell 0.5 1\n"
    "origin -1 3\n"
    "legend\n"
    "= tile Floor\n"
    "B object Crate\n"
    "grid\n"
    "..B.\n"
    "==.=\n"
    "objects\n"
    "Sign Crate 0.25 2 Label.text=\"go on\" Label.size=[1, 2]\n";

// The lookup handed to buildRoomEntry. Static documents keep the returned references valid after
// the call. Floor's Tag has no size, so a run's overrides must leave it out; an unknown name
// throws.
const json& templateRoot(const std::string& name) {
    static const json floor = json::parse(
        R"({"name": "Floor", "components": [{"type": "Box", "size": [1, 1]}, {"type": "Paint", "size": [1, 1]}, {"type": "Tag"}]})");
    static const json crate = json::parse(R"({"name": "Crate", "components": [{"type": "Label"}]})");
    static const json base = json::parse(R"({"name": "Base", "components": [{"type": "Keeper"}]})");
    if (name == "Floor") return floor;
    if (name == "Crate") return crate;
    if (name == "Base") return base;
    throw eng::DataError("no template \"" + name + "\"");
}

TEST(RoomFile, GridRunsObjectsAndNamedObjectsBecomeChildren) {
    // The shared legend maps = to Nothing, which templateRoot refuses, so the build succeeds only
    // if the room's own = line replaces it. Only this legend names a base, so Keeper on the root
    // must come from here.
    eng::RoomFile shared = eng::parseRoomLegend("base Base\nlegend\n= tile Nothing\n", "Legend.room");
    eng::RoomFile room = eng::parseRoomFile(kRoom, "r.room", "Yard", &shared);
    std::map<std::string, std::string> origins;
    json root = eng::buildRoomEntry(room, templateRoot, origins);

    EXPECT_EQ(root["name"], "Yard");
    EXPECT_EQ(root["components"], templateRoot("Base")["components"]);
    const json& kids = root["children"];
    // Fatal because the indexing below needs all four: one crate, two floor runs and Sign.
    ASSERT_EQ(kids.size(), 4u);
    // Row 0: the crate in column 2 stands on the row's bottom edge, at its centre.
    EXPECT_EQ(kids[0]["template"], "Crate");
    // x = -1 + 2 * 0.5 + 0.25 = 0.25 and y = 3 - 1 = 2. Such values are exact in binary, so plain
    // equality works.
    EXPECT_EQ(kids[0]["position"], json::array({0.25f, 2.0f, 0.0f}));
    // Row 1: "==" then "=": two runs, each sized (both components that have a size).
    EXPECT_EQ(kids[1]["template"], "Floor");
    // Columns 0 and 1 span x from -1 to 0, and the row spans y from 2 down to 1, hence the centre
    // (-0.5, 1.5).
    EXPECT_EQ(kids[1]["position"], json::array({-0.5f, 1.5f, 0.0f}));
    EXPECT_EQ(kids[1]["overrides"], json::parse(R"({"Box": {"size": [1, 1]}, "Paint": {"size": [1, 1]}})"));
    EXPECT_EQ(kids[2]["position"], json::array({0.75f, 1.5f, 0.0f}));
    EXPECT_EQ(kids[2]["overrides"]["Box"]["size"], json::array({0.5f, 1.0f}));
    // The named object, with its two field values.
    EXPECT_EQ(kids[3]["name"], "Sign");
    EXPECT_EQ(kids[3]["overrides"], json::parse(R"({"Label": {"text": "go on", "size": [1, 2]}})"));

    // The grid gives its children no names, so the key is read from the built child. Positions
    // count from 1, so column 2 is reported as 3.
    EXPECT_EQ(origins.at("Yard/" + kids[0]["name"].get<std::string>()), "r.room:8:3");
    EXPECT_EQ(origins.at("Yard/" + kids[2]["name"].get<std::string>()), "r.room:9:4");
    EXPECT_EQ(origins.at("Yard/Sign"), "r.room:11:1");
}

TEST(RoomFile, AMissingTemplateIsReportedWhereTheFileNamesIt) {
    eng::RoomFile room = eng::parseRoomFile("legend\nX tile Brick\ngrid\n.X\n", "w.room", "Wall", nullptr);
    std::map<std::string, std::string> origins;
    try {
        eng::buildRoomEntry(room, templateRoot, origins);
        FAIL() << "built a room with a missing template";
    } catch (const eng::DataError& e) {
        EXPECT_EQ(std::string(e.what()), "w.room:2:8: no template \"Brick\"");
    }
}

TEST(RoomFile, BadLinesNameTheirLineAndColumn) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Columns count from 1: in "A T 0 0 C.f=[1," the value starts at 13. A short row is reported
    // just past its last cell. 1e40 is well formed but exceeds the largest float, about 3.4e38.
    const Case cases[] = {
        {"grid\n..\n.\n", "f.room:3:2: ragged grid: this row is 1 cells long, the first is 2"},
        {"legend\nab tile T\ngrid\n.\n", "f.room:2:1: a legend letter is one character other than '.'"},
        {"legend\na brick T\ngrid\n.\n", "f.room:2:3: expected tile, object or reserved, not \"brick\""},
        {"origin 1 x\ngrid\n.\n", "f.room:1:10: origin: expected a number, not \"x\""},
        {"origin 1 1e40\ngrid\n.\n", "f.room:1:10: origin: expected a number, not \"1e40\""},
        {"grid\n.\n\n.\n", "f.room:3:1: blank line inside the grid"},
        {"grid\n", "f.room:1:1: the grid has no rows"},
        {"grid\n.\nobjects\nA T 0\n", "f.room:4:1: an object line is NAME TEMPLATE X Y [COMPONENT.FIELD=VALUE ...]"},
        {"grid\n.\nobjects\nA T 0 0 C.f=[1,\n", "f.room:4:13: the value of C.f is not JSON"},
        {"grid\n.\nobjects\nA T 0 0\nA T 1 1\n", "f.room:5:1: a second object called \"A\""},
        {"grid\n.\xff\n", "f.room:2:2: not a room file: unexpected byte 0xff"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            eng::parseRoomFile(c.text, "f.room", "F", nullptr);
            // FAIL leaves the whole test, so later cases go unchecked, whereas a wrong message
            // lets the loop go on.
            FAIL() << "parsed";
        } catch (const eng::DataError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

} // namespace
