#pragma once
// A scratch folder for one fuzzing process, where each input is written as the file the
// reader under test opens. It lives in /dev/shm when there is one (memory: writing an input
// costs no disk work, which was a good part of an execution), else in the temporary folder.
// Every process gets its own folder under "tavrune-fuzz", removed at exit; a crashing input
// (and libFuzzer's own child processes) end without atexit handlers, so each start also
// clears the folders of processes that are gone.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

namespace fuzz {

inline std::filesystem::path& scratchFolder() {
    static std::filesystem::path folder;
    return folder;
}

// Makes the process's empty scratch folder and returns it.
inline std::filesystem::path makeScratch() {
    namespace fs = std::filesystem;
    std::error_code ignored;
    const fs::path base = fs::is_directory("/dev/shm", ignored) ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path parent = base / "tavrune-fuzz";
    fs::create_directories(parent);
    for (const fs::directory_entry& e : fs::directory_iterator(parent, ignored)) {
        const std::string name = e.path().filename().string();
        if (name.empty() || name.size() > 9 || name.find_first_not_of("0123456789") != std::string::npos) continue;
        if (kill(static_cast<pid_t>(std::stol(name)), 0) != 0 && errno == ESRCH) fs::remove_all(e.path(), ignored);
    }
    scratchFolder() = parent / std::to_string(getpid());
    fs::remove_all(scratchFolder(), ignored);
    fs::create_directories(scratchFolder());
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(scratchFolder(), ignored);
    });
    return scratchFolder();
}

inline void writeFile(const std::filesystem::path& file, std::string_view text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

} // namespace fuzz
