// Pictures: pre-scaled copies, regions, and uploads that outlive renderers.
#include "engine/texture.h"

#include <gtest/gtest.h>

#include "engine/sdl_renderer.h"
#include "engine/sprite.h"
#include "engine/surface_scaler.h"

namespace Vandelorp::Engine {
namespace {

// Reads one raw 32-bit value in the surface's own format, so the hex checks read as alpha, red,
// green, blue on ARGB8888 surfaces. The pitch counts bytes and may include row padding, hence the
// division by 4. Coordinates are not checked.
Uint32 Pixel(SDL_Surface* s, int x, int y) {
    SDL_LockSurface(s);
    const Uint32 p = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
    SDL_UnlockSurface(s);
    return p;
}

// Fills the surface row by row: with w = 2 the value at i = 3 goes to row 1, column 1. The list
// must not hold more than w * h values. The caller owns the surface and frees it or passes it on.
SDL_Surface* MakeSurface(int w, int h, std::initializer_list<Uint32> argb) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_LockSurface(s);
    int i = 0;
    for (Uint32 p : argb) {
        static_cast<Uint32*>(s->pixels)[(i / w) * (s->pitch / 4) + i % w] = p;
        ++i;
    }
    SDL_UnlockSurface(s);
    return s;
}

TEST(SurfaceScalerTest, ShrinkingAveragesWithPremultipliedAlpha) {
    // Opaque red beside transparent black: half-transparent red, not dark red.
    SDL_Surface* edge = MakeSurface(2, 1, {0xFFFF0000, 0x00000000});
    // Colour is weighted by alpha: red is (255 * 255 + 0 * 0) / 255 = 255, while alpha is the
    // plain mean, 127.5. Without the weighting the invisible black would pull red down to about
    // 128.
    SDL_Surface* half = SurfaceScaler::Scale(edge, {0, 0, 2, 1}, 1, 1);
    ASSERT_NE(half, nullptr);
    const Uint32 p = Pixel(half, 0, 0);
    EXPECT_EQ(p & 0x00FFFFFF, 0x00FF0000u);
    EXPECT_NEAR(static_cast<int>(p >> 24), 128, 1);

    // A one-pixel checker averages to grey.
    SDL_Surface* checker = MakeSurface(2, 2, {0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFFFFFFFF});
    SDL_Surface* grey = SurfaceScaler::Scale(checker, {0, 0, 2, 2}, 1, 1);
    ASSERT_NE(grey, nullptr);
    // Two white and two black pixels give 510 / 4 = 127.5, so the tolerance of 1 accepts rounding
    // either way.
    EXPECT_NEAR(static_cast<int>(Pixel(grey, 0, 0) & 0xFF), 128, 1);
    // An empty target size gives null instead of a surface, so there is nothing to free for this
    // call.
    EXPECT_EQ(SurfaceScaler::Scale(checker, {0, 0, 2, 2}, 0, 5), nullptr);
    for (SDL_Surface* s : {edge, half, checker, grey}) SDL_FreeSurface(s);
}

TEST(SpriteTest, RegionsAreClippedAndPreSizedCopiesCached) {
    auto texture = Texture::Adopt(SDL_CreateRGBSurfaceWithFormat(0, 20, 20, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_NE(texture, nullptr);
    // The region asks for columns and rows 15 to 24, but the picture ends at 19, which leaves 5 of
    // each.
    const Sprite cell(texture, SDL_Rect{15, 15, 10, 10});
    EXPECT_EQ(cell.GetWidth(), 5);
    EXPECT_EQ(cell.GetHeight(), 5);
    // This region starts beyond the 20 pixel edge, so clipping leaves nothing and the sprite is
    // invalid.
    EXPECT_FALSE(Sprite(texture, SDL_Rect{30, 30, 4, 4}).IsValid());

    Sprite panel(texture, SDL_Rect{0, 0, 20, 20});
    panel.SetBorder({4, 4, 4, 4});
    // The border shrinks with the picture: 10 / 20 halves each side from 4 to 2.
    const Sprite small = panel.PreSized(10, 10);
    ASSERT_TRUE(small.IsValid());
    EXPECT_EQ(small.GetWidth(), 10);
    EXPECT_EQ(small.GetBorder(), (SpriteBorder{2, 2, 2, 2}));
    EXPECT_EQ(panel.PreSized(10, 10).GetTexture(), small.GetTexture());  // made once
    EXPECT_FALSE(panel.PreSized(0, 10).IsValid());
}

TEST(SpriteTest, EveryIconOfAnAtlasStaysCachedAtItsDrawnSizeWhileLargeCopiesKeepToTheByteBudget) {
    // Twenty icons of one atlas drawn each frame at 24 px: after the first
    // frame no icon is resampled again.
    auto atlas = Texture::Adopt(SDL_CreateRGBSurfaceWithFormat(0, 32 * 20, 32, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_NE(atlas, nullptr);
    // Holding the copies keeps their addresses in use, so a copy made anew in the second pass
    // could not pass for the cached one.
    std::vector<std::shared_ptr<Texture>> firstFrame;
    for (int i = 0; i < 20; ++i)
        firstFrame.push_back(Sprite(atlas, SDL_Rect{32 * i, 0, 32, 32}).PreSized(24, 24).GetTexture());
    // The sprites are built afresh here, so a match means the copies are kept by the texture and
    // told apart by region, not just by size.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Sprite(atlas, SDL_Rect{32 * i, 0, 32, 32}).PreSized(24, 24).GetTexture(), firstFrame[i]) << i;
    EXPECT_EQ(atlas->GetScaledCopyCount(), 20u);

    // A full-screen picture resized frame after frame keeps only what fits
    // the budget, the newest copy always among them.
    auto wallpaper = Texture::Adopt(SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_NE(wallpaper, nullptr);
    const Sprite full(wallpaper);
    // Size of the narrowest copy, 7,600,000 bytes. The later ones are up to 7 pixels wider, so the
    // count times this value slightly understates what is held.
    const std::size_t copyBytes = 1000u * 1900u * 4u;
    for (int step = 0; step < 8; ++step) {
        const Sprite copy = full.PreSized(1000 + step, 1900);
        ASSERT_TRUE(copy.IsValid());
        EXPECT_LE(wallpaper->GetScaledCopyCount() * copyBytes, Texture::MAX_SCALED_COPY_BYTES);
        // Asking again at once must give the same texture: dropping old copies to meet the budget
        // may not drop the one just made.
        EXPECT_EQ(full.PreSized(1000 + step, 1900).GetTexture(), copy.GetTexture());
    }
    EXPECT_GE(wallpaper->GetScaledCopyCount(), 1u);
    EXPECT_LT(wallpaper->GetScaledCopyCount(), 8u);
}

TEST(TextureTest, OtherFormatsAreConvertedAndKeepTheirColours) {
    SDL_Surface* rgba =
        SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);  // as the asset catalogue decodes
    SDL_FillRect(rgba, nullptr, SDL_MapRGBA(rgba->format, 10, 20, 30, 40));
    auto texture = Texture::FromSurface(rgba);
    SDL_FreeSurface(rgba);
    ASSERT_NE(texture, nullptr);
    // Alpha 40, red 10, green 20 and blue 30 are 28, 0A, 14 and 1E in hex. The source surface is
    // already freed, so the texture must hold pixels of its own.
    EXPECT_EQ(Pixel(texture->GetSurface(), 0, 0), 0x280A141Eu);
    std::string error;
    EXPECT_EQ(Texture::FromSurface(nullptr, &error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Texture::LoadFile("/nonexistent/picture.png", &error), nullptr);
    EXPECT_NE(error.find("/nonexistent/picture.png"), std::string::npos);
}

TEST(TextureTest, UploadsDieWithTheirRendererAndAreRemadeForTheNext) {
    auto texture = Texture::Adopt(MakeSurface(1, 1, {0xFF00FF00}));
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    // SDL destroys a renderer's textures along with it, so the second round draws properly only if
    // the picture is uploaded again for the new renderer.
    for (int round = 0; round < 2; ++round) {
        // Clearing to opaque black removes the green pixel of the previous round, which would
        // otherwise let a failed draw pass.
        SDL_FillRect(target, nullptr, 0xFF000000);
        auto renderer = SdlRenderer::CreateForSurface(target);
        ASSERT_NE(renderer, nullptr);
        renderer->DrawTexture(*texture, {0, 0, 1, 1}, {1, 1, 1, 1}, 0, SDL_FLIP_NONE, Color::White());
        renderer->Present();
        EXPECT_EQ(Pixel(target, 1, 1), 0xFF00FF00u) << "round " << round;
    }  // each renderer is destroyed before the texture
    SDL_FreeSurface(target);
}

}  // namespace
}  // namespace Vandelorp::Engine
