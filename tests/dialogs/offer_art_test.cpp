// The dialogs' painted pictures: made without painting, painted when first
// asked for, and the offer dialogs' sunburst worked out at its own size looks
// as the renderer's supersampled drawing of the same shapes did.
#include "dialogs/offer_art.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "dialogs/atlas_reader.h"
#include "dialogs/dialog_art.h"
#include "engine/asset_catalogue.h"
#include "engine/render_context.h"
#include "engine/sdl_renderer.h"
#include "engine/surface_scaler.h"
#include "engine/texture.h"

namespace Vandelorp::DialogsScreen {
namespace {

using namespace Engine;

Uint32 PixelAt(const SDL_Surface* s, int x, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
}

// The sunburst's shapes (18 wedges fading from 0.9 at the centre to nothing
// at the rim, over six nested glow discs) drawn by the renderer three times
// larger and shrunk by area averaging: how the game painted it before.
SDL_Surface* SupersampledSunray(int pixels) {
    const int size = pixels * 3;
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    {
        auto renderer = SdlRenderer::CreateForSurface(canvas, nullptr);
        renderer->Clear(Color{1, 1, 1, 0});
        const float scale = static_cast<float>(size) / 100;
        RenderContext c(*renderer, Transform2D{scale, 0, 0, -scale, 0, static_cast<float>(size)}, true);
        const Vec2 centre{50, 50};
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        const float step = static_cast<float>(2 * std::numbers::pi / 18);
        const auto vertex = [](Vec2 p, Color col) {
            return SDL_Vertex{{p.x, p.y}, RenderContext::ToSdlColor(col), {0, 0}};
        };
        for (int i = 0; i < 18; ++i) {
            const float a0 = i * step, a1 = a0 + step * 0.5f;
            const int base = static_cast<int>(vertices.size());
            vertices.push_back(vertex(centre, Color{1, 1, 1, 0.9f}));
            vertices.push_back(vertex({50 + 50 * std::cos(a0), 50 + 50 * std::sin(a0)}, Color{1, 1, 1, 0}));
            vertices.push_back(vertex({50 + 50 * std::cos(a1), 50 + 50 * std::sin(a1)}, Color{1, 1, 1, 0}));
            indices.insert(indices.end(), {base, base + 1, base + 2});
        }
        for (int ring = 0; ring < 6; ++ring) {
            const float r = 30.0f - ring * 4.5f;
            c.FillEllipse({}, {centre.x - r, centre.y - r, 2 * r, 2 * r}, Color{1, 1, 1, 0.08f + ring * 0.02f});
        }
        c.DrawTriangles({}, nullptr, vertices, indices);
        renderer->Present();
    }
    SDL_Surface* small = SurfaceScaler::Scale(canvas, {0, 0, size, size}, pixels, pixels);
    SDL_FreeSurface(canvas);
    return small;
}

TEST(OfferArtTest, MadeUnpaintedPaintedWhenFirstAskedForAndKept) {
    const OfferArt art = OfferArt::Make();
    ASSERT_TRUE(art.sunray.IsValid());
    ASSERT_TRUE(art.iconSet.IsValid());
    EXPECT_EQ(art.sunray.GetWidth(), OfferArt::SUNRAY_PIXELS);
    EXPECT_EQ(art.sunray.GetHeight(), OfferArt::SUNRAY_PIXELS);
    EXPECT_EQ(art.iconSet.GetWidth(), OfferArt::ICON_SET_PIXELS);
    EXPECT_FALSE(art.sunray.GetTexture()->HasPixels());
    EXPECT_FALSE(art.iconSet.GetTexture()->HasPixels());

    SDL_Surface* sunray = art.sunray.GetTexture()->GetSurface();
    ASSERT_NE(sunray, nullptr);
    EXPECT_TRUE(art.sunray.GetTexture()->HasPixels());
    EXPECT_FALSE(art.iconSet.GetTexture()->HasPixels());
    // The glow and the rays meet in a bright centre; the corners are empty.
    const int middle = OfferArt::SUNRAY_PIXELS / 2;
    EXPECT_GT(PixelAt(sunray, middle, middle) >> 24, 200u);
    EXPECT_EQ(PixelAt(sunray, 0, 0) >> 24, 0u);

    // Painted once, it is kept: it never waits to be painted again.
    for (int frame = 0; frame < 120; ++frame) Texture::ReleaseIdlePictures(0, 0);
    EXPECT_TRUE(art.sunray.GetTexture()->HasPixels());

    SDL_Surface* iconSet = art.iconSet.GetTexture()->GetSurface();
    ASSERT_NE(iconSet, nullptr);
    // The front tile's white face under the star is opaque.
    EXPECT_EQ(PixelAt(iconSet, OfferArt::ICON_SET_PIXELS / 2, OfferArt::ICON_SET_PIXELS * 64 / 100) >> 24, 255u);
}

TEST(OfferArtTest, TheSunburstAtItsOwnSizeIsTheSupersampledDrawing) {
    const int pixels = OfferArt::SUNRAY_PIXELS;
    SDL_Surface* painted = OfferArt::PaintSunray(pixels);
    SDL_Surface* reference = SupersampledSunray(pixels);
    ASSERT_NE(painted, nullptr);
    ASSERT_NE(reference, nullptr);
    long totalDifference = 0;
    int largestDifference = 0;
    long referenceAlpha = 0;
    for (int y = 0; y < pixels; ++y)
        for (int x = 0; x < pixels; ++x) {
            const Uint32 p = PixelAt(painted, x, y);
            const Uint32 r = PixelAt(reference, x, y);
            ASSERT_EQ(p & 0xFFFFFFu, 0xFFFFFFu) << "a white picture, at " << x << ", " << y;
            const int difference = std::abs(static_cast<int>(p >> 24) - static_cast<int>(r >> 24));
            totalDifference += difference;
            largestDifference = std::max(largestDifference, difference);
            referenceAlpha += r >> 24;
        }
    const double pixelCount = static_cast<double>(pixels) * pixels;
    // The same rays in the same places: on average a fraction of a step of
    // alpha apart, the most where an edge crosses a pixel differently.
    EXPECT_LT(totalDifference / pixelCount, 1.0) << "largest " << largestDifference;
    EXPECT_LE(largestDifference, 40);
    EXPECT_GT(referenceAlpha / pixelCount, 20.0);
    SDL_FreeSurface(painted);
    SDL_FreeSurface(reference);
}

bool IsSamePicture(const SDL_Surface* x, const SDL_Surface* y) {
    if (x->w != y->w || x->h != y->h) return false;
    for (int row = 0; row < x->h; ++row)
        if (std::memcmp(static_cast<const Uint8*>(x->pixels) + row * x->pitch,
                        static_cast<const Uint8*>(y->pixels) + row * y->pitch, static_cast<std::size_t>(x->w) * 4) != 0)
            return false;
    return true;
}

TEST(DialogArtTest, IconsArePaintedWhenFirstDrawnAndTheStarSharesTheBoardsTileAtlas) {
    Engine::AssetCatalogue catalogue(std::filesystem::path(VANDELORP_SOURCE_DIR) / "assets");
    std::map<std::string, Sprite> boardTiles;
    std::string error;
    ASSERT_TRUE(AtlasReader::Read(catalogue, DialogArt::TILE_ATLAS, boardTiles, error)) << error;

    const DialogArt art = DialogArt::Load(&catalogue);
    ASSERT_TRUE(art.star.IsValid());
    EXPECT_EQ(art.star.GetTexture(), boardTiles.at("star").GetTexture()) << "one tile atlas for the board and dialogs";
    EXPECT_FALSE(art.star.GetTexture()->HasPixels()) << "the tile atlas is decoded when first drawn";
    for (const Sprite* icon : {&art.bigStar, &art.hintIcon, &art.shuffleIcon, &art.wallpaperIcon, &art.videoIcon,
                               &art.clockIcon, &art.closeIcon, &art.pauseIcon}) {
        ASSERT_TRUE(icon->IsValid());
        EXPECT_FALSE(icon->GetTexture()->HasPixels()) << "painted before a dialog drew it";
    }
    EXPECT_EQ(art.hintIcon.GetWidth(), DialogArt::ICON_PIXELS);
    EXPECT_EQ(art.bigStar.GetWidth(), 224);

    // Painted when asked for, it is the picture painted at once.
    const Sprite now = DialogArt::PaintIcon(DialogIcon::HINT);
    ASSERT_TRUE(now.IsValid());
    EXPECT_TRUE(IsSamePicture(art.hintIcon.GetTexture()->GetSurface(), now.GetTexture()->GetSurface()));
    EXPECT_TRUE(art.hintIcon.GetTexture()->HasPixels());
    EXPECT_FALSE(art.shuffleIcon.GetTexture()->HasPixels());
    // Painting ahead paints the rest.
    art.PaintAll();
    EXPECT_TRUE(art.shuffleIcon.GetTexture()->HasPixels());
    EXPECT_TRUE(art.pauseIcon.GetTexture()->HasPixels());
}

}  // namespace
}  // namespace Vandelorp::DialogsScreen
