#pragma once
// Pieces of the SDL backend, private to engine/platform/sdl/. Each owns its SDL resources
// and frees them in its destructor; none is shared between threads.
#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/data/AudioClip.h"
#include "engine/platform/Letterbox.h"
#include "engine/render/DrawList.h"

namespace eng::sdl {

// 0..1 colour channel to a byte, out-of-range values clamped.
Uint8 toByte(float channel);

// True when every pixel of the image has full alpha (a palette image counts by its colours'
// alpha, and a colour key makes its pixels transparent, as SDL converts them). Such an image
// hides what is under it wherever it is drawn at full alpha, so it may be drawn without
// blending: the same pixels, and far less work for a software renderer.
bool everyPixelOpaque(SDL_Surface* surface);

// The largest rectangle of the image whose pixels all have full alpha (empty when there is
// none): what a panel with rounded corners hides of what is under it.
SDL_Rect opaqueInterior(SDL_Surface* surface);

// Images loaded once per file on first use and kept for the renderer's life, drawn with
// nearest filtering (pixel art stays crisp at any scale).
class ImageCache {
public:
    struct Image {
        SDL_Texture* texture = nullptr;  // nullptr: the file failed to load, said once on stderr
        bool opaque = false;             // everyPixelOpaque
        SDL_Rect interior{};             // opaqueInterior, in the image's pixels
        int width = 0, height = 0;
    };
    explicit ImageCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    const Image& get(const std::string& file);

private:
    SDL_Renderer* renderer_;
    std::unordered_map<std::string, Image> images_;
};

// Text rendered once per (text, pixel size, alignment) and reused while it is drawn; an
// entry not drawn for a few seconds is freed. Glyphs are rendered white and tinted at draw
// time, so a colour or alpha fade reuses the same texture.
class TextCache {
public:
    // Throws std::runtime_error when the font cannot be opened.
    TextCache(SDL_Renderer* renderer, const std::string& fontFile);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Draws a Text item. The font is sized in window pixels (fontSize x box.scale) so text
    // is as sharp as the window allows instead of a scaled-up bitmap.
    void draw(const DrawItem& item, const Letterbox& box, double nowSeconds);
    // Drops the texts not drawn for a while, and past a few dozen unused ones those unused the
    // longest. A text counts as drawn at `nowSeconds` when draw() was given that same time.
    void evictUnused(double nowSeconds);
    size_t size() const { return entries_.size(); }
    bool holds(const std::string& text) const;  // at any size

private:
    struct Key {
        std::string text;
        int pixels;
        TextAlign align;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Entry {
        SDL_Texture* texture = nullptr;  // nullptr when rendering failed: not retried
        int width = 0, height = 0;
        double lastUsed = 0;
    };

    SDL_Renderer* renderer_;
    TTF_Font* font_ = nullptr;
    int fontPixels_ = 0;
    std::unordered_map<Key, Entry, KeyHash> entries_;
    std::vector<std::unordered_map<Key, Entry, KeyHash>::iterator> unused_;  // kept for its capacity
};

// Sound through SDL_mixer. A voice is one play of a clip on one channel; the channel's
// current voice is remembered so that a stale voice id never touches a channel that has
// since been given to another sound. Everything runs on the calling thread; the mixer's
// callbacks are not used.
class SoundBank {
public:
    // With wanted false, or when no device opens, every call is a silent no-op.
    explicit SoundBank(bool wanted);
    ~SoundBank();
    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;

    uint64_t play(const AudioClip& clip, float volume, bool loop);
    void stop(uint64_t voice);
    void setVolume(uint64_t voice, float volume);
    bool playing(uint64_t voice);
    void pause(uint64_t voice, bool paused);

private:
    Mix_Chunk* chunk(const std::string& file);
    int channelOf(uint64_t voice) const;  // -1 once the voice no longer owns a channel

    bool open_ = false;
    uint64_t nextVoice_ = 1;
    std::vector<uint64_t> channelVoice_;  // index: channel; 0 = none
    std::unordered_map<uint64_t, int> voiceChannel_;  // only voices still owning a channel
    std::unordered_map<std::string, Mix_Chunk*> chunks_;  // nullptr: failed to load
};

} // namespace eng::sdl
