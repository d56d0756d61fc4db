/*
 * Tests the arithmetic that works out which pixels later opaque draws will paint over.
 * findCoverBands turns opaque quads into bands, each a run of pixel rows with a column range and a
 * short list of columns left open. visibleParts then cuts a draw down to the rectangles that later
 * bands leave uncovered. The order number ties the two together: a band carries the lowest order
 * among its quads and hides draws of a smaller order. Most cases sit in tables run by
 * parameterised tests, while the plain tests chain both functions or set bands by hand.
 */
#include "engine/render/CoverBands.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace eng {
namespace {

const PixelRect kArea{0, 0, 1280, 720};

// A tiled sprite's row: `count` tiles of `width` from `left`, all at the same rows.
std::vector<OpaqueQuad> row(float left, float width, int count, float top, float bottom, size_t order) {
    std::vector<OpaqueQuad> quads;
    // A tile ends at the same expression that starts the next one, so neighbours share one float
    // edge and rounding opens no gap between them. Adding the width step by step would let the
    // error grow.
    for (int i = 0; i < count; ++i)
        quads.push_back({left + width * static_cast<float>(i), top, left + width * static_cast<float>(i + 1), bottom,
                         order + static_cast<size_t>(i)});
    return quads;
}

// Orders are kept as given, so callers number the rows themselves: 21 tiles from 1 end at 21, and
// the next row begins at 22.
std::vector<OpaqueQuad> join(std::vector<std::vector<OpaqueQuad>> lines) {
    std::vector<OpaqueQuad> all;
    for (auto& l : lines) all.insert(all.end(), l.begin(), l.end());
    return all;
}

// The expected bands stand in the order findCoverBands must return them. Bottom and right are
// exclusive: 520 to 584 is 64 rows, and the band stacked below it begins at 584.
struct BandCase {
    const char* name;
    std::vector<OpaqueQuad> quads;
    std::vector<CoverBand> expected;
};

std::string describe(const CoverBand& b) {
    std::string s = "rows " + std::to_string(b.top) + ".." + std::to_string(b.bottom) + " columns " +
                    std::to_string(b.left) + ".." + std::to_string(b.right) + " from " +
                    std::to_string(b.order) + " open [";
    for (int c : b.openColumns) s += " " + std::to_string(c);
    return s + " ]";
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in BandCase's namespace;
// without it a failure prints the struct's raw bytes.
void PrintTo(const BandCase& c, std::ostream* os) { *os << c.name; }

class CoverBandsTest : public ::testing::TestWithParam<BandCase> {};

TEST_P(CoverBandsTest, FindsTheRowsSureToBePaintedOver) {
    const BandCase& c = GetParam();
    std::vector<CoverBand> bands = findCoverBands(c.quads, kArea);
    ASSERT_EQ(bands.size(), c.expected.size());
    for (size_t i = 0; i < bands.size(); ++i) {
        EXPECT_EQ(bands[i].top, c.expected[i].top) << describe(bands[i]);
        EXPECT_EQ(bands[i].bottom, c.expected[i].bottom) << describe(bands[i]);
        EXPECT_EQ(bands[i].left, c.expected[i].left) << describe(bands[i]);
        EXPECT_EQ(bands[i].right, c.expected[i].right) << describe(bands[i]);
        // The lowest order counts, wherever its quad stands in the input: with the first and last
        // tiles swapped the band still says 5. A split line gives each band the order of its own
        // first tile, so the band from column 562 has 10.
        EXPECT_EQ(bands[i].order, c.expected[i].order) << describe(bands[i]);
        EXPECT_EQ(bands[i].openColumns, c.expected[i].openColumns) << describe(bands[i]);
    }
}

// The floor as a run draws it: 64.4 px tiles. From -15, the seams fall at fractions .4 .8 .2
// .6 .0 of a pixel, never near a centre; from -15.5, every fifth seam is on one (306.5, ...).
const BandCase kBandCases[] = {
    {"a floor row across the area", row(-15.0f, 64.4f, 21, 520, 584, 5), {{520, 584, 0, 1280, {}, 5}}},
    {"tiles given in any order still make one band",
     [] { auto q = row(-15.0f, 64.4f, 21, 520, 584, 5); std::swap(q[0], q[20]); return q; }(),
     {{520, 584, 0, 1280, {}, 5}}},
    {"seams on pixel centres leave those columns open", row(-15.5f, 64.4f, 21, 520, 584, 1),
     {{520, 584, 0, 1280, {306, 628, 950, 1272}, 1}}},
    {"more seams on centres than are worth drawing around split the band", row(-14.5f, 64.0f, 21, 520, 584, 1),
     {{520, 584, 0, 561, {49, 113, 177, 241, 305, 369, 433, 497}, 1},
      {520, 584, 562, 1137, {625, 689, 753, 817, 881, 945, 1009, 1073}, 10},
      {520, 584, 1138, 1280, {1201, 1265}, 19}}},
    {"three stacked rows are three bands",
     join({row(-15.0f, 64.4f, 21, 648, 712, 1), row(-15.0f, 64.4f, 21, 584, 648, 22), row(-15.0f, 64.4f, 21, 520, 584, 43)}),
     {{520, 584, 0, 1280, {}, 43}, {584, 648, 0, 1280, {}, 22}, {648, 712, 0, 1280, {}, 1}}},
    {"a row that stops short of the right edge", row(-15.0f, 64.4f, 20, 520, 584, 1), {{520, 584, 0, 1273, {}, 1}}},
    {"a narrow gap stays open",
     join({row(-10.0f, 300.0f, 2, 0, 64, 1), row(593.0f, 700.0f, 1, 0, 64, 3)}), {{0, 64, 0, 1280, {590, 591, 592}, 1}}},
    {"a wide gap makes two bands", join({row(-10.0f, 300.0f, 2, 0, 64, 1), row(620.0f, 700.0f, 1, 0, 64, 3)}),
     {{0, 64, 0, 590, {}, 1}, {0, 64, 620, 1280, {}, 3}}},
    // A panel's opaque middle: one quad, its edges rounded inwards like any other.
    {"a single quad is a band of its own", row(300.25f, 680.5f, 1, 150.5f, 570.75f, 7), {{151, 571, 300, 981, {}, 7}}},
    {"a quad narrower than a few dozen columns is none", row(300.0f, 31.0f, 1, 0, 64, 1), {}},
    {"tiles of different heights are not one line",
     join({row(-10.0f, 640.0f, 1, 0, 64, 1), row(630.0f, 700.0f, 1, 0, 65, 2)}),
     {{0, 64, 0, 630, {}, 1}, {0, 65, 630, 1280, {}, 2}}},
    // Pixel row r's centre is at r + 0.5 and must be more than the margin inside.
    {"edges near pixel centres round inwards", row(-10.0f, 1300.0f, 1, 100.49f, 200.51f, 1), {{101, 200, 0, 1280, {}, 1}}},
    {"edges just clear of the margin keep their rows", row(-10.0f, 1300.0f, 1, 100.48f, 200.53f, 1),
     {{100, 201, 0, 1280, {}, 1}}},
    {"a row thinner than a pixel centre is no band", row(-10.0f, 1300.0f, 1, 100.6f, 101.4f, 1), {}},
    {"rows outside the area are cut to it", row(-10.0f, 1300.0f, 1, 700.0f, 764.0f, 1), {{700, 720, 0, 1280, {}, 1}}},
    {"overlapping bands are all kept, by their tops",
     join({row(-10.0f, 1300.0f, 1, 332.0f, 396.0f, 4), row(-10.0f, 1300.0f, 1, 300.0f, 364.0f, 9)}),
     {{300, 364, 0, 1280, {}, 9}, {332, 396, 0, 1280, {}, 4}}},
    {"a backdrop is a band of every row, the floor over it more",
     join({row(0, 1280, 1, 0, 720, 1), row(-15.0f, 64.4f, 21, 520, 584, 2)}),
     {{0, 720, 0, 1280, {}, 1}, {520, 584, 0, 1280, {}, 2}}},
};

// Test names may hold only letters, digits and underscores and must differ within the suite, so
// two case names must not become equal after the replacement. The cast is there because isalnum is
// undefined for negative char values.
INSTANTIATE_TEST_SUITE_P(Lines, CoverBandsTest, ::testing::ValuesIn(kBandCases), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.name; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});

// The bounds are in pixels and may be fractions. A band must come strictly later to hide the draw:
// with floorBands, whose orders are 10 and 40, a draw at 20 is hidden by the second alone and one
// at 40 by neither.
struct PartsCase {
    const char* name;
    float left, top, right, bottom;
    size_t order;
    std::vector<PixelRect> expected;
};

void PrintTo(const PartsCase& c, std::ostream* os) { *os << c.name; }

// The floor (rows 520..712, drawn from place 10 on, one seam open at column 300) over a
// backdrop and whatever else.
std::vector<CoverBand> floorBands() { return {{520, 648, 0, 1280, {300}, 10}, {648, 712, 0, 1280, {}, 40}}; }

class VisiblePartsTest : public ::testing::TestWithParam<PartsCase> {};

// What the real frames do: the backdrop is a band too, and hides the clear colour whole,
// while what the backdrop itself must show is cut by the floor only.
TEST(VisibleParts, TheBackdropHidesTheClearColourAndTheFloorHidesPartOfTheBackdrop) {
    std::vector<CoverBand> bands =
        findCoverBands(join({row(0, 1280, 1, 0, 720, 1), row(-15.0f, 64.4f, 21, 520, 584, 2),
                             row(-15.5f, 64.4f, 21, 584, 648, 23)}), kArea);
    ASSERT_EQ(bands.size(), 3u);
    std::vector<PixelRect> parts;
    visibleParts(0, 0, 1280, 720, 0, bands, kArea, parts);
    EXPECT_TRUE(parts.empty());
    // Order 1 is the backdrop's own, so its band does not hide it and the two floor rows do the
    // cutting.
    visibleParts(0, 0, 1280, 720, 1, bands, kArea, parts);
    const std::vector<PixelRect> backdrop{{0, 0, 1280, 520}, {306, 584, 1, 64}, {628, 584, 1, 64},
                                          {950, 584, 1, 64}, {1272, 584, 1, 64}, {0, 648, 1280, 72}};
    EXPECT_EQ(parts, backdrop);
}

// A menu: the shade over the whole area, then the panel, whose opaque middle hides the shade
// there but not around it.
TEST(VisibleParts, APanelHidesTheShadeUnderItsMiddleOnly) {
    std::vector<CoverBand> bands{{151, 570, 300, 980, {}, 7}};
    std::vector<PixelRect> parts;
    visibleParts(0, 0, 1280, 720, 6, bands, kArea, parts);
    const std::vector<PixelRect> expected{{0, 0, 1280, 151}, {0, 151, 300, 419}, {980, 151, 300, 419},
                                          {0, 570, 1280, 150}};
    EXPECT_EQ(parts, expected);
    // A draw beside the panel, level with it, is not touched.
    visibleParts(1000, 200, 1200, 400, 6, bands, kArea, parts);
    ASSERT_EQ(parts.size(), 1u);
    // A draw that no band touches gets the whole area as its one part, not its own bounds.
    EXPECT_EQ(parts[0], kArea);
}

// Where two bands overlap, the rows the first hid keep its open columns.
TEST(VisibleParts, OverlappingBandsNeverHideMoreThanTheFirstLeftOpen) {
    std::vector<CoverBand> bands{{100, 200, 0, 1280, {50}, 5}, {150, 260, 0, 1280, {}, 6}};
    std::vector<PixelRect> parts;
    visibleParts(0, 0, 1280, 720, 1, bands, kArea, parts);
    // Column 50 stays open for all of rows 100 to 200, although the second band covers its rows
    // 150 to 200. Painting a little too much is harmless, while hiding too much would leave a
    // hole.
    const std::vector<PixelRect> expected{{0, 0, 1280, 100}, {50, 100, 1, 100}, {0, 260, 1280, 460}};
    EXPECT_EQ(parts, expected);
}

TEST_P(VisiblePartsTest, DrawsAllButWhatLaterBandsHide) {
    const PartsCase& c = GetParam();
    std::vector<PixelRect> parts{{1, 2, 3, 4}};  // replaced, not added to
    visibleParts(c.left, c.top, c.right, c.bottom, c.order, floorBands(), kArea, parts);
    ASSERT_EQ(parts.size(), c.expected.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(parts[i], c.expected[i]) << "part " << i << ": " << parts[i].x << "," << parts[i].y << " "
                                           << parts[i].w << "x" << parts[i].h;
    }
}

// A draw that is cut has its bounds rounded outwards with a pixel to spare, within the area. For x
// 400 to 500 and y from 480.5 to the floor at 520, the part starts at 399, 479 and measures 501 -
// 399 = 102 by 520 - 479 = 41.
const PartsCase kPartsCases[] = {
    {"the backdrop: above the floor, its open seam, and below it", 0, 0, 1280, 720, 1,
     {{0, 0, 1280, 520}, {300, 520, 1, 128}, {0, 712, 1280, 8}}},
    {"the clear colour, drawn before everything", 0, 0, 1280, 720, 0,
     {{0, 0, 1280, 520}, {300, 520, 1, 128}, {0, 712, 1280, 8}}},
    {"drawn between the two bands, only the lower one hides it", 0, 0, 1280, 720, 20,
     {{0, 0, 1280, 648}, {0, 712, 1280, 8}}},
    {"drawn after the floor, nothing hides it", 0, 0, 1280, 720, 40, {kArea}},
    {"clear of the floor, nothing hides it", 100, 100, 400, 300, 1, {kArea}},
    {"inside the floor away from the seam, hidden whole", 600.5f, 530.2f, 700.5f, 640.7f, 1, {}},
    {"inside the floor across the seam, only the seam (and a pixel more)", 250, 530, 350, 640, 1, {{300, 529, 1, 112}}},
    {"reaching past the floor's top, a margin of a pixel is kept", 400, 480.5f, 500, 600, 1,
     {{399, 479, 102, 41}}},
};

INSTANTIATE_TEST_SUITE_P(Draws, VisiblePartsTest, ::testing::ValuesIn(kPartsCases), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.name; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});

} // namespace
} // namespace eng
