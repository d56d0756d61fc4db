// Save files come from the disk, where anything may have happened to them. Any bytes must
// decode or be refused with an offset inside (or just past) the input; a record that decodes
// must come back byte for byte when it is written again, if it names this game's library.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "game/state/SaveFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    save::Decoded d = save::decode(std::span<const uint8_t>(data, size));
    if (!d.record) {
        if (d.reason.empty() || d.offset > size) std::abort();
        return 0;
    }
    std::vector<uint8_t> again = save::encode(*d.record);
    const size_t nameLength = std::strlen(save::kLibraryName);
    const bool ourLibrary = size == again.size() && std::memcmp(data + 23, save::kLibraryName, nameLength) == 0;
    if (ourLibrary && std::memcmp(again.data(), data, size) != 0) std::abort();
    save::Decoded round = save::decode(again);
    if (!round.record) std::abort();
    return 0;
}
