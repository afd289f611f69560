/*
 * Serves disc and ring textures from a small cache, drawing a missing one pixel by pixel and
 * dropping the least recently used entry when full.
 */
#include "engine/shape_textures.h"

#include <algorithm>
#include <cmath>

namespace Vandelorp::Engine {

std::shared_ptr<Texture> ShapeTextures::Get(int radius, int thickness) {
    if (radius < 1 || radius > MAX_RADIUS) return nullptr;
    if (thickness >= radius) thickness = 0;  // a ring as thick as its radius is a disc
    // Both thickness adjustments come before the lookup, so (5, 0), (5, 9) and (5, -1) share one
    // entry.
    thickness = std::max(thickness, 0);
    ++useCounter;
    for (Entry& e : entries)
        if (e.radius == radius && e.thickness == thickness) {
            e.lastUse = useCounter;
            return e.texture;
        }

    const int size = radius * 2;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_LockSurface(s);
    const float r = static_cast<float>(radius);
    // -1 marks a disc; a ring's inner radius is at least 1 here.
    const float inner = thickness > 0 ? r - static_cast<float>(thickness) : -1.0f;
    // Coverage of each pixel from its centre's distance to the edge (a
    // one-pixel ramp), which is what makes the edge smooth when tinted.
    for (int y = 0; y < size; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
        for (int x = 0; x < size; ++x) {
            const float px = x + 0.5f - r, py = y + 0.5f - r;
            const float d = std::sqrt(px * px + py * py);
            // For radius 2 the corner pixel's centre is 2.12 from the middle, so its coverage is
            // about 0.38 and its alpha 97.
            float coverage = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
            if (inner >= 0) coverage *= std::clamp(d - inner + 0.5f, 0.0f, 1.0f);
            const Uint32 a = static_cast<Uint32>(coverage * 255.0f + 0.5f);
            // Colour stays white even where alpha is 0, so filtering cannot pull dark fringes into
            // the edge.
            row[x] = (a << 24) | 0x00FFFFFFu;
        }
    }
    SDL_UnlockSurface(s);
    auto texture = Texture::Adopt(s);
    if (!texture) return nullptr;
    // Evicting only after the new texture exists means a failure costs no cached entry. Callers
    // still holding the evicted texture keep it alive through their shared pointer.
    if (entries.size() >= MAX_ENTRIES) {
        auto oldest = std::min_element(entries.begin(), entries.end(),
                                       [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
        entries.erase(oldest);
    }
    entries.push_back({radius, thickness, texture, useCounter});
    return texture;
}

}  // namespace Vandelorp::Engine
