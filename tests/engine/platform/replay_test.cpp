// The replay file and the two backends that write and play it: what a recording backend
// writes down, a replay backend hands back frame for frame, through the text file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/platform/replay/Replay.h"
#include "engine/platform/replay/ReplayBackends.h"

namespace {

// One frame as a caller receives it, its length and its input held together so that describe can
// turn both into one comparable line.
struct Seen {
    double seconds;
    eng::InputSample sample;
};

// Flattening a frame to text lets whole runs be compared as vectors of strings, and a mismatch
// prints readably. std::to_string gives six decimals, so 1/30 becomes "0.033333" and smaller
// differences vanish here; exactness is tested separately below. Clicks are listed before pointer
// events, so the line doesn't show how the two kinds were interleaved.
std::string describe(const Seen& s) {
    std::string out = std::to_string(s.seconds) + " t" + std::to_string(s.sample.touchCount) +
                      " m" + std::to_string(s.sample.mouseLeft) + " f" + std::to_string(s.sample.focused) +
                      " b" + std::to_string(s.sample.backPresses) + " q" + std::to_string(s.sample.quit);
    for (const std::string& c : s.sample.clicks) out += " click:" + c;
    for (const eng::PointerEvent& p : s.sample.pointer)
        out += std::string(p.kind == eng::PointerEvent::Kind::Down ? " down@" : " up@") + std::to_string(p.position.x) +
               "," + std::to_string(p.position.y);
    return out;
}

// Drives a backend as the engine does: the frame's seconds first, then its input.
std::vector<std::string> drive(eng::Backend& backend, int frames, eng::HeadlessBackend* live = nullptr) {
    std::vector<std::string> out;
    for (int f = 0; f < frames; ++f) {
        // Pushed before this frame is polled, so the press belongs to frame 3's own sample. Only
        // the recording run passes `live`; at playback the same events have to come out of the
        // replay.
        if (live && f == 3) live->pushPointer({eng::PointerEvent::Kind::Down, {12.5f, 700.25f}});
        if (live && f == 4) live->pushPointer({eng::PointerEvent::Kind::Up, {13.0f, 701.0f}});
        // The button is not released afterwards, which is why frames 7 and 8 are expected to read
        // m1.
        if (live && f == 6) live->setMouse(true);
        // A fresh sample for each frame, so nothing left from the frame before can slip into this
        // one's line.
        Seen s;
        s.seconds = backend.frameSeconds();
        backend.pollInput(f, s.sample);
        out.push_back(describe(s));
    }
    return out;
}

TEST(Replay, WhatWasRecordedPlaysBackFrameForFrameThroughTheFile) {
    eng::HeadlessBackend live(1.0 / 30.0);
    std::string error;
    // Each script line is a frame number and an event. Several events may share a frame: the two
    // backs on 5 must add up to b2, and both clicks on 2 must keep their order.
    ASSERT_TRUE(live.script().parse("1 down\n2 up\n2 click PlayButton\n2 click Other\n5 back\n5 back\n"
                                    "7 focus-lost\n9 focus-gained\n10 down\n10 up\n",
                                    error))
        << error;
    eng::Replay recorded;
    eng::RecordingBackend recorder(live, recorded);
    // What the recorder hands on is kept as the reference, while the same frames are written into
    // `recorded`.
    std::vector<std::string> original = drive(recorder, 12, &live);
    EXPECT_EQ(recorded.frames, 12u);

    eng::Replay read;
    ASSERT_TRUE(read.parse(recorded.text(), error)) << error;
    // Writing out what was read must give the same text, so the format loses nothing between
    // writing and reading.
    EXPECT_EQ(read.text(), recorded.text());
    // The idle backend runs at 0.5 s a frame, unlike the recording's 1/30 s, so matching times can
    // only have come from the replay.
    eng::HeadlessBackend idle(0.5);
    eng::ReplayBackend player(idle, read);
    EXPECT_EQ(drive(player, 12), original);
    // Focus lost in frame 7's poll leaves frame 8 without time; the tap on frame 10 is one
    // frame of touch.
    EXPECT_EQ(original[7], "0.033333 t0 m1 f0 b0 q0");
    EXPECT_EQ(original[8], "0.000000 t0 m1 f0 b0 q0");
    EXPECT_EQ(original[2], "0.033333 t0 m0 f1 b0 q0 click:PlayButton click:Other");
    EXPECT_EQ(original[3], "0.033333 t0 m0 f1 b0 q0 down@12.500000,700.250000");
    EXPECT_EQ(original[5], "0.033333 t0 m0 f1 b2 q0");
    // "0.033333 " takes nine characters, so the touch count starts at index 9. The check covers
    // just that field; the other fields of these frames were compared with the playback above.
    EXPECT_EQ(original[10].substr(9, 2), "t1");
    EXPECT_EQ(original[11].substr(9, 2), "t0");
}

// Exact equality is meant here, not a float tolerance. Six decimals, as std::to_string prints,
// would turn -1e-7 into zero and cut 0.30000000000000004 short, and a replayed session could then
// drift from the recorded one.
TEST(Replay, FrameTimesAndPositionsComeBackBitForBit) {
    eng::Replay r;
    const double odd = 0.1 + 0.2;  // not a short decimal
    r.events.push_back({0, eng::Replay::Event::Kind::Seconds, odd, {}, {}});
    r.events.push_back({0, eng::Replay::Event::Kind::PointerDown, 0, {1.0f / 3.0f, -1e-7f}, {}});
    // Frames count from 0 and an event must lie below the frame count, so an event at frame 0
    // needs a count of at least 1.
    r.frames = 1;
    eng::Replay back;
    std::string error;
    ASSERT_TRUE(back.parse(r.text(), error)) << error;
    ASSERT_EQ(back.events.size(), 2u);
    EXPECT_EQ(back.events[0].number, odd);
    EXPECT_EQ(back.events[1].at.x, 1.0f / 3.0f);
    EXPECT_EQ(back.events[1].at.y, -1e-7f);
}

TEST(Replay, AQuitIsPlayedBackAndTheWindowsOwnCloseStillCounts) {
    eng::Replay r;
    std::string error;
    // The length is given at frame 0 only, yet frames 1 and 2 are expected to last 0.5 s too: it
    // holds until another event changes it. "end 3" covers frames 0 to 2.
    ASSERT_TRUE(r.parse("tavrune-replay 1\n0 seconds 0.5\n2 quit\nend 3\n", error)) << error;
    eng::HeadlessBackend idle;
    eng::ReplayBackend player(idle, r);
    std::vector<std::string> seen = drive(player, 3);
    EXPECT_EQ(seen[1], "0.500000 t0 m0 f1 b0 q0");
    EXPECT_EQ(seen[2], "0.500000 t0 m0 f1 b0 q1");
}

// `error` is the beginning of the expected message: the line number, a colon and the reason, cut
// off where the rest doesn't matter.
struct BadReplay {
    const char* text;
    const char* error;
};

TEST(Replay, DamagedFilesAreRefusedWithTheLineAndTheReason) {
    // Limits are tried just outside: touch 11 against a top of 10, and an event at frame 5 of a
    // 5-frame session, whose last frame is 4. That one is reported at the end line, where the
    // count becomes known. 1e400 is beyond a double and the twenty nines beyond 64 bits, so
    // overflow must be refused, not wrapped or clamped.
    const BadReplay cases[] = {
        {"", "1: empty"},
        {"tavrune-replay 2\nend 1\n", "1: not a replay"},
        {"tavrune-replay 1\n0 seconds 0.1\n", "2: the replay is cut short"},
        {"tavrune-replay 1\nend 1\n0 touch 1\n", "3: nothing may follow"},
        {"tavrune-replay 1\nend\n", "2: end needs the frame count"},
        {"tavrune-replay 1\nend 1000000001\n", "2: end needs the frame count"},
        {"tavrune-replay 1\n5 touch 1\nend 5\n", "3: the session ran 5 frames, but an event is at frame 5"},
        {"tavrune-replay 1\n5 touch 1\n4 touch 0\nend 9\n", "3: frame 4 comes after a later frame"},
        {"tavrune-replay 1\n0 touch 11\nend 1\n", "2: touch needs a whole number from 0 to 10"},
        {"tavrune-replay 1\n0 touch -1\nend 1\n", "2: touch needs"},
        {"tavrune-replay 1\n0 mouse 2\nend 1\n", "2: mouse needs"},
        {"tavrune-replay 1\n0 seconds nan\nend 1\n", "2: seconds needs a number from 0 to 1"},
        {"tavrune-replay 1\n0 seconds 1e400\nend 1\n", "2: seconds needs"},
        {"tavrune-replay 1\n0 seconds 2\nend 1\n", "2: seconds needs"},
        {"tavrune-replay 1\n0 pointer-down 1 inf\nend 1\n", "2: pointer-down needs two coordinates"},
        {"tavrune-replay 1\n0 pointer-up 1e9 0\nend 1\n", "2: pointer-up needs two coordinates"},
        {"tavrune-replay 1\n0 click\nend 1\n", "2: click needs an object name"},
        {"tavrune-replay 1\n0 jump\nend 1\n", "2: unknown event \"jump\""},
        {"tavrune-replay 1\n0 quit now\nend 1\n", "2: unexpected \"now\" after quit"},
        {"tavrune-replay 1\n0 quit\nseed 1\nend 1\n", "3: \"seed\" comes after the first frame"},
        {"tavrune-replay 1\nseed 1\nseed 2\nend 1\n", "3: seed is given twice"},
        {"tavrune-replay 1\nseed\nend 1\n", "2: seed needs one printable word"},
        {"tavrune-replay 1\nseed 1 2\nend 1\n", "2: unexpected \"2\" after the value of seed"},
        {"tavrune-replay 1\n\xff 1\nend 1\n", "2: expected a frame number, a header key or end, got \"\\xff\""},
        {"tavrune-replay 1\n99999999999999999999 quit\nend 1\n", "2: expected a frame number"},
    };
    for (const BadReplay& c : cases) {
        SCOPED_TRACE(c.text);
        eng::Replay r;
        std::string error;
        EXPECT_FALSE(r.parse(c.text, error));
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        // A refused file leaves no events or header behind, even when good lines came before the
        // bad one, as "5 touch 1" does before "4 touch 0".
        EXPECT_TRUE(r.events.empty());
        EXPECT_TRUE(r.header.empty());
    }
}

// One Replay serves all three parses, so a refusal must not spoil the next attempt.
TEST(Replay, LongLinesAndLargeFilesAreRefused) {
    eng::Replay r;
    std::string error;
    EXPECT_FALSE(r.parse("tavrune-replay 1\n0 click " + std::string(600, 'a') + "\nend 1\n", error));
    EXPECT_EQ(error, "2: the line is longer than 512 bytes");
    // One byte over the limit. The message is about size, not about the missing first line, so
    // size has to be checked before the lines are read.
    EXPECT_FALSE(r.parse(std::string(eng::Replay::kMaxBytes + 1, '\n'), error));
    EXPECT_EQ(error, "1: the replay is larger than 256 MiB");
    // A header value may hold a small file.
    EXPECT_TRUE(r.parse("tavrune-replay 1\nsave " + std::string(2000, 'a') + "\nend 0\n", error)) << error;
    // The 512-byte limit that refused the click line doesn't apply to header lines, and the value
    // arrives whole. "end 0" shows that a session without frames is valid.
    EXPECT_EQ(r.find("save")->size(), 2000u);
}

} // namespace
