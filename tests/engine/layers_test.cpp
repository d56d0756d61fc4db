// The engine's modules include only the modules below them (the build refuses the rest, since
// each module's include path names only what it may use; this says which include is wrong by
// name), the engine never includes the game, and only the SDL backend includes SDL.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What each module may include besides itself; "engine" is engine/Engine.h and .cpp on top.
const std::map<std::string, std::set<std::string>> kMayInclude = {
    {"core", {}},
    {"data", {"core"}},
    {"render", {"data", "core"}},
    {"audio", {"data", "core"}},
    {"physics", {"data", "core"}},
    {"ui", {"render", "data", "core"}},
    {"platform", {"render", "audio", "data", "core"}},
    {"engine", {"core", "data", "render", "audio", "physics", "ui", "platform"}},
};

// The module of a path under engine/ ("engine/physics/Physics.h" -> "physics").
std::string moduleOf(const std::string& relative) {
    size_t slash = relative.find('/', 7);
    return slash == std::string::npos ? "engine" : relative.substr(7, slash - 7);
}

// Every include of a file under `root`/engine that its module may not make, as
// "file:line: includes what (module may not include other)", in path and line order.
std::vector<std::string> wrongIncludes(const fs::path& root) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root / "engine"))
        if (entry.is_regular_file() && (entry.path().extension() == ".h" || entry.path().extension() == ".cpp"))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    const std::regex include(R"(^\s*#\s*include\s*[<"]([^">]+)[">])");
    std::vector<std::string> wrong;
    for (const fs::path& file : files) {
        std::string relative = fs::relative(file, root).generic_string();
        std::string module = moduleOf(relative);
        bool sdlBackend = relative.starts_with("engine/platform/sdl/");
        std::ifstream in(file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            std::string target = m[1];
            std::string why;
            if (target.starts_with("game/"))
                why = "the engine may not include the game";
            else if (target.starts_with("SDL") && !sdlBackend)
                why = "only engine/platform/sdl/ may include SDL";
            else if (target.starts_with("engine/")) {
                std::string other = moduleOf(target);
                auto allowed = kMayInclude.find(module);
                if (other != module && (allowed == kMayInclude.end() || !allowed->second.count(other)))
                    why = module + " may not include " + other;
            }
            if (!why.empty())
                wrong.push_back(relative + ":" + std::to_string(number) + ": includes " + target + " (" + why + ")");
        }
    }
    return wrong;
}

void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

} // namespace

TEST(Layers, NoEngineModuleIncludesOneAboveIt) {
    std::vector<std::string> wrong = wrongIncludes(TAVRUNE_SOURCE_ROOT);
    std::string listed;
    for (const std::string& w : wrong) listed += "\n  " + w;
    EXPECT_TRUE(wrong.empty()) << "upward includes:" << listed;
}

TEST(Layers, AWrongIncludeIsNamedWithItsFileLineAndRule) {
    fs::path root = fs::temp_directory_path() / ("tavrune-layers-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(root);
    write(root / "engine/core/World.h", "#pragma once\n#include \"engine/core/Time.h\"\n#include \"engine/physics/Physics.h\"\n");
    write(root / "engine/ui/Button.cpp", "#include \"engine/render/Graphic.h\"\n  #include \"engine/platform/Backend.h\"\n");
    write(root / "engine/render/Renderer.cpp", "#include <SDL.h>\n#include \"game/state/S_Instance.h\"\n");
    write(root / "engine/platform/sdl/SdlBackend.cpp", "#include <SDL.h>\n#include \"engine/ui/UiSystem.h\"\n");
    write(root / "engine/Engine.cpp", "#include \"engine/physics/Physics.h\"\n#include \"engine/ui/UiSystem.h\"\n");
    EXPECT_EQ(wrongIncludes(root), (std::vector<std::string>{
                                       "engine/core/World.h:3: includes engine/physics/Physics.h (core may not include physics)",
                                       "engine/platform/sdl/SdlBackend.cpp:2: includes engine/ui/UiSystem.h (platform may not include ui)",
                                       "engine/render/Renderer.cpp:1: includes SDL.h (only engine/platform/sdl/ may include SDL)",
                                       "engine/render/Renderer.cpp:2: includes game/state/S_Instance.h (the engine may not include the game)",
                                       "engine/ui/Button.cpp:2: includes engine/platform/Backend.h (ui may not include platform)",
                                   }));
    fs::remove_all(root);
}
