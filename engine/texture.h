// A picture the renderers can draw: an ARGB8888 SDL_Surface, uploaded lazily
// to each renderer that draws it, with a cache of copies pre-scaled to the
// sizes they are drawn at.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace Vandelorp::Engine {

class Texture {
public:
    // Shares the surface (an ARGB8888 one by reference, any other format as a
    // converted copy); the caller keeps and frees its own reference. The
    // pixels must not change afterwards. Null, with the reason in error, when
    // the surface is null or cannot be converted.
    static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface, std::string* error = nullptr);
    // Takes ownership of the surface (freed even on failure).
    static std::shared_ptr<Texture> Adopt(SDL_Surface* surface, std::string* error = nullptr);
    // Decodes a picture file (PNG and the other SDL_image formats).
    static std::shared_ptr<Texture> LoadFile(const std::string& path, std::string* error = nullptr);
    // A picture file bigger than this is refused unread.
    static constexpr size_t MAX_PICTURE_FILE_BYTES = 64u << 20;

    // A picture of a size known beforehand whose pixels are made by `decode`
    // only when first needed (drawn, or asked for), so a screen that is not
    // shown costs no decoding and no memory. A picture that has not been
    // drawn for a while gives its pixels back (ReleaseIdlePictures) and
    // decodes again when next drawn; one kept once made (a small painted
    // picture, dearer to make again than to keep) never does. `decode` may
    // run on any thread that uses the picture; a null or wrongly sized
    // result is logged and drawn as transparent pixels. Null when the size
    // is not positive.
    using Decode = std::function<SDL_Surface*()>;
    static std::shared_ptr<Texture> OnDemand(int width, int height, Decode decode, std::string name,
                                             bool isKeptOnceMade = false);
    // The frame clock of the pictures made OnDemand: every frame the engine
    // moves it on, and releases the pixels of those not used for
    // `idleFrames` frames and `idleSeconds` (a worker painting from the
    // pixels while headless frames race by keeps them). Looks through the
    // pictures once every 60 calls. Frame thread only.
    static void ReleaseIdlePictures(unsigned long idleFrames, double idleSeconds = 3.0);
    static constexpr unsigned long IDLE_FRAMES_BEFORE_RELEASE = 180;
    // Whether the pixels are in memory now (tests).
    bool HasPixels() const;

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    SDL_Surface* GetSurface() const { return Pixels(); }
    // Whether every pixel is fully opaque (found once): such pictures are
    // copied without blending when drawn untinted.
    bool IsOpaque() const;
    // What the software renderer needs to know of a region's pixels, found
    // once per region (for the MAX_REGION_SHAPES regions asked about last),
    // as rectangles relative to the region:
    //  - visible: the bounds of its pixels that are not fully transparent
    //    (empty when there are none); nothing outside them needs drawing;
    //  - core: a rectangle of fully opaque pixels, the longest opaque run of
    //    columns across the region's middle row grown up and down as far as
    //    those columns stay opaque (or a slightly narrower span that reaches
    //    more rows): a tile with rounded, soft-edged corners is opaque but
    //    for a rim. Empty when the middle row has no opaque pixel.
    struct RegionShape {
        SDL_Rect visible{0, 0, 0, 0};
        SDL_Rect core{0, 0, 0, 0};
    };
    const RegionShape& GetShape(const SDL_Rect& region) const;
    SDL_Rect GetOpaqueCore(const SDL_Rect& region) const { return GetShape(region).core; }
    static constexpr size_t MAX_REGION_SHAPES = 64;

    // The SDL texture of this picture on that renderer, created on first use.
    // rendererLifetime expires when the renderer is destroyed (SDL frees the
    // renderer's textures itself then). With a pixel format other than
    // SDL_PIXELFORMAT_UNKNOWN the texture holds the picture converted to it
    // once (the software renderer keeps opaque pictures in the frame's own
    // format, which SDL then copies row by row instead of converting every
    // pixel in every frame); each format is a texture of its own. Null if SDL
    // cannot create it.
    SDL_Texture* GetSdlTexture(SDL_Renderer* renderer, const std::weak_ptr<void>& rendererLifetime,
                               Uint32 pixelFormat = SDL_PIXELFORMAT_UNKNOWN) const;

    // A copy of region resampled to width x height, made once and cached.
    // The cache holds every region of an atlas drawn in a frame (a board's
    // icons and specials are many regions of one picture): it keeps up to
    // MAX_SCALED_COPIES copies of at most MAX_SCALED_COPY_BYTES together,
    // dropping the least recently used first (the newest copy always stays).
    // Null if the sizes are not positive.
    std::shared_ptr<Texture> GetScaledCopy(const SDL_Rect& region, int width, int height) const;
    static constexpr size_t MAX_SCALED_COPIES = 64;
    static constexpr size_t MAX_SCALED_COPY_BYTES = 16u << 20;
    // Copies cached now (tests).
    size_t GetScaledCopyCount() const { return scaledCopies.size(); }

    // The whole picture with its colours multiplied by (r, g, b) / 255 as
    // SDL's software blits modulate them, made once per tint (the last tint
    // asked for is kept). The software renderer draws a large tinted picture
    // (a dimmed wallpaper) as a plain copy of this instead of modulating
    // every pixel in every frame. Null if SDL cannot make the copy.
    std::shared_ptr<Texture> GetTintedCopy(Uint8 r, Uint8 g, Uint8 b) const;

private:
    explicit Texture(SDL_Surface* argbSurface) : surface(argbSurface), width(argbSurface->w), height(argbSurface->h) {}
    Texture(SDL_Surface* argbSurface, int w, int h) : surface(argbSurface), width(w), height(h) {}
    struct OnDemandSource;
    // The pixels, decoded first for a picture made OnDemand whose pixels are not in memory.
    SDL_Surface* Pixels() const;
    void ReleasePixels() const;

    struct Upload {
        std::weak_ptr<void> lifetime;
        SDL_Renderer* renderer = nullptr;
        Uint32 pixelFormat = SDL_PIXELFORMAT_UNKNOWN;
        SDL_Texture* texture = nullptr;
    };
    struct ScaledCopy {
        std::tuple<int, int, int, int, int, int> key;
        std::shared_ptr<Texture> texture;
        unsigned long lastUse = 0;
        size_t bytes = 0;
    };

    mutable SDL_Surface* surface;
    int width = 0;
    int height = 0;
    std::shared_ptr<OnDemandSource> onDemand;  // null for a picture given its pixels
    mutable std::vector<Upload> uploads;
    mutable std::vector<ScaledCopy> scaledCopies;
    mutable size_t scaledCopyBytes = 0;
    mutable std::shared_ptr<Texture> tintedCopy;
    mutable Uint32 tintedCopyKey = 0;
    mutable unsigned long useCounter = 0;
    mutable int opacity = -1;  // -1 not yet known, 0 has transparent pixels, 1 opaque
    mutable std::vector<std::pair<SDL_Rect, RegionShape>> regionShapes;
};

}  // namespace Vandelorp::Engine
