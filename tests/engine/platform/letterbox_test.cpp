#include "engine/platform/Letterbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

struct Case {
    const char* name;
    int width, height;          // window, in pixels
    float scale;                // expected
    float offsetX, offsetY;     // expected
};

// Offsets are whole pixels: half the spare room, rounded.
const Case kCases[] = {
    {"exact", 1280, 720, 1.0f, 0, 0},
    {"exact double", 2560, 1440, 2.0f, 0, 0},
    {"exact half", 640, 360, 0.5f, 0, 0},
    {"wider", 1920, 720, 1.0f, 320, 0},
    {"wider scaled", 2000, 1000, 1000.0f / 720.0f, 111, 0},
    {"taller", 1280, 1024, 1.0f, 0, 152},
    {"portrait", 800, 1280, 0.625f, 0, 415},
    {"odd", 1281, 721, 1281.0f / 1280.0f, 0, 0},
    {"odd taller", 1001, 999, 1001.0f / 1280.0f, 0, 218},
    {"tiny", 3, 2, 3.0f / 1280.0f, 0, 0},
    {"one pixel", 1, 1, 1.0f / 1280.0f, 0, 0},
    {"zero is one pixel", 0, 0, 1.0f / 1280.0f, 0, 0},
    {"negative is one pixel", -5, 720, 1.0f / 1280.0f, 0, 360},
};

class LetterboxTest : public ::testing::TestWithParam<Case> {};

TEST_P(LetterboxTest, FitsCentredWithoutStretching) {
    const Case& c = GetParam();
    Letterbox box = fitLetterbox(c.width, c.height);
    EXPECT_FLOAT_EQ(box.scale, c.scale);
    EXPECT_FLOAT_EQ(box.offsetX, c.offsetX);
    EXPECT_FLOAT_EQ(box.offsetY, c.offsetY);

    // The whole reference area is inside the window, and it touches both edges of one axis.
    float w = static_cast<float>(std::max(c.width, 1)), h = static_cast<float>(std::max(c.height, 1));
    const float eps = 1e-3f;
    EXPECT_GE(box.offsetX, 0);
    EXPECT_GE(box.offsetY, 0);
    EXPECT_LE(box.offsetX + box.width(), w + eps);
    EXPECT_LE(box.offsetY + box.height(), h + eps);
    EXPECT_TRUE(std::abs(box.width() - w) < eps || std::abs(box.height() - h) < eps);
    // Uniform scale: the aspect ratio is the reference's.
    EXPECT_NEAR(box.width() / box.height(), kReferenceWidth / kReferenceHeight, 1e-4);
    // Bars are split evenly, to within the pixel lost by rounding.
    EXPECT_NEAR(box.offsetX, w - box.offsetX - box.width(), 1.0f + eps);
    EXPECT_NEAR(box.offsetY, h - box.offsetY - box.height(), 1.0f + eps);
}

TEST_P(LetterboxTest, PointsRoundTrip) {
    const Case& c = GetParam();
    Letterbox box = fitLetterbox(c.width, c.height);
    const Vec2 points[] = {{0, 0},      {1280, 720}, {640, 360}, {1280, 0},
                           {0, 720},    {24, 696},   {1000.5f, 13.25f}};
    for (Vec2 p : points) {
        Vec2 back = box.toReference(box.toWindow(p));
        // Well under a reference pixel even where float precision is spread over a tiny scale.
        EXPECT_NEAR(back.x, p.x, 0.05) << c.name << " x of " << p.x << "," << p.y;
        EXPECT_NEAR(back.y, p.y, 0.05) << c.name << " y of " << p.x << "," << p.y;
    }
    // The reference corners land on the edges of the area in the window.
    Vec2 topLeft = box.toWindow({0, 0}), bottomRight = box.toWindow({1280, 720});
    EXPECT_FLOAT_EQ(topLeft.x, box.offsetX);
    EXPECT_FLOAT_EQ(topLeft.y, box.offsetY);
    EXPECT_NEAR(bottomRight.x, box.offsetX + box.width(), 1e-3);
    EXPECT_NEAR(bottomRight.y, box.offsetY + box.height(), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, LetterboxTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string n = info.param.name;
                             std::replace(n.begin(), n.end(), ' ', '_');
                             return n;
                         });

// A press on a button lands on it; a press in a bar lands outside the reference area.
TEST(Letterbox, WindowPointsMapToReference) {
    struct Press {
        int width, height;
        Vec2 window;
        Vec2 reference;
    };
    const Press presses[] = {
        {1280, 720, {100, 200}, {100, 200}},
        {2560, 1440, {200, 400}, {100, 200}},
        {1920, 720, {320, 0}, {0, 0}},          // left edge of the area, past the bar
        {1920, 720, {960, 360}, {640, 360}},    // window centre is reference centre
        {1920, 720, {100, 360}, {-220, 360}},   // in the left bar
        {1280, 1024, {640, 100}, {640, -52}},   // in the top bar
        {1280, 1024, {1279, 871}, {1279, 719}},
    };
    for (const Press& p : presses) {
        Vec2 r = fitLetterbox(p.width, p.height).toReference(p.window);
        EXPECT_NEAR(r.x, p.reference.x, 1e-3) << p.width << "x" << p.height;
        EXPECT_NEAR(r.y, p.reference.y, 1e-3) << p.width << "x" << p.height;
    }
}

} // namespace
} // namespace eng
