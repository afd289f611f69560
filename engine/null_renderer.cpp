/*
 * Implements the drawing calls as counters in stats, so a caller can check how much was drawn and
 * how.
 */
#include "engine/null_renderer.h"

#include <cmath>

namespace Vandelorp::Engine {

void NullRenderer::FillRect(const SDL_FRect&, Color) {
    ++stats.fills;
}

void NullRenderer::DrawTexture(const Texture&, const SDL_Rect& source, const SDL_FRect& d, double angle,
                               SDL_RendererFlip flip, Color) {
    ++stats.textureDraws;
    // Counts draws that copy pixels one to one: a 32x32 source drawn 32x32 at (10, 20) counts, at
    // (10.5, 20) it does not.
    if (angle == 0 && flip == SDL_FLIP_NONE && d.w == static_cast<float>(source.w) &&
        d.h == static_cast<float>(source.h) && d.x == std::floor(d.x) && d.y == std::floor(d.y))
        ++stats.unscaledTextureDraws;
}

void NullRenderer::DrawGeometry(const Texture*, const SDL_Vertex*, int, const int*, int indexCount) {
    ++stats.geometryDraws;
    stats.triangles += indexCount / 3;
}

}  // namespace Vandelorp::Engine
