// The floor the game's window is measured against: a bare SDL2 program with the game's
// renderer settings (the same hints, an accelerated renderer with a fallback to software, no
// depth buffer, vsync and sleep pacing, a 1280x720 resizable window) that draws a frame the
// game drew, read from a frame file (FrameFile.h), with plain SDL calls: every sprite a
// texture copy, every rect a fill, every text a texture rendered once. It is linked like the
// game, so loading its shared libraries costs the same.
//   tavrune_bare_sdl init                      SDL_Init(0) and out: the floor of a start
//   tavrune_bare_sdl first-frame FRAME         start, draw FRAME once, say so on descriptor 3
//   tavrune_bare_sdl frames FRAMES N RATE      N frames paced at RATE, the file's frames in turn;
//                                              prints busy p50 and p99 (of the timed frames),
//                                              and p99 of those marked settled
//   tavrune_bare_sdl idle FRAME SECONDS        a still picture redrawn once a second
// Descriptor 3, as for the game, is written to only when it is a pipe.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/FrameFile.h"

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
using Clock = std::chrono::steady_clock;

struct Item {
    enum Kind { Sprite, Rect, Text } kind = Sprite;
    std::string file, text;
    float cx = 0, cy = 0, w = 0, h = 0, rotation = 0, r = 1, g = 1, b = 1, a = 1, pixels = 24;
    int flipX = 0, flipY = 0, align = 0;
    SDL_Texture* texture = nullptr;
    int tw = 0, th = 0;
};

struct Frame {
    float r = 0, g = 0, b = 0;
    bool timed = false, settled = false;
    std::vector<Item> items;
};

// Reads one frame, or a run of them: each frame starts at its "clear" line.
bool readFrames(const std::string& path, std::vector<Frame>& frames) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        Item i;
        if (kind == "clear") {
            Frame& frame = frames.emplace_back();
            words >> frame.r >> frame.g >> frame.b;
            continue;
        }
        if (frames.empty()) return false;
        if (kind == "timed") {
            std::string settled;
            words >> settled;
            frames.back().timed = true;
            frames.back().settled = settled == "settled";
            continue;
        }
        if (kind == "sprite") {
            i.kind = Item::Sprite;
            words >> i.file >> i.cx >> i.cy >> i.w >> i.h >> i.rotation >> i.flipX >> i.flipY >> i.r >> i.g >> i.b >> i.a;
        } else if (kind == "rect") {
            i.kind = Item::Rect;
            words >> i.cx >> i.cy >> i.w >> i.h >> i.rotation >> i.r >> i.g >> i.b >> i.a;
        } else if (kind == "text") {
            i.kind = Item::Text;
            words >> i.pixels >> i.align >> i.cx >> i.cy >> i.rotation >> i.r >> i.g >> i.b >> i.a;
            std::string rest;
            std::getline(words, rest);
            i.text = bench::unescapeLine(rest.empty() ? rest : rest.substr(1));
        } else {
            continue;
        }
        if (!words) return false;
        frames.back().items.push_back(std::move(i));
    }
    return !frames.empty();
}

Uint8 byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    TTF_Font* font = nullptr;
    std::map<std::string, SDL_Texture*> images;
    struct Label {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    };
    std::map<std::pair<std::string, int>, Label> labels;  // a text at a size, rendered once

    bool open() {
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return false;
        if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0 || TTF_Init() != 0) return false;
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window) return false;
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer) return false;
        SDL_RenderSetVSync(renderer, 1);
        font = TTF_OpenFont(kFont, 24);
        return font != nullptr;
    }

    void load(Frame& frame) {
        for (Item& i : frame.items) {
            if (i.kind == Item::Sprite) {
                SDL_Texture*& t = images[i.file];
                if (!t) t = IMG_LoadTexture(renderer, i.file.c_str());
                if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
                i.texture = t;
            } else if (i.kind == Item::Text && !i.text.empty()) {
                const int pixels = std::max(1, static_cast<int>(std::lround(i.pixels)));
                Label& label = labels[{i.text, pixels}];
                if (!label.texture) {
                    TTF_SetFontSize(font, pixels);
                    if (SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, i.text.c_str(), SDL_Color{255, 255, 255, 255}, 0)) {
                        label.texture = SDL_CreateTextureFromSurface(renderer, s);
                        label.w = s->w;
                        label.h = s->h;
                        SDL_FreeSurface(s);
                    }
                }
                i.texture = label.texture;
                i.tw = label.w;
                i.th = label.h;
            }
        }
    }

    void draw(const Frame& frame) {
        SDL_SetRenderDrawColor(renderer, byte(frame.r), byte(frame.g), byte(frame.b), 255);
        SDL_RenderClear(renderer);
        for (const Item& i : frame.items) {
            if (i.kind == Item::Rect) {
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer, byte(i.r), byte(i.g), byte(i.b), byte(i.a));
                SDL_FRect dst{i.cx - i.w / 2, i.cy - i.h / 2, i.w, i.h};
                SDL_RenderFillRectF(renderer, &dst);
                continue;
            }
            if (!i.texture) continue;
            SDL_SetTextureColorMod(i.texture, byte(i.r), byte(i.g), byte(i.b));
            SDL_SetTextureAlphaMod(i.texture, byte(i.a));
            SDL_FRect dst{i.cx - i.w / 2, i.cy - i.h / 2, i.w, i.h};
            if (i.kind == Item::Text) {
                const float left = i.align == 0 ? 0.0f : i.align == 1 ? static_cast<float>(i.tw) / 2 : static_cast<float>(i.tw);
                dst = SDL_FRect{i.cx - left, i.cy - static_cast<float>(i.th) / 2, static_cast<float>(i.tw), static_cast<float>(i.th)};
            }
            const int flip = (i.flipX ? SDL_FLIP_HORIZONTAL : 0) | (i.flipY ? SDL_FLIP_VERTICAL : 0);
            SDL_RenderCopyExF(renderer, i.texture, nullptr, &dst, i.rotation, nullptr, static_cast<SDL_RendererFlip>(flip));
        }
        SDL_RenderPresent(renderer);
    }

    // False once the window was closed (or the program told to stop: SDL turns SIGTERM into that).
    bool poll() {
        SDL_Event e;
        bool open = true;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) open = false;
        return open;
    }
};

void signalPipe() {
    struct stat st {};
    if (fstat(3, &st) == 0 && S_ISFIFO(st.st_mode) && write(3, "1", 1) == 1) close(3);
}

int usage() {
    std::fprintf(stderr, "usage: tavrune_bare_sdl init | first-frame FRAME | frames FRAMES N RATE | idle FRAME SECONDS\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string mode = argv[1];
    if (mode == "init") {
        if (SDL_Init(0) != 0) return 1;
        SDL_Quit();
        signalPipe();
        return 0;
    }
    if (argc < 3) return usage();
    std::vector<Frame> frames;
    if (!readFrames(argv[2], frames)) {
        std::fprintf(stderr, "tavrune_bare_sdl: cannot read the frame %s\n", argv[2]);
        return 2;
    }
    Window w;
    if (!w.open()) {
        std::fprintf(stderr, "tavrune_bare_sdl: %s\n", SDL_GetError());
        return 1;
    }
    for (Frame& frame : frames) w.load(frame);
    const Frame& frame = frames.front();
    if (mode == "first-frame") {
        w.poll();
        w.draw(frame);
        signalPipe();
    } else if (mode == "frames" && argc == 5) {
        const long n = std::atol(argv[3]);
        const double rate = std::atof(argv[4]);
        const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
        const bool someTimed = std::any_of(frames.begin(), frames.end(), [](const Frame& f) { return f.timed; });
        std::vector<double> busy, settled;
        auto deadline = Clock::now();
        for (long f = 0; f < n; ++f) {
            const auto start = Clock::now();
            const Frame& drawn = frames[static_cast<size_t>(f) % frames.size()];
            w.poll();
            w.draw(drawn);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            if (drawn.timed || !someTimed) busy.push_back(ms);
            if (drawn.settled) settled.push_back(ms);
            deadline += period;
            if (deadline < Clock::now() - period) deadline = Clock::now();
            std::this_thread::sleep_until(deadline);
        }
        auto at = [](std::vector<double>& ms, double q) {
            std::sort(ms.begin(), ms.end());
            return ms.empty() ? 0.0 : ms[static_cast<size_t>(q * static_cast<double>(ms.size() - 1))];
        };
        std::printf("p50_ms %.4f p99_ms %.4f frames %zu settled_p99_ms %.4f\n", at(busy, 0.5), at(busy, 0.99),
                    busy.size(), at(settled, 0.99));
    } else if (mode == "idle" && argc == 4) {
        const auto end = Clock::now() + std::chrono::duration<double>(std::atof(argv[3]));
        while (Clock::now() < end && w.poll()) {
            w.draw(frame);
            SDL_WaitEventTimeout(nullptr, 1000);
        }
    } else {
        return usage();
    }
    for (auto& [file, t] : w.images) SDL_DestroyTexture(t);
    for (auto& [key, label] : w.labels)
        if (label.texture) SDL_DestroyTexture(label.texture);
    TTF_CloseFont(w.font);
    SDL_DestroyRenderer(w.renderer);
    SDL_DestroyWindow(w.window);
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return 0;
}
