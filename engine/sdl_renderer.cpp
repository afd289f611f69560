#include "engine/sdl_renderer.h"

#include <algorithm>
#include <cmath>

namespace Vandelorp::Engine {

namespace {

Uint8 ToByte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

void SetError(std::string* error, const std::string& message) {
    if (error) *error = message;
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
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, true, false, surface->format->format));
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
