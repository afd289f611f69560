/*
 * Holds a picture as an ARGB8888 surface in memory and makes from it what drawing needs: renderer
 * uploads, scaled and tinted copies, and facts about its opaque and visible areas. The surface is
 * given at creation, or decoded when Pixels is first called for an on-demand picture. The methods
 * that derive something call Pixels first, which also marks the picture as used.
 * ReleaseIdlePictures, meant to be called once a frame, frees the pixels, uploads and copies of
 * on-demand pictures left unused; the next Pixels call decodes them again. A surface pointer from
 * Pixels is therefore good only until the picture is released.
 */
#include "engine/texture.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <mutex>

#include "engine/file_access.h"
#include "engine/surface_scaler.h"

namespace Vandelorp::Engine {

namespace {

void SetError(std::string* error, const std::string& message) {
    if (error) *error = message;
}

}  // namespace

// The caller keeps its own reference to s in every case. A surface already in ARGB8888 is shared
// rather than copied, so later writes to it show in the texture; other formats are converted into
// a new surface.
std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* s, std::string* error) {
    if (!s) {
        SetError(error, "no picture");
        return nullptr;
    }
    if (s->format->format == SDL_PIXELFORMAT_ARGB8888) {
        ++s->refcount;  // released by SDL_FreeSurface in the destructor
        return std::shared_ptr<Texture>(new Texture(s));
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!converted) {
        SetError(error, std::string("cannot convert the picture: ") + SDL_GetError());
        return nullptr;
    }
    return std::shared_ptr<Texture>(new Texture(converted));
}

// Takes over the caller's reference even when it fails, so s must not be used or freed afterwards.
// For a shared surface the count goes from 2 back to 1, held by the texture; for a converted one
// the source is freed here. A null s gives an error and a null result.
std::shared_ptr<Texture> Texture::Adopt(SDL_Surface* s, std::string* error) {
    auto texture = FromSurface(s, error);
    SDL_FreeSurface(s);
    return texture;
}

std::shared_ptr<Texture> Texture::LoadFile(const std::string& path, std::string* error) {
    // Read first: a pipe or a device in the picture's place is refused, never waited on.
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (ReadRegularFileBytes(path, MAX_PICTURE_FILE_BYTES, bytes, why) != FileReadStatus::OK) {
        SetError(error, "cannot load picture " + why);
        return nullptr;
    }
    if (bytes.empty()) {
        SetError(error, "cannot load picture " + path + ": the file is empty");
        return nullptr;
    }
    // The stream reads straight from bytes without copying, so bytes must outlive it. The 1 passed
    // to IMG_Load_RW closes the stream before the call returns, whether or not the decoding
    // worked.
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* s = source ? IMG_Load_RW(source, 1) : nullptr;
    if (!s) {
        SetError(error, "cannot load picture " + path + ": " + IMG_GetError());
        return nullptr;
    }
    return Adopt(s, error);
}

// ---- pictures decoded on demand ----

struct Texture::OnDemandSource {
    // Hands over a new surface that the texture then owns; it may return null. It is called again
    // after each release, so it must be able to give the same picture repeatedly.
    Decode decode;
    std::string name;
    bool isKeptOnceMade = false;  // never released once made
    std::mutex mutex;             // one decode at a time
    // Frame number of the last use. Atomic because the idle check reads it without taking the
    // mutex.
    std::atomic<unsigned long> lastUse{0};
    // Steady-clock time of the last use (see ReleaseIdlePictures).
    std::atomic<std::int64_t> lastUseNanos{0};
};

namespace {

std::atomic<unsigned long> onDemandFrame{1};  // moved on by the frame thread
std::int64_t NowNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
std::mutex onDemandRegistryMutex;
// Weak pointers, so that being listed does not keep a picture alive. Entries of destroyed pictures
// are swept out by ReleaseIdlePictures.
std::vector<std::weak_ptr<Texture>> onDemandRegistry;  // guarded by onDemandRegistryMutex

}  // namespace

// Decodes nothing yet: the size has to be known beforehand, and decode must later deliver exactly
// that size. A size of zero or less, or an empty decode, gives null.
std::shared_ptr<Texture> Texture::OnDemand(int w, int h, Decode decode, std::string name, bool isKeptOnceMade) {
    if (w <= 0 || h <= 0 || !decode) return nullptr;
    std::shared_ptr<Texture> texture(new Texture(nullptr, w, h));
    texture->onDemand = std::make_shared<OnDemandSource>();
    texture->onDemand->decode = std::move(decode);
    texture->onDemand->name = std::move(name);
    texture->onDemand->isKeptOnceMade = isKeptOnceMade;
    const std::lock_guard lock(onDemandRegistryMutex);
    onDemandRegistry.push_back(texture);
    return texture;
}

SDL_Surface* Texture::Pixels() const {
    if (!onDemand) return surface;
    // Both marks are set on every call, also when the pixels are already there; otherwise a
    // picture in constant use would come to look idle.
    onDemand->lastUse.store(onDemandFrame, std::memory_order_relaxed);
    onDemand->lastUseNanos.store(NowNanos(), std::memory_order_relaxed);
    // Callers that arrive during a decode wait here and then find the surface set, so the picture
    // is decoded once for all of them.
    const std::lock_guard lock(onDemand->mutex);
    if (surface) return surface;
    SDL_Surface* decoded = onDemand->decode();
    // The width and height were given out when the texture was made, and callers may have computed
    // regions from them, so a picture of another size is refused rather than used.
    if (decoded && (decoded->w != width || decoded->h != height)) {
        SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "picture %s: decoded %dx%d, expected %dx%d", onDemand->name.c_str(),
                    decoded->w, decoded->h, width, height);
        SDL_FreeSurface(decoded);
        decoded = nullptr;
    }
    if (decoded && decoded->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(decoded);
        decoded = converted;
    }
    if (!decoded) {
        SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "picture %s could not be decoded; drawn transparent",
                    onDemand->name.c_str());
        decoded = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (decoded) SDL_FillRect(decoded, nullptr, 0);
    }
    surface = decoded;
    return surface;
}

// Neither decodes nor marks a use, so the idle check can ask without making the picture look
// fresh.
bool Texture::HasPixels() const {
    if (!onDemand) return surface != nullptr;
    const std::lock_guard lock(onDemand->mutex);
    return surface != nullptr;
}

// Only for on-demand pictures, as it uses onDemand unchecked. It destroys SDL textures, so it
// belongs on the thread that renders.
void Texture::ReleasePixels() const {
    const std::lock_guard lock(onDemand->mutex);
    // An expired lifetime means the renderer is gone and SDL has freed its textures with it;
    // destroying one again would touch freed memory.
    for (const Upload& u : uploads)
        if (!u.lifetime.expired()) SDL_DestroyTexture(u.texture);
    uploads.clear();
    // Dropping the list gives up only this object's share: a caller still holding a scaled or
    // tinted copy keeps it alive.
    scaledCopies.clear();
    scaledCopyBytes = 0;
    tintedCopy.reset();
    SDL_FreeSurface(surface);
    surface = nullptr;
    // Opacity and region shapes stay: the same pixels come back.
}

void Texture::ReleaseIdlePictures(unsigned long idleFrames, double idleSeconds) {
    // Each call counts as one frame, and the rest runs on every 60th call only. At 30 calls a
    // second that is once in two seconds.
    ++onDemandFrame;
    // The registry is looked through once a second, not every frame.
    if (onDemandFrame % 60 != 0) return;
    // Strong references keep the chosen pictures alive after the registry lock is dropped, so the
    // slower releasing below runs without blocking OnDemand.
    std::vector<std::shared_ptr<Texture>> idle;
    const std::int64_t now = NowNanos();
    {
        const std::lock_guard lock(onDemandRegistryMutex);
        std::erase_if(onDemandRegistry, [](const std::weak_ptr<Texture>& t) { return t.expired(); });
        for (const std::weak_ptr<Texture>& weak : onDemandRegistry) {
            std::shared_ptr<Texture> texture = weak.lock();
            if (!texture || texture->onDemand->isKeptOnceMade) continue;
            const unsigned long lastUse = texture->onDemand->lastUse.load(std::memory_order_relaxed);
            const std::int64_t lastUseNanos = texture->onDemand->lastUseNanos.load(std::memory_order_relaxed);
            // Both limits must be passed. With 300 frames and 10 seconds, a picture unused at 60
            // frames a second passes the first after 5 seconds but stays until 10; after a 20
            // second stall of two frames it stays as well. HasPixels comes last because it takes
            // the picture's mutex, here inside the registry lock; code holding a picture's mutex
            // must not wait for the registry.
            if (onDemandFrame - lastUse > idleFrames && static_cast<double>(now - lastUseNanos) >= idleSeconds * 1e9 &&
                texture->HasPixels())
                idle.push_back(std::move(texture));
        }
    }
    for (const std::shared_ptr<Texture>& texture : idle) texture->ReleasePixels();
}

Texture::~Texture() {
    for (const Upload& u : uploads)
        if (!u.lifetime.expired()) SDL_DestroyTexture(u.texture);
    // The surface may be null for an on-demand picture that was not decoded or has been released;
    // SDL_FreeSurface accepts that.
    SDL_FreeSurface(surface);
}

// The answer is worked out once and kept in opacity: below 0 is not yet known, 0 is no, 1 is yes.
// Pixels is called even when the answer is known, which marks the use and may decode the picture.
bool Texture::IsOpaque() const {
    SDL_Surface* const pixels = Pixels();
    if (opacity < 0) {
        opacity = 1;
        SDL_LockSurface(pixels);
        // Opacity starts as 1 and doubles as the loop condition, so the first pixel that is not
        // fully opaque ends both loops.
        for (int y = 0; y < pixels->h && opacity; ++y) {
            // Rows are found by the pitch in bytes, since a row may be padded beyond its width.
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels->pixels) +
                                                              static_cast<size_t>(y) * pixels->pitch);
            for (int x = 0; x < pixels->w; ++x)
                if ((row[x] >> 24) != 0xFF) {
                    opacity = 0;
                    break;
                }
        }
        SDL_UnlockSurface(pixels);
    }
    return opacity == 1;
}

// The reference points into regionShapes and holds only until the next GetShape call, which may
// reorder, drop or move the entries. Copy the shape to keep it longer.
const Texture::RegionShape& Texture::GetShape(const SDL_Rect& region) const {
    SDL_Surface* const pixels = Pixels();
    // Most recently asked last: a hit moves to the end, the first is dropped when full.
    for (auto it = regionShapes.begin(); it != regionShapes.end(); ++it) {
        const SDL_Rect& known = it->first;
        if (known.x == region.x && known.y == region.y && known.w == region.w && known.h == region.h) {
            // Moves the hit to the end and keeps the others in order: with A, B, C kept, asking
            // for A leaves B, C, A.
            if (std::next(it) != regionShapes.end()) std::rotate(it, std::next(it), regionShapes.end());
            return regionShapes.back().second;
        }
    }
    RegionShape shape;
    // A region that is empty or reaches outside the picture is not scanned. It gets a shape with
    // its default values, which is remembered like any other.
    const bool isInside = region.x >= 0 && region.y >= 0 && region.w > 0 && region.h > 0 &&
                          region.x + region.w <= pixels->w && region.y + region.h <= pixels->h;
    if (isInside) {
        SDL_LockSurface(pixels);
        const auto pixelRow = [&](int y) {
            return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels->pixels) +
                                                   static_cast<size_t>(region.y + y) * pixels->pitch) +
                   region.x;
        };
        const auto isOpaque = [](Uint32 pixel) { return (pixel >> 24) == 0xFF; };
        // The bounds of the pixels that are not fully transparent.
        int left = region.w, right = -1, top = region.h, bottom = -1;
        for (int y = 0; y < region.h; ++y) {
            const Uint32* row = pixelRow(y);
            for (int x = 0; x < region.w; ++x) {
                if ((row[x] >> 24) == 0) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        // If right is still -1, no pixel was visible and the default stays. Coordinates count from
        // the region's corner, and both ends are included: columns 2 to 7 give a width of 6.
        if (right >= 0) shape.visible = {left, top, right - left + 1, bottom - top + 1};
        // The opaque core: the longest opaque run across the middle row,
        // grown up and down as far as the columns stay opaque; a few
        // narrower column spans too (rounded corners let a narrower core
        // reach more rows), keeping the largest.
        const Uint32* middle = pixelRow(region.h / 2);
        int bestStart = 0, bestLength = 0;
        // The loop goes one step past the last column to close a run that touches the right edge.
        // In a row 7 wide with columns 2 to 6 opaque, the run is closed at x = 7 with start 2 and
        // length 5.
        for (int x = 0, runStart = 0; x <= region.w; ++x) {
            if (x < region.w && isOpaque(middle[x])) continue;
            if (x - runStart > bestLength) {
                bestStart = runStart;
                bestLength = x - runStart;
            }
            runStart = x + 1;
        }
        // Each inset narrows the span on both sides. A run of 20 that is opaque over 10 rows
        // covers 200 pixels; at inset 2 it is 16 wide, and if that reaches 14 rows it covers 224
        // and wins. On a tie the earlier, wider core stays. The middle row needs no test, since
        // the span lies within its opaque run.
        for (const int inset : {0, 1, 2, 3, 4, 6, 8, 12, 16, 24}) {
            const int coreLeft = bestStart + inset, width = bestLength - 2 * inset;
            if (width <= 0) break;
            const auto isRowOpaque = [&](int y) {
                const Uint32* row = pixelRow(y);
                for (int x = coreLeft; x < coreLeft + width; ++x)
                    if (!isOpaque(row[x])) return false;
                return true;
            };
            int coreTop = region.h / 2, coreBottom = region.h / 2 + 1;
            while (coreTop > 0 && isRowOpaque(coreTop - 1)) --coreTop;
            while (coreBottom < region.h && isRowOpaque(coreBottom)) ++coreBottom;
            if (width * (coreBottom - coreTop) > shape.core.w * shape.core.h)
                shape.core = {coreLeft, coreTop, width, coreBottom - coreTop};
        }
        SDL_UnlockSurface(pixels);
    }
    if (regionShapes.size() >= MAX_REGION_SHAPES) regionShapes.erase(regionShapes.begin());
    regionShapes.push_back({region, shape});
    return regionShapes.back().second;
}

// The texture stays the property of this object, so callers must not destroy it. Null means the
// conversion or the upload failed; failures are not remembered, and the next call tries again.
SDL_Texture* Texture::GetSdlTexture(SDL_Renderer* renderer, const std::weak_ptr<void>& lifetime,
                                    Uint32 pixelFormat) const {
    SDL_Surface* const pixels = Pixels();
    // Asking for the surface's own format is the same as asking for none, so both requests share
    // one upload.
    if (pixelFormat == pixels->format->format) pixelFormat = SDL_PIXELFORMAT_UNKNOWN;
    // Forget uploads to renderers that are gone (SDL already freed them).
    std::erase_if(uploads, [](const Upload& u) { return u.lifetime.expired(); });
    // The renderer's address alone is not enough, as a new renderer may get the address of an old
    // one. Two weak pointers of which neither orders before the other share the same owner, which
    // identifies the renderer's lifetime.
    for (const Upload& u : uploads)
        if (u.renderer == renderer && u.pixelFormat == pixelFormat && !u.lifetime.owner_before(lifetime) &&
            !lifetime.owner_before(u.lifetime))
            return u.texture;
    SDL_Surface* converted = nullptr;
    if (pixelFormat != SDL_PIXELFORMAT_UNKNOWN) {
        converted = SDL_ConvertSurfaceFormat(pixels, pixelFormat, 0);
        if (!converted) {
            SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "cannot convert a %dx%d picture to %s: %s", pixels->w, pixels->h,
                        SDL_GetPixelFormatName(pixelFormat), SDL_GetError());
            return nullptr;
        }
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, converted ? converted : pixels);
    SDL_FreeSurface(converted);
    if (!t) {
        SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "cannot create a %dx%d texture: %s", pixels->w, pixels->h, SDL_GetError());
        return nullptr;
    }
    // Blending makes the picture's alpha count when it is drawn, and linear scaling smooths it
    // when it is stretched.
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    uploads.push_back({lifetime, renderer, pixelFormat, t});
    return t;
}

std::shared_ptr<Texture> Texture::GetScaledCopy(const SDL_Rect& region, int width, int height) const {
    SDL_Surface* const pixels = Pixels();
    if (width <= 0 || height <= 0) return nullptr;
    const auto key = std::make_tuple(region.x, region.y, region.w, region.h, width, height);
    // A running number stamped on each copy asked for; the lowest stamp marks the one unused for
    // longest.
    ++useCounter;
    for (ScaledCopy& c : scaledCopies)
        if (c.key == key) {
            c.lastUse = useCounter;
            return c.texture;
        }
    SDL_Surface* scaled = SurfaceScaler::Scale(pixels, region, width, height);
    if (!scaled) return nullptr;
    // The constructor takes over the scaled surface, and the destructor frees it.
    auto texture = std::shared_ptr<Texture>(new Texture(scaled));
    const size_t bytes = static_cast<size_t>(scaled->pitch) * static_cast<size_t>(scaled->h);
    // Drops the least recently used copies until both the count and the bytes leave room. With a
    // limit of 100 bytes and copies of 50 and 40 held, a new one of 30 pushes out the older. The
    // test for an empty list ends the loop when a single copy exceeds the whole limit; it is then
    // kept alone.
    while (!scaledCopies.empty() &&
           (scaledCopies.size() >= MAX_SCALED_COPIES || scaledCopyBytes + bytes > MAX_SCALED_COPY_BYTES)) {
        auto oldest = std::min_element(scaledCopies.begin(), scaledCopies.end(),
                                       [](const ScaledCopy& a, const ScaledCopy& b) { return a.lastUse < b.lastUse; });
        scaledCopyBytes -= oldest->bytes;
        scaledCopies.erase(oldest);
    }
    scaledCopies.push_back({key, texture, useCounter, bytes});
    scaledCopyBytes += bytes;
    return texture;
}

// Keeps one tinted copy, for the last colour asked for; another colour replaces it, so switching
// between two colours rebuilds it each time.
std::shared_ptr<Texture> Texture::GetTintedCopy(Uint8 r, Uint8 g, Uint8 b) const {
    SDL_Surface* const pixels = Pixels();
    const Uint32 key = 0xFF000000u | (Uint32{r} << 16) | (Uint32{g} << 8) | b;
    if (tintedCopy && tintedCopyKey == key) return tintedCopy;
    // Cleared before the new surface is made, so that if this fails no old copy remains to be
    // matched with the old key.
    tintedCopy.reset();
    SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, pixels->w, pixels->h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!copy) return nullptr;
    SDL_LockSurface(pixels);
    for (int y = 0; y < pixels->h; ++y) {
        const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels->pixels) +
                                                           static_cast<size_t>(y) * pixels->pitch);
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(copy->pixels) + static_cast<size_t>(y) * copy->pitch);
        for (int x = 0; x < pixels->w; ++x) {
            const Uint32 p = from[x];
            // Alpha is kept and each colour channel is multiplied and rounded down: 200 tinted by
            // 128 gives 200 * 128 / 255 = 100. A tint of 255 leaves the channel unchanged.
            to[x] = (p & 0xFF000000u) | ((((p >> 16) & 0xFF) * r / 255) << 16) | ((((p >> 8) & 0xFF) * g / 255) << 8) |
                    ((p & 0xFF) * b / 255);
        }
    }
    SDL_UnlockSurface(pixels);
    tintedCopy = std::shared_ptr<Texture>(new Texture(copy));
    // Tinting leaves alpha alone, so what is known about opacity holds for the copy and spares it
    // a scan; if it is not known yet, the copy finds out for itself.
    tintedCopy->opacity = opacity;
    tintedCopyKey = key;
    return tintedCopy;
}

}  // namespace Vandelorp::Engine
