// Resamples a region of a 32-bit picture to a new pixel size once, with
// premultiplied alpha (no dark fringes) and area averaging when shrinking,
// so hot paths can blit pictures unscaled.
#pragma once

#include <SDL.h>

namespace Vandelorp::Engine {

class SurfaceScaler {
public:
    // A new ARGB8888 surface of width x height holding source's region
    // resampled, or null (SDL error set) when the sizes are not positive or
    // the source cannot be read. The caller frees the result.
    static SDL_Surface* Scale(SDL_Surface* source, const SDL_Rect& region, int width, int height);
};

}  // namespace Vandelorp::Engine
