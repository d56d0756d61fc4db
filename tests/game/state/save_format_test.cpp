// The save file's bytes: the golden file, the layout's sizes, and a reader that refuses
// every damaged or foreign file with the offset of its first bad byte.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "game/state/SaveFormat.h"
#include "tests/game/state/SaveTestSupport.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Offsets in the golden file (library name of 62 bytes).
constexpr size_t kLibraryLength = 22;   // the library name's length byte
// Each offset follows from the one before. The library name's length byte is at 22 and its 62
// bytes follow, so the class record starts at 22 + 1 + 62 = 85.
constexpr size_t kClassRecord = 85;     // record type 5
// One byte of record type, four of object id and one of length come before the name: 85 + 6 = 91.
constexpr size_t kClassName = 91;       // "PlayerData", after its length byte
// The ten letters of the class name and a four-byte member count lie between: 91 + 10 + 4 = 105.
constexpr size_t kFirstMember = 105;    // the length byte of "soundsOff"
// The names take 253 bytes and their 27 length bytes the rest: 105 + 280 = 385.
constexpr size_t kBinaryTypes = 385;    // 27 zeros
constexpr size_t kPrimitiveTypes = 412; // 27 type codes
// A four-byte library id follows the type codes: 412 + 27 + 4 = 443. The values fill 48 bytes, and
// the closing byte at 491 makes the size 492.
constexpr size_t kValues = 443;         // the 48 bytes of member values
constexpr size_t kGoldenSize = 492;

Bytes golden() { return test::readBytes(test::goldenSavePath()); }

// Covers the way out: the registry is filled with the golden values, PlayerData copies them when
// it is constructed, and encode turns the copy into bytes.
TEST(SaveFormat, TheGoldenRecordIsWrittenByteForByte) {
    S_Instance::Reset();
    test::setGoldenRecord();
    Bytes written = save::encode(PlayerData());
    Bytes expected = golden();
    ASSERT_EQ(expected.size(), kGoldenSize);
    // 424 bytes of header, class, values and end, plus the library record.
    EXPECT_EQ(written.size(), 424 + 6 + std::strlen(save::kLibraryName));
    // The library record adds a type byte, a four-byte id and a length byte to the name, so 424 +
    // 6 + 62 = 492. Equal sizes are required before the loop, which indexes both buffers.
    ASSERT_EQ(written.size(), expected.size());
    for (size_t i = 0; i < written.size(); ++i) ASSERT_EQ(written[i], expected[i]) << "byte " << i;
}

TEST(SaveFormat, TheGoldenFileDecodesToItsRecord) {
    // The registry is cleared before decoding and filled with the golden values only afterwards,
    // so the decoded record cannot have picked them up from there.
    S_Instance::Reset();
    save::Decoded d = save::decode(golden());
    ASSERT_TRUE(d.record) << d.offset << ": " << d.reason;
    PlayerData fromFile = *d.record;
    test::setGoldenRecord();
    PlayerData expected;
    // Each entry of kSaveFields points to either a bool or an int member of PlayerData, and
    // isBoolean tells which of the two pointers may be used.
    for (const SaveField& f : kSaveFields) {
        SCOPED_TRACE(f.name);
        if (f.isBoolean())
            EXPECT_EQ(fromFile.*f.flag, expected.*f.flag);
        else
            EXPECT_EQ(fromFile.*f.number, expected.*f.number);
    }
}

TEST(SaveFormat, TheMemberNamesTakeTwoHundredAndFiftyThreeBytes) {
    size_t total = 0;
    for (const SaveField& f : kSaveFields) total += std::strlen(f.name);
    EXPECT_EQ(total, 253u);
    EXPECT_EQ(kSaveFields.size(), 27u);
}

// Files written by other implementations name their own library; the reader takes any
// well-formed name, up to the limit, including one that needs a two-byte length.
Bytes withLibrary(const std::string& name) {
    // Rebuilds the golden file around another library name: the bytes before the length, the new
    // length and name, then everything from the class record on.
    Bytes b = golden();
    Bytes out(b.begin(), b.begin() + kLibraryLength);
    size_t n = name.size();
    // Writes the length seven bits at a time, lowest first, with the high bit set while more
    // follows. A length of 200 becomes 0xC8 0x01. The do loop makes sure that a length of 0 still
    // gets its one byte.
    do {
        uint8_t low = n & 0x7f;
        n >>= 7;
        out.push_back(n ? low | 0x80 : low);
    } while (n);
    out.insert(out.end(), name.begin(), name.end());
    out.insert(out.end(), b.begin() + kClassRecord, b.end());
    return out;
}

TEST(SaveFormat, AnyWellFormedLibraryNameIsAccepted) {
    const std::string names[] = {
        "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null",
        "x",
        "Bibliothèque, Version=1.2.3.4, Culture=fr-FR, PublicKeyToken=null",
        std::string(200, 'L'),
        std::string(save::kMaxLibraryName, 'L'),
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name.substr(0, 40));
        save::Decoded d = save::decode(withLibrary(name));
        ASSERT_TRUE(d.record) << d.offset << ": " << d.reason;
        EXPECT_EQ(d.record->selectedSkinID, 7);
        EXPECT_EQ(d.record->numTaps, 0x12345678);
    }
}

// Cuts the file at each length from 0 to 491. The reported offset must be the first missing byte,
// even inside a string: a file cut to 50 bytes ends within the library name and is refused at 50,
// not at the name's length byte at 22.
TEST(SaveFormat, EveryTruncationIsRefusedWhereTheFileEnds) {
    Bytes b = golden();
    for (size_t n = 0; n < b.size(); ++n) {
        save::Decoded d = save::decode(std::span<const uint8_t>(b.data(), n));
        ASSERT_FALSE(d.record) << "truncated to " << n;
        ASSERT_EQ(d.offset, n) << d.reason;
    }
}

// One way to spoil a fresh golden file and the offset at which decode must refuse the result.
struct Damage {
    const char* name;
    std::function<void(Bytes&)> apply;
    size_t offset;  // the first bad byte
};

// Writes a number in the file's byte order, lowest byte first. The small ids and counts used below
// therefore differ from the valid ones in their first byte, which is why the expected offset is
// the field's own start.
void set32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// In the two long-length rows, four bytes of 0xff are inserted at 22 and the old length byte, now
// at 26, is overwritten. With 0x07 the length is 2147483647, readable but too large, and is
// refused where it starts; with 0x1f it no longer fits 31 bits and is refused at that fifth byte.
// In the UTF-8 rows, 0xc3 may start a character but 0x28 cannot continue it, so the second byte is
// at fault, while 0xc0 is invalid by itself.
const Damage kDamage[] = {
    {"another record first", [](Bytes& b) { b[0] = 1; }, 0},
    {"root id 2", [](Bytes& b) { set32(b, 1, 2); }, 1},
    {"header id 0", [](Bytes& b) { set32(b, 5, 0); }, 5},
    {"major version 2", [](Bytes& b) { set32(b, 9, 2); }, 9},
    {"minor version 1", [](Bytes& b) { set32(b, 13, 1); }, 13},
    {"no library record", [](Bytes& b) { b[17] = 5; }, 17},
    {"library id 3", [](Bytes& b) { set32(b, 18, 3); }, 18},
    {"a huge declared library name", [](Bytes& b) { b.insert(b.begin() + kLibraryLength, {0xff, 0xff, 0xff, 0xff}); b[kLibraryLength + 4] = 0x07; }, kLibraryLength},
    {"a length beyond 31 bits", [](Bytes& b) { b.insert(b.begin() + kLibraryLength, {0xff, 0xff, 0xff, 0xff}); b[kLibraryLength + 4] = 0x1f; }, kLibraryLength + 4},
    {"an empty library name", [](Bytes& b) { b[kLibraryLength] = 0; b.erase(b.begin() + kLibraryLength + 1, b.begin() + kClassRecord); }, kLibraryLength},
    {"a library name that is not UTF-8", [](Bytes& b) { b[kLibraryLength + 5] = 0xc3; b[kLibraryLength + 6] = 0x28; }, kLibraryLength + 6},
    {"an overlong UTF-8 slash", [](Bytes& b) { b[kLibraryLength + 5] = 0xc0; b[kLibraryLength + 6] = 0xaf; }, kLibraryLength + 5},
    {"a second library record", [](Bytes& b) { b[kClassRecord] = 12; }, kClassRecord},
    {"a class record of another type", [](Bytes& b) { b[kClassRecord] = 4; }, kClassRecord},
    {"object id 2", [](Bytes& b) { set32(b, kClassRecord + 1, 2); }, kClassRecord + 1},
    {"a root object of another class", [](Bytes& b) { b[kClassName + 9] = 'b'; }, kClassName + 9},
    {"26 members", [](Bytes& b) { set32(b, kClassName + 10, 26); }, kClassName + 10},
    {"a wrong member name", [](Bytes& b) { b[kFirstMember + 9] = 'F'; }, kFirstMember + 9},
    {"members in another order", [](Bytes& b) {
         // musicOff before soundsOff: the first length byte already differs.
         Bytes swapped = {8, 'm', 'u', 's', 'i', 'c', 'O', 'f', 'f', 9, 's', 'o', 'u', 'n', 'd', 's', 'O', 'f', 'f'};
         // Both orders take 19 bytes, so the rest of the file stays in place and the swap is the
         // sole fault.
         std::copy(swapped.begin(), swapped.end(), b.begin() + kFirstMember);
     }, kFirstMember},
    {"a member that is not primitive", [](Bytes& b) { b[kBinaryTypes + 2] = 1; }, kBinaryTypes + 2},
    {"an Int64 where an Int32 belongs", [](Bytes& b) { b[kPrimitiveTypes + 2] = 9; }, kPrimitiveTypes + 2},
    {"a Boolean stored as Byte", [](Bytes& b) { b[kPrimitiveTypes] = 2; }, kPrimitiveTypes},
    {"class library id 3", [](Bytes& b) { set32(b, kValues - 4, 3); }, kValues - 4},
    {"a Boolean byte of 2", [](Bytes& b) { b[kValues] = 2; }, kValues},
    {"the last Boolean 255", [](Bytes& b) { b[kValues + 35] = 255; }, kValues + 35},
    {"no message end", [](Bytes& b) { b.back() = 0; }, kGoldenSize - 1},
    {"trailing bytes", [](Bytes& b) { b.push_back(0); }, kGoldenSize},
    {"larger than any save", [](Bytes& b) { b.resize(save::kMaxFileBytes + 1, 0); }, save::kMaxFileBytes},
};

TEST(SaveFormat, DamagedFilesAreRefusedAtTheirFirstBadByte) {
    for (const Damage& c : kDamage) {
        SCOPED_TRACE(c.name);
        // Each damage works on its own copy, since several of them change the file's length and
        // would shift the offsets of the next.
        Bytes b = golden();
        c.apply(b);
        save::Decoded d = save::decode(b);
        EXPECT_FALSE(d.record);
        EXPECT_EQ(d.offset, c.offset) << d.reason;
        EXPECT_FALSE(d.reason.empty());
    }
}

TEST(SaveFormat, ALibraryNameOverTheLimitIsRefusedAtItsLength) {
    // Whole, such a file is over the size limit; its start alone is refused at the length.
    Bytes b = withLibrary(std::string(save::kMaxLibraryName + 1, 'L'));
    // The size of the whole file is checked before its contents, so the long name is not what gets
    // reported here.
    EXPECT_EQ(save::decode(b).offset, save::kMaxFileBytes);
    // Cut to 100 bytes, the file passes the size check but ends inside the name. The refusal at 22
    // and not at 100 shows that the limit is applied before the name's bytes are looked for.
    b.resize(100);
    save::Decoded d = save::decode(b);
    EXPECT_FALSE(d.record);
    EXPECT_EQ(d.offset, kLibraryLength);
}

TEST(SaveFormat, TheLastBooleanIsGiftNineAtItsOffset) {
    // Guards the table above: gift9, the 24th member, comes after 2 + 3x4 + 9 + 4 + 8 bytes.
    Bytes b = golden();
    // 2 + 12 + 9 + 4 + 8 = 35, so gift9 is at byte 478. Clearing it must still leave a valid file
    // in which gift3 keeps its value.
    EXPECT_EQ(b[kValues + 35], 1);
    b[kValues + 35] = 0;
    save::Decoded d = save::decode(b);
    ASSERT_TRUE(d.record);
    EXPECT_FALSE(d.record->gift9);
    EXPECT_TRUE(d.record->gift3);
}

} // namespace
