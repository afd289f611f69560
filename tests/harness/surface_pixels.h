// Reading one pixel of a 32-bit screenshot surface, for tests that check what
// a window shows at a place (a bar at its edge, a hint's rim round a tile).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstring>

namespace Vandelorp::Testing {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

inline Rgb PixelAt(SDL_Surface* s, int x, int y) {
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
    Uint32 value = 0;
    std::memcpy(&value, row + x * 4, 4);
    Uint8 r, g, b;
    SDL_GetRGB(value, s->format, &r, &g, &b);
    return {r, g, b};
}

}  // namespace Vandelorp::Testing
