/*
 * Turns a PlayerData into the save message and back. encode appends the records in order through
 * Writer; decode walks the same order through Reader, where the first mismatch throws a Bad that
 * decode catches and hands back as an offset and a reason. Both sides take the class record from
 * classBody and walk kSaveFields for the values, so that table's order and types decide the layout
 * for writing and reading alike.
 */
#include "game/state/SaveFormat.h"

#include <cstring>
#include <string_view>

namespace save {

const char* const kLibraryName = "Tavrune, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

namespace {

// MS-NRBF record types and type codes used by the layout.
constexpr uint8_t kSerializedStreamHeader = 0;
constexpr uint8_t kClassWithMembersAndTypes = 5;
constexpr uint8_t kMessageEnd = 11;
constexpr uint8_t kBinaryLibrary = 12;
constexpr uint8_t kBinaryTypePrimitive = 0;
constexpr uint8_t kPrimitiveBoolean = 1;
constexpr uint8_t kPrimitiveInt32 = 8;
constexpr int32_t kRootId = 1;
constexpr int32_t kHeaderId = -1;
// Appears twice, in the library record and at the end of the class record, which uses it to say
// which library the class belongs to. The two must stay equal.
constexpr int32_t kLibraryId = 2;
constexpr const char* kClassName = "PlayerData";

class Writer {
public:
    void byte(uint8_t b) { out.push_back(b); }
    // Converting to unsigned first makes the shifts plain bit moves, low byte first: -1 becomes
    // four 0xff bytes and 258 becomes 02 01 00 00.
    void int32(int32_t v) {
        auto u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i) byte(static_cast<uint8_t>(u >> (8 * i)));
    }
    // The length goes out seven bits at a time, low group first, with the top bit set while more
    // follow: 200 becomes c8 01. The loop tests at its end so that an empty string still writes
    // its one zero byte.
    void string(std::string_view s) {
        size_t n = s.size();
        do {
            uint8_t low = n & 0x7f;
            n >>= 7;
            byte(n ? low | 0x80 : low);
        } while (n);
        out.insert(out.end(), s.begin(), s.end());
    }
    std::vector<uint8_t> out;
};

// Where a valid prefix of the message ends, and why the byte after it does not fit.
struct Bad {
    size_t offset;
    std::string reason;
};

// A cursor over bytes it does not own. Reads go through byte() or check the remaining length
// first, so pos_ never passes the end of the input.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : in_(bytes) {}

    size_t pos() const { return pos_; }
    bool atEnd() const { return pos_ == in_.size(); }

    uint8_t byte(const char* what) {
        if (pos_ >= in_.size()) throw Bad{pos_, std::string("the file ends before ") + what};
        return in_[pos_++];
    }
    void expectByte(uint8_t want, const char* what) {
        size_t at = pos_;
        if (byte(what) != want) throw Bad{at, std::string("expected ") + what};
    }
    int32_t int32(const char* what) {
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(byte(what)) << (8 * i);
        return static_cast<int32_t>(u);
    }
    void expectInt32(int32_t want, const char* what) {
        // A wrong integer is reported at its first byte, whichever of the four differs; one cut
        // short is reported by byte() at the end of the input.
        size_t at = pos_;
        if (int32(what) != want) throw Bad{at, std::string("expected ") + what};
    }
    // Exactly these bytes; a mismatch names the first byte that differs.
    void expectBytes(std::span<const uint8_t> want, const char* what) {
        for (uint8_t b : want) expectByte(b, what);
    }
    // A length-prefixed string of at most `limit` bytes, as a view into the input.
    std::string_view string(size_t limit, const char* what) {
        size_t at = pos_;
        uint32_t length = 0;
        for (int i = 0;; ++i) {
            uint8_t b = byte(what);
            // Five groups of seven bits hold any 31-bit length; the fifth may use only three.
            if (i == 4 && (b & 0xf8)) throw Bad{pos_ - 1, std::string("a string length beyond 31 bits in ") + what};
            // The check on the fifth byte also refuses a set top bit, so the loop ends there at
            // the latest and the shift is at most 28.
            length |= static_cast<uint32_t>(b & 0x7f) << (7 * i);
            if (!(b & 0x80)) break;
        }
        if (length > limit)
            throw Bad{at, std::string(what) + " declares " + std::to_string(length) + " bytes, more than " +
                              std::to_string(limit)};
        if (length > in_.size() - pos_) throw Bad{in_.size(), std::string("the file ends inside ") + what};
        std::string_view s(reinterpret_cast<const char*>(in_.data() + pos_), length);
        pos_ += length;
        return s;
    }

private:
    std::span<const uint8_t> in_;
    size_t pos_ = 0;
};

// The index of the first byte that is not part of well-formed UTF-8, or npos.
size_t firstBadUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<uint8_t>(s[i]);
        size_t extra;
        uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xe0) == 0xc0) {
            extra = 1, cp = c & 0x1f;
        } else if ((c & 0xf0) == 0xe0) {
            extra = 2, cp = c & 0x0f;
        } else if ((c & 0xf8) == 0xf0) {
            extra = 3, cp = c & 0x07;
        } else {
            return i;
        }
        // A sequence needs extra + 1 bytes; one cut off by the end of the string is reported at
        // its lead byte.
        if (s.size() - i <= extra) return i;
        for (size_t k = 1; k <= extra; ++k) {
            auto cc = static_cast<uint8_t>(s[i + k]);
            if ((cc & 0xc0) != 0x80) return i + k;
            cp = (cp << 6) | (cc & 0x3f);
        }
        static constexpr uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        // Refuses values written in more bytes than they need, above Unicode's range, or among the
        // surrogates. For example c0 af decodes to 0x2f, below the 0x80 that a two-byte form must
        // reach.
        if (cp < kSmallest[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return i;
        i += extra + 1;
    }
    return std::string_view::npos;
}

// The class record after its record type and object id, as the writer lays it out: the
// class name, the member count and names, the binary and primitive types, the library id.
const std::vector<uint8_t>& classBody() {
    // Built on the first call and kept. Changing a name, a type or the order in kSaveFields
    // changes these bytes, and decode then refuses files written with the earlier table.
    static const std::vector<uint8_t> body = [] {
        Writer w;
        w.string(kClassName);
        w.int32(kSaveFieldCount);
        for (const SaveField& f : kSaveFields) w.string(f.name);
        for (size_t i = 0; i < kSaveFields.size(); ++i) w.byte(kBinaryTypePrimitive);
        for (const SaveField& f : kSaveFields) w.byte(f.isBoolean() ? kPrimitiveBoolean : kPrimitiveInt32);
        w.int32(kLibraryId);
        return w.out;
    }();
    return body;
}

} // namespace

std::vector<uint8_t> encode(const PlayerData& record) {
    Writer w;
    w.byte(kSerializedStreamHeader);
    w.int32(kRootId);
    w.int32(kHeaderId);
    w.int32(1);
    w.int32(0);
    w.byte(kBinaryLibrary);
    w.int32(kLibraryId);
    w.string(kLibraryName);
    w.byte(kClassWithMembersAndTypes);
    w.int32(kRootId);
    w.out.insert(w.out.end(), classBody().begin(), classBody().end());
    for (const SaveField& f : kSaveFields) {
        if (f.isBoolean())
            w.byte(record.*f.flag ? 1 : 0);
        else
            w.int32(record.*f.number);
    }
    w.byte(kMessageEnd);
    // w.out is a member, not a local variable, so without the move it would be copied.
    return std::move(w.out);
}

Decoded decode(std::span<const uint8_t> bytes) {
    Decoded result;
    if (bytes.size() > kMaxFileBytes) {
        result.offset = kMaxFileBytes;
        result.reason = "longer than any save (" + std::to_string(kMaxFileBytes) + " bytes at most)";
        return result;
    }
    Reader r(bytes);
    try {
        r.expectByte(kSerializedStreamHeader, "the stream header record (type 0)");
        r.expectInt32(kRootId, "root id 1");
        r.expectInt32(kHeaderId, "header id -1");
        r.expectInt32(1, "major version 1");
        r.expectInt32(0, "minor version 0");

        r.expectByte(kBinaryLibrary, "the library record (type 12)");
        r.expectInt32(kLibraryId, "library id 2");
        size_t nameAt = r.pos();
        std::string_view library = r.string(kMaxLibraryName, "the library name");
        if (library.empty()) throw Bad{nameAt, "the library name is empty"};
        // The index counts from the start of the name, which lies at r.pos() - library.size(); the
        // sum below is the offset in the file.
        size_t badChar = firstBadUtf8(library);
        if (badChar != std::string_view::npos)
            throw Bad{r.pos() - library.size() + badChar, "the library name is not UTF-8"};

        r.expectByte(kClassWithMembersAndTypes, "the class record (type 5)");
        r.expectInt32(kRootId, "object id 1");
        r.expectBytes(classBody(), "the PlayerData class with its 27 members");

        // The constructor's copy of the registry is overwritten member by member.
        PlayerData record;
        for (const SaveField& f : kSaveFields) {
            if (f.isBoolean()) {
                size_t at = r.pos();
                uint8_t b = r.byte(f.name);
                if (b > 1) throw Bad{at, std::string("a Boolean of 0 or 1 for ") + f.name};
                record.*f.flag = b == 1;
            } else {
                // Any 32-bit value is accepted, negative ones included, so code that uses these
                // counters has to allow for them.
                record.*f.number = r.int32(f.name);
            }
        }
        r.expectByte(kMessageEnd, "the message end record (type 11)");
        if (!r.atEnd()) throw Bad{r.pos(), "nothing after the message end"};
        // Set only once the whole message has passed, so a failure part-way leaves the result
        // without a record.
        result.record = record;
    } catch (const Bad& bad) {
        result.offset = bad.offset;
        result.reason = bad.reason;
    }
    return result;
}

} // namespace save
