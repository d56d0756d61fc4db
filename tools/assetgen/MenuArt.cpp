// The menus' pictures: icons for the menus' own buttons (the pause menu's bug, video and
// square button are shared from RunUi.cpp), the switch pictures whose look is the
// switch's state (pro mode, music, sound), the gift buttons and the discovery sparkle.
//
// Icons are white shapes ringed with ink, like the HUD's, so they read on any button. A
// switch or gift picture is a whole tile (frame, face, icon) because the game swaps the
// button's picture to show its state: "on" is bright on a green or warm face, "off" is dim on
// slate and crossed out, so the state never rests on colour alone.
#include "MenuTile.h"
#include "Registry.h"

namespace ag {
namespace {

using namespace pal;
using Map = std::initializer_list<std::string_view>;

const std::initializer_list<std::pair<char, Rgba>> kKey = {
    {'W', White}, {'K', Ink},    {'Y', Yellow}, {'G', Gold}, {'R', Red},   {'M', Mist},
    {'S', Steel}, {'L', Lime},   {'E', Leaf},   {'C', Cyan}, {'P', Pink},  {'N', Night},
};

void icon(Canvas& c, Map rows) {
    c.stamp(0, 0, rows, kKey);
    c.outline(Ink);
}

const Map kSkull{
    "................",
    "....WWWWWWWW....",
    "...WWWWWWWWWW...",
    "..WWWWWWWWWWWW..",
    "..WWKKKWWKKKWW..",
    "..WWKKKWWKKKWW..",
    "..WWKKKWWKKKWW..",
    "..WWWWWKKWWWWW..",
    "...WWWWKKWWWW...",
    "....WWWWWWWW....",
    ".....WKWKWKW....",
    ".....WWWWWWW....",
    "................",
    "................",
    "................",
    "................",
};

const Map kNote{
    "................",
    "........WWWWWW..",
    "......WWWWWWWW..",
    "......WWWW..WW..",
    "......WW....WW..",
    "......WW....WW..",
    "......WW....WW..",
    "......WW....WW..",
    "......WW....WW..",
    "......WW..WWWW..",
    "...WWWWW.WWWWW..",
    "..WWWWWW.WWWWW..",
    "..WWWWWW..WWW...",
    "...WWWW.........",
    "................",
    "................",
};

const Map kSpeaker{
    "................",
    "......WW........",
    ".....WWW....W...",
    "....WWWW.....W..",
    "WWWWWWWW..W..W..",
    "WWWWWWWW...W..W.",
    "WWWWWWWW...W..W.",
    "WWWWWWWW...W..W.",
    "WWWWWWWW...W..W.",
    "WWWWWWWW..W..W..",
    "....WWWW.....W..",
    ".....WWW....W...",
    "......WW........",
    "................",
    "................",
    "................",
};

const Map kSpeakerMuted{
    "................",
    "......WW........",
    ".....WWW........",
    "....WWWW........",
    "WWWWWWWW.RR..RR.",
    "WWWWWWWW..RRRR..",
    "WWWWWWWW...RR...",
    "WWWWWWWW..RRRR..",
    "WWWWWWWW.RR..RR.",
    "WWWWWWWW........",
    "....WWWW........",
    ".....WWW........",
    "......WW........",
    "................",
    "................",
    "................",
};

// A gift: a ribboned lid over a box; the claimed gift has lost its lid to a tick.
const Map kGiftLid{
    "....RR....RR....",
    "...R..R..R..R...",
    "....RRRRRRRR....",
    ".YYYYYYRRYYYYYY.",
    ".YYYYYYRRYYYYYY.",
    ".GGGGGGRRGGGGGG.",
};
const Map kGiftBody{
    "..YYYYYRRYYYYY..",
    "..YYYYYRRYYYYY..",
    "..YYYYYRRYYYYY..",
    "..YYYYYRRYYYYY..",
    "..YYYYYRRYYYYY..",
    "..GGGGGRRGGGGG..",
};
const Map kTick{
    "........L",
    ".......LL",
    "......LL.",
    "L....LL..",
    "LL..LL...",
    ".LLLL....",
    "..LL.....",
};

const Map kGiftLocked{
    "................",
    "................",
    "................",
    "................",
    ".SSSSSSMMSSSSSS.",
    ".SSSSSSMMSSSSSS.",
    ".NNNNNNMMNNNNNN.",
    "..SSSSSMMSSSSS..",
    "..SSSSWWWWSSSS..",
    "..SSSWSSSSWSSS..",
    "..SSSWWWWWWSSS..",
    "..SSSWWKKWWSSS..",
    "..NNNWWWWWWNNN..",
    "................",
    "................",
    "................",
};

// A red bar from corner to corner over a picture: "off", readable without colour too.
void crossOut(Canvas& c) {
    for (int i = 2; i <= 13; ++i) c.fillRect(i, 15 - i - 1, 2, 2, Red);
}

// The switches and gifts: a 16 px picture on a tile.
void tile(Canvas& c, Rgba frame, Rgba face, void (*pic)(Canvas&)) {
    drawMenuTile(c, frame, face);
    Canvas p(16, 16);
    pic(p);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (p.get(x, y).a) c.set(x + 4, y + 4, p.get(x, y));
    c.outline(Ink);
}

void picSkull(Canvas& c) { icon(c, kSkull); }
void picSkullDim(Canvas& c) {
    c.stamp(0, 0, kSkull, {{'W', Steel}, {'K', Ink}});
    crossOut(c);
    c.outline(Ink);
}
void picNote(Canvas& c) { icon(c, kNote); }
void picNoteOff(Canvas& c) {
    c.stamp(0, 0, kNote, {{'W', Mist}});
    crossOut(c);
    c.outline(Ink);
}
void picSpeaker(Canvas& c) { icon(c, kSpeaker); }
void picSpeakerOff(Canvas& c) {
    c.stamp(0, 0, kSpeakerMuted, {{'W', Mist}, {'R', Red}});
    c.outline(Ink);
}
void picGift(Canvas& c) {
    c.stamp(0, 1, kGiftLid, kKey);
    c.stamp(0, 7, kGiftBody, kKey);
    c.outline(Ink);
}
void picGiftLocked(Canvas& c) { icon(c, kGiftLocked); }
void picGiftClaimed(Canvas& c) {
    c.stamp(3, 1, kTick, kKey);
    c.stamp(0, 8, kGiftBody, kKey);
    c.outline(Ink);
}

// ---- Icons for the buttons that lead somewhere ----------------------------------------------

void drawBack(Canvas& c) {
    icon(c, {
        "................",
        "......W.........",
        ".....WW.........",
        "....WWW.........",
        "...WWWWWWWWWWW..",
        "..WWWWWWWWWWWW..",
        "..WWWWWWWWWWWW..",
        "...WWWWWWWWWWW..",
        "....WWW.........",
        ".....WW.........",
        "......W.........",
        "................",
    });
}

void drawMore(Canvas& c) {
    icon(c, {
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
        ".WWW..WWW..WWW..",
        ".WWW..WWW..WWW..",
        ".WWW..WWW..WWW..",
    });
}

void drawShop(Canvas& c) {
    icon(c, {
        "................",
        "WWW.............",
        "..W.............",
        "..WWWWWWWWWWWWW.",
        "..WW.W.W.W.W.WW.",
        "..WWWWWWWWWWWWW.",
        "...WW.W.W.W.WW..",
        "...WWWWWWWWWWW..",
        "....W.........",
        "....WWWWWWWWWW..",
        "................",
        "....WW......WW..",
        "....WW......WW..",
    });
}

void drawStats(Canvas& c) {
    icon(c, {
        "................",
        "...........WWW..",
        "...........WWW..",
        "...........WWW..",
        ".......WWW.WWW..",
        ".......WWW.WWW..",
        ".......WWW.WWW..",
        "...WWW.WWW.WWW..",
        "...WWW.WWW.WWW..",
        "...WWW.WWW.WWW..",
        "...WWW.WWW.WWW..",
        ".WWWWWWWWWWWWWW.",
    });
}

void drawOptions(Canvas& c) {
    icon(c, {
        "................",
        "......WWW.......",
        "..WW..WWW..WW...",
        "..WWWWWWWWWWW...",
        "...WWWWWWWWW....",
        "...WWW...WWW....",
        "WWWWW.....WWWWW.",
        "WWWWW.....WWWWW.",
        "WWWWW.....WWWWW.",
        "...WWW...WWW....",
        "...WWWWWWWWW....",
        "..WWWWWWWWWWW...",
        "..WW..WWW..WW...",
        "......WWW.......",
    });
}

void drawTrophy(Canvas& c) {
    icon(c, {
        "................",
        "..YYYYYYYYYYYY..",
        "YYYYYYYYYYYYYYYY",
        "Y.YYYYYYYYYYYY.Y",
        "Y.YYYYYYYYYYYY.Y",
        ".YYYYYYYYYYYYYY.",
        "...YYYYYYYYYY...",
        ".....YYYYYY.....",
        ".......YY.......",
        ".......YY.......",
        ".....GGGGGG.....",
        "....GGGGGGGG....",
    });
}

void drawStar(Canvas& c) {
    icon(c, {
        "................",
        ".......Y........",
        "......YYY.......",
        "......YYY.......",
        ".YYYYYYYYYYYYY..",
        "..YYYYYYYYYYY...",
        "...YYYYYYYYY....",
        "....YYYYYYY.....",
        "....YYYYYYY.....",
        "...YYYY.YYYY....",
        "...YYY...YYY....",
        "..YY.......YY...",
    });
}

void drawGiftIcon(Canvas& c) { picGift(c); }

// The discovery celebration's spark: a four-point star, white so the emitter tints it.
void drawSparkle(Canvas& c) {
    c.fillRect(3, 0, 1, 7, Pure.withAlpha(140));
    c.fillRect(0, 3, 7, 1, Pure.withAlpha(140));
    c.fillRect(2, 2, 3, 3, Pure);
}

} // namespace

void addMenuArt(Registry& r) {
    struct Tile { const char* path; Rgba frame, face; void (*pic)(Canvas&); };
    const Tile tiles[] = {
        {"Textures/UI/Menu/Skull", Yellow, Red, picSkull},
        {"Textures/UI/Menu/NoSkull", Steel, Slate, picSkullDim},
        {"Textures/UI/Menu/MusicOn", Mist, Leaf, picNote},
        {"Textures/UI/Menu/MusicOff", Steel, Slate, picNoteOff},
        {"Textures/UI/Menu/SoundsOn", Mist, Leaf, picSpeaker},
        {"Textures/UI/Menu/SoundsOff", Steel, Slate, picSpeakerOff},
        {"Textures/UI/Menu/GiftEmpty", Yellow, Leaf, picGift},
        {"Textures/UI/Menu/GiftNo", Steel, Slate, picGiftLocked},
        {"Textures/UI/Menu/GiftYes", Mist, Moss, picGiftClaimed},
    };
    for (const Tile& t : tiles) {
        const Tile copy = t;
        r.sprite({t.path, 24, 24, 16, 0.5, 0.5, [copy](Canvas& c) { tile(c, copy.frame, copy.face, copy.pic); }});
    }
    const std::pair<const char*, void (*)(Canvas&)> icons[] = {
        {"Textures/UI/IconBack", drawBack},       {"Textures/UI/IconMore", drawMore},
        {"Textures/UI/IconShop", drawShop},       {"Textures/UI/IconStats", drawStats},
        {"Textures/UI/IconOptions", drawOptions}, {"Textures/UI/IconLeaderboard", drawTrophy},
        {"Textures/UI/IconRate", drawStar},       {"Textures/UI/IconGift", drawGiftIcon},
    };
    for (const auto& [path, draw] : icons) r.sprite({path, 16, 16, 16, 0.5, 0.5, draw});
    r.sprite({"Textures/FX/Sparkle", 7, 7, 16, 0.5, 0.5, drawSparkle});
}

} // namespace ag
