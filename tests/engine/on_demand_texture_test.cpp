// Pictures decoded on demand: nothing is decoded before the pixels are
// needed, idle pictures give their pixels back and come back the same, and
// the size read from a file's header is the size its pixels have.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "engine/asset_catalogue.h"
#include "engine/texture.h"

using Vandelorp::Engine::AssetCatalogue;
using Vandelorp::Engine::Texture;
namespace fs = std::filesystem;

namespace {

// Odd cells are opaque and even ones, starting with (0,0), are half-transparent white, so a
// picture made from this isn't opaque. The pitch is in bytes and is divided by 4 to index 32-bit
// pixels. The caller owns the surface.
SDL_Surface* Checkerboard(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = (x + y) % 2 ? 0xFF102030u : 0x80FFFFFFu;
    return s;
}

// Rows are compared one at a time over w * 4 bytes, so padding at the end of a row doesn't count.
// Both surfaces must have four bytes per pixel; their formats aren't compared.
bool SamePixels(SDL_Surface* a, SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h) return false;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<Uint8*>(a->pixels) + y * a->pitch, static_cast<Uint8*>(b->pixels) + y * b->pitch,
                        static_cast<size_t>(a->w) * 4) != 0)
            return false;
    return true;
}

// Enough frames for the registry to be looked through past the idle count.
void RunIdleFrames(unsigned long idleFrames) {
    // An idle count of 10 gives 71 calls, with no use of any picture between them.
    for (unsigned long i = 0; i < idleFrames + 61; ++i) Texture::ReleaseIdlePictures(idleFrames, 0.0);
}

TEST(OnDemandTextureTest, PixelsAreDecodedWhenNeededAndComeBackTheSameAfterAnIdleRelease) {
    int decodes = 0;
    auto texture = Texture::OnDemand(
        7, 5,
        [&] {
            // Counting here tells pixels that were kept from pixels that were decoded again, which
            // look the same.
            ++decodes;
            return Checkerboard(7, 5);
        },
        "board");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetWidth(), 7);
    EXPECT_EQ(texture->GetHeight(), 5);
    EXPECT_FALSE(texture->HasPixels());
    EXPECT_EQ(decodes, 0) << "the size is known without decoding";

    SDL_Surface* expected = Checkerboard(7, 5);
    EXPECT_FALSE(texture->IsOpaque());
    EXPECT_TRUE(SamePixels(texture->GetSurface(), expected));
    // Asking for opacity, the surface and a scaled copy must share a single decode, hence the
    // count of one below.
    ASSERT_TRUE(texture->GetScaledCopy(SDL_Rect{0, 0, 7, 5}, 14, 10));
    EXPECT_EQ(decodes, 1);

    // Used in every frame, the pixels stay.
    for (int i = 0; i < 200; ++i) {
        // 200 frames are far past the idle count of 10, so it is the use in each frame that keeps
        // the pixels.
        texture->GetSurface();
        Texture::ReleaseIdlePictures(10, 0.0);
    }
    EXPECT_TRUE(texture->HasPixels());
    EXPECT_EQ(decodes, 1);

    RunIdleFrames(10);
    EXPECT_FALSE(texture->HasPixels());
    EXPECT_EQ(texture->GetScaledCopyCount(), 0u) << "its copies go with it";
    // Asking for the surface again runs the decode function a second time.
    EXPECT_TRUE(SamePixels(texture->GetSurface(), expected));
    EXPECT_EQ(decodes, 2);
    SDL_FreeSurface(expected);

    // A picture given its pixels is never released.
    auto given = Texture::Adopt(Checkerboard(3, 3));
    // Adopt got a surface and no decode function, so nothing could bring these pixels back. The
    // same 71 calls that emptied the picture above must leave this one alone.
    RunIdleFrames(10);
    EXPECT_TRUE(given->HasPixels());
}

TEST(OnDemandTextureTest, ADecodeThatFailsOrGivesAnotherSizeDrawsTransparentPixelsOfTheKnownSize) {
    // False makes the decode return null; true returns a 5x6 surface for a picture declared as
    // 4x6.
    for (const bool isWrongSize : {false, true}) {
        auto texture = Texture::OnDemand(
            4, 6, [&]() -> SDL_Surface* { return isWrongSize ? Checkerboard(5, 6) : nullptr; }, "broken");
        SDL_Surface* pixels = texture->GetSurface();
        ASSERT_TRUE(pixels);
        EXPECT_EQ(pixels->w, 4);
        EXPECT_EQ(pixels->h, 6);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(static_cast<Uint32*>(pixels->pixels)[y * (pixels->pitch / 4) + x], 0u);
    }
    // A width of zero is refused at creation, whatever the decode function would return.
    EXPECT_FALSE(Texture::OnDemand(
        0, 6, [] { return Checkerboard(1, 1); }, "empty"));
}

TEST(OnDemandTextureTest, TheGamesPicturesTellTheirSizeInTheirHeadersAndDecodeToIt) {
    const fs::path assets = fs::path(VANDELORP_SOURCE_DIR) / "assets";
    AssetCatalogue catalogue(assets, 1);
    std::vector<std::string> paths{"Rooms/rooms.png", "UI/shell.png"};
    for (const auto& entry : fs::directory_iterator(assets / "Wallpapers" / "Thumbnails"))
        paths.push_back("Wallpapers/Thumbnails/" + entry.path().filename().string());
    // Two paths are fixed, so at least 79 must come from the folder; a nearly empty folder would
    // otherwise pass unnoticed.
    ASSERT_GT(paths.size(), 80u);
    for (const std::string& path : paths) {
        auto picture = catalogue.LoadPictureOnDemand(path);
        ASSERT_TRUE(picture.isOk) << path << ": " << picture.error;
        // This has to be checked before GetSurface, which decodes.
        EXPECT_FALSE(picture.value->HasPixels()) << path << " was decoded at once: its header gave no size";
        auto decoded = catalogue.LoadImage(path);
        ASSERT_TRUE(decoded.isOk) << path;
        // A decode of another size would give transparent pixels of the header's size, so a wrong
        // header shows up as a mismatch with LoadImage's surface.
        SDL_Surface* pixels = picture.value->GetSurface();
        EXPECT_EQ(pixels->w, decoded.value->w) << path;
        EXPECT_EQ(pixels->h, decoded.value->h) << path;
    }
    // A damaged file is reported at once, as before.
    EXPECT_FALSE(catalogue.LoadPictureOnDemand("Languages/en.json").isOk);
    EXPECT_FALSE(catalogue.LoadPictureOnDemand("Rooms/none.png").isOk);
}

}  // namespace
