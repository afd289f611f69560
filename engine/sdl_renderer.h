// The SDL renderer back ends: accelerated on a window, or SDL's software
// renderer drawing into an SDL_Surface (screenshots, headless runs).
#pragma once

#include <memory>
#include <string>

#include "engine/renderer.h"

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
    // Pictures with transparent pixels are copied where they have an opaque
    // core at least this many pixels each way and half their area.
    static constexpr int OPAQUE_CORE_MIN_SIDE = 8;
    // Translucent fills of at least this many pixels are blended in place.
    static constexpr int IN_PLACE_BLEND_MIN_PIXELS = 4096;

    // The SDL renderer, with every drawing asked for so far done (a clear may
    // wait for the first drawing it is not hidden by).
    SDL_Renderer* GetSdlRenderer() const {
        FlushPendingClear();
        return renderer;
    }
    bool IsSoftware() const { return isSoftware; }

    int GetOutputWidth() const override;
    int GetOutputHeight() const override;
    void Clear(Color color) override;
    void SetClipRect(const SDL_Rect* rect) override;
    void FillRect(const SDL_FRect& rect, Color color) override;
    void DrawTexture(const Texture& texture, const SDL_Rect& source, const SDL_FRect& destination, double angleDegrees,
                     SDL_RendererFlip flip, Color tint) override;
    void DrawGeometry(const Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                      int indexCount) override;
    // On a window: shows the frame. On a surface: completes every queued
    // drawing so the surface holds the frame.
    void Present() override;

private:
    SdlRenderer(SDL_Renderer* r, bool software, bool onWindow, Uint32 frameFormat);

    // A picture with transparent pixels blitted untinted at its own size
    // that is mostly fully opaque (a tile with rounded, soft-edged corners):
    // its opaque core is copied from the picture in the frame's format, only
    // the rim around it blends. False, having drawn nothing, when the core is
    // too small for this to pay, or the region a small part of its picture.
    bool DrawOpaqueCoreAsCopy(const Texture& texture, const SDL_Rect& source, const SDL_FRect& destination,
                              const Texture::RegionShape& shape);
    // A large translucent fill of a 32-bit target surface blended right in its
    // pixels, to the bit as SDL's software renderer blends it but several
    // times faster. False, having drawn nothing, for other targets and small
    // fills.
    bool BlendFillInPlace(const SDL_FRect& rect, Color color);
    // Whether untinted pictures can be blended right in the target's pixels:
    // an XRGB surface, and the renderer's blend gives exactly SDL's pixels
    // here (checked once).
    bool CanBlendInPlace() const;
    // Blends source of the picture at (x, y) in the target's pixels, within
    // the target and the clip, several times faster than SDL's blit.
    void BlendInPlace(const Texture& texture, const SDL_Rect& source, int x, int y);
    // Whether opaque pictures can be copied right into the target's pixels
    // (a 32-bit XRGB or ARGB surface), and that copy.
    bool CanCopyInPlace() const;
    void CopyInPlace(const Texture& texture, const SDL_Rect& source, int x, int y);
    // work(from, to, count) on each row of source and of the target's pixels
    // it goes to at (x, y), cut to the target and the clip; SDL's queued
    // drawings are done first.
    template <class RowWork>
    void InPlace(const Texture& texture, const SDL_Rect& source, int x, int y, RowWork work);
    // Whether a drawing over rect covers the whole output (and nothing clips it).
    bool IsCoveringOutput(const SDL_FRect& rect) const;
    // Does a clear that was put off.
    void FlushPendingClear() const;

    SDL_Renderer* renderer;
    bool isSoftware;
    bool isOnWindow;
    // The pixel format of the surface the software renderer draws into
    // (SDL_PIXELFORMAT_UNKNOWN on a window).
    Uint32 frameFormat;
    // The surface the software renderer draws into (null on a window).
    SDL_Surface* target = nullptr;
    // The clip rectangle set, if any.
    bool isClipped = false;
    SDL_Rect clip{};
    // A clear of the whole output not done yet: the frame's first drawings
    // often cover it all (an opaque background fill, a full-screen
    // wallpaper), so the clear, and a covering fill, only set its colour and
    // a covering opaque picture drops it; anything else does it first.
    mutable bool isClearPending = false;
    mutable Color pendingClearColor{};
    // Expires with this renderer, so textures know their uploads are gone.
    std::shared_ptr<int> lifetime = std::make_shared<int>(0);
};

}  // namespace Vandelorp::Engine
