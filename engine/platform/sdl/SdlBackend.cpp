#include "engine/platform/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <thread>
#include <unordered_map>

#include "engine/platform/FramePacer.h"
#include "engine/platform/Letterbox.h"
#include "engine/platform/ShownFrame.h"
#include "engine/platform/sdl/SdlParts.h"
#include "engine/render/CoverBands.h"

namespace eng {

namespace sdl {
Uint8 toByte(float channel) {
    return static_cast<Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}
}

namespace {

constexpr int kMinimumWidth = 320, kMinimumHeight = 180;

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what + ": " + SDL_GetError());
}

// One held thing that counts as a touch. A release that arrives in the same poll as its
// press is held back to the next poll, so the frame sees the press at least once.
struct Press {
    bool held = false;
    bool downThisPoll = false;
    bool releaseNextPoll = false;

    void beginPoll() {
        if (releaseNextPoll) held = false;
        releaseNextPoll = false;
        downThisPoll = false;
    }
    void down() {
        held = true;
        downThisPoll = true;
        releaseNextPoll = false;
    }
    void up() {
        if (downThisPoll) releaseNextPoll = true;
        else held = false;
    }
};

} // namespace

struct SdlBackend::Impl {
    bool sdlUp = false, imageUp = false, ttfUp = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<sdl::TextCache> text;
    std::unique_ptr<sdl::SoundBank> sound;  // opened after the first present
    bool audioWanted = true;
    bool presented = false;
    std::string captureFile;  // written by the next present, then cleared
    ShownFrame shown;
    std::unique_ptr<sdl::ImageCache> images;
    std::vector<OpaqueQuad> quads;  // this frame's, kept to save allocations
    std::vector<CoverBand> bands;
    std::vector<PixelRect> parts;

    std::unordered_map<SDL_FingerID, Press> fingers;
    Press space, mouse;
    bool quit = false;
    bool focused = true;  // has focus and is not minimised
    int backPresses = 0;

    Uint64 lastCounter = 0;
    bool haveLastCounter = false;
    int vsync = -1;  // as last set on the renderer; -1 before the first pace
    FramePacer pacer;

    ~Impl() {
        text.reset();
        images.reset();
        if (ttfUp) TTF_Quit();
        sound.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (imageUp) IMG_Quit();
        if (sdlUp) SDL_Quit();
    }

    // Reads the frame drawn so far; after SDL_RenderPresent the back buffer is undefined.
    void capture(int w, int h) {
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
        bool ok = shot && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels,
                                               shot->pitch) == 0;
        if (!ok || IMG_SavePNG(shot, captureFile.c_str()) != 0)
            std::fprintf(stderr, "tavrune: cannot capture the frame to %s: %s\n", captureFile.c_str(),
                         SDL_GetError());
        if (shot) SDL_FreeSurface(shot);
    }

    // Input coordinates are in the window's own units, which on a high-DPI screen are
    // not the renderer's pixels; fitting the same reference area to them gives the same
    // reference point either way.
    Letterbox inputBox() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        return fitLetterbox(w, h);
    }

    static SDL_FRect windowRect(const DrawItem& item, const Letterbox& box) {
        Vec2 c = box.toWindow(item.center);
        float w = item.size.x * box.scale, h = item.size.y * box.scale;
        return SDL_FRect{c.x - w / 2, c.y - h / 2, w, h};
    }

    // What the item paints over whole, in window pixels: an opaque sprite's rect, the opaque
    // middle of a sprite with see-through edges (there the result is the image's pixel whatever
    // the blending), a rect of full alpha. False when it leaves everything under it showing.
    bool coverOf(const DrawItem& item, const Letterbox& box, SDL_FRect& out) {
        if (item.kind == DrawItem::Kind::Text || item.rotation != 0 || sdl::toByte(item.color.a) != 255)
            return false;
        out = windowRect(item, box);
        if (item.kind == DrawItem::Kind::Rect) return true;
        if (!item.sprite) return false;
        const sdl::ImageCache::Image& image = images->get(item.sprite->file);
        if (!image.texture || image.interior.w <= 0) return false;
        if (image.opaque) return true;
        const float sx = out.w / static_cast<float>(image.width), sy = out.h / static_cast<float>(image.height);
        const SDL_Rect& in = image.interior;
        const int x = item.flipX ? image.width - in.x - in.w : in.x;
        const int y = item.flipY ? image.height - in.y - in.h : in.y;
        out = SDL_FRect{out.x + static_cast<float>(x) * sx, out.y + static_cast<float>(y) * sy,
                        static_cast<float>(in.w) * sx, static_cast<float>(in.h) * sy};
        return true;
    }

    // Bands of the frame that later draws paint over (see CoverBands.h); `order` of item i is
    // i + 1, 0 being the area's clear colour.
    void findBands(const DrawList& list, const Letterbox& box, const PixelRect& clip) {
        quads.clear();
        SDL_FRect r;
        for (size_t i = 0; i < list.items.size(); ++i)
            if (coverOf(list.items[i], box, r)) quads.push_back({r.x, r.y, r.x + r.w, r.y + r.h, i + 1});
        bands = findCoverBands(quads, clip);
    }

    // Draws a sprite or rect through the parts of it that no later band paints over. Worth
    // its extra draw calls only for big ones: the backdrop behind the floor is a quarter of a
    // screen, a menu's shade behind its panel a third.
    void drawVisible(const DrawItem& item, size_t order, const Letterbox& box, const PixelRect& clip) {
        auto draw = [&] { item.kind == DrawItem::Kind::Rect ? drawRect(item, box) : drawSprite(item, box); };
        SDL_FRect r = windowRect(item, box);
        if (bands.empty() || item.rotation != 0 ||
            r.w * r.h * 8 < static_cast<float>(clip.w) * static_cast<float>(clip.h)) {
            draw();
            return;
        }
        visibleParts(r.x, r.y, r.x + r.w, r.y + r.h, order, bands, clip, parts);
        if (parts.size() == 1 && parts[0] == clip) {
            draw();
            return;
        }
        for (const PixelRect& p : parts) {
            SDL_Rect scissor{p.x, p.y, p.w, p.h};
            SDL_RenderSetClipRect(renderer, &scissor);
            draw();
        }
        SDL_Rect whole{clip.x, clip.y, clip.w, clip.h};
        SDL_RenderSetClipRect(renderer, &whole);
    }

    void drawSprite(const DrawItem& item, const Letterbox& box) {
        if (!item.sprite || item.color.a <= 0) return;
        const sdl::ImageCache::Image& image = images->get(item.sprite->file);
        SDL_Texture* t = image.texture;
        if (!t) return;
        const Uint8 alpha = sdl::toByte(item.color.a);
        SDL_SetTextureColorMod(t, sdl::toByte(item.color.r), sdl::toByte(item.color.g),
                               sdl::toByte(item.color.b));
        SDL_SetTextureAlphaMod(t, alpha);
        // Where nothing shows through, blending would give the same pixels, only slower.
        SDL_SetTextureBlendMode(t, image.opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_FRect dst = windowRect(item, box);
        int flip = (item.flipX ? SDL_FLIP_HORIZONTAL : 0) | (item.flipY ? SDL_FLIP_VERTICAL : 0);
        SDL_RenderCopyExF(renderer, t, nullptr, &dst, item.rotation, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
    }

    void drawRect(const DrawItem& item, const Letterbox& box) {
        if (item.color.a <= 0) return;
        Vec2 c = box.toWindow(item.center);
        float hw = item.size.x * box.scale / 2, hh = item.size.y * box.scale / 2;
        // y points down, so the usual rotation matrix turns clockwise on screen.
        float r = item.rotation * 3.14159265358979f / 180.0f;
        float cs = std::cos(r), sn = std::sin(r);
        SDL_Color color{sdl::toByte(item.color.r), sdl::toByte(item.color.g),
                        sdl::toByte(item.color.b), sdl::toByte(item.color.a)};
        SDL_SetRenderDrawBlendMode(renderer, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        const float corners[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
        SDL_Vertex v[4];
        for (int i = 0; i < 4; ++i) {
            float x = corners[i][0], y = corners[i][1];
            v[i].position = SDL_FPoint{c.x + x * cs - y * sn, c.y + x * sn + y * cs};
            v[i].color = color;
            v[i].tex_coord = SDL_FPoint{0, 0};
        }
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer, nullptr, v, 4, indices, 6);
    }
};

SdlBackend::SdlBackend(const SdlBackendOptions& options) : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    // A touch screen must not also report every finger as a mouse press, nor a mouse as a
    // finger: either would count one press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // Android's back button pauses and resumes the run rather than leaving the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
#if defined(__linux__) && !defined(__ANDROID__)
    // Said before SDL tries its drivers, each of which would add a complaint of its own.
    if (!SDL_getenv("SDL_VIDEODRIVER") && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY"))
        throw std::runtime_error("no display (set DISPLAY, or SDL_VIDEODRIVER to choose a video driver)");
#endif
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) fail("SDL_Init");
    m.sdlUp = true;
    // Without a display SDL falls back to drawing off screen, and the game would run unseen
    // for ever. That driver is only right when someone asked for it.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (!asked || !*asked) && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0))
        throw std::runtime_error("no display (set DISPLAY, or SDL_VIDEODRIVER to choose a video driver)");
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) fail("IMG_Init");
    m.imageUp = true;
    if (TTF_Init() != 0) fail("TTF_Init");
    m.ttfUp = true;

    // SDL's 2D renderer never tests depth, and a depth buffer keeps Mesa's software renderer
    // from dropping the work under a tile that an opaque draw covers whole.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    m.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                static_cast<int>(kReferenceWidth), static_cast<int>(kReferenceHeight),
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m.window) fail("SDL_CreateWindow");
    SDL_SetWindowMinimumSize(m.window, kMinimumWidth, kMinimumHeight);
    m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_ACCELERATED);
    if (!m.renderer) {
        // Better a slow game than none on a machine without a GPU driver.
        std::fprintf(stderr, "tavrune: no accelerated renderer (%s); drawing in software\n",
                     SDL_GetError());
        m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE);
        if (!m.renderer) fail("SDL_CreateRenderer");
    }
    m.images = std::make_unique<sdl::ImageCache>(m.renderer);
    m.text = std::make_unique<sdl::TextCache>(m.renderer, options.fontFile);
    // The sound device opens after the first picture is shown: a slow or missing device
    // (a failed open costs about 100 ms) never delays it.
    m.audioWanted = options.audio;
}

SdlBackend::~SdlBackend() = default;

double SdlBackend::frameSeconds() {
    Uint64 now = SDL_GetPerformanceCounter();
    double seconds = 0;
    if (impl_->haveLastCounter)
        seconds = static_cast<double>(now - impl_->lastCounter) /
                  static_cast<double>(SDL_GetPerformanceFrequency());
    impl_->lastCounter = now;
    impl_->haveLastCounter = true;
    return impl_->focused ? seconds : 0;
}

void SdlBackend::pollInput(uint64_t, InputSample& out) {
    Impl& m = *impl_;
    if (m.presented && !m.sound) m.sound = std::make_unique<sdl::SoundBank>(m.audioWanted);
    out.pointer.clear();
    out.clicks.clear();
    m.space.beginPoll();
    m.mouse.beginPoll();
    for (auto it = m.fingers.begin(); it != m.fingers.end();) {
        it->second.beginPoll();
        it = it->second.held ? std::next(it) : m.fingers.erase(it);
    }

    Letterbox box = m.inputBox();
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(m.window, &windowW, &windowH);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            m.quit = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) m.quit = true;
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // Not every window manager honours the minimum size; below it the HUD and
                // the buttons no longer fit.
                int w = 0, h = 0;
                SDL_GetWindowSize(m.window, &w, &h);
                if (w < kMinimumWidth || h < kMinimumHeight)
                    SDL_SetWindowSize(m.window, std::max(w, kMinimumWidth), std::max(h, kMinimumHeight));
                box = m.inputBox();
                SDL_GetWindowSize(m.window, &windowW, &windowH);
            }
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED)
                m.shown.lost();
            // Releases that happen while another window has focus never reach us.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                m.space.up();
                m.mouse.up();
                m.focused = false;
            }
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) m.focused = true;
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            m.shown.lost();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            m.focused = false;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            m.focused = true;
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.scancode == SDL_SCANCODE_SPACE && !e.key.repeat) m.space.down();
            // Android's back button arrives as AC_BACK.
            if ((e.key.keysym.scancode == SDL_SCANCODE_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK) &&
                !e.key.repeat)
                ++m.backPresses;
            if (e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat) {
                bool full = (SDL_GetWindowFlags(m.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
                SDL_SetWindowFullscreen(m.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            }
            break;
        case SDL_KEYUP:
            if (e.key.keysym.scancode == SDL_SCANCODE_SPACE) m.space.up();
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (down) m.mouse.down();
            else m.mouse.up();
            Vec2 at = box.toReference({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            out.pointer.push_back({down ? PointerEvent::Kind::Down : PointerEvent::Kind::Up, at});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP: {
            bool down = e.type == SDL_FINGERDOWN;
            if (down) {
                m.fingers[e.tfinger.fingerId].down();
            } else {
                auto it = m.fingers.find(e.tfinger.fingerId);
                if (it == m.fingers.end()) break;  // pressed before we were watching
                it->second.up();
            }
            Vec2 at = box.toReference({e.tfinger.x * static_cast<float>(windowW),
                                       e.tfinger.y * static_cast<float>(windowH)});
            out.pointer.push_back({down ? PointerEvent::Kind::Down : PointerEvent::Kind::Up, at});
            break;
        }
        default:
            break;
        }
    }

    int touches = m.space.held ? 1 : 0;
    for (auto& [id, press] : m.fingers)
        if (press.held) ++touches;
    out.touchCount = touches;
    out.mouseLeft = m.mouse.held;
    out.quit = m.quit;
    out.focused = m.focused;
    out.backPresses = m.backPresses;
    m.backPresses = 0;
}

void SdlBackend::present(const DrawList& list) {
    Impl& m = *impl_;
    if (!m.shown.needsDrawing(list, m.focused)) return;
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(m.renderer, &outW, &outH);
    Letterbox box = fitLetterbox(outW, outH);

    SDL_RenderSetClipRect(m.renderer, nullptr);
    SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m.renderer, 0, 0, 0, 255);
    SDL_RenderClear(m.renderer);

    SDL_Rect area{static_cast<int>(box.offsetX), static_cast<int>(box.offsetY),
                  static_cast<int>(std::lround(box.width())), static_cast<int>(std::lround(box.height()))};
    area.w = std::min(area.w, outW - area.x);
    area.h = std::min(area.h, outH - area.y);
    const PixelRect clip{area.x, area.y, area.w, area.h};
    m.findBands(list, box, clip);
    SDL_SetRenderDrawColor(m.renderer, sdl::toByte(list.clear.r), sdl::toByte(list.clear.g),
                           sdl::toByte(list.clear.b), 255);
    visibleParts(static_cast<float>(clip.x), static_cast<float>(clip.y), static_cast<float>(clip.x + clip.w),
                 static_cast<float>(clip.y + clip.h), 0, m.bands, clip, m.parts);
    for (const PixelRect& p : m.parts) {
        SDL_Rect fill{p.x, p.y, p.w, p.h};
        SDL_RenderFillRect(m.renderer, &fill);
    }
    // Nothing drawn past the reference area's edge shows in the bars.
    SDL_RenderSetClipRect(m.renderer, &area);

    double now = static_cast<double>(SDL_GetTicks64()) / 1000.0;
    for (size_t i = 0; i < list.items.size(); ++i) {
        const DrawItem& item = list.items[i];
        switch (item.kind) {
        case DrawItem::Kind::Sprite:
        case DrawItem::Kind::Rect: m.drawVisible(item, i + 1, box, clip); break;
        case DrawItem::Kind::Text: m.text->draw(item, box, now); break;
        }
    }
    if (!m.captureFile.empty()) {
        m.capture(outW, outH);
        m.captureFile.clear();
    }
    SDL_RenderPresent(m.renderer);
    m.text->evictUnused(now);
    m.presented = true;
}

bool SdlBackend::lastPresentStill() const { return impl_->presented && !impl_->shown.lastDrawn(); }

void SdlBackend::pace(int vSyncCount, int targetFrameRate) {
    Impl& m = *impl_;
    int vsync = vSyncCount > 0 ? 1 : 0;
    if (vsync != m.vsync) {
        SDL_RenderSetVSync(m.renderer, vsync);  // not every renderer can; then it is uncapped
        m.vsync = vsync;
    }
#ifdef __EMSCRIPTEN__
    // In a page the browser owns the loop and calls each frame at the rate it was set up with;
    // waiting here, for a frame's pace or for input on a still screen, would only spin its one
    // thread (and hold up everything else the page does).
    return;
#endif
    if (!m.shown.lastDrawn()) {
        // Nothing new was shown: sleep until input comes, or the logic's next look. The
        // event stays queued for the next poll.
        const double wait = m.focused ? ShownFrame::kIdleWaitSeconds : ShownFrame::kUnfocusedWaitSeconds;
        SDL_WaitEventTimeout(nullptr, static_cast<int>(wait * 1000));
        m.pacer.stop();
        return;
    }
    const auto now = FramePacer::Clock::now();
    const auto next = m.pacer.next(now, targetFrameRate);
    if (next > now) std::this_thread::sleep_until(next);
}

void SdlBackend::captureNextFrame(const std::string& pngFile) {
    impl_->captureFile = pngFile;
    impl_->shown.lost();
}

uint64_t SdlBackend::playSound(const AudioClip& clip, float volume, bool loop) {
    // Sounds asked for before the first picture (the device is not open yet) are not heard.
    return impl_->sound ? impl_->sound->play(clip, volume, loop) : 0;
}

void SdlBackend::stopSound(uint64_t voice) {
    if (impl_->sound) impl_->sound->stop(voice);
}

void SdlBackend::setSoundVolume(uint64_t voice, float volume) {
    if (impl_->sound) impl_->sound->setVolume(voice, volume);
}

void SdlBackend::pauseSound(uint64_t voice, bool paused) {
    if (impl_->sound) impl_->sound->pause(voice, paused);
}

bool SdlBackend::soundPlaying(uint64_t voice) { return impl_->sound && impl_->sound->playing(voice); }

void SdlBackend::openUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0)
        std::fprintf(stderr, "tavrune: cannot open %s: %s\n", url.c_str(), SDL_GetError());
}

void SdlBackend::showError(const std::string& text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Tavrune", text.c_str(), nullptr);
}

std::string SdlBackend::userDataDir() {
    std::string dir;
    if (char* pref = SDL_GetPrefPath("Tavrune", "Tavrune")) {
        dir = pref;
        SDL_free(pref);
    } else {
        std::fprintf(stderr, "tavrune: no per-user directory (%s); using ./tavrune-data\n",
                     SDL_GetError());
        dir = "tavrune-data";
    }
    while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}

} // namespace eng
