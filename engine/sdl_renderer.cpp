#include "engine/sdl_renderer.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Vandelorp::Engine {

namespace {

Uint8 ToByte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

void SetError(std::string* error, const std::string& message) {
    if (error) *error = message;
}

// Blends colour (r, g, b) at alpha a over the pixels of area (inside the
// surface, a 32-bit XRGB or ARGB one) exactly as SDL's software renderer
// blends a fill: each channel d becomes d (255 - a) / 255 + c a / 255 in
// integer divisions, c a / 255 worked out once, the alpha channel likewise
// with c = a, and the unused byte of an XRGB pixel 0. The products stay below
// 65536, where x / 255 = (x + 1 + (x >> 8)) >> 8, so the channels are
// worked on in 16-bit lanes, many at a time.
void BlendFillPixels(SDL_Surface* surface, const SDL_Rect& area, Uint8 r, Uint8 g, Uint8 b, Uint8 a,
                     bool hasAlphaChannel) {
    const Uint32 inverse = 255u - a;
    const Uint32 red = r * Uint32{a} / 255, green = g * Uint32{a} / 255, blue = b * Uint32{a} / 255;
    const Uint32 alpha = hasAlphaChannel ? a : 0;
    // One pixel: its four channels 16 bits apart in a 64-bit word (blue, red,
    // green, alpha from the low end).
    const Uint64 lanes = 0x00FF00FF00FF00FFull;
    const Uint64 add = Uint64{blue} | (Uint64{red} << 16) | (Uint64{green} << 32) | (Uint64{alpha} << 48);
    const Uint32 keep = hasAlphaChannel ? 0xFFFFFFFFu : 0x00FFFFFFu;
    const auto blendOne = [&](Uint32 p) {
        Uint64 v = (Uint64{p & 0x00FF00FFu} | (Uint64{p & 0xFF00FF00u} << 24)) * inverse;
        v = (((v + 0x0001000100010001ull + ((v >> 8) & lanes)) >> 8) & lanes) + add;
        return (static_cast<Uint32>(v & 0x00FF00FFu) | static_cast<Uint32>((v >> 24) & 0xFF00FF00u)) & keep;
    };
#if defined(__SSE2__)
    // Four pixels at a time; in memory a pixel is blue, green, red, alpha.
    const Uint16 inverseAlpha = static_cast<Uint16>(hasAlphaChannel ? inverse : 0);
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi16(1);
    const __m128i multiplier = _mm_setr_epi16(static_cast<short>(inverse), static_cast<short>(inverse),
                                              static_cast<short>(inverse), static_cast<short>(inverseAlpha),
                                              static_cast<short>(inverse), static_cast<short>(inverse),
                                              static_cast<short>(inverse), static_cast<short>(inverseAlpha));
    const __m128i addend = _mm_setr_epi16(static_cast<short>(blue), static_cast<short>(green), static_cast<short>(red),
                                          static_cast<short>(alpha), static_cast<short>(blue),
                                          static_cast<short>(green), static_cast<short>(red), static_cast<short>(alpha));
    const auto blendLanes = [&](__m128i x) {
        x = _mm_mullo_epi16(x, multiplier);
        x = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
        return _mm_add_epi16(x, addend);
    };
#endif
    for (int y = area.y; y < area.y + area.h; ++y) {
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                                static_cast<size_t>(y) * static_cast<size_t>(surface->pitch)) +
                      area.x;
        int x = 0;
#if defined(__SSE2__)
        for (; x + 4 <= area.w; x += 4) {
            const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
            const __m128i low = blendLanes(_mm_unpacklo_epi8(pixels, zero));
            const __m128i high = blendLanes(_mm_unpackhi_epi8(pixels, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_packus_epi16(low, high));
        }
#endif
        for (; x < area.w; ++x) row[x] = blendOne(row[x]);
    }
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* r, bool software, bool onWindow, Uint32 frameFormat_)
    : renderer(r), isSoftware(software), isOnWindow(onWindow), frameFormat(frameFormat_) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateForWindow(SDL_Window* window, bool isVsync, std::string* error) {
    if (!window) {
        SetError(error, "no window");
        return nullptr;
    }
    Uint32 flags = SDL_RENDERER_ACCELERATED | (isVsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        SetError(error, std::string("cannot create a renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    return std::unique_ptr<SdlRenderer>(
        new SdlRenderer(r, (info.flags & SDL_RENDERER_SOFTWARE) != 0, true, SDL_PIXELFORMAT_UNKNOWN));
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateForSurface(SDL_Surface* surface, std::string* error) {
    if (!surface) {
        SetError(error, "no surface");
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        SetError(error, std::string("cannot create a software renderer: ") + SDL_GetError());
        return nullptr;
    }
    auto created = std::unique_ptr<SdlRenderer>(new SdlRenderer(r, true, false, surface->format->format));
    created->target = surface;
    return created;
}

SdlRenderer::~SdlRenderer() {
    FlushPendingClear();  // a surface keeps what was drawn into it
    lifetime.reset();  // textures must not touch their uploads to this renderer any more
    SDL_DestroyRenderer(renderer);
}

int SdlRenderer::GetOutputWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return w;
}

int SdlRenderer::GetOutputHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return h;
}

void SdlRenderer::Clear(Color c) {
    // The clip is removed, as SDL's clear ignores it.
    isClipped = false;
    SDL_RenderSetClipRect(renderer, nullptr);
    isClearPending = true;
    pendingClearColor = c;
}

void SdlRenderer::FlushPendingClear() const {
    if (!isClearPending) return;
    isClearPending = false;
    const Color c = pendingClearColor;
    SDL_SetRenderDrawColor(renderer, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    if (isClipped) SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    if (isClipped) SDL_RenderSetClipRect(renderer, &clip);
}

bool SdlRenderer::BlendFillInPlace(const SDL_FRect& rect, Color c) {
    const bool hasAlphaChannel = frameFormat == SDL_PIXELFORMAT_ARGB8888;
    if (!target || (!hasAlphaChannel && frameFormat != SDL_PIXELFORMAT_RGB888)) return false;
    // The pixels SDL's software renderer would cover: the rectangle cut to
    // whole pixels (at least one each way), within the target and the clip.
    SDL_Rect area{static_cast<int>(rect.x), static_cast<int>(rect.y), std::max(static_cast<int>(rect.w), 1),
                  std::max(static_cast<int>(rect.h), 1)};
    if (area.w * area.h < IN_PLACE_BLEND_MIN_PIXELS) return false;
    const SDL_Rect bounds{0, 0, target->w, target->h};
    if (!SDL_IntersectRect(&area, &bounds, &area)) return true;
    if (isClipped && !SDL_IntersectRect(&area, &clip, &area)) return true;
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
    SDL_RenderFlush(renderer);  // what was drawn before must be in the pixels
    BlendFillPixels(target, area, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a), hasAlphaChannel);
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    return true;
}

bool SdlRenderer::IsCoveringOutput(const SDL_FRect& rect) const {
    const float width = static_cast<float>(GetOutputWidth());
    const float height = static_cast<float>(GetOutputHeight());
    const bool isClipCovering = !isClipped || (clip.x <= 0 && clip.y <= 0 && clip.x + clip.w >= width &&
                                               clip.y + clip.h >= height);
    return isClipCovering && rect.x <= 0 && rect.y <= 0 && rect.x + rect.w >= width && rect.y + rect.h >= height;
}

void SdlRenderer::SetClipRect(const SDL_Rect* rect) {
    isClipped = rect != nullptr;
    if (rect) clip = *rect;
    SDL_RenderSetClipRect(renderer, rect);
}

void SdlRenderer::FillRect(const SDL_FRect& rect, Color c) {
    ++stats.fills;
    const Uint8 alpha = ToByte(c.a);
    if (isClearPending && alpha == 255 && IsCoveringOutput(rect)) {
        pendingClearColor = c;
        return;
    }
    FlushPendingClear();
    if (alpha != 255 && BlendFillInPlace(rect, c)) return;
    // An opaque fill need not blend: on the software renderer a blended
    // full-screen fill costs several times a plain one.
    SDL_SetRenderDrawBlendMode(renderer, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, ToByte(c.r), ToByte(c.g), ToByte(c.b), alpha);
    SDL_RenderFillRectF(renderer, &rect);
}

void SdlRenderer::DrawTexture(const Texture& texture, const SDL_Rect& sourceRect, const SDL_FRect& destination,
                              double angle, SDL_RendererFlip flip, Color tint) {
    SDL_Rect source = sourceRect;
    SDL_FRect d = destination;
    // The software renderer modulates every pixel of a tinted picture in every
    // frame, several times the cost of a plain copy: a large opaque picture
    // (a dimmed wallpaper) is drawn from a copy with the tint already applied.
    const Uint8 r = ToByte(tint.r), g = ToByte(tint.g), b = ToByte(tint.b);
    if (isSoftware && (r & g & b) != 255 && ToByte(tint.a) == 255 &&
        texture.GetWidth() * texture.GetHeight() >= TINTED_COPY_MIN_PIXELS && texture.IsOpaque()) {
        if (const std::shared_ptr<Texture> tinted = texture.GetTintedCopy(r, g, b)) {
            DrawTexture(*tinted, source, d, angle, flip, Color::White());
            return;
        }
    }
    const Uint8 alpha = ToByte(tint.a);
    const bool isUnscaled = angle == 0 && flip == SDL_FLIP_NONE && d.w == static_cast<float>(source.w) &&
                            d.h == static_cast<float>(source.h) && d.x == std::floor(d.x) && d.y == std::floor(d.y);
    // An opaque picture blitted as it is comes down to copying its pixels:
    // in the frame's own format SDL copies whole rows (converted once, on
    // first use) instead of converting every pixel.
    const bool isUntinted = (r & g & b & alpha) == 255;
    if (isSoftware && isUnscaled && !(isUntinted && texture.IsOpaque())) {
        // A blended blit: fully transparent pixels leave the frame as it is,
        // so only the bounds of the others are drawn; and a mostly opaque
        // picture drawn untinted is copied where it is opaque.
        const Texture::RegionShape shape = texture.GetShape(source);
        if (shape.visible.w <= 0 || shape.visible.h <= 0) {
            ++stats.textureDraws;
            ++stats.unscaledTextureDraws;
            return;
        }
        if (isUntinted && DrawOpaqueCoreAsCopy(texture, source, d, shape)) return;
        d.x += static_cast<float>(shape.visible.x);
        d.y += static_cast<float>(shape.visible.y);
        d.w = static_cast<float>(shape.visible.w);
        d.h = static_cast<float>(shape.visible.h);
        source = {source.x + shape.visible.x, source.y + shape.visible.y, shape.visible.w, shape.visible.h};
    }
    const bool isPlainCopy = isUnscaled && isUntinted && texture.IsOpaque();
    const Uint32 uploadFormat = isSoftware && isPlainCopy ? frameFormat : Uint32{SDL_PIXELFORMAT_UNKNOWN};
    SDL_Texture* t = texture.GetSdlTexture(renderer, lifetime, uploadFormat);
    if (!t) return;
    ++stats.textureDraws;
    if (isClearPending && isPlainCopy && IsCoveringOutput(d)) {
        isClearPending = false;  // every pixel of the clear would be drawn over
    } else {
        FlushPendingClear();
    }
    SDL_SetTextureColorMod(t, r, g, b);
    SDL_SetTextureAlphaMod(t, alpha);
    SDL_SetTextureBlendMode(t, alpha == 255 && texture.IsOpaque() ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (isUnscaled) {
        // Whole pixels at the picture's own size: the software renderer blits.
        ++stats.unscaledTextureDraws;
        const SDL_Rect di{static_cast<int>(d.x), static_cast<int>(d.y), source.w, source.h};
        SDL_RenderCopy(renderer, t, &source, &di);
    } else if (angle == 0 && flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(renderer, t, &source, &d);
    } else {
        SDL_RenderCopyExF(renderer, t, &source, &d, angle, nullptr, flip);
    }
}

bool SdlRenderer::DrawOpaqueCoreAsCopy(const Texture& texture, const SDL_Rect& source, const SDL_FRect& d,
                                       const Texture::RegionShape& shape) {
    const SDL_Rect& core = shape.core;
    const SDL_Rect& seen = shape.visible;
    if (core.w < OPAQUE_CORE_MIN_SIDE || core.h < OPAQUE_CORE_MIN_SIDE || core.w * core.h * 2 < source.w * source.h)
        return false;
    // The copy in the frame's format is of the whole picture: not for a
    // small region of a large atlas.
    if (texture.GetWidth() * texture.GetHeight() > 4 * source.w * source.h) return false;
    SDL_Texture* blended = texture.GetSdlTexture(renderer, lifetime);
    SDL_Texture* copied = texture.GetSdlTexture(renderer, lifetime, frameFormat);
    if (!blended || !copied) return false;
    FlushPendingClear();
    ++stats.textureDraws;
    ++stats.unscaledTextureDraws;
    const int x = static_cast<int>(d.x), y = static_cast<int>(d.y);
    // A part of the picture (relative to source), blended or copied.
    const auto blit = [&](SDL_Texture* t, SDL_BlendMode mode, int px, int py, int pw, int ph) {
        if (pw <= 0 || ph <= 0) return;
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
        SDL_SetTextureBlendMode(t, mode);
        const SDL_Rect part{source.x + px, source.y + py, pw, ph};
        const SDL_Rect at{x + px, y + py, pw, ph};
        SDL_RenderCopy(renderer, t, &part, &at);
    };
    // The core, and the rim of visible pixels round it.
    const int coreRight = core.x + core.w, coreBottom = core.y + core.h;
    const int seenRight = seen.x + seen.w, seenBottom = seen.y + seen.h;
    blit(blended, SDL_BLENDMODE_BLEND, seen.x, seen.y, seen.w, core.y - seen.y);              // above
    blit(blended, SDL_BLENDMODE_BLEND, seen.x, core.y, core.x - seen.x, core.h);              // left
    blit(copied, SDL_BLENDMODE_NONE, core.x, core.y, core.w, core.h);                         // the core
    blit(blended, SDL_BLENDMODE_BLEND, coreRight, core.y, seenRight - coreRight, core.h);     // right
    blit(blended, SDL_BLENDMODE_BLEND, seen.x, coreBottom, seen.w, seenBottom - coreBottom);  // below
    return true;
}

void SdlRenderer::DrawGeometry(const Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                               int indexCount) {
    SDL_Texture* t = texture ? texture->GetSdlTexture(renderer, lifetime) : nullptr;
    if (texture && !t) return;
    FlushPendingClear();
    if (t) {
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    }
    ++stats.geometryDraws;
    stats.triangles += indexCount / 3;
    SDL_RenderGeometry(renderer, t, vertices, vertexCount, indices, indexCount);
}

void SdlRenderer::Present() {
    FlushPendingClear();
    if (isOnWindow)
        SDL_RenderPresent(renderer);
    else
        SDL_RenderFlush(renderer);
}

}  // namespace Vandelorp::Engine
