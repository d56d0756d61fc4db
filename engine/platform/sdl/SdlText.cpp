#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <stdexcept>

#include "engine/platform/sdl/SdlParts.h"

namespace eng::sdl {

namespace {
// Long enough that text shown every few frames (a blinking label) stays cached.
constexpr double kUnusedSeconds = 3.0;
// A score counting up leaves a texture behind for every number, 90 of them in 3 s; past
// this many, the texts unused the longest go first.
constexpr size_t kMaxUnused = 24;
// TTF refuses sizes this large anyway, and a texture of it would be most of a screen.
constexpr int kMaxPixels = 1024;
}

size_t TextCache::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<std::string>{}(k.text);
    h ^= std::hash<int>{}(k.pixels) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h ^= static_cast<size_t>(k.align) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

TextCache::TextCache(SDL_Renderer* renderer, const std::string& fontFile)
    : renderer_(renderer) {
    fontPixels_ = 24;
    font_ = TTF_OpenFont(fontFile.c_str(), fontPixels_);
    if (!font_)
        throw std::runtime_error("cannot open font " + fontFile + ": " + TTF_GetError());
}

TextCache::~TextCache() {
    for (auto& [key, entry] : entries_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    if (font_) TTF_CloseFont(font_);
}

void TextCache::draw(const DrawItem& item, const Letterbox& box, double nowSeconds) {
    if (item.text.empty() || item.color.a <= 0) return;
    int pixels = static_cast<int>(std::lround(item.fontSize * box.scale));
    pixels = std::clamp(pixels, 1, kMaxPixels);
    Key key{item.text, pixels, item.align};

    auto it = entries_.find(key);
    if (it == entries_.end()) {
        Entry entry;
        if (pixels != fontPixels_ && TTF_SetFontSize(font_, pixels) == 0) fontPixels_ = pixels;
        int align = item.align == TextAlign::Left     ? TTF_WRAPPED_ALIGN_LEFT
                    : item.align == TextAlign::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                      : TTF_WRAPPED_ALIGN_RIGHT;
        TTF_SetFontWrappedAlign(font_, align);
        // Wrap length 0 breaks lines only at '\n'; a single line renders as with Blended.
        SDL_Surface* surface =
            TTF_RenderUTF8_Blended_Wrapped(font_, item.text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
        if (surface) {
            entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
            entry.width = surface->w;
            entry.height = surface->h;
            SDL_FreeSurface(surface);
        }
        if (entry.texture) {
            SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
            // Drawn 1:1 with the window's pixels; nearest keeps the glyph edges as rendered.
            SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeNearest);
        } else {
            std::fprintf(stderr, "tavrune: cannot draw text \"%s\" at %d px: %s\n",
                         item.text.c_str(), pixels, SDL_GetError());
        }
        it = entries_.emplace(std::move(key), entry).first;
    }
    Entry& entry = it->second;
    entry.lastUsed = nowSeconds;
    if (!entry.texture) return;

    SDL_SetTextureColorMod(entry.texture, toByte(item.color.r), toByte(item.color.g),
                           toByte(item.color.b));
    SDL_SetTextureAlphaMod(entry.texture, toByte(item.color.a));

    Vec2 anchor = box.toWindow(item.center);
    float w = static_cast<float>(entry.width), h = static_cast<float>(entry.height);
    // Whole-pixel letters can come out a little wider than the layout measured them.
    const float squeeze = textSqueeze(item, w, box.scale);
    w *= squeeze;
    h *= squeeze;
    // Drawn 1:1 with the window's pixels, nearest keeps the glyph edges as rendered; squeezed,
    // it would drop whole columns of them.
    SDL_SetTextureScaleMode(entry.texture, squeeze < 1 ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    float left = item.align == TextAlign::Left     ? 0
                 : item.align == TextAlign::Center ? w / 2
                                                   : w;
    SDL_FRect dst{anchor.x - left, anchor.y - h / 2, w, h};
    if (item.rotation == 0) {
        // On the pixel grid, each texel covers exactly one window pixel.
        dst.x = std::round(dst.x);
        dst.y = std::round(dst.y);
        SDL_RenderCopyF(renderer_, entry.texture, nullptr, &dst);
    } else {
        SDL_FPoint pivot{left, h / 2};  // turn about the anchor, where the text is placed
        SDL_RenderCopyExF(renderer_, entry.texture, nullptr, &dst, item.rotation, &pivot,
                          SDL_FLIP_NONE);
    }
}

void TextCache::evictUnused(double nowSeconds) {
    auto drop = [&](auto it) {
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        return entries_.erase(it);
    };
    unused_.clear();
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (nowSeconds - it->second.lastUsed > kUnusedSeconds) {
            it = drop(it);
        } else {
            if (it->second.lastUsed != nowSeconds) unused_.push_back(it);
            ++it;
        }
    }
    if (unused_.size() <= kMaxUnused) return;
    const auto older = [](const auto& a, const auto& b) { return a->second.lastUsed < b->second.lastUsed; };
    std::nth_element(unused_.begin(), unused_.begin() + static_cast<std::ptrdiff_t>(unused_.size() - kMaxUnused),
                     unused_.end(), older);
    for (size_t i = 0; i < unused_.size() - kMaxUnused; ++i) drop(unused_[i]);
}

bool TextCache::holds(const std::string& text) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) { return e.first.text == text; });
}

} // namespace eng::sdl
