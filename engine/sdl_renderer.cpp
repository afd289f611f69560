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

SdlRenderer::SdlRenderer(SDL_Renderer* r, bool software, bool onWindow)
    : renderer(r), isSoftware(software), isOnWindow(onWindow) {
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
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, (info.flags & SDL_RENDERER_SOFTWARE) != 0, true));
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
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, true, false));
}

SdlRenderer::~SdlRenderer() {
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
    SDL_SetRenderDrawColor(renderer, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::SetClipRect(const SDL_Rect* rect) { SDL_RenderSetClipRect(renderer, rect); }

void SdlRenderer::FillRect(const SDL_FRect& rect, Color c) {
    ++stats.fills;
    const Uint8 alpha = ToByte(c.a);
    // An opaque fill need not blend: on the software renderer a blended
    // full-screen fill costs several times a plain one.
    SDL_SetRenderDrawBlendMode(renderer, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, ToByte(c.r), ToByte(c.g), ToByte(c.b), alpha);
    SDL_RenderFillRectF(renderer, &rect);
}

void SdlRenderer::DrawTexture(const Texture& texture, const SDL_Rect& source, const SDL_FRect& d, double angle,
                              SDL_RendererFlip flip, Color tint) {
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
    SDL_Texture* t = texture.GetSdlTexture(renderer, lifetime);
    if (!t) return;
    ++stats.textureDraws;
    SDL_SetTextureColorMod(t, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
    const Uint8 alpha = ToByte(tint.a);
    SDL_SetTextureAlphaMod(t, alpha);
    SDL_SetTextureBlendMode(t, alpha == 255 && texture.IsOpaque() ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const bool isUnscaled = angle == 0 && flip == SDL_FLIP_NONE && d.w == static_cast<float>(source.w) &&
                            d.h == static_cast<float>(source.h) && d.x == std::floor(d.x) && d.y == std::floor(d.y);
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

void SdlRenderer::DrawGeometry(const Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                               int indexCount) {
    SDL_Texture* t = texture ? texture->GetSdlTexture(renderer, lifetime) : nullptr;
    if (texture && !t) return;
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
    if (isOnWindow)
        SDL_RenderPresent(renderer);
    else
        SDL_RenderFlush(renderer);
}

}  // namespace Vandelorp::Engine
