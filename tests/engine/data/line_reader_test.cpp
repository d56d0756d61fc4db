// The line reader under the input script, recording and room readers: where lines end, which
// "\r" goes, what the numbers are, and how a file from outside is refused before any line is
// read (missing, not a regular file, past its bound). Then the three readers on one text saved
// with either line ending: the same result and the same faults at the same lines.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "engine/data/Fields.h"
#include "engine/data/LineReader.h"
#include "engine/data/Resources.h"
#include "engine/data/RoomFile.h"
#include "engine/platform/headless/InputScript.h"
#include "engine/platform/replay/Replay.h"
#include "tests/support/TestEngine.h"

namespace {

std::vector<std::string> linesOf(const std::string& text, int& count) {
    eng::LineReader reader(text);
    std::vector<std::string> out;
    for (std::string_view line; reader.next(line);) {
        out.emplace_back(line);
        EXPECT_EQ(reader.number(), int(out.size()));
    }
    count = reader.number();
    return out;
}

TEST(LineReader, SplitsLinesAsWrittenWithEitherEnding) {
    using L = std::vector<std::string>;
    const struct {
        const char* name;
        std::string text;
        L lines;
    } cases[] = {
        {"empty", "", L{}},
        {"one line, no final newline", "a b", L{"a b"}},
        {"one line", "a b\n", L{"a b"}},
        {"Windows endings", "one\r\ntwo\r\n", L{"one", "two"}},
        {"Windows endings, no final newline", "one\r\ntwo", L{"one", "two"}},
        {"mixed endings", "one\ntwo\r\nthree\n", L{"one", "two", "three"}},
        {"a lone newline is one empty line", "\n", L{""}},
        {"blank lines count", "\n\r\n\nx\n", L{"", "", "", "x"}},
        {"only one carriage return goes", "a\r\r\n", L{"a\r"}},
        {"a carriage return inside a line stays", "a\rb\n", L{"a\rb"}},
        {"a last carriage return with no newline goes", "a\nb\r", L{"a", "b"}},
        {"a NUL is part of its line", std::string("a\0b\nc", 5), L{std::string("a\0b", 3), "c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int count = -1;
        EXPECT_EQ(linesOf(c.text, count), c.lines);
        EXPECT_EQ(count, int(c.lines.size()));
    }
}

TEST(LineReader, FaultsNameTheLineAndTheBounds) {
    eng::LineReader reader("first\nsecond\r\nthird");
    EXPECT_EQ(reader.fault("nothing read yet"), "0: nothing read yet");
    std::string_view line;
    ASSERT_TRUE(reader.next(line) && reader.next(line));
    EXPECT_EQ(reader.fault("bad word"), "2: bad word");

    std::string error = "untouched";
    const std::string exact(eng::InputScript::kMaxBytes, 'x');
    EXPECT_TRUE(eng::LineReader::fits(exact, eng::InputScript::kMaxBytes, "the script", error));
    EXPECT_EQ(error, "untouched");
    EXPECT_FALSE(eng::LineReader::fits(exact + "\n", eng::InputScript::kMaxBytes, "the script", error));
    EXPECT_EQ(error, "1: the script is larger than 4 MiB");
    EXPECT_EQ(eng::LineReader::tooLong(256), "the line is longer than 256 bytes");
}

TEST(LineReader, AFileIsReadWholeOrRefusedWithItsReason) {
    test::TempDir dir;
    const std::string good = (dir.path() / "good.txt").string(), big = (dir.path() / "big.txt").string();
    const std::string fifo = (dir.path() / "pipe").string(), missing = (dir.path() / "none").string();
    test::writeFile(good, "1 down\r\n");
    test::writeFile(big, std::string(1025, 'x'));
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        bool read;
        const char* why;
        int error;
    } cases[] = {
        {good, true, "", 0},
        {missing, false, "no such file", ENOENT},
        {big, false, "larger than 1 KiB", EFBIG},
        // Neither may hold the reader up or be taken for text.
        {dir.path().string(), false, "not a regular file", 0},
        {fifo, false, "not a regular file", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string text, why;
        errno = 0;
        EXPECT_EQ(eng::readTextFile(c.path, 1024, text, why), c.read);
        if (c.read) {
            EXPECT_EQ(text, "1 down\r\n");
            continue;
        }
        EXPECT_EQ(why, c.why);
        if (c.error) {
            EXPECT_EQ(errno, c.error);
        }
    }

    // A reader's "LINE: reason" is placed in its file; a file that cannot be read is said by path.
    auto failsOnLineTwo = [](const std::string& text, std::string& why) {
        eng::LineReader lines(text);
        std::string_view line;
        while (lines.next(line))
            if (lines.number() == 2) {
                why = lines.fault("broken");
                return false;
            }
        return true;
    };
    test::writeFile(good, "fine\r\nbroken\r\n");
    std::string error;
    EXPECT_FALSE(eng::parseTextFile(good, 1024, failsOnLineTwo, error));
    EXPECT_EQ(error, good + ":2: broken");
    EXPECT_FALSE(eng::parseTextFile(missing, 1024, failsOnLineTwo, error));
    EXPECT_EQ(error, missing + ": no such file");
    EXPECT_FALSE(eng::parseTextFile(big, 1024, failsOnLineTwo, error));
    EXPECT_EQ(error, big + ": larger than 1 KiB");
}

std::string withWindowsEndings(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

// What a reader made of a text, or the fault it said: the same for both line endings.
struct Reader {
    const char* name;
    std::string good, bad;
    std::function<std::string(const std::string&)> read;
};

std::string scriptRead(const std::string& text) {
    eng::InputScript script;
    std::string error;
    if (!script.parse(text, error)) return error;
    std::string out;
    for (uint64_t frame = 0; frame < 20; ++frame)
        if (const eng::InputScript::Frame* f = script.at(frame))
            out += std::to_string(frame) + (f->tap ? " tap" : f->finger == true ? " down" : " up") +
                   std::to_string(f->clicks.size()) + ";";
    return out;
}

std::string replayRead(const std::string& text) {
    eng::Replay replay;
    std::string error;
    return replay.parse(text, error) ? replay.text() : error;
}

std::string roomRead(const std::string& text) {
    try {
        eng::RoomFile room = eng::parseRoomFile(text, "r.room", "R", nullptr);
        std::string out;
        for (const std::string& row : room.rows) out += row + "|";
        for (const auto& o : room.objects) out += o.name + "@" + std::to_string(o.at.line) + ";";
        return out;
    } catch (const eng::DataError& e) {
        return e.what();
    }
}

TEST(LineReader, TheReadersReadWindowsLineEndingsAsWritten) {
    const Reader readers[] = {
        {"input script", "# taps\n2 down\n2 up\n5 down\n9 up\n9 click Play\n", "2 down\n\n3 jump\n", scriptRead},
        {"recording", "tavrune-replay 1\nseed 4\n0 seconds 0.5\n3 touch 1\nend 5\n",
         "tavrune-replay 1\nseed 4\n3 touch 11\nend 5\n", replayRead},
        {"room", "legend\n= tile Floor\ngrid\n....\n====\nobjects\nSign Crate 1 2\n",
         "legend\n= tile Floor\ngrid\n..?.\n====\n", roomRead},
    };
    for (const Reader& r : readers) {
        SCOPED_TRACE(r.name);
        const std::string good = r.read(r.good), bad = r.read(r.bad);
        EXPECT_EQ(r.read(withWindowsEndings(r.good)), good);
        EXPECT_EQ(r.read(withWindowsEndings(r.bad)), bad);
        EXPECT_NE(good, bad);
    }
    // What each made of it, and where each fault is.
    EXPECT_EQ(scriptRead(readers[0].good), "2 tap0;5 down0;9 up1;");
    EXPECT_EQ(scriptRead(readers[0].bad), "3: unknown event \"jump\" (expected down, up, click, back, focus-lost or focus-gained)");
    EXPECT_EQ(replayRead(readers[1].bad), "3: touch needs a whole number from 0 to 10");
    EXPECT_EQ(roomRead(readers[2].good), "....|====|Sign@7;");
    EXPECT_EQ(roomRead(readers[2].bad), "r.room:4:3: letter '?' is not in the legend");
}

// A line's bound counts the line, not its ending: a line of exactly the bound reads with
// either ending, one byte more is refused at its line.
TEST(LineReader, LineBoundsCountTheLineWithoutItsEnding) {
    const std::string name(eng::InputScript::kMaxLine - 8, 'n');  // "0 click " is 8 bytes
    for (const char* ending : {"\n", "\r\n"}) {
        SCOPED_TRACE(ending[0] == '\r' ? "CRLF" : "LF");
        eng::InputScript script;
        std::string error;
        EXPECT_TRUE(script.parse("0 click " + name + ending, error)) << error;
        EXPECT_FALSE(script.parse("# fine\n0 click " + name + "n" + ending, error));
        EXPECT_EQ(error, "2: the line is longer than 256 bytes");
    }
}

// Loaded from a file, each reader puts the file's name in front of its fault, and refuses a
// file past its bound or one that is not a regular file before reading a line.
TEST(LineReader, TheReadersSayTheirFileAndRefuseWhatIsNoText) {
    test::TempDir dir;
    const std::string script = (dir.path() / "touches.txt").string(), replay = (dir.path() / "run.replay").string();
    const std::string room = (dir.path() / "Big.room").string(), fifo = (dir.path() / "Pipe.room").string();
    test::writeFile(script, "1 down\r\n1 sideways\r\n");
    test::writeFile(replay, "tavrune-replay 1\r\nend x\r\n");
    test::writeFile(room, std::string(eng::kMaxRoomFileBytes + 1, '#'));
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    std::string error;
    EXPECT_FALSE(eng::InputScript().load(script, error));
    EXPECT_EQ(error, script + ":2: unknown event \"sideways\" (expected down, up, click, back, focus-lost or focus-gained)");
    EXPECT_FALSE(eng::Replay().load(replay, error));
    EXPECT_EQ(error, replay + ":2: end needs the frame count, a whole number up to 1000000000");
    EXPECT_FALSE(eng::Replay().load(fifo, error));
    EXPECT_EQ(error, fifo + ": not a regular file");

    test::TestEngine t;
    auto roomFault = [&](const std::string& file) {
        try {
            t.engine.resources().roomFile(file);
        } catch (const eng::DataError& e) {
            return std::string(e.what());
        }
        return std::string("read");
    };
    EXPECT_EQ(roomFault(room), room + ":1:1: larger than 1024 KiB");
    EXPECT_EQ(roomFault(fifo), fifo + ":1:1: cannot be read");
    EXPECT_EQ(roomFault((dir.path() / "None.room").string()), (dir.path() / "None.room").string() + ":1:1: cannot be read");
}

} // namespace
