#include "game/GamePaths.h"

#include <filesystem>

namespace {
GamePaths find() {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path share = program.parent_path().parent_path() / "share" / "tavrune";
        if (fs::is_directory(share / "data", ec) && fs::is_directory(share / "assets", ec))
            return {(share / "data").string(), (share / "assets").string()};
    }
    return {TAVRUNE_DATA_ROOT, TAVRUNE_ASSET_ROOT};
}
} // namespace

const GamePaths& gamePaths() {
    static const GamePaths paths = find();
    return paths;
}
