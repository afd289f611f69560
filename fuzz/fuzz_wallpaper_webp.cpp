// Feeds arbitrary bytes to the wallpaper decoder. Each input is decoded as the
// game does it, into a pool of the game's size, and, when the picture is small
// enough to repeat cheaply, into a pool of exactly the picture's size and into
// one a byte too small. Every pool ends at an inaccessible page and starts
// after a filled margin, so a write past either end is caught even when it
// comes from the (uninstrumented) system libwebp: a picture is refused or
// decoded whole, never written outside its pool.
#include <sys/mman.h>
#include <unistd.h>
#include <webp/decode.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "content/asset_parsers.h"

namespace {

using Vandelorp::Content::AssetParsers;

constexpr std::uint8_t MARGIN_FILL = 0xA5;
// Pictures up to this many bytes are also decoded into the tight pools.
constexpr std::size_t TIGHT_POOL_LIMIT = 4u << 20;

class GuardedPool {
public:
    explicit GuardedPool(std::size_t size) : size(size) {
        const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        const std::size_t body = (size + page - 1) / page * page;
        length = body + 2 * page;
        void* mapped = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) __builtin_trap();
        base = static_cast<std::uint8_t*>(mapped);
        if (mprotect(base, page, PROT_NONE) != 0 || mprotect(base + page + body, page, PROT_NONE) != 0)
            __builtin_trap();
        margin = base + page;
        data = base + page + body - size;  // the last byte of the pool is the last before the guard page
        std::memset(margin, MARGIN_FILL, static_cast<std::size_t>(data - margin));
    }
    ~GuardedPool() { munmap(base, length); }
    GuardedPool(const GuardedPool&) = delete;
    GuardedPool& operator=(const GuardedPool&) = delete;

    std::span<std::uint8_t> Span() const { return {data, size}; }
    bool IsMarginIntact() const {
        return std::all_of(margin, data, [](std::uint8_t b) { return b == MARGIN_FILL; });
    }

private:
    std::size_t size, length = 0;
    std::uint8_t* base = nullptr;
    std::uint8_t* margin = nullptr;
    std::uint8_t* data = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    static GuardedPool gamePool(AssetParsers::WALLPAPER_POOL_SIZE);

    int width = -1, height = -1;
    std::string error;
    const bool isDecoded = AssetParsers::DecodeWallpaperInto(bytes, gamePool.Span(), width, height, error);
    if (!gamePool.IsMarginIntact()) __builtin_trap();
    if (!isDecoded) {
        if (error.empty() || width != 0 || height != 0) __builtin_trap();
    } else if (width <= 0 || height <= 0 ||
               static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4 >
                   AssetParsers::WALLPAPER_POOL_SIZE) {
        __builtin_trap();
    }

    // The header's size, as the decoder reads it.
    int headerWidth = 0, headerHeight = 0;
    const bool hasHeader = WebPGetInfo(data, size, &headerWidth, &headerHeight) != 0;
    if (isDecoded && (!hasHeader || headerWidth != width || headerHeight != height)) __builtin_trap();
    if (!hasHeader || headerWidth <= 0 || headerHeight <= 0) return 0;
    const std::size_t needed = static_cast<std::size_t>(headerWidth) * static_cast<std::size_t>(headerHeight) * 4;
    if (needed > TIGHT_POOL_LIMIT) return 0;

    {
        // Exactly the picture's size: the same outcome and the same pixels as in the game's pool.
        GuardedPool exact(needed);
        int w = -1, h = -1;
        const bool isExactDecoded = AssetParsers::DecodeWallpaperInto(bytes, exact.Span(), w, h, error);
        if (!exact.IsMarginIntact() || isExactDecoded != isDecoded) __builtin_trap();
        if (isDecoded && std::memcmp(exact.Span().data(), gamePool.Span().data(), needed) != 0) __builtin_trap();
    }
    {
        // One byte too small: refused, with nothing written.
        GuardedPool tooSmall(needed - 1);
        std::fill(tooSmall.Span().begin(), tooSmall.Span().end(), MARGIN_FILL);
        int w = -1, h = -1;
        error.clear();
        if (AssetParsers::DecodeWallpaperInto(bytes, tooSmall.Span(), w, h, error) || error.empty() || w != 0 || h != 0)
            __builtin_trap();
        const std::span<std::uint8_t> pool = tooSmall.Span();
        if (!tooSmall.IsMarginIntact() ||
            !std::all_of(pool.begin(), pool.end(), [](std::uint8_t b) { return b == MARGIN_FILL; }))
            __builtin_trap();
    }
    return 0;
}
