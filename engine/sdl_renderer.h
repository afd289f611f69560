// The SDL renderer back ends: accelerated on a window, or SDL's software
// renderer drawing into an SDL_Surface (screenshots, headless runs).
#pragma once

#include "engine/renderer.h"

#include <memory>
#include <string>

namespace Vandelorp::Engine {

class SdlRenderer : public Renderer {
public:
    // An accelerated renderer on the window (falls back to SDL's software
    // renderer on the window when no accelerated one is available). Null,
    // with the reason in error, on failure.
    static std::unique_ptr<SdlRenderer> CreateForWindow(SDL_Window* window, bool isVsync, std::string* error = nullptr);
    // SDL's software renderer drawing into surface, which the caller keeps
    // owning and must keep alive while the renderer exists.
    static std::unique_ptr<SdlRenderer> CreateForSurface(SDL_Surface* surface, std::string* error = nullptr);

    ~SdlRenderer() override;

    // Opaque pictures at least this large (pixels) are drawn tinted from a
    // pre-tinted copy by the software renderer.
    static constexpr int TINTED_COPY_MIN_PIXELS = 512 * 512;

    SDL_Renderer* GetSdlRenderer() const { return renderer; }
    bool IsSoftware() const { return isSoftware; }

    int GetOutputWidth() const override;
    int GetOutputHeight() const override;
    void Clear(Color color) override;
    void SetClipRect(const SDL_Rect* rect) override;
    void FillRect(const SDL_FRect& rect, Color color) override;
    void DrawTexture(const Texture& texture, const SDL_Rect& source, const SDL_FRect& destination,
                     double angleDegrees, SDL_RendererFlip flip, Color tint) override;
    void DrawGeometry(const Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                      int indexCount) override;
    // On a window: shows the frame. On a surface: completes every queued
    // drawing so the surface holds the frame.
    void Present() override;

private:
    SdlRenderer(SDL_Renderer* r, bool software, bool onWindow);

    SDL_Renderer* renderer;
    bool isSoftware;
    bool isOnWindow;
    // Expires with this renderer, so textures know their uploads are gone.
    std::shared_ptr<int> lifetime = std::make_shared<int>(0);
};

}  // namespace Vandelorp::Engine
