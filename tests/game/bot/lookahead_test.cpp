// The look-ahead bot on one small course per mode: each holds hazards that kill a runner that
// never touches (a pit, teeth, a wall, a ceiling block, a closed cube gate), and the bot must
// see each coming and clear the room, the same way for the same seed. A plain jump is also
// checked against the model the bot plans with, so the model cannot drift from the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/data/Resources.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/GameTypes.h"
#include "game/bot/Bot.h"
#include "game/bot/RunnerModel.h"
#include "game/player/S_Player.h"
#include "game/state/S_Instance.h"
#include "game/world/S_RoomSpawner.h"
#include "game/world/S_Rooms.h"
#include "tests/support/Program.h"
#include "tests/support/TestEngine.h"

namespace {

// Rows 0..6 above the floor row 7 ('=', its top at y 0), the earth row and the deadly row.
struct CourseCase {
    const char* mode;
    const char* what;
    std::vector<std::string> rows;
};

const std::string kFloor = "==============================================================";
const std::string kEarth = "::::::::::::::::::::::::::::::::::::::::::::::::::::::::::::::";
const std::string kPit = "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~";
const std::string kSky = "..............................................................";
const std::string kStone = "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX";

// Thrust and snake both steer by holding: the same course asks each to rise over a gap and
// then get down under a block.
const std::vector<std::string> kGapThenHangingBlock = {
    kStone, kStone,
    "....................................XXXXX.....................",
    "....................................XXXXX.....................",
    "....................................XXXXX.....................", kSky, kSky,
    "==============..........======================================",
    "::::::::::::::..........::::::::::::::::::::::::::::::::::::::", kPit};

const std::vector<CourseCase> kCourses = {
    {"N", "teeth, a ledge to hop onto, then a gap",
     {kSky, kSky, kSky, kSky, kSky, kSky,
      "..........^^^.............XXXXXX..............................",
      "=======================================.....==================",
      "::::::::::::::::::::::::::::::::::::::.....:::::::::::::::::::", kPit}},
    {"G", "a gap in the floor, then teeth on the ceiling",
     {kStone, kStone,
      "..................................MMMMM.......................", kSky, kSky, kSky, kSky,
      "==============......==========================================",
      "::::::::::::::......::::::::::::::::::::::::::::::::::::::::::", kPit}},
    {"T", "a gap to fly over, then a block down from the ceiling", kGapThenHangingBlock},
    {"S", "a gap to glide over, then a block down from the ceiling", kGapThenHangingBlock},
    {"F", "a closed gate under stone, then an open one that the first press closes",
     {"..............XX..................XX..........................",
      "..............XX..................XX..........................",
      "..............XX..................XX..........................",
      "..............XX..................XX..........................",
      "..............YY..................yy..........................",
      "..............YY..................yy..........................",
      "..............YY..................yy..........................", kFloor, kEarth, kPit}},
};

struct Played {
    bool died = false;
    float x = 0;
    int frames = 0;
    std::string tally;
};

// Plays the course from its entry with the bot's input (or no touch at all without a bot)
// until a death, the room's far joint, or twice the frames a straight run needs.
Played play(const CourseCase& c, std::optional<uint64_t> botSeed) {
    test::TestEngine t(test::gameData());
    S_Instance::Reset();
    registerGameTypes(t.engine);
    resolveStartingSkin(t.engine);
    std::string room = "grid\n";
    for (const std::string& row : c.rows) room += row + "\n";
    room += "objects\nTrigger Room_Trigger 0 0\n";
    const auto file = t.dir.path() / (std::string("Bot") + c.mode + ".room");
    test::writeFile(file, room);
    EXPECT_EQ(t.engine.loadSceneNow(std::string("RoomProof_") + c.mode), "");
    EXPECT_TRUE(t.engine.instantiate(t.engine.resources().roomTemplate(file.string()), {0, S_Rooms::kHeight, 0}));
    eng::GameObject* player = t.engine.find("P_Player");
    player->setPosition({0.5f, player->position().y, 0});

    std::optional<Bot> bot;
    if (botSeed) bot.emplace(t.engine, *botSeed, BotPolicy::LookAhead);
    Played p;
    const float goal = S_RoomSpawner::kRoomSpacing + 3;
    for (; p.frames < 300 && !p.died && p.x < goal; ++p.frames) {
        eng::InputSample input;
        if (bot) bot->decide(input);
        t.backend.setFinger(input.touchCount > 0);
        t.engine.frame();
        p.died = t.engine.time().timeScale() == 0;
        p.x = player->position().x;
    }
    if (bot) p.tally = bot->summary();
    S_Instance::Reset();
    return p;
}

TEST(LookAheadBot, ClearsACourseInEachModeWhereNeverTouchingDies) {
    for (const CourseCase& c : kCourses) {
        SCOPED_TRACE(std::string(c.mode) + ": " + c.what);
        Played idle = play(c, std::nullopt);
        EXPECT_TRUE(idle.died) << "a runner that never touches reached x " << idle.x;
        Played bot = play(c, 7);
        EXPECT_FALSE(bot.died) << "died at x " << bot.x << " after " << bot.frames << " frames; " << bot.tally;
        EXPECT_GE(bot.x, S_RoomSpawner::kRoomSpacing + 3);
        EXPECT_NE(bot.tally.find("dodge "), std::string::npos) << bot.tally;
        // The same seed plays the same course the same way, frame for frame.
        Played again = play(c, 7);
        EXPECT_EQ(again.frames, bot.frames);
        EXPECT_EQ(again.x, bot.x);
        EXPECT_EQ(again.tally, bot.tally);
    }
}

// The model's plain jump from flat ground, frame by frame, against the game's own: the
// look-ahead is only as good as this match.
TEST(LookAheadBot, TheModelJumpsAsTheNormalRunnerDoes) {
    test::TestEngine t(test::gameData());
    S_Instance::Reset();
    registerGameTypes(t.engine);
    resolveStartingSkin(t.engine);
    ASSERT_EQ(t.engine.loadSceneNow("Course_N"), "");
    eng::GameObject* player = t.engine.find("P_Player");
    auto* rb = player->getComponent<eng::Rigidbody2D>();
    t.run(10);  // standing on the start ground

    RunnerWorld w;
    w.boxes = {{SeenBox::Kind::Solid, -12, 30, -1, 0}};
    RunnerState s;
    s.x = player->position().x;
    s.y = player->position().y;
    s.vy = rb->velocity().y;
    s.support = supportUnder(w, s);
    ASSERT_EQ(s.support, 0);
    for (int frame = 0; frame < 20; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const bool touch = frame == 0;
        stepFrame(w, s, touch);
        t.backend.setFinger(touch);
        t.run(1);
        EXPECT_NEAR(s.x, player->position().x, 0.02f);
        // Box2D's solver lifts a little more than the plain integration (under a tenth of a
        // unit at the top of the jump): the model jumps a shade low, on the safe side.
        EXPECT_NEAR(s.y, player->position().y, 0.1f);
        EXPECT_LE(s.y, player->position().y + 0.01f);
        EXPECT_NEAR(s.vy, rb->velocity().y, 0.2f);
    }
    EXPECT_FALSE(s.dead);
    EXPECT_EQ(s.support, 0);  // landed again
    S_Instance::Reset();
}

} // namespace
