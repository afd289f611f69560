#include "engine/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// Where the compiler can build a function for AVX2 and the processor can be
// asked whether it has it, picture rows are blended eight pixels at a time.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(__EMSCRIPTEN__)
#define VANDELORP_BLEND_AVX2 1
#include <immintrin.h>
#endif

namespace Vandelorp::Engine {

namespace {

Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

void SetError(std::string* error, const std::string& message) {
    if (error) *error = message;
}

// Blends colour (r, g, b) at alpha a over the pixels of area (inside the
// surface, a 32-bit XRGB or ARGB one) exactly as SDL's software renderer
// blends a fill: each channel d becomes d (255 - a) / 255 + c a / 255 in
// integer divisions, c a / 255 worked out once, the alpha channel likewise
// with c = a, and the unused byte of an XRGB pixel 0. The products stay below
// 65536, where x / 255 = (x + 1 + (x >> 8)) >> 8, so the channels are
// worked on in 16-bit lanes, many at a time. FillsLikeSdl checks the result
// against SDL's own fill before the renderer trusts it.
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
    const __m128i multiplier =
        _mm_setr_epi16(static_cast<short>(inverse), static_cast<short>(inverse), static_cast<short>(inverse),
                       static_cast<short>(inverseAlpha), static_cast<short>(inverse), static_cast<short>(inverse),
                       static_cast<short>(inverse), static_cast<short>(inverseAlpha));
    const __m128i addend = _mm_setr_epi16(
        static_cast<short>(blue), static_cast<short>(green), static_cast<short>(red), static_cast<short>(alpha),
        static_cast<short>(blue), static_cast<short>(green), static_cast<short>(red), static_cast<short>(alpha));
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

#if defined(VANDELORP_BLEND_AVX2)
// BlendPixelRow's SSE2 steps on eight pixels at a time (the same lanes, each
// half of the register holding four pixels); returns how many it did.
__attribute__((target("avx2"))) int BlendPixelRowAvx2(const Uint32* source, Uint32* frame, int count) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaBytes = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i all255 = _mm256_set1_epi16(255);
    const __m256i solid = _mm256_set1_epi32(255);
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + x));
        const __m256i alpha = _mm256_srli_epi32(s, 24);
        const __m256i isClear = _mm256_cmpeq_epi32(alpha, zero);
        if (_mm256_movemask_epi8(isClear) == -1) continue;  // nothing to draw
        const __m256i isSolid = _mm256_cmpeq_epi32(alpha, solid);
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(frame + x));
        __m256i blended;
        if (_mm256_movemask_epi8(isSolid) == -1) {
            blended = s;
        } else {
            const __m256i source255 = _mm256_or_si256(s, alphaBytes);  // s = 255 for the unused byte
            const __m256i sLow = _mm256_unpacklo_epi8(source255, zero), sHigh = _mm256_unpackhi_epi8(source255, zero);
            const __m256i dLow = _mm256_unpacklo_epi8(d, zero), dHigh = _mm256_unpackhi_epi8(d, zero);
            // Each pixel's alpha in all four of its 16-bit lanes.
            const __m256i aLow =
                _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(_mm256_unpacklo_epi8(s, zero), 0xFF), 0xFF);
            const __m256i aHigh =
                _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(_mm256_unpackhi_epi8(s, zero), 0xFF), 0xFF);
            const __m256i mixLow =
                _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(sLow, aLow), 8),
                                 _mm256_srli_epi16(_mm256_mullo_epi16(dLow, _mm256_sub_epi16(all255, aLow)), 8));
            const __m256i mixHigh =
                _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(sHigh, aHigh), 8),
                                 _mm256_srli_epi16(_mm256_mullo_epi16(dHigh, _mm256_sub_epi16(all255, aHigh)), 8));
            blended = _mm256_packus_epi16(mixLow, mixHigh);
            blended = _mm256_or_si256(_mm256_and_si256(isSolid, s), _mm256_andnot_si256(isSolid, blended));
        }
        blended = _mm256_or_si256(_mm256_and_si256(isClear, d), _mm256_andnot_si256(isClear, blended));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(frame + x), blended);
    }
    return x;
}
#endif

// Blends count ARGB pixels over as many XRGB pixels, each by its own alpha,
// the way SDL 2's software blit of ARGB onto XRGB does it on x86: a fully
// transparent pixel leaves the frame as it is, a fully opaque one is copied,
// any other gives each channel (s a >> 8) + (d (255 - a) >> 8), with s = 255
// for the unused byte. SSE2 does two pixels' channels in 16-bit lanes at a
// time (AVX2, where the processor has it, four); BlendsLikeSdl checks the
// result against SDL's own blit before the renderer trusts it.
void BlendPixelRow(const Uint32* source, Uint32* frame, int count) {
    const auto blendOne = [](Uint32 s, Uint32 d) {
        const Uint32 a = s >> 24;
        if (a == 0) return d;
        if (a == 255) return s;
        const Uint32 inverse = 255 - a;
        const Uint32 red = ((((s >> 16) & 0xFF) * a) >> 8) + ((((d >> 16) & 0xFF) * inverse) >> 8);
        const Uint32 green = ((((s >> 8) & 0xFF) * a) >> 8) + ((((d >> 8) & 0xFF) * inverse) >> 8);
        const Uint32 blue = (((s & 0xFF) * a) >> 8) + (((d & 0xFF) * inverse) >> 8);
        const Uint32 unused = ((255 * a) >> 8) + (((d >> 24) * inverse) >> 8);
        return unused << 24 | red << 16 | green << 8 | blue;
    };
    int x = 0;
#if defined(VANDELORP_BLEND_AVX2)
    static const bool hasAvx2 = __builtin_cpu_supports("avx2");
    if (hasAvx2) x = BlendPixelRowAvx2(source, frame, count);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i all255 = _mm_set1_epi16(255);
    // Each pixel's alpha in all four of its 16-bit lanes.
    const auto spreadAlpha = [](__m128i lanes) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(lanes, 0xFF), 0xFF); };
    for (; x + 4 <= count; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x));
        const __m128i alpha = _mm_srli_epi32(s, 24);
        const __m128i isClear = _mm_cmpeq_epi32(alpha, zero);
        const __m128i isSolid = _mm_cmpeq_epi32(alpha, _mm_set1_epi32(255));
        if (_mm_movemask_epi8(isClear) == 0xFFFF) continue;  // nothing to draw
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(frame + x));
        __m128i blended;
        if (_mm_movemask_epi8(isSolid) == 0xFFFF) {
            blended = s;
        } else {
            const __m128i source255 = _mm_or_si128(s, alphaBytes);  // s = 255 for the unused byte
            const __m128i sLow = _mm_unpacklo_epi8(source255, zero), sHigh = _mm_unpackhi_epi8(source255, zero);
            const __m128i dLow = _mm_unpacklo_epi8(d, zero), dHigh = _mm_unpackhi_epi8(d, zero);
            const __m128i aLow = spreadAlpha(_mm_unpacklo_epi8(s, zero));
            const __m128i aHigh = spreadAlpha(_mm_unpackhi_epi8(s, zero));
            const auto mix = [&](__m128i sl, __m128i dl, __m128i al) {
                return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sl, al), 8),
                                     _mm_srli_epi16(_mm_mullo_epi16(dl, _mm_sub_epi16(all255, al)), 8));
            };
            blended = _mm_packus_epi16(mix(sLow, dLow, aLow), mix(sHigh, dHigh, aHigh));
            blended = _mm_or_si128(_mm_and_si128(isSolid, s), _mm_andnot_si128(isSolid, blended));
        }
        blended = _mm_or_si128(_mm_and_si128(isClear, d), _mm_andnot_si128(isClear, blended));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(frame + x), blended);
    }
#endif
    for (; x < count; ++x) frame[x] = blendOne(source[x], frame[x]);
}

// Whether BlendPixelRow gives exactly the pixels SDL's own blit of ARGB onto
// XRGB gives with this SDL on this machine (found once): every alpha over a
// spread of source and frame values.
bool BlendsLikeSdl() {
    static const bool isSame = [] {
        constexpr int W = 256, H = 8;
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* bySdl = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGB888);
        SDL_Surface* byRow = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGB888);
        if (!source || !bySdl || !byRow) {
            SDL_FreeSurface(source);
            SDL_FreeSurface(bySdl);
            SDL_FreeSurface(byRow);
            return false;
        }
        for (int y = 0; y < H; ++y) {
            auto* s = reinterpret_cast<Uint32*>(static_cast<Uint8*>(source->pixels) + y * source->pitch);
            auto* a = reinterpret_cast<Uint32*>(static_cast<Uint8*>(bySdl->pixels) + y * bySdl->pitch);
            auto* b = reinterpret_cast<Uint32*>(static_cast<Uint8*>(byRow->pixels) + y * byRow->pitch);
            for (int x = 0; x < W; ++x) {
                s[x] = static_cast<Uint32>(x) << 24 | static_cast<Uint32>((x * 37 + y * 101) & 0xFF) << 16 |
                       static_cast<Uint32>((255 - x + y * 29) & 0xFF) << 8 | static_cast<Uint32>((x * y * 13) & 0xFF);
                a[x] = b[x] = static_cast<Uint32>((y * 71 + x) & 0xFF) << 24 |
                              static_cast<Uint32>((y * 31 + x * 3) & 0xFF) << 16 |
                              static_cast<Uint32>((x * 5 + 17 * y) & 0xFF) << 8 | static_cast<Uint32>((y * 47) & 0xFF);
            }
            // In two parts, so that the pixels done one at a time are checked too.
            BlendPixelRow(s, b, 3);
            BlendPixelRow(s + 3, b + 3, W - 3);
        }
        SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(source, nullptr, bySdl, nullptr);
        bool same = true;
        for (int y = 0; y < H && same; ++y)
            same = std::memcmp(static_cast<Uint8*>(bySdl->pixels) + y * bySdl->pitch,
                               static_cast<Uint8*>(byRow->pixels) + y * byRow->pitch, W * 4) == 0;
        SDL_FreeSurface(source);
        SDL_FreeSurface(bySdl);
        SDL_FreeSurface(byRow);
        return same;
    }();
    return isSame;
}

// Whether BlendFillPixels gives exactly the pixels SDL's software renderer
// gives for a blended fill, with this SDL (found once): every channel value
// under a few colours and alphas, on XRGB and ARGB.
bool FillsLikeSdl() {
    static const bool isSame = [] {
        for (const Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888}) {
            constexpr int W = 256;
            SDL_Surface* bySdl = SDL_CreateRGBSurfaceWithFormat(0, W, 2, 32, format);
            SDL_Surface* byFill = SDL_CreateRGBSurfaceWithFormat(0, W, 2, 32, format);
            SDL_Renderer* sdl = bySdl ? SDL_CreateSoftwareRenderer(bySdl) : nullptr;
            bool same = sdl && byFill;
            for (const Uint8 alpha : {Uint8{1}, Uint8{97}, Uint8{235}}) {
                for (int y = 0; y < 2 && same; ++y) {
                    auto* a = reinterpret_cast<Uint32*>(static_cast<Uint8*>(bySdl->pixels) + y * bySdl->pitch);
                    auto* b = reinterpret_cast<Uint32*>(static_cast<Uint8*>(byFill->pixels) + y * byFill->pitch);
                    for (int x = 0; x < W; ++x)
                        a[x] = b[x] = static_cast<Uint32>(x) << 24 | static_cast<Uint32>(255 - x) << 16 |
                                      static_cast<Uint32>((x * 7 + y) & 0xFF) << 8 | static_cast<Uint32>(x ^ y);
                }
                if (!same) break;
                SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(sdl, 201, 7, 133, alpha);
                SDL_RenderFillRect(sdl, nullptr);
                SDL_RenderFlush(sdl);
                BlendFillPixels(byFill, {0, 0, W, 2}, 201, 7, 133, alpha, format == SDL_PIXELFORMAT_ARGB8888);
                for (int y = 0; y < 2 && same; ++y)
                    same = std::memcmp(static_cast<Uint8*>(bySdl->pixels) + y * bySdl->pitch,
                                       static_cast<Uint8*>(byFill->pixels) + y * byFill->pitch, W * 4) == 0;
            }
            if (sdl) SDL_DestroyRenderer(sdl);
            SDL_FreeSurface(bySdl);
            SDL_FreeSurface(byFill);
            if (!same) return false;
        }
        return true;
    }();
    return isSame;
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
    lifetime.reset();     // textures must not touch their uploads to this renderer any more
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
    if (!target || (!hasAlphaChannel && frameFormat != SDL_PIXELFORMAT_RGB888) || !FillsLikeSdl()) return false;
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
    const bool isClipCovering =
        !isClipped || (clip.x <= 0 && clip.y <= 0 && clip.x + clip.w >= width && clip.y + clip.h >= height);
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
        if (isUntinted && CanBlendInPlace()) {
            FlushPendingClear();
            ++stats.textureDraws;
            ++stats.unscaledTextureDraws;
            BlendInPlace(texture, source, static_cast<int>(d.x), static_cast<int>(d.y));
            return;
        }
    }
    const bool isPlainCopy = isUnscaled && isUntinted && texture.IsOpaque();
    if (isSoftware && isPlainCopy && CanCopyInPlace()) {
        ++stats.textureDraws;
        ++stats.unscaledTextureDraws;
        if (isClearPending && IsCoveringOutput(d)) {
            isClearPending = false;  // every pixel of the clear would be drawn over
        } else {
            FlushPendingClear();
        }
        CopyInPlace(texture, source, static_cast<int>(d.x), static_cast<int>(d.y));
        return;
    }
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

bool SdlRenderer::CanBlendInPlace() const {
    return target && frameFormat == SDL_PIXELFORMAT_RGB888 && BlendsLikeSdl();
}

bool SdlRenderer::CanCopyInPlace() const {
    return target && (frameFormat == SDL_PIXELFORMAT_RGB888 || frameFormat == SDL_PIXELFORMAT_ARGB8888);
}

template <class RowWork>
void SdlRenderer::InPlace(const Texture& texture, const SDL_Rect& source, int x, int y, RowWork work) {
    SDL_Rect area{x, y, source.w, source.h};
    const SDL_Rect bounds{0, 0, target->w, target->h};
    if (!SDL_IntersectRect(&area, &bounds, &area)) return;
    if (isClipped && !SDL_IntersectRect(&area, &clip, &area)) return;
    SDL_Surface* picture = texture.GetSurface();
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
    SDL_LockSurface(picture);
    SDL_RenderFlush(renderer);  // what was drawn before must be in the pixels
    for (int row = 0; row < area.h; ++row) {
        const int pictureRow = source.y + (area.y - y) + row;
        const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(picture->pixels) +
                                                           static_cast<size_t>(pictureRow) * picture->pitch) +
                           source.x + (area.x - x);
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) +
                                             static_cast<size_t>(area.y + row) * target->pitch) +
                   area.x;
        work(from, to, area.w);
    }
    SDL_UnlockSurface(picture);
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
}

void SdlRenderer::BlendInPlace(const Texture& texture, const SDL_Rect& source, int x, int y) {
    InPlace(texture, source, x, y, BlendPixelRow);
}

void SdlRenderer::CopyInPlace(const Texture& texture, const SDL_Rect& source, int x, int y) {
    // An opaque ARGB pixel is the XRGB pixel of the same colour (the unused
    // byte aside), and on an ARGB frame it is exactly SDL's copy of it. The
    // rows go through the cache, so what is drawn over them next finds them
    // there (SDL's own copy of a large picture writes past the cache).
    InPlace(texture, source, x, y, [](const Uint32* from, Uint32* to, int count) {
        std::memcpy(to, from, static_cast<size_t>(count) * sizeof(Uint32));
    });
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
    const bool isBlendedHere = CanBlendInPlace();
    const bool isCopiedHere = CanCopyInPlace();
    SDL_Texture* blended = isBlendedHere ? nullptr : texture.GetSdlTexture(renderer, lifetime);
    SDL_Texture* copied = isCopiedHere ? nullptr : texture.GetSdlTexture(renderer, lifetime, frameFormat);
    if ((!isBlendedHere && !blended) || (!isCopiedHere && !copied)) return false;
    FlushPendingClear();
    ++stats.textureDraws;
    ++stats.unscaledTextureDraws;
    const int x = static_cast<int>(d.x), y = static_cast<int>(d.y);
    // A part of the picture (relative to source), blended or copied.
    const auto blit = [&](SDL_Texture* t, SDL_BlendMode mode, int px, int py, int pw, int ph) {
        if (pw <= 0 || ph <= 0) return;
        if (mode == SDL_BLENDMODE_BLEND && isBlendedHere) {
            BlendInPlace(texture, {source.x + px, source.y + py, pw, ph}, x + px, y + py);
            return;
        }
        if (mode == SDL_BLENDMODE_NONE && isCopiedHere) {
            CopyInPlace(texture, {source.x + px, source.y + py, pw, ph}, x + px, y + py);
            return;
        }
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
