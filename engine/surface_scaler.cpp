/*
 * Resamples a rectangle of a picture in two separable passes, across and then down. Scale turns
 * the clipped region into floats with colour multiplied by alpha, and Weights lists for each axis
 * which source pixels feed each output pixel. The horizontal pass fills an intermediate buffer
 * that the vertical pass reads, and colour is divided by alpha again as the result is written. No
 * state is kept between calls.
 */
#include "engine/surface_scaler.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Vandelorp::Engine {

namespace {

struct Tap {
    int index;
    float weight;
};

// For each output pixel along one axis, the source pixels and their weights:
// the covered source interval when shrinking, linear interpolation when growing.
std::vector<std::vector<Tap>> Weights(int sourceLength, int targetLength) {
    std::vector<std::vector<Tap>> taps(targetLength);
    const float scale = static_cast<float>(sourceLength) / static_cast<float>(targetLength);
    for (int i = 0; i < targetLength; ++i) {
        auto& t = taps[i];
        if (scale > 1.0f) {
            // Shrinking 5 pixels to 2 gives scale 2.5: output 0 covers 0 to 2.5, so pixels 0 and 1
            // weigh 0.4 each and pixel 2 weighs 0.2. The weights add up to 1, which keeps
            // brightness unchanged.
            const float from = i * scale, to = (i + 1) * scale;
            for (int s = static_cast<int>(std::floor(from)); s < static_cast<int>(std::ceil(to)); ++s) {
                const float overlap = std::min(to, s + 1.0f) - std::max(from, static_cast<float>(s));
                // Rounding can push the interval's end just past the source, so the index is
                // clamped to stay in range.
                if (overlap > 0) t.push_back({std::clamp(s, 0, sourceLength - 1), overlap / scale});
            }
        } else {
            // Pixel centres are aligned. Growing 2 to 4, output 1 lies at 0.25 and takes 0.75 of
            // pixel 0 and 0.25 of pixel 1; output 0 lies at -0.25, where both taps clamp to pixel
            // 0.
            const float centre = (i + 0.5f) * scale - 0.5f;
            const int s0 = static_cast<int>(std::floor(centre));
            const float f = centre - s0;
            t.push_back({std::clamp(s0, 0, sourceLength - 1), 1 - f});
            t.push_back({std::clamp(s0 + 1, 0, sourceLength - 1), f});
        }
    }
    return taps;
}

}  // namespace

SDL_Surface* SurfaceScaler::Scale(SDL_Surface* source, const SDL_Rect& region, int width, int height) {
    if (!source || width <= 0 || height <= 0 || region.w <= 0 || region.h <= 0) {
        SDL_SetError("SurfaceScaler: empty source or target size");
        return nullptr;
    }
    SDL_Surface* argb = source->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? source
                            : SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return nullptr;
    SDL_Rect r = region;
    SDL_Rect bounds{0, 0, argb->w, argb->h};
    // Only the part inside the picture is kept, and that part is stretched to the full target
    // size.
    if (!SDL_IntersectRect(&r, &bounds, &r)) {
        if (argb != source) SDL_FreeSurface(argb);
        SDL_SetError("SurfaceScaler: region outside the picture");
        return nullptr;
    }

    // Premultiplied float copy of the region.
    std::vector<float> pixels(static_cast<size_t>(r.w) * r.h * 4);
    SDL_LockSurface(argb);
    for (int y = 0; y < r.h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                          static_cast<size_t>(r.y + y) * argb->pitch) +
                          r.x;
        for (int x = 0; x < r.w; ++x) {
            const Uint32 p = row[x];
            const float a = ((p >> 24) & 0xFF) / 255.0f;
            float* out = &pixels[(static_cast<size_t>(y) * r.w + x) * 4];
            out[0] = ((p >> 16) & 0xFF) * a;
            out[1] = ((p >> 8) & 0xFF) * a;
            out[2] = (p & 0xFF) * a;
            out[3] = a;
        }
    }
    SDL_UnlockSurface(argb);
    // Only a converted copy is freed here; the source stays the caller's.
    if (argb != source) SDL_FreeSurface(argb);

    const auto horizontal = Weights(r.w, width);
    const auto vertical = Weights(r.h, height);
    // Already at the target width but still at the region's height, so the vertical taps index its
    // rows.
    std::vector<float> rows(static_cast<size_t>(width) * r.h * 4, 0.0f);
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < width; ++x) {
            float* out = &rows[(static_cast<size_t>(y) * width + x) * 4];
            for (const Tap& t : horizontal[x]) {
                const float* in = &pixels[(static_cast<size_t>(y) * r.w + t.index) * 4];
                for (int c = 0; c < 4; ++c) out[c] += in[c] * t.weight;
            }
        }

    SDL_Surface* result = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!result) return nullptr;
    SDL_LockSurface(result);
    for (int y = 0; y < height; ++y) {
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(result->pixels) + static_cast<size_t>(y) * result->pitch);
        for (int x = 0; x < width; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (const Tap& t : vertical[y]) {
                const float* in = &rows[(static_cast<size_t>(t.index) * width + x) * 4];
                for (int c = 0; c < 4; ++c) acc[c] += in[c] * t.weight;
            }
            const float a = std::clamp(acc[3], 0.0f, 1.0f);
            // Undoes the premultiplication; a fully transparent pixel gets colour 0 instead of a
            // division by zero. Clamping before adding 0.5 keeps the rounded value at 255 or
            // below.
            const auto channel = [&](float v) {
                return static_cast<Uint32>(std::clamp(a > 0 ? v / a : 0.0f, 0.0f, 255.0f) + 0.5f) & 0xFF;
            };
            const Uint32 alpha = static_cast<Uint32>(a * 255.0f + 0.5f);
            row[x] = (alpha << 24) | (channel(acc[0]) << 16) | (channel(acc[1]) << 8) | channel(acc[2]);
        }
    }
    SDL_UnlockSurface(result);
    return result;
}

}  // namespace Vandelorp::Engine
