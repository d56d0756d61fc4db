#include <SDL_image.h>

#include <cstdio>

#include "engine/platform/sdl/SdlParts.h"

namespace eng::sdl {

bool everyPixelOpaque(SDL_Surface* surface) {
    if (!SDL_ISPIXELFORMAT_ALPHA(surface->format->format) && !surface->format->palette &&
        !SDL_HasColorKey(surface))
        return true;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return false;  // unknown: blending is right either way
    bool opaque = SDL_LockSurface(rgba) == 0;
    if (opaque) {
        for (int y = 0; y < rgba->h && opaque; ++y) {
            const Uint8* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
            for (int x = 0; x < rgba->w && opaque; ++x) opaque = row[4 * x + 3] == 255;
        }
        SDL_UnlockSurface(rgba);
    }
    SDL_FreeSurface(rgba);
    return opaque;
}

ImageCache::~ImageCache() {
    for (auto& [file, image] : images_)
        if (image.texture) SDL_DestroyTexture(image.texture);
}

const ImageCache::Image& ImageCache::get(const std::string& file) {
    auto it = images_.find(file);
    if (it != images_.end()) return it->second;
    Image image;
    if (SDL_Surface* surface = IMG_Load(file.c_str())) {
        image.opaque = everyPixelOpaque(surface);
        image.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
    }
    if (image.texture)
        SDL_SetTextureScaleMode(image.texture, SDL_ScaleModeNearest);
    else
        std::fprintf(stderr, "tavrune: cannot load image %s: %s\n", file.c_str(), IMG_GetError());
    return images_.emplace(file, image).first->second;
}

} // namespace eng::sdl
