// The ten player skins in the five modes, and the shop's pictures of them.
//
// A runner sprite is three layers on a 16 px grid: the mode's pose (how the body stands and
// what the mode adds: magnet boots, a jetpack, a switch box, a zigzag tail), the skin's
// colours poured into that pose, and the skin's own mark on the head (hair, ears, visor,
// sprout...). The mark is what tells skins apart at a glance, so every skin has a body colour
// of its own and a mark that changes the silhouette or the face. The names come from the
// game's catalogue table, so the files are exactly what the game asks for.
#include <array>
#include <string>

#include "MenuTile.h"
#include "Registry.h"
#include "game/ui/menu/SkinTable.h"

namespace ag {
namespace {

using namespace pal;
using Rows = std::array<const char*, 16>;

// A skin's colours. Pose maps name them by letter: B body, D shade, L light, H highlight,
// E eyes and hands, A accent (scarf, collar), F feet.
struct Look {
    Rgba body, shade, light, highlight, accent, feet;
    uint8_t bodyAlpha = 255;  // below 255: the body is see-through (the invisible skin)
    bool rainbow = false;     // body colour in bands down the sprite
    Rows mark{};              // the skin's own pixels, in the floor pose's frame (null rows: none)
    std::array<std::pair<char, Rgba>, 4> markKey{};  // letters of the mark ('\0': unused)
};

// A mode's pose. `headDy` moves the skin's mark down with the head.
struct Pose {
    Rows rows;
    int headDy;
};

Rgba poseColour(char ch, const Look& s, bool& known) {
    known = true;
    switch (ch) {
    case 'B': return s.body;
    case 'D': return s.shade;
    case 'L': return s.light;
    case 'H': return s.highlight;
    case 'E': return White;
    case 'K': return Ink;
    case 'A': return s.accent;
    case 'F': return s.feet;
    // What the modes carry: the same on every skin, so a mode reads the same in any skin.
    case 'M': return Steel;
    case 'm': return Mist;
    case 'N': return Night;
    case 'R': return Slate;
    case 'P': return Lime;
    case 'Y': return Yellow;
    case 'G': return Gold;
    default: known = false; return Clear;
    }
}

bool isBodyLetter(char ch) { return ch == 'B' || ch == 'D' || ch == 'L' || ch == 'H'; }

void drawRunner(Canvas& c, const Look& s, const Pose& p) {
    static constexpr std::array kBands{Red, Orange, Yellow, Leaf, Cyan, Blue, Violet};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16 && p.rows[size_t(y)][x]; ++x) {
            const char ch = p.rows[size_t(y)][x];
            bool known = false;
            Rgba col = poseColour(ch, s, known);
            if (!known) continue;
            if (s.rainbow && ch == 'B') col = kBands[size_t((y - p.headDy + 1) / 2) % kBands.size()];
            if (isBodyLetter(ch)) col = col.withAlpha(s.bodyAlpha);
            c.set(x, y, col);
        }
    for (int y = 0; y < 16; ++y) {
        const char* row = s.mark[size_t(y)];
        if (!row) continue;
        for (int x = 0; x < 16 && row[x]; ++x)
            for (auto& [k, col] : s.markKey)
                if (k && row[x] == k) c.set(x, y + p.headDy, col);
    }
    c.outline(Ink);
}

// ---- Poses, one floor and one air pose per mode, in the catalogue's column order ------------

// Normal, on the floor: running, the scarf streaming behind.
const Pose kRunN{{
    "................",
    "......BBBBB.....",
    "....BBBBBBBBB...",
    "...BLHBBBBBBBB..",
    "...LHBBBBEEBEE..",
    "..BHBBBBBEKBEK..",
    "..BHBBBBBEKBEK..",
    "..BBBBBBBBBBBB..",
    "AA.BBBBBBBBKKB..",
    ".AAAAAAAAAAAAB..",
    "...DBBBBBBBBBEE.",
    "....DBBBBBBBBEE.",
    "....FF....FFF...",
    "...FFF.....FF...",
    "................",
    "................",
}, 0};

// Normal, in the air: arms thrown up, feet tucked under.
const Pose kJumpN{{
    "................",
    "................",
    ".EE..........EE.",
    ".EE...BBBB...EE.",
    "..B.BBBBBBBB.B..",
    "..BBLHBBBBBBBB..",
    "..BLHBBBBEEBEE..",
    "..BHBBBBBEKBEK..",
    "..BHBBBBBEKBEK..",
    "..BBBBBBBBBBBB..",
    "AA.BBBBBBBBKKB..",
    ".AAAAAAAAAAAAB..",
    "...DBBBBBBBBB...",
    "......FFFFF.....",
    ".......FFF......",
    "................",
}, 2};

// Gravity, on a surface: planted square on heavy magnet boots.
const Pose kStandG{{
    "................",
    "......BBBBB.....",
    "....BBBBBBBBB...",
    "...BLHBBBBBBBB..",
    "...LHBBBBEEBEE..",
    "..BHBBBBBEKBEK..",
    "..BHBBBBBEKBEK..",
    "..BBBBBBBBBBBB..",
    "..ABBBBBBBBKKB..",
    "..AAAAAAAAAAAB..",
    "..EDBBBBBBBBBE..",
    "...DBBBBBBBBB...",
    "....FF....FF....",
    "...MMMm..MMMm...",
    "...MMMM..MMMM...",
    "................",
}, 0};

// Gravity, falling to the other side: arms spread, boots first.
const Pose kFallG{{
    "................",
    "................",
    "......BBBBB.....",
    "....BBBBBBBBB...",
    "...BLHBBBBBBBB..",
    "...LHBBBBEEBEE..",
    "..BHBBBBBEKBEK..",
    "..BHBBBBBEKBEK..",
    "..BBBBBBBBBBBB..",
    ".EBBBBBBBBBKKBE.",
    "..AAAAAAAAAAAA..",
    "...DBBBBBBBBB...",
    "...FF......FF...",
    "..MMMm....MMMm..",
    "..MMMM....MMMM..",
    "................",
}, 1};

// Thrust, on the floor: running with the jetpack cold.
const Pose kRunT{{
    "................",
    "......BBBBB.....",
    "....BBBBBBBBB...",
    "...BLHBBBBBBBB..",
    "...LHBBBBEEBEE..",
    "mMBHBBBBBEKBEK..",
    "mMBHBBBBBEKBEK..",
    "mMBBBBBBBBBBBB..",
    "mM.BBBBBBBBKKB..",
    "mMAAAAAAAAAAAB..",
    "NN.DBBBBBBBBBEE.",
    "....DBBBBBBBBEE.",
    "....FF....FFF...",
    "...FFF.....FF...",
    "................",
    "................",
}, 0};

// Thrust, rising: the jetpack's flame under it, legs hanging.
const Pose kThrustT{{
    "................",
    "................",
    "......BBBBB.....",
    "....BBBBBBBBB...",
    "...BLHBBBBBBBB..",
    "...LHBBBBEEBEE..",
    "mMBHBBBBBEKBEK..",
    "mMBHBBBBBEKBEK..",
    "mMBBBBBBBBBBBB..",
    "mMAAAAAAAAAAAB..",
    "NN.DBBBBBBBBBEE.",
    "YG..DBBBBBBBBEE.",
    "YY...FFFF.......",
    "GY...FFF........",
    ".Y..............",
    "................",
}, 1};

// Flip, on the floor: the switch box on its belly, lever to the left.
const Pose kStandF{{
    "................",
    "......BBBBB.....",
    "....BBBBBBBBB...",
    "...BLHBBBBBBBB..",
    "...LHBBBBEEBEE..",
    "..BHBBBBBEKBEK..",
    "..BHBBBBBEKBEK..",
    "..BBBBBBBBBBBB..",
    "AA.BRRRRRBBKKB..",
    ".AABRPMMRAAAAB..",
    "..EDRRRRRBBBBE..",
    "...DBBBBBBBBB...",
    "....FF....FF....",
    "...FFF....FFF...",
    "................",
    "................",
}, 0};

// Flip, in the air: arms up, lever thrown to the right.
const Pose kJumpF{{
    "................",
    "................",
    ".EE..........EE.",
    ".EE...BBBB...EE.",
    "..B.BBBBBBBB.B..",
    "..BBLHBBBBBBBB..",
    "..BLHBBBBEEBEE..",
    "..BHBBBBBEKBEK..",
    "..BHBBBBBEKBEK..",
    "..BBBBBBBBBBBB..",
    "AA.BRRRRRBBKKB..",
    ".AABRMMPRAAAAB..",
    "...DRRRRRBBBB...",
    "......FFFFF.....",
    ".......FFF......",
    "................",
}, 2};

// Snake, holding a line: a zigzag tail behind.
const Pose kRunS{{
    "................",
    "......BBBBB.....",
    "....BBBBBBBBB...",
    "...BLHBBBBBBBB..",
    "...LHBBBBEEBEE..",
    "..BHBBBBBEKBEK..",
    "..BHBBBBBEKBEK..",
    "..BBBBBBBBBBBB..",
    ".AABBBBBBBBKKB..",
    "AA.AAAAAAAAAAB..",
    ".AADBBBBBBBBBEE.",
    "AA..DBBBBBBBBEE.",
    ".AA.FF....FFF...",
    "...FFF.....FF...",
    "................",
    "................",
}, 0};

// Snake, turning: arms forward, the zigzag trailing down.
const Pose kTurnS{{
    "................",
    "................",
    "................",
    "......BBBB......",
    "....BBBBBBBB....",
    "..BBLHBBBBBBBB..",
    "..BLHBBBBEEBEE..",
    "..BHBBBBBEKBEK..",
    "..BHBBBBBEKBEK..",
    "..BBBBBBBBBBBB..",
    "AA.BBBBBBBBKKB..",
    ".AAAAAAAAAAAAB..",
    "AA.DBBBBBBBBBEE.",
    ".AA...FFFFF..EE.",
    "AA.....FFF......",
    "................",
}, 2};

const std::array<const Pose*, skins::kSpritesPerSkin> kPoses{&kRunN, &kJumpN,  &kStandG, &kFallG, &kRunT,
                                                            &kThrustT, &kStandF, &kJumpF, &kRunS,  &kTurnS};

// ---- The ten skins, in catalogue order -------------------------------------------------------

const std::array<Look, skins::kSkinCount> kLooks{{
    // 0 Basic: the runner as it always was.
    {Blue, Night, Ice, Cyan, Yellow, Slate},
    // 1 Girl: blonde fringe and pigtail, a bow on top.
    {Pink, Red, White, White, Ice, Night, 255, false,
     {"........WKW.....", "......YYYYY.....", "....YYYYYYYYY...", ".YYYYYYG........", ".YGG............",
      ".YY.............", "..Y............."},
     {{{'Y', Yellow}, {'G', Gold}, {'W', White}, {'K', Ink}}}},
    // 2 Cat: grey, pointed ears, pink nose, whiskers.
    {Mist, Steel, White, White, Blue, Steel, 255, false,
     {".....BB...BB....", ".....BP...PB....", nullptr, nullptr, nullptr, nullptr, "..............KK",
      "............P...", "..............KK"},
     {{{'B', Mist}, {'P', Pink}, {'K', Ink}}}},
    // 3 Rainbow: bands of every hue down the body.
    {White, Violet, White, White, White, Night, 255, true},
    // 4 Mustach: a brown handlebar moustache and heavy brows.
    {Yellow, Gold, White, White, Cyan, Soil, 255, false,
     {nullptr, nullptr, nullptr, ".........SS.SS..", nullptr, nullptr, nullptr, "........SSSSSS..",
      "........S....S.."},
     {{{'S', Soil}}}},
    // 5 Bot: steel, a glowing visor and an antenna bulb.
    {Steel, Slate, Mist, Mist, Lime, Night, 255, false,
     {"........P.......", nullptr, nullptr, nullptr, "........IIIIII..", "........IKIIKI..",
      "........IIIIII.."},
     {{{'P', Lime}, {'I', Ice}, {'K', Ink}}}},
    // 6 Rise: light green with a sprout growing from the head.
    {Lime, Leaf, White, White, Moss, Moss, 255, false,
     {"......LL.LL.....", ".......MM.......", ".......M........"},
     {{{'L', Leaf}, {'M', Moss}}}},
    // 7 Psy: violet, swirling lime-and-pink eyes, pink cheeks.
    {Violet, Night, Pink, Pink, Lime, Night, 255, false,
     {nullptr, nullptr, nullptr, nullptr, ".........LP.PL..", ".........PK.KP..", ".........LP.PL..",
      "........P....P.."},
     {{{'L', Lime}, {'P', Pink}, {'K', Ink}}}},
    // 8 Spy: a brown trench coat, black shades with a glint, white collar.
    {Earth, Soil, Yellow, Gold, White, Ink, 255, false,
     {nullptr, nullptr, nullptr, "........KKKKKK..", "........KWKKWK..", ".........KK.KK.."},
     {{{'K', Ink}, {'W', White}}}},
    // 9 Inv: a see-through body; only the eyes, hands and scarf show solid.
    {White, Mist, White, White, Mist, Mist, 96, false},
}};

// The floor pose of the normal mode: the picture of a skin everywhere outside a run.
void drawPortrait(Canvas& c, int skin) { drawRunner(c, kLooks[size_t(skin)], kRunN); }

// Copies a 16 px portrait into `c` at (x, y), `scale` canvas pixels per portrait pixel.
void pastePortrait(Canvas& c, int skin, int x, int y, int scale) {
    Canvas p(16, 16);
    drawPortrait(p, skin);
    for (int py = 0; py < 16; ++py)
        for (int px = 0; px < 16; ++px)
            if (p.get(px, py).a) c.fillRect(x + px * scale, y + py * scale, scale, scale, p.get(px, py));
}

// Shop buttons: a tile with the skin on it. Selected: a gold frame and a tick.
void drawSkinButton(Canvas& c, int skin) {
    drawMenuTile(c, Mist, Night);
    pastePortrait(c, skin, 4, 4, 1);
    c.outline(Ink);
}

void drawSkinButtonSelected(Canvas& c, int skin) {
    drawMenuTile(c, Yellow, Moss);
    pastePortrait(c, skin, 4, 4, 1);
    c.stamp(15, 15, {
        "...LL",
        "L.LL.",
        "LLL..",
        ".L...",
    }, {{'L', Lime}});
    c.outline(Ink);
}

// A skin not bought yet: a padlock on a dim tile (the same for every skin: no spoilers).
void drawLocked(Canvas& c) {
    drawMenuTile(c, Steel, Slate);
    c.stamp(7, 5, {
        "..mmmm..",
        ".m....m.",
        ".m....m.",
        "GGGGGGGG",
        "GYYYYYYG",
        "GYYKKYYG",
        "GYYKKYYG",
        "GYYYYYYG",
        "GGGGGGGG",
    }, {{'m', Mist}, {'G', Gold}, {'Y', Yellow}, {'K', Ink}});
    c.outline(Ink);
}

// The discovery screen's large picture: the new skin twice the size over a burst of light.
void drawDiscovery(Canvas& c, int skin) {
    for (int i = 0; i < 8; ++i) {
        const int dx[] = {1, 1, 0, -1, -1, -1, 0, 1}, dy[] = {0, 1, 1, 1, 0, -1, -1, -1};
        for (int r = 10; r < 16; ++r) c.set(16 + dx[i] * r, 16 + dy[i] * r, Yellow);
    }
    c.disc(16, 16, 11, Yellow);
    c.disc(16, 16, 10, White);
    pastePortrait(c, skin, 0, 0, 2);
}

} // namespace

void addSkins(Registry& r) {
    // 16 px over one world unit; the character object is drawn at scale 20, hence 320.
    constexpr double kPpu = 320;
    for (int skin = 0; skin < skins::kSkinCount; ++skin)
        for (int col = 0; col < skins::kSpritesPerSkin; ++col) {
            const Look* look = &kLooks[size_t(skin)];
            const Pose* pose = kPoses[size_t(col)];
            r.sprite({skins::spritePath(skin, col), 16, 16, kPpu, 0.5, 0.5,
                      [look, pose](Canvas& c) { drawRunner(c, *look, *pose); }});
        }
    for (int skin = 0; skin < skins::kSkinCount; ++skin) {
        const std::string n = std::to_string(skin);
        r.sprite({"Textures/UI/Skins/Skin" + n, 24, 24, 16, 0.5, 0.5, [skin](Canvas& c) { drawSkinButton(c, skin); }});
        r.sprite({"Textures/UI/Skins/Skin" + n + "_Selected", 24, 24, 16, 0.5, 0.5,
                  [skin](Canvas& c) { drawSkinButtonSelected(c, skin); }});
        if (skin > 0)
            r.sprite({"Textures/UI/Discover/Skin" + n, 32, 32, 16, 0.5, 0.5,
                      [skin](Canvas& c) { drawDiscovery(c, skin); }});
    }
    r.sprite({"Textures/UI/Skins/Locked", 24, 24, 16, 0.5, 0.5, drawLocked});
}

} // namespace ag
