// Every screen's labels at the longest values they can show: a 10-digit score, coin count and
// best, a player name at its cap of 32 letters (the widest letter), in a window of 1280x720
// and of 480x270. Each label, as drawn (from the draw list, with the renderer's rounding and
// squeeze), stays inside the panel or button it sits on, clear of its frame, or inside the
// screen with a margin; buttons on a panel stay clear of its frame too; an overlay hides the
// screen beneath it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/ui/TextMetrics.h"
#include "engine/ui/UiSystem.h"
#include "game/services/S_LeaderboardScreen.h"
#include "game/state/S_Instance.h"
#include "tests/game/ui/run/RunTestSupport.h"

namespace {

// Ten digits, as many as the counters hold; every digit of the font is as wide as another. Not
// the largest int: the run goes on adding to the score while the screens are opened.
constexpr int kLongest = 1999999999;
const std::string kLongestName(32, 'W');
// From a screen's edge, in reference pixels.
constexpr float kScreenMargin = 8;

struct Box {
    float x0, y0, x1, y1;
    bool inside(const Box& o) const { return x0 >= o.x0 && y0 >= o.y0 && x1 <= o.x1 && y1 <= o.y1; }
    bool holds(eng::Vec2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};

Box boxOf(const eng::DrawItem& item) {
    return {item.center.x - item.size.x / 2, item.center.y - item.size.y / 2, item.center.x + item.size.x / 2,
            item.center.y + item.size.y / 2};
}

// Where a text item lands in a window `scale` times the reference size: the letters at the
// pixel size the renderer asks for, as wide as its rounding can make them, then squeezed to the
// item's limit as the renderer does.
Box drawnText(const eng::DrawItem& item, float scale) {
    const float pixels = std::max(1.0f, std::round(item.fontSize * scale));
    float w = eng::textWidth(item.text, pixels) / eng::kFitSlack;
    const float lines = 1 + static_cast<float>(std::count(item.text.begin(), item.text.end(), '\n'));
    float h = lines * eng::lineHeight(pixels);
    const float squeeze = eng::textSqueeze(item, w, scale);
    w *= squeeze / scale;
    h *= squeeze / scale;
    const float left = item.align == eng::TextAlign::Left ? 0 : item.align == eng::TextAlign::Center ? w / 2 : w;
    return {item.center.x - left, item.center.y - h / 2, item.center.x - left + w, item.center.y + h / 2};
}

// The part of a framed sprite that is clear of its frame and one texel more: the panel's frame
// is two of its 32 texels a side, the buttons' one texel (their darker base is still the face).
bool innerArea(const eng::DrawItem& item, Box& inner) {
    if (item.kind != eng::DrawItem::Kind::Sprite || !item.sprite) return false;
    const Box b = boxOf(item);
    const float w = item.size.x, h = item.size.y;
    if (item.sprite->path == "Textures/UI/Panel") {
        inner = {b.x0 + w * 3 / 32, b.y0 + h * 3 / 32, b.x1 - w * 3 / 32, b.y1 - h * 3 / 32};
        return true;
    }
    if (item.sprite->path == "Textures/UI/Button") {
        inner = {b.x0 + w * 2 / 32, b.y0 + h * 2 / 16, b.x1 - w * 2 / 32, b.y1 - h * 2 / 16};
        return true;
    }
    if (item.sprite->path == "Textures/UI/ButtonSquare") {
        inner = {b.x0 + w * 2 / 24, b.y0 + h * 2 / 24, b.x1 - w * 2 / 24, b.y1 - h * 2 / 24};
        return true;
    }
    return false;
}

struct Screen {
    const char* name;
    const char* scene;
    std::function<void(test::Run&)> open;
};

void press(test::Run& run, std::initializer_list<const char*> path) {
    for (const char* button : path) {
        EXPECT_TRUE(run.click(button)) << button;
        // Long enough for a screen's intro and the leaderboards' sign-in.
        run.settledFrames(20);
    }
}

void longestValues() {
    S_Instance::Score = S_Instance::Coins = kLongest;
    S_Instance::totalCoins = S_Instance::bestScore = S_Instance::bestScorePro = kLongest;
    S_Instance::averageScore = S_Instance::numParties = S_Instance::numTaps = kLongest;
    S_Instance::coinPrice = kLongest;
}

void longestBoards(test::Run& run) {
    eng::GameObject* o = run.find("UI_Leaderboard");
    ASSERT_NE(o, nullptr);
    ScoreStore::Board board;
    for (int i = 0; i < 10; ++i) board.top.push_back({kLongestName, kLongest, "2099-12-31 23:59:59"});
    board.best = kLongest;
    board.rank = kLongest;
    o->getComponent<S_LeaderboardScreen>()->showBoards(board, board, kLongestName);
}

const Screen kScreens[] = {
    {"main menu", "Menu", [](test::Run&) {}},
    {"More", "Menu", [](test::Run& r) { press(r, {"MoreButton"}); }},
    {"Options", "Menu", [](test::Run& r) { press(r, {"MoreButton", "OptionsButton"}); }},
    {"Stats", "Menu", [](test::Run& r) { press(r, {"MoreButton", "StatsButton"}); }},
    {"shop", "Menu", [](test::Run& r) { press(r, {"MoreButton", "ShopButton"}); }},
    {"gifts", "Menu", [](test::Run& r) { press(r, {"MoreButton", "GiftButton"}); }},
    {"leaderboards", "Menu", [](test::Run& r) { press(r, {"MoreButton", "LeaderboardButton"}); longestBoards(r); }},
    {"video overlay", "Menu", [](test::Run& r) { press(r, {"MoreButton", "ShopButton", "VideoButton"}); }},
    {"new skin", "Menu", [](test::Run& r) {
         press(r, {"MoreButton", "ShopButton", "BuyButton"});
         EXPECT_NE(r.find("UI_Discover"), nullptr);
     }},
    {"HUD", "Scene_N", [](test::Run&) {}},
    {"pause", "Scene_N", [](test::Run& r) { press(r, {"PauseButton"}); }},
    {"revive", "Scene_N", [](test::Run& r) { r.die(); }},
    {"revive after a video", "Scene_N", [](test::Run& r) { S_Instance::adWatched = true; r.die(); }},
    {"revive in pro mode", "Scene_N", [](test::Run& r) { S_Instance::promod = true; r.die(); }},
};

TEST(TextFit, EveryScreensLabelsAtTheirLongestStayInsideWhatTheySitOn) {
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.name);
        test::Run run(s.scene);
        ASSERT_EQ(run.loaded, "");
        run.frames(3);
        longestValues();
        s.open(run);
        longestValues();
        run.frames(30);
        if (std::string(s.name) == "leaderboards") longestBoards(run);
        eng::DrawList list;
        run.t.engine.ui().draw(list);
        // An overlay that covers the whole screen hides what was drawn before it.
        size_t first = 0;
        for (size_t i = 0; i < list.items.size(); ++i) {
            const eng::DrawItem& item = list.items[i];
            if (item.kind == eng::DrawItem::Kind::Rect && item.color.a >= 1 && item.size.x >= eng::kReferenceWidth &&
                item.size.y >= eng::kReferenceHeight)
                first = i;
        }
        if (std::string(s.name) == "leaderboards") {
            ASSERT_GT(first, 0u);
            for (size_t i = first; i < list.items.size(); ++i) {
                EXPECT_NE(list.items[i].text, "More");
                EXPECT_NE(list.items[i].text, "Bug");
            }
        }
        int texts = 0;
        for (float scale : {1.0f, 480.0f / 1280.0f}) {
            SCOPED_TRACE(scale == 1 ? "1280x720" : "480x270");
            const Box screen{kScreenMargin, kScreenMargin, eng::kReferenceWidth - kScreenMargin,
                             eng::kReferenceHeight - kScreenMargin};
            for (size_t i = first; i < list.items.size(); ++i) {
                const eng::DrawItem& item = list.items[i];
                const bool text = item.kind == eng::DrawItem::Kind::Text;
                const bool button = item.sprite && item.sprite->path.rfind("Textures/UI/Button", 0) == 0;
                if (!text && !button) continue;
                texts += text;
                const Box drawn = text ? drawnText(item, scale) : boxOf(item);
                // The innermost framed sprite under it, drawn before it: the last one whose
                // inside holds its centre.
                Box within = screen;
                const char* on = "the screen";
                for (size_t j = first; j < i; ++j) {
                    Box inner;
                    if (&list.items[j] != &item && innerArea(list.items[j], inner) &&
                        boxOf(list.items[j]).holds({(drawn.x0 + drawn.x1) / 2, (drawn.y0 + drawn.y1) / 2}) &&
                        (text || list.items[j].sprite->path == "Textures/UI/Panel")) {
                        within = inner;
                        on = list.items[j].sprite->path.c_str();
                    }
                }
                EXPECT_TRUE(drawn.inside(within))
                    << (text ? "\"" + item.text + "\"" : item.sprite->path) << " at " << drawn.x0 << ".." << drawn.x1
                    << " x " << drawn.y0 << ".." << drawn.y1 << " runs out of " << on << " (" << within.x0 << ".."
                    << within.x1 << " x " << within.y0 << ".." << within.y1 << ")";
            }
        }
        EXPECT_GT(texts, 0);
    }
}

} // namespace
