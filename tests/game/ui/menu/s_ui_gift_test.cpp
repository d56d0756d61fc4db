// The gift board: which gifts are out of reach, ready or claimed for a best score, the
// thresholds at and below, claiming (once, saved at once), and the board reopened.
#include <gtest/gtest.h>

#include "game/ui/menu/S_UI_Gift.h"
#include "tests/game/ui/menu/MenuTestSupport.h"

namespace {

using test::MenuGame;

// Opens the gift board with a chosen best score and reads each of its nine gifts through the
// picture on its button and the coin and amount in its cell. Board is the shared fixture: its
// callback sets the registry before the board opens, and its helpers turn a gift number into
// object names. The tests then compare the coins, the gift flags in S_Instance and the save file
// after presses.
constexpr const char* kNo = "Textures/UI/Menu/GiftNo";
// The picture names are easy to mix up: GiftEmpty is a gift in reach and not yet claimed, GiftYes
// one already taken.
constexpr const char* kReady = "Textures/UI/Menu/GiftEmpty";
constexpr const char* kClaimed = "Textures/UI/Menu/GiftYes";

struct Board {
    explicit Board(const std::function<void()>& before = {})
        : g(before, {"MoreButton", "GiftButton"}) {}
    std::string button(int n) const { return g.picture(cell(n) + "/Gift" + std::to_string(n) + "Button"); }
    bool rewardShown(int n) const { return g.object(cell(n) + "/Coin") && g.object(cell(n) + "/Amount"); }
    // Tells whether the button could be pressed, not whether coins were paid: a gift out of reach
    // or already claimed still gives true.
    bool claim(int n) { return g.press("Gift" + std::to_string(n) + "Button"); }
    static std::string cell(int n) { return "Gift" + std::to_string(n); }
    MenuGame g;
};

// The threshold test is "at least", and only the normal-mode best counts.
TEST(S_UI_Gift, TheBestScoreDecidesWhichGiftsAreInReach) {
    // Pairs such as 4999 and 5000 sit just below and exactly on a threshold, taking `reached` from
    // 1 to 2. In the last row a pro best of 500000 beside a normal best of 999 reaches nothing.
    const struct { int best, bestPro, reached; } cases[] = {
        {0, 0, 0},       {999, 0, 0},       {1000, 0, 1},     {4999, 0, 1},    {5000, 0, 2},
        {49999, 0, 6},   {50000, 0, 7},     {99999, 0, 8},    {100000, 0, 9},  {2000000000, 0, 9},
        {999, 500000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "best " << c.best << " pro " << c.bestPro);
        Board b([&] {
            S_Instance::bestScore = c.best;
            S_Instance::bestScorePro = c.bestPro;
        });
        ASSERT_EQ(b.g.screen(), "UI_Gift");
        for (int n = 1; n <= 9; ++n) {
            const bool reached = n <= c.reached;
            EXPECT_EQ(b.button(n), reached ? kReady : kNo) << "gift " << n;
            EXPECT_EQ(b.rewardShown(n), reached) << "gift " << n;
        }
    }
}

TEST(S_UI_Gift, TapsOnGiftsOutOfReachDoNothing) {
    Board b([] { S_Instance::bestScore = 999; });
    for (int n = 1; n <= 9; ++n) ASSERT_TRUE(b.claim(n));
    EXPECT_EQ(S_Instance::totalCoins, 0);
    EXPECT_FALSE(S_Instance::gift1 || S_Instance::gift9);
    EXPECT_FALSE(b.g.saved());
}

TEST(S_UI_Gift, ClaimingAllNineAddsTheirRewardsOnceAndSavesEachAtOnce) {
    Board b([] {
        S_Instance::bestScore = 100000;
        S_Instance::totalCoins = 7;
    });
    const int rewards[] = {50, 100, 200, 400, 800, 1500, 1750, 2000, 5000};
    int expected = 7;
    bool* flags[] = {&S_Instance::gift1, &S_Instance::gift2, &S_Instance::gift3, &S_Instance::gift4, &S_Instance::gift5,
                     &S_Instance::gift6, &S_Instance::gift7, &S_Instance::gift8, &S_Instance::gift9};
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE(n);
        // Removed first, so that saved() below reports this claim's own save and not an earlier
        // one.
        std::filesystem::remove(b.g.savePath());
        ASSERT_TRUE(b.claim(n));
        // From the starting 7 coins: 57 after gift 1, 157 after gift 2, 11807 after gift 9.
        expected += rewards[n - 1];
        EXPECT_EQ(S_Instance::totalCoins, expected);
        EXPECT_TRUE(*flags[n - 1]);
        EXPECT_EQ(b.button(n), kClaimed);
        EXPECT_FALSE(b.rewardShown(n));
        EXPECT_TRUE(b.g.saved());
        // A second tap on the gift just claimed: no coins, no save.
        std::filesystem::remove(b.g.savePath());
        ASSERT_TRUE(b.claim(n));
        EXPECT_EQ(S_Instance::totalCoins, expected);
        EXPECT_FALSE(b.g.saved());
    }
    EXPECT_EQ(expected - 7, 11800);
}

TEST(S_UI_Gift, AReopenedBoardShowsClaimsAndHidesTheirRewards) {
    Board b([] {
        S_Instance::bestScore = 30000;
        S_Instance::gift2 = true;
        S_Instance::gift9 = true;  // set, but out of reach: the threshold decides first
        test::saveThenForget();
    });
    ASSERT_TRUE(b.claim(4));
    b.g.press("BackButton");
    b.g.press("GiftButton");
    ASSERT_EQ(b.g.screen(), "UI_Gift");
    // A best of 30000 reaches gifts 1 to 5; of these, gift 2 was already claimed at the start and
    // gift 4 was claimed just now.
    const char* want[] = {kReady, kClaimed, kReady, kClaimed, kReady, kNo, kNo, kNo, kNo};
    for (int n = 1; n <= 9; ++n) {
        EXPECT_EQ(b.button(n), want[n - 1]) << n;
        EXPECT_EQ(b.rewardShown(n), want[n - 1] == kReady) << n;
    }
    // Only gift 4 pays here; the flag set beforehand on gift 2 adds no coins.
    EXPECT_EQ(S_Instance::totalCoins, 400);
}

// The balance cannot wrap round to a negative number, whatever a save held.
TEST(S_UI_Gift, AClaimNearTheLargestBalanceStopsThere) {
    // The balance starts 647 below the int maximum and gift 9 pays 5000, so a plain sum would
    // overflow by 4353.
    Board b([] {
        S_Instance::bestScore = 100000;
        S_Instance::totalCoins = 2147483000;
    });
    ASSERT_TRUE(b.claim(9));
    EXPECT_EQ(S_Instance::totalCoins, 2147483647);
}

} // namespace
