// Every level-object letter of the shared legend is placed in some shipped room, and none is
// held back as reserved: what the game can build, the course uses.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "game/world/RoomCheck.h"
#include "tests/support/TestEngine.h"

namespace {

std::string readAll(const std::string& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The grid rows of a room file: the lines between "grid" and "objects".
std::string gridOf(const std::string& text) {
    size_t from = text.find("\ngrid\n"), to = text.find("\nobjects");
    if (from == std::string::npos) return {};
    return text.substr(from + 6, to == std::string::npos ? std::string::npos : to - from - 6);
}

TEST(ShippedObjects, EveryObjectKindIsPlacedAndNoLetterIsReserved) {
    std::istringstream legend(readAll(test::gameData() + "/rooms/Legend.room"));
    std::map<char, std::string> kinds;  // letter -> template, for the level objects
    std::string line;
    bool inLegend = false;
    while (std::getline(legend, line)) {
        if (line == "legend") inLegend = true;
        if (!inLegend || line.size() < 3 || line[0] == '#' || line[1] != ' ') continue;
        std::istringstream w(line.substr(2));
        std::string kind, name;
        w >> kind >> name;
        EXPECT_NE(kind, "reserved") << "letter '" << line[0] << "' is held back for " << name;
        // Portals and the room's own tiles are the world's; the rest are level objects.
        if (name.rfind("Portal_", 0) != 0 && name.rfind("Room_", 0) != 0) kinds[line[0]] = name;
        if (name == "Room_Downer") kinds[line[0]] = name;
    }
    EXPECT_EQ(kinds.size(), 10u);
    std::map<char, int> uses;
    for (const std::string& room : shippedRooms(test::gameData()))
        for (char c : gridOf(readAll(room)))
            if (kinds.count(c)) ++uses[c];
    for (const auto& [letter, name] : kinds) EXPECT_GT(uses[letter], 0) << name << " ('" << letter << "') is in no room";
}

} // namespace
