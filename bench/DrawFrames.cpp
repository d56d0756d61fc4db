// Draws a scene in the real window at a fixed frame time while the bot plays (seed 1), and
// writes every EVERY-th frame to OUTDIR/SCENE-FRAME.png, with its draw list (one item a line)
// in SCENE-FRAME.txt. Then it prints what the frames asked of the renderer on average, the
// slowest frames, and what they cost: the processor time of all the process's threads (Mesa's
// rasteriser threads included), which a loaded machine disturbs less than the wall time.
// The same build, scene and frame count always give the same pictures, so two builds' folders
// can be compared pixel for pixel, to show that a drawing change leaves the picture alone:
//   DISPLAY=:93 build/bench/tavrune_draw_frames Scene_N 900 100 /tmp/after
//   compare -metric AE /tmp/before/Scene_N-100.png /tmp/after/Scene_N-100.png null:
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <time.h>

#include "engine/Engine.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "game/Boot.h"
#include "game/GamePaths.h"
#include "game/GameTypes.h"
#include "game/bot/Bot.h"
#include "game/services/LocalGameServices.h"
#include "game/services/S_GooglePlayInitialization.h"
#include "game/services/Services.h"
#include "game/state/SaveSystem.h"

namespace {

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// A fixed frame time and no waiting, so the frames do not depend on how fast the machine is;
// counts what each draw list holds on the way through.
class FixedFrames : public eng::ForwardingBackend {
public:
    using ForwardingBackend::ForwardingBackend;
    double frameSeconds() override { return 1.0 / 60.0; }
    // Without a window manager, focus comes and goes when the X server gets round to it; a
    // frame without focus stands still, which would make the pictures depend on the load.
    void pollInput(uint64_t frame, eng::InputSample& out) override {
        inner_.pollInput(frame, out);
        out.focused = true;
    }
    void pace(int, int) override {}
    void present(const eng::DrawList& list) override {
        if (!listFile.empty()) writeList(list);
        const std::string* file = nullptr;
        for (const eng::DrawItem& item : list.items) {
            ++items[static_cast<int>(item.kind)];
            if (item.kind == eng::DrawItem::Kind::Sprite && item.sprite) {
                if (!file || *file != item.sprite->file) ++textureSwitches;
                file = &item.sprite->file;
                textures.insert(item.sprite->file);
            } else {
                file = nullptr;
            }
            if (item.kind != eng::DrawItem::Kind::Text) screens += item.size.x * item.size.y / (eng::kReferenceWidth * eng::kReferenceHeight);
        }
        ++frames;
        inner_.present(list);
    }
    // One line per item: what a captured frame asked for, in drawing order.
    void writeList(const eng::DrawList& list) {
        if (FILE* f = std::fopen(listFile.c_str(), "w")) {
            for (const eng::DrawItem& item : list.items)
                std::fprintf(f, "%s %.1f,%.1f %.1fx%.1f rot %.1f a %.2f %s\n",
                             item.kind == eng::DrawItem::Kind::Sprite ? "sprite" : item.kind == eng::DrawItem::Kind::Rect ? "rect" : "text",
                             item.center.x, item.center.y, item.size.x, item.size.y, item.rotation, item.color.a,
                             item.sprite ? item.sprite->path.c_str() : item.text.c_str());
            std::fclose(f);
        }
        listFile.clear();
    }
    std::string listFile;  // the next frame's items are written here
    long frames = 0;
    long items[3] = {0, 0, 0};
    long textureSwitches = 0;
    double screens = 0;
    std::set<std::string> textures;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: tavrune_draw_frames SCENE FRAMES EVERY OUTDIR\n");
        return 2;
    }
    const std::string scene = argv[1], out = argv[4];
    const long frames = std::atol(argv[2]), every = std::atol(argv[3]);
    if (frames <= 0 || every <= 0) {
        std::fprintf(stderr, "tavrune_draw_frames: FRAMES and EVERY must be positive\n");
        return 2;
    }
    std::filesystem::create_directories(out);
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("tavrune-draw-frames-" + scene);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);

    eng::SdlBackend window(eng::SdlBackendOptions{"Tavrune", kFont, false});
    FixedFrames fixed(window);
    BotBackend input(fixed);
    eng::Engine engine(input, eng::EngineConfig{gamePaths().data, gamePaths().assets, dir.string(), 1});
    Services services(engine, Settings::load(gamePaths().data, dir.string(), engine.log()));
    registerGameTypes(engine);
    SaveSystem::Bind(dir.string(), &engine.log());
    resolveStartingSkin(engine);
    if (std::string error = bootGame(engine, scene); !error.empty()) {
        std::fprintf(stderr, "tavrune_draw_frames: %s\n", error.c_str());
        return 1;
    }
    createGameServicesStartup(engine);
    Bot bot(engine, 1);
    input.attach(bot);
    std::vector<double> wall;
    const double cpuBefore = processCpuSeconds();
    for (long f = 1; f <= frames && !engine.quitRequested(); ++f) {
        if (f % every == 0) {
            const std::string name = out + "/" + scene + "-" + std::to_string(f);
            window.captureNextFrame(name + ".png");
            fixed.listFile = name + ".txt";
        }
        const auto start = std::chrono::steady_clock::now();
        engine.frame();
        // The leaderboards answer from a thread; waiting for it here (outside the timing)
        // has every answer arrive in the same frame however loaded the machine is.
        const auto waitFrom = std::chrono::steady_clock::now();
        services.localGameServices().waitForStore();
        wall.push_back(std::chrono::duration<double, std::milli>(waitFrom - start).count());
    }
    const double cpu = processCpuSeconds() - cpuBefore;
    std::filesystem::remove_all(dir);

    const double n = static_cast<double>(std::max(fixed.frames, 1L));
    std::printf("%s: %ld frames; per frame: %.1f sprites, %.1f rects, %.1f texts, %.1f texture switches, "
                "%.2f screens of sprite and rect area; %zu textures\n",
                scene.c_str(), fixed.frames, fixed.items[0] / n, fixed.items[1] / n, fixed.items[2] / n,
                fixed.textureSwitches / n, fixed.screens / n, fixed.textures.size());
    std::vector<std::pair<double, long>> slowest;
    for (size_t i = 0; i < wall.size(); ++i) slowest.push_back({wall[i], static_cast<long>(i + 1)});
    std::sort(slowest.rbegin(), slowest.rend());
    std::printf("%s: slowest frames:", scene.c_str());
    for (size_t i = 0; i < std::min<size_t>(slowest.size(), 12); ++i)
        std::printf(" %ld (%.1f ms)", slowest[i].second, slowest[i].first);
    std::printf("\n");
    std::sort(wall.begin(), wall.end());
    auto at = [&](double q) { return wall.empty() ? 0 : wall[static_cast<size_t>(q * (wall.size() - 1))]; };
    std::printf("%s: %.2f ms of processor time per frame (every thread); wall p50 %.2f ms, p99 %.2f ms\n",
                scene.c_str(), cpu * 1e3 / n, at(0.5), at(0.99));
    return 0;
}
