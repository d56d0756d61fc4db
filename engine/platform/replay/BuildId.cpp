/*
 * Supplies the build id from a stamped constant when one is defined, otherwise from the ELF
 * program headers of the running program. There buildId() lends its string to findNote() through
 * dl_iterate_phdr, which calls back per loaded object until a callback returns nonzero.
 */
#include "engine/platform/replay/BuildId.h"

#ifdef TAVRUNE_BUILD_STAMP
// A wasm module has no linker build id; the web build stamps one from its inputs.
#include TAVRUNE_BUILD_STAMP
namespace eng {
std::string buildId() { return kBuildStamp; }
} // namespace eng
#else
#include <elf.h>
#include <link.h>

#include <cstring>

namespace eng {

namespace {
int findNote(dl_phdr_info* info, size_t, void* out) {
    // The first object listed is the executable itself.
    auto& id = *static_cast<std::string*>(out);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_NOTE) continue;
        const char* p = reinterpret_cast<const char*>(info->dlpi_addr + segment.p_vaddr);
        const char* end = p + segment.p_memsz;
        // Rounds up to a multiple of 4, the padding after a note's name and descriptor: 4 stays 4,
        // 5 becomes 8.
        auto align = [](size_t n) { return (n + 3) & ~size_t(3); };
        while (p + sizeof(ElfW(Nhdr)) <= end) {
            ElfW(Nhdr) note;
            std::memcpy(&note, p, sizeof note);
            const char* name = p + sizeof note;
            const char* desc = name + align(note.n_namesz);
            if (desc + note.n_descsz > end) break;
            if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
                static const char* digits = "0123456789abcdef";
                for (size_t k = 0; k < note.n_descsz; ++k) {
                    auto byte = static_cast<unsigned char>(desc[k]);
                    id += digits[byte >> 4];
                    id += digits[byte & 15];
                }
                return 1;
            }
            p = desc + align(note.n_descsz);
        }
    }
    // Stops the walk even without a match, so a shared library's id is never taken for the
    // program's; the string stays empty.
    return 1;
}
} // namespace

std::string buildId() {
    std::string id;
    dl_iterate_phdr(findNote, &id);
    return id;
}

} // namespace eng
#endif
