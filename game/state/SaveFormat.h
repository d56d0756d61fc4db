#pragma once
// The save file's bytes: one MS-NRBF message (Microsoft's binary object stream) holding a
// PlayerData. The writer produces exactly one layout; the reader treats its input as
// untrusted and accepts only that layout, except that the library record may name any
// well-formed library, so a file written by another implementation of the format loads.
//
// Layout, integers little-endian, strings prefixed by their 7-bit-encoded length:
//   header       0, root id 1, header id -1, version 1.0               17 bytes
//   library      12, library id 2, library name                        6 + name
//   class        5, object id 1, "PlayerData", 27 member names, 27 binary types (all 0,
//                primitive), 27 primitive types (1 Boolean, 8 Int32), library id 2
//   values       27 members: Booleans as one byte 0 or 1, Int32 as four  48 bytes
//   end          11                                                     1 byte
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/state/PlayerData.h"

namespace save {

// The library this game's writer names: "Tavrune, Version=0.0.0.0, Culture=neutral,
// PublicKeyToken=null".
extern const char* const kLibraryName;
// The reader's limit on a library name. Real display names are well under 200 bytes.
inline constexpr size_t kMaxLibraryName = 1024;
// Every byte of the layout except the library name and its length prefix.
inline constexpr size_t kFixedBytes = 429;
// No valid save is longer than this (a 1024-byte name has a two-byte prefix); longer input
// is refused before it is read whole.
inline constexpr size_t kMaxFileBytes = kFixedBytes + 2 + kMaxLibraryName;

std::vector<uint8_t> encode(const PlayerData& record);

struct Decoded {
    std::optional<PlayerData> record;  // set when the bytes are a valid save
    size_t offset = 0;                 // otherwise: the first byte that is wrong (or missing)
    std::string reason;                // and what was expected there
};
// Never reads outside `bytes` and never allocates from a length it reads.
Decoded decode(std::span<const uint8_t> bytes);

} // namespace save
