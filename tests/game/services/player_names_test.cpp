// Player names made safe to keep and to show: valid UTF-8, the cap, and no control characters
// on a screen or a terminal.
#include <gtest/gtest.h>

#include <string>

#include "game/services/PlayerNames.h"
#include "game/services/Services.h"
#include "game/services/Settings.h"

namespace {

// Runs a table of awkward names through the three forms a name can take: kept, shown on a screen
// and printed to a terminal. Bytes that are not valid UTF-8 become U+FFFD, whose encoding is this
// constant. Control characters survive in the kept form, are replaced in the shown one and are
// written as escapes in the printed one. A second test checks that the local player's name passes
// through the same cap.
const std::string kFffd = "\xef\xbf\xbd";

struct NameCase {
    const char* name;
    std::string in;
    std::string kept;     // cappedPlayerName
    std::string shown;    // shownPlayerName, 24
    std::string printed;  // escapedPlayerName
};

TEST(PlayerNames, EachNameIsKeptShownAndPrintedSafely) {
    const std::string long30(30, 'a');
    const std::string accents = "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                                "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                                "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9";  // 25 x U+00E9
    // A cut name keeps 24 characters, but is shown as 23 and an ellipsis. For the two-byte accents
    // that is 48 bytes kept and 46 shown before the ellipsis. Bad sequences give one U+FFFD per
    // byte. The stray-byte literal is split because "\xffB" would read B as part of the hex
    // escape.
    const NameCase cases[] = {
        {"plain", "Ada", "Ada", "Ada", "Ada"},
        {"longer than the cap", long30, std::string(24, 'a'), std::string(23, 'a') + "\xe2\x80\xa6", long30},
        {"the cap counts characters, not bytes", accents, accents.substr(0, 48), accents.substr(0, 46) + "\xe2\x80\xa6",
         accents},
        {"a stray byte", "A\xff" "B", "A" + kFffd + "B", "A" + kFffd + "B", "A" + kFffd + "B"},
        {"a cut sequence at the end", "Z\xe2\x82", "Z" + kFffd + kFffd, "Z" + kFffd + kFffd, "Z" + kFffd + kFffd},
        {"an overlong slash", "\xc0\xaf", kFffd + kFffd, kFffd + kFffd, kFffd + kFffd},
        {"a surrogate", "\xed\xa0\x80", kFffd + kFffd + kFffd, kFffd + kFffd + kFffd, kFffd + kFffd + kFffd},
        {"terminal escapes", "\x1b[2J\tx\n", "\x1b[2J\tx\n", kFffd + "[2J" + kFffd + "x" + kFffd, "\\x1b[2J\\tx\\n"},
        {"a C1 control and DEL", "\xc2\x9b\x7f", "\xc2\x9b\x7f", kFffd + kFffd, "\\u{9b}\\x7f"},
        {"a backslash", "a\\b", "a\\b", "a\\b", "a\\\\b"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cappedPlayerName(c.in), c.kept);
        EXPECT_EQ(shownPlayerName(c.in), c.shown);
        EXPECT_EQ(escapedPlayerName(c.in), c.printed);
        // The kept form must already be valid, so cleaning it again changes nothing.
        EXPECT_EQ(validUtf8(c.kept), c.kept);
    }
}

TEST(PlayerNames, TheLocalPlayersNameIsCappedWhereverItComesFrom) {
    Settings settings;
    settings.profileName = std::string(300 << 10, 'n');
    EXPECT_EQ(localPlayerName(settings), std::string(kMaxPlayerNameChars, 'n'));
    // With no profile name the system user's name is used, and it goes through the same cap.
    settings.profileName.clear();
    EXPECT_EQ(localPlayerName(settings), cappedPlayerName(systemUserName()));
}

} // namespace
