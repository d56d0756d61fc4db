// What the game and the score service agree on: names, keys and signatures, and the game's
// player key and queue files in the data directory.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "engine/core/Log.h"
#include "game/services/BoardsProtocol.h"
#include "game/services/PlayerKey.h"
#include "game/services/SubmissionQueue.h"
#include "tests/support/Program.h"

// Checks the rules that score submissions rest on, working upward from plain text to files on
// disk. Names are reduced to a bounded, printable form, and a signature is tied to one body and
// one player id derived from a private key. That key has to survive reloads from its directory,
// and queued bodies with their signatures have to come back in a fixed order. The file tests each
// use a fresh temporary directory, so they share no state.
TEST(BoardsProtocol, NamesAreCleanedOfControlsAndBadTextAndCapped) {
    struct Case {
        const char* raw;
        const char* clean;
    } cases[] = {
        {"Ada", "Ada"},
        {"  Ada \t\n Lovelace  ", "Ada Lovelace"},
        {"A\x07" "d\x1b[31ma", "Ad[31ma"},
        {"Bad\xff\xfe" "Bytes", "BadBytes"},
        {"over\xc0\xaflong", "overlong"},
        {"\xe2\x80\xae" "evil", "evil"},  // a right-to-left override
        {"Zo\xc3\xab \xe2\x98\x85", "Zo\xc3\xab \xe2\x98\x85"},
        {"\x7f\xc2\x9f", "Player"},
        {"", "Player"},
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuvwx"},
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"},
    };
    // The cap counts characters, not bytes: 26 two-byte letters come back as 24, which is 48
    // bytes, just as the 26 ASCII letters stop at x.
    for (const Case& c : cases) EXPECT_EQ(boards::cleanName(c.raw), c.clean) << c.raw;
}

TEST(BoardsProtocol, ASignatureProvesTheExactBodyAndThePlayer) {
    // Keys are new on each run, so the checks compare relations between keys, ids and signatures
    // and never fixed values.
    const std::string key = boards::newPrivateKey(), other = boards::newPrivateKey();
    const std::string id = boards::playerIdOf(key);
    ASSERT_TRUE(boards::isHexId(id, boards::kPlayerIdChars));
    EXPECT_EQ(boards::playerIdOf(key), id) << "the id is the key's, every time";
    const std::string body = "{\"score\":231}";
    const std::string signature = boards::sign(key, body);
    EXPECT_TRUE(boards::verify(id, body, signature));
    EXPECT_FALSE(boards::verify(id, "{\"score\":232}", signature));
    EXPECT_FALSE(boards::verify(boards::playerIdOf(other), body, signature));
    EXPECT_FALSE(boards::verify(id, body, boards::sign(other, body)));
    // Malformed input must give false: here a signature two characters short, then one of full
    // length with non-hex letters, then an id of the right length ending in g.
    EXPECT_FALSE(boards::verify(id, body, signature.substr(2)));
    EXPECT_FALSE(boards::verify(id, body, "zz" + signature.substr(2)));
    EXPECT_FALSE(boards::verify(id.substr(1) + "g", body, signature));
    EXPECT_EQ(boards::sign("short", body), "");
}

TEST(PlayerKey, IsMadeOnceReadableByItsOwnerOnlyAndReplacedWhenDamaged) {
    test::TempDir dir;
    eng::Log log;
    const PlayerKey first = PlayerKey::loadOrCreate(dir.path().string(), log);
    ASSERT_EQ(first.playerId.size(), boards::kPlayerIdChars);
    struct stat st {};
    ASSERT_EQ(::stat((dir.path() / "boards-player.key").c_str(), &st), 0);
    // The mask drops the file-type bits that stat puts in the same field.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(PlayerKey::loadOrCreate(dir.path().string(), log).playerId, first.playerId);
    // Neither creating the key nor reading it back logs anything, so the single line counted
    // further down belongs to the replacement.
    EXPECT_TRUE(log.lines().empty());

    test::writeFile(dir.path() / "boards-player.key", "not a key\n");
    const PlayerKey replaced = PlayerKey::loadOrCreate(dir.path().string(), log);
    EXPECT_EQ(replaced.playerId.size(), boards::kPlayerIdChars);
    EXPECT_NE(replaced.playerId, first.playerId);
    // The unusable content is moved aside, not overwritten, so it can still be examined.
    EXPECT_EQ(test::readFile(dir.path() / "boards-player.key.bad"), "not a key\n");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find("boards-player.key cannot be used"), std::string::npos) << log.lines()[0].text;
}

TEST(SubmissionQueue, KeepsItemsInTheOrderQueuedAndSetsADamagedOneAside) {
    test::TempDir dir;
    SubmissionQueue queue(dir.path().string());
    EXPECT_TRUE(queue.waiting().empty());
    // Added as 2000, 1000, 3000 but expected back as 1000, 2000, 3000, so the order of the calls
    // doesn't decide the order of sending.
    EXPECT_EQ(queue.add({"{\"n\":2}", "bb"}, "id2", 2000), "");
    EXPECT_EQ(queue.add({"{\"n\":1}", "aa"}, "id1", 1000), "");
    EXPECT_EQ(queue.add({"{\"n\":3}", "cc"}, "id3", 3000), "");
    std::vector<std::string> bodies;
    for (const auto& file : queue.waiting()) {
        std::string error;
        std::optional<SubmissionQueue::Item> item = queue.read(file, error);
        ASSERT_TRUE(item) << error;
        bodies.push_back(item->body + item->signature);
    }
    EXPECT_EQ(bodies, (std::vector<std::string>{"{\"n\":1}aa", "{\"n\":2}bb", "{\"n\":3}cc"}));

    const auto first = queue.waiting().front();
    // Valid JSON, but the body is a number and there is no signature.
    test::writeFile(first, "{\"body\": 7}");
    std::string error;
    EXPECT_FALSE(queue.read(first, error));
    EXPECT_NE(error.find("not a queued submission"), std::string::npos) << error;
    // The failed read itself takes the file out of the queue, 3 down to 2, so a damaged item at
    // the front can't block those behind it.
    EXPECT_EQ(queue.waiting().size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(first.string() + ".refused"));
    // The front is now the item queued with 2000; removing it leaves only the one with 3000.
    queue.remove(queue.waiting().front());
    EXPECT_EQ(queue.waiting().size(), 1u);
}
