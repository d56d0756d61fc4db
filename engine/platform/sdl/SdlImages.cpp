/*
 * Loads image files into textures once each and works out which part of each image is fully
 * opaque. On the first request for a file, the cache measures the decoded surface, uploads it and
 * frees it; later requests return the stored entry, so the pixel scan is paid once per file.
 */
#include <SDL_image.h>

#include <cstdio>
#include <vector>

#include "engine/platform/sdl/SdlParts.h"

namespace eng::sdl {

SDL_Rect opaqueInterior(SDL_Surface* surface) {
    const SDL_Rect whole{0, 0, surface->w, surface->h};
    if (!SDL_ISPIXELFORMAT_ALPHA(surface->format->format) && !surface->format->palette &&
        !SDL_HasColorKey(surface))
        return whole;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return SDL_Rect{};  // unknown: nothing is taken as hiding what is under it
    SDL_Rect best{};
    if (SDL_LockSurface(rgba) == 0) {
        // The largest rectangle under a histogram of opaque runs ending at each row.
        std::vector<int> height(static_cast<size_t>(rgba->w) + 1, 0);
        std::vector<int> stack;
        for (int y = 0; y < rgba->h; ++y) {
            const Uint8* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
            // Each count is the run of opaque pixels ending at this row; one see-through pixel
            // resets its column to 0.
            for (int x = 0; x < rgba->w; ++x) height[static_cast<size_t>(x)] = row[4 * x + 3] == 255 ? height[static_cast<size_t>(x)] + 1 : 0;
            stack.clear();
            // The extra column past the right edge stays 0, which forces every remaining run off
            // the stack.
            for (int x = 0; x <= rgba->w; ++x) {
                while (!stack.empty() && height[static_cast<size_t>(stack.back())] >= height[static_cast<size_t>(x)]) {
                    const int h = height[static_cast<size_t>(stack.back())];
                    stack.pop_back();
                    // The popped run reaches back to just after the nearest shorter column. With
                    // heights 2, 3, 1 at y = 4, x = 2 pops 3 (area 3), then 2 with left 0, giving
                    // {0, 3, 2, 2}, area 4.
                    const int left = stack.empty() ? 0 : stack.back() + 1;
                    if (h * (x - left) > best.w * best.h) best = SDL_Rect{left, y - h + 1, x - left, h};
                }
                stack.push_back(x);
            }
        }
        SDL_UnlockSurface(rgba);
    }
    SDL_FreeSurface(rgba);
    return best;
}

bool everyPixelOpaque(SDL_Surface* surface) {
    SDL_Rect r = opaqueInterior(surface);
    return r.w == surface->w && r.h == surface->h;
}

// Must run before the renderer is destroyed, since that frees its textures too.
ImageCache::~ImageCache() {
    for (auto& [file, image] : images_)
        if (image.texture) SDL_DestroyTexture(image.texture);
}

const ImageCache::Image& ImageCache::get(const std::string& file) {
    auto it = images_.find(file);
    if (it != images_.end()) return it->second;
    Image image;
    if (SDL_Surface* surface = IMG_Load(file.c_str())) {
        image.interior = opaqueInterior(surface);
        image.width = surface->w;
        image.height = surface->h;
        image.opaque = image.interior.w == surface->w && image.interior.h == surface->h;
        image.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
    }
    if (image.texture)
        SDL_SetTextureScaleMode(image.texture, SDL_ScaleModeNearest);
    else
        std::fprintf(stderr, "tavrune: cannot load image %s: %s\n", file.c_str(), IMG_GetError());
    // Failures are stored as well, so a bad file is not retried. References stay valid as the map
    // grows.
    return images_.emplace(file, image).first->second;
}

} // namespace eng::sdl
