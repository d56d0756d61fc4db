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
#include <vector>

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

// A mode's pose: rows of pose letters laid on top of each other in order ('.' leaves what is
// below, ' ' clears it), so the head that every pose shares is drawn once. `headTop` is the
// head's first row; the skin's mark moves with it.
struct Layer {
    int y;
    std::vector<const char*> rows;
};
struct Pose {
    std::vector<Layer> layers;
    int headTop;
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
    case ' ': return Clear;
    default: known = false; return Clear;
    }
}

bool isBodyLetter(char ch) { return ch == 'B' || ch == 'D' || ch == 'L' || ch == 'H'; }

void drawRunner(Canvas& c, const Look& s, const Pose& p) {
    static constexpr std::array kBands{Red, Orange, Yellow, Leaf, Cyan, Blue, Violet};
    const int headDy = p.headTop - 1;  // the marks are drawn for a head on row 1
    for (const Layer& layer : p.layers)
        for (size_t r = 0; r < layer.rows.size(); ++r) {
            const int y = layer.y + int(r);
            for (int x = 0; x < 16 && layer.rows[r][x]; ++x) {
                const char ch = layer.rows[r][x];
                bool known = false;
                Rgba col = poseColour(ch, s, known);
                if (!known) continue;
                if (s.rainbow && ch == 'B') col = kBands[size_t((y - headDy + 1) / 2) % kBands.size()];
                if (isBodyLetter(ch)) col = col.withAlpha(s.bodyAlpha);
                c.set(x, y, col);
            }
        }
    for (int y = 0; y < 16; ++y) {
        const char* row = s.mark[size_t(y)];
        if (!row) continue;
        for (int x = 0; x < 16 && row[x]; ++x)
            for (auto& [k, col] : s.markKey)
                if (k && row[x] == k) c.set(x, y + headDy, col);
    }
    c.outline(Ink);
}

// ---- Poses, one floor and one air pose per mode, in the catalogue's column order ------------

// The head, facing right: a shine on the back, two eyes looking ahead.
Layer head(int y) {
    return {y, {
        "......BBBBB.....",
        "....BBBBBBBBB...",
        "...BLHBBBBBBBB..",
        "...LHBBBBEEBEE..",
        "..BHBBBBBEKBEK..",
        "..BHBBBBBEKBEK..",
        "..BBBBBBBBBBBB..",
    }};
}

// Running: the scarf streaming behind says "fast" even when still.
const Layer kRunBody{8, {
    "AA.BBBBBBBBKKB..",
    ".AAAAAAAAAAAAB..",
    "...DBBBBBBBBBEE.",
    "....DBBBBBBBBEE.",
    "....FF....FFF...",
    "...FFF.....FF...",
}};

// In the air: arms thrown up, feet tucked under.
const Layer kArmsUp{2, {
    ".EE..........EE.",
    ".EE..........EE.",
    "..B..........B..",
    "..B..........B..",
}};
const Layer kJumpBody{10, {
    "AA.BBBBBBBBKKB..",
    ".AAAAAAAAAAAAB..",
    "...DBBBBBBBBB...",
    "......FFFFF.....",
    ".......FFF......",
}};

// Gravity: planted square on heavy magnet boots, or falling boots first, arms spread.
const Layer kStandBootsBody{8, {
    "..ABBBBBBBBKKB..",
    "..AAAAAAAAAAAB..",
    "..EDBBBBBBBBBE..",
    "...DBBBBBBBBB...",
    "....FF....FF....",
    "...MMMm..MMMm...",
    "...MMMM..MMMM...",
}};
const Layer kFallBootsBody{9, {
    ".EBBBBBBBBBKKBE.",
    "..AAAAAAAAAAAA..",
    "...DBBBBBBBBB...",
    "...FF......FF...",
    "..MMMm....MMMm..",
    "..MMMM....MMMM..",
}};

// Thrust: a jetpack on the back, cold on the floor, flaming while rising.
Layer jetpack(int y) { return {y, {"mM", "mM", "mM", "mM", "mM", "NN"}}; }
const Layer kRiseBody{9, {
    ".AAAAAAAAAAAAB..",
    "...DBBBBBBBBBEE.",
    "....DBBBBBBBBEE.",
    ".....FFFF.......",
    ".....FFF........",
}};
const Layer kFlame{11, {"YG", "YY", "GY", ".Y"}};

// Flip: the switch box on the belly, lever left on the floor, thrown right in the air.
const Layer kSwitchBody{8, {
    "AA.BRRRRRBBKKB..",
    ".AABRPMMRAAAAB..",
    "..EDRRRRRBBBBE..",
    "...DBBBBBBBBB...",
    "....FF....FF....",
    "...FFF....FFF...",
}};
const Layer kSwitchThrown{10, {"....RRRRR", "....RMMPR", "....RRRRR"}};

// Snake: a zigzag tail, trailing straight back while holding a line, down while turning.
const Layer kZigzag{8, {" AA", "AA ", " AA", "AA ", " AA"}};
const Layer kTurnTail{12, {"AA ", " AA", "AA "}};
const Layer kArmsForward{12, {".............EE.", ".............EE."}};

const Pose kRunN{{head(1), kRunBody}, 1};
const Pose kJumpN{{head(3), kArmsUp, kJumpBody}, 3};
const Pose kStandG{{head(1), kStandBootsBody}, 1};
const Pose kFallG{{head(2), kFallBootsBody}, 2};
const Pose kRunT{{head(1), kRunBody, jetpack(5)}, 1};
const Pose kThrustT{{head(2), kRiseBody, jetpack(5), kFlame}, 2};
const Pose kStandF{{head(1), kSwitchBody}, 1};
const Pose kJumpF{{head(3), kArmsUp, kJumpBody, kSwitchThrown}, 3};
const Pose kRunS{{head(1), kRunBody, kZigzag}, 1};
const Pose kTurnS{{head(3), kJumpBody, kArmsForward, kTurnTail}, 3};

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
