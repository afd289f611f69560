// Software rendering of a small scene: sprites (scaled, rotated, flipped,
// unscaled), shapes, a polyline, alpha and text land on the expected pixels.
#include "engine/sdl_renderer.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/polyline_node.h"
#include "engine/render_context.h"
#include "engine/scene.h"
#include "engine/screenshot.h"
#include "engine/shape_node.h"
#include "engine/sprite_node.h"
#include "engine/text_node.h"
#include "game_fonts.h"

namespace Vandelorp::Engine {
namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

void PrintTo(const Rgb& c, std::ostream* os) {
    *os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb PixelAt(SDL_Surface* s, int x, int y) {
    Uint32 p = 0;
    SDL_LockSurface(s);
    p = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
    SDL_UnlockSurface(s);
    Uint8 r, g, b;
    SDL_GetRGB(p, s->format, &r, &g, &b);
    return {r, g, b};
}

bool IsNear(Rgb a, Rgb b) {
    constexpr int tolerance = 24;
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

#define EXPECT_PIXEL(surface, x, y, expected) \
    EXPECT_PRED2(IsNear, PixelAt(surface, x, y), (expected)) << "at (" << (x) << ", " << (y) << ")"

constexpr Rgb GREEN{0, 255, 0}, BLUE{0, 0, 255}, YELLOW{255, 255, 0}, MAGENTA{255, 0, 255}, BLACK{0, 0, 0},
    RED{255, 0, 0}, WHITE{255, 255, 255};

// 20 x 20 picture: green top-left, blue top-right, yellow bottom-left, magenta bottom-right.
Sprite QuadrantSprite() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 20, 20, 32, SDL_PIXELFORMAT_ARGB8888);
    const auto fill = [&](int x, int y, Uint32 argb) {
        SDL_Rect r{x, y, 10, 10};
        SDL_FillRect(s, &r, argb);
    };
    fill(0, 0, 0xFF00FF00);
    fill(10, 0, 0xFF0000FF);
    fill(0, 10, 0xFFFFFF00);
    fill(10, 10, 0xFFFF00FF);
    return Sprite(Texture::Adopt(s), "quadrants");
}

class SoftwareRenderTest : public ::testing::Test {
protected:
    // 270 x 480: 20 px per world unit, 0.25 px per canvas unit; world (0, 0) at (135, 240).
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 270, 480, 32, SDL_PIXELFORMAT_RGB888);
        ASSERT_NE(surface, nullptr);
        std::string error;
        renderer = SdlRenderer::CreateForSurface(surface, &error);
        ASSERT_NE(renderer, nullptr) << error;
        scene.GetCamera().SetWindowSize(270, 480);
    }
    void TearDown() override {
        renderer.reset();
        SDL_FreeSurface(surface);
    }
    SpriteNode* AddSprite(const std::string& name, Vec2 at, Vec2 size) {
        auto* node = scene.GetWorldRoot().CreateChild<SpriteNode>(name, sprite);
        node->SetLocalPosition(at);
        node->SetSize(size);
        return node;
    }
    ShapeNode* AddShape(ShapeKind kind, Vec2 at, Vec2 size, Color color) {
        auto* node = scene.GetWorldRoot().CreateChild<ShapeNode>("Shape", kind, size);
        node->SetLocalPosition(at);
        node->SetColor(color);
        return node;
    }
    // Draws the scene; with VANDELORP_RENDER_TEST_DIR set, also writes the
    // picture there for a person to look at.
    void Render() {
        renderer->ResetStats();
        scene.Draw(*renderer);
        renderer->Present();
        if (const char* dir = std::getenv("VANDELORP_RENDER_TEST_DIR"); dir && *dir) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            IMG_SavePNG(surface, (std::string(dir) + "/" + info->name() + ".png").c_str());
        }
    }

    SDL_Surface* surface = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
    Scene scene;
    Sprite sprite = QuadrantSprite();
};

TEST_F(SoftwareRenderTest, SpritesKeepTheirOrientation) {
    AddSprite("Scaled", {-4, 8}, {2, 2});                        // 40 px, centre (55, 80)
    AddSprite("Rotated", {0, 8}, {2, 2})->SetLocalRotation(90);  // counter-clockwise, centre (135, 80)
    AddSprite("Flipped", {4, 8}, {2, 2})->SetFlip(true, false);  // centre (215, 80)
    AddSprite("Unscaled", {-4, 4}, {1, 1});                      // exactly 20 px, centre (55, 160)
    Render();

    EXPECT_PIXEL(surface, 45, 70, GREEN);
    EXPECT_PIXEL(surface, 65, 70, BLUE);
    EXPECT_PIXEL(surface, 45, 90, YELLOW);
    EXPECT_PIXEL(surface, 65, 90, MAGENTA);
    // Turned a quarter counter-clockwise: the top-right corner moves to the top-left.
    EXPECT_PIXEL(surface, 125, 70, BLUE);
    EXPECT_PIXEL(surface, 125, 90, GREEN);
    EXPECT_PIXEL(surface, 145, 70, MAGENTA);
    EXPECT_PIXEL(surface, 205, 70, BLUE);
    EXPECT_PIXEL(surface, 225, 70, GREEN);
    EXPECT_PIXEL(surface, 50, 155, GREEN);
    EXPECT_PIXEL(surface, 60, 165, MAGENTA);
    EXPECT_PIXEL(surface, 55, 175, BLACK);
    EXPECT_EQ(renderer->GetStats().unscaledTextureDraws, 1);  // the 20 px sprite at 20 px is a plain blit

    // A baked copy at the drawn size is blitted too.
    scene.GetWorldRoot().FindByName("Scaled")->Destroy();
    scene.EndFrame();
    AddSprite("Baked", {-4, 8}, {2, 2})->SetBakeToDrawnSize(true);
    Render();
    EXPECT_EQ(renderer->GetStats().unscaledTextureDraws, 2);
    EXPECT_PIXEL(surface, 45, 70, GREEN);
    EXPECT_PIXEL(surface, 65, 90, MAGENTA);
}

TEST_F(SoftwareRenderTest, SlicedPanelKeepsItsBordersWhenStretched) {
    // 12 x 12 picture: a 4 px red frame round a blue centre.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 12, 12, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xFFFF0000);
    SDL_Rect centre{4, 4, 4, 4};
    SDL_FillRect(s, &centre, 0xFF0000FF);
    Sprite panel(Texture::Adopt(s));
    panel.SetBorder({4, 4, 4, 4});
    auto* node = scene.GetWorldRoot().CreateChild<SpriteNode>("Panel", panel);
    node->SetSize({3, 2});  // 60 x 40 px at (105..165, 220..260)
    node->SetDrawMode(SpriteDrawMode::Sliced);
    node->SetBorderScale(1.0f / 20);  // one border pixel is one screen pixel
    Render();
    EXPECT_PIXEL(surface, 107, 240, RED);
    EXPECT_PIXEL(surface, 111, 240, BLUE);  // stretched whole, the frame would be 20 px wide here
    EXPECT_PIXEL(surface, 135, 222, RED);
    EXPECT_PIXEL(surface, 135, 226, BLUE);
    EXPECT_PIXEL(surface, 163, 258, RED);
    EXPECT_PIXEL(surface, 135, 240, BLUE);
}

TEST_F(SoftwareRenderTest, ShapesLinesAndAlpha) {
    AddShape(ShapeKind::Rectangle, {0, 4}, {2, 1}, {1, 0, 0, 1});       // centre (135, 160)
    AddShape(ShapeKind::Circle, {4, 4}, {2, 2}, Color::White());        // centre (215, 160), radius 20 px
    AddShape(ShapeKind::Rectangle, {-4, -4}, {2, 2}, {1, 1, 1, 0.5f});  // centre (55, 320)
    auto* rounded = AddShape(ShapeKind::RoundedRectangle, {0, -4}, {4, 2}, {0, 1, 0, 1});  // (95..175, 300..340)
    rounded->SetCornerRadius(0.5f);
    auto* ring = AddShape(ShapeKind::Ring, {4, -4}, {2, 2}, Color::White());  // centre (215, 320)
    ring->SetRingThickness(0.25f);
    auto* line = scene.GetWorldRoot().CreateChild<PolylineNode>("Line");
    line->SetPoints({{-5, 0}, {5, 0}, {5, -3}});  // along y = 240 px, then down x = 235 px
    line->SetWidth(0.5f);
    line->SetJoin(LineJoin::Miter);
    Render();

    EXPECT_PIXEL(surface, 135, 160, RED);
    EXPECT_PIXEL(surface, 135, 175, BLACK);
    EXPECT_PIXEL(surface, 215, 160, WHITE);
    EXPECT_PIXEL(surface, 198, 143, BLACK);  // inside the bounding box, outside the circle
    EXPECT_PIXEL(surface, 55, 320, (Rgb{128, 128, 128}));
    EXPECT_PIXEL(surface, 135, 320, GREEN);
    EXPECT_PIXEL(surface, 96, 301, BLACK);  // the rounded corner is cut
    EXPECT_PIXEL(surface, 104, 309, GREEN);
    EXPECT_PIXEL(surface, 215, 320, BLACK);  // the ring's hole
    EXPECT_PIXEL(surface, 215, 302, WHITE);
    EXPECT_PIXEL(surface, 135, 240, WHITE);
    EXPECT_PIXEL(surface, 135, 253, BLACK);
    EXPECT_PIXEL(surface, 235, 270, WHITE);
    EXPECT_PIXEL(surface, 238, 238, WHITE);  // the mitred corner is filled
}

TEST_F(SoftwareRenderTest, TextDrawsGlyphsOnTheCanvas) {
    std::string error;
    auto face = GameFonts::Load(GameFonts::LATIN, &error);
    ASSERT_NE(face, nullptr) << error;
    auto* text = scene.GetCanvasRoot().CreateChild<TextNode>("Label", "Hello");
    text->SetFont(face);
    text->SetFontSize(120);                 // 30 px at 0.25 px per canvas unit
    text->SetLocalPosition(Vec2{0, -700});  // screen (135, 415)
    Render();
    EXPECT_EQ(text->GetRenderedPixelSize(), 30);
    int lit = 0, litOutside = 0;
    for (int y = 380; y < 450; ++y)
        for (int x = 0; x < 270; ++x) {
            const bool isLit = PixelAt(surface, x, y).r > 128;
            const bool isInside = y >= 395 && y < 435 && x >= 95 && x < 175;
            (isInside ? lit : litOutside) += isLit;
        }
    EXPECT_GT(lit, 60);
    EXPECT_EQ(litOutside, 0);
}

TEST(SoftwareTintTest, ALargeTintedPictureLooksAsSdlModulatesItAndIsTintedOncePerTint) {
    // A 512 x 512 opaque gradient, drawn tinted at its own size, must come out
    // exactly as SDL's own modulated blit of it.
    constexpr int SIZE = 512;
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, SIZE, SIZE, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(picture, nullptr);
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x)
            static_cast<Uint32*>(picture->pixels)[y * (picture->pitch / 4) + x] =
                0xFF000000u | static_cast<Uint32>((x & 0xFF) << 16 | (y & 0xFF) << 8 | ((x + y) & 0xFF));
    SDL_Surface* expected = SDL_CreateRGBSurfaceWithFormat(0, SIZE, SIZE, 32, SDL_PIXELFORMAT_RGB888);
    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
    SDL_SetSurfaceColorMod(picture, 219, 231, 40);
    SDL_BlitSurface(picture, nullptr, expected, nullptr);
    SDL_SetSurfaceColorMod(picture, 255, 255, 255);
    auto texture = Texture::FromSurface(picture);
    SDL_FreeSurface(picture);
    ASSERT_NE(texture, nullptr);

    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, SIZE, SIZE, 32, SDL_PIXELFORMAT_RGB888);
    auto renderer = SdlRenderer::CreateForSurface(target);
    ASSERT_NE(renderer, nullptr);
    const Color tint = Color::FromBytes(219, 231, 40);
    for (int frame = 0; frame < 2; ++frame) {
        renderer->DrawTexture(*texture, {0, 0, SIZE, SIZE}, {0, 0, SIZE, SIZE}, 0, SDL_FLIP_NONE, tint);
        renderer->Present();
    }
    int mismatches = 0;
    for (int y = 0; y < SIZE; y += 7)
        for (int x = 0; x < SIZE; x += 5) mismatches += PixelAt(target, x, y) == PixelAt(expected, x, y) ? 0 : 1;
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(texture->GetTintedCopy(219, 231, 40), texture->GetTintedCopy(219, 231, 40)) << "made once";
    EXPECT_EQ(renderer->GetStats().textureDraws, 2);

    // Another tint is another copy, with its own colours.
    const auto other = texture->GetTintedCopy(255, 0, 255);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(PixelAt(other->GetSurface(), 200, 100), (Rgb{200, 0, 44}));
    renderer.reset();
    SDL_FreeSurface(target);
    SDL_FreeSurface(expected);
}

// ARGB picture: colours from the position, alpha from alphaAt(x, y).
template <class AlphaAt>
SDL_Surface* PatternPicture(int w, int h, AlphaAt alphaAt) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
                static_cast<Uint32>(alphaAt(x, y)) << 24 |
                static_cast<Uint32>(((x * 7) & 0xFF) << 16 | ((y * 5) & 0xFF) << 8 | ((x * y) & 0xFF));
    return s;
}

void FillPattern(SDL_Surface* target) {
    for (int y = 0; y < target->h; ++y)
        for (int x = 0; x < target->w; ++x)
            static_cast<Uint32*>(target->pixels)[y * (target->pitch / 4) + x] =
                static_cast<Uint32>(((x * 3) & 0xFF) << 16 | ((y * 11) & 0xFF) << 8 | ((x + 2 * y) & 0xFF));
}

int CountMismatches(SDL_Surface* a, SDL_Surface* b) {
    int mismatches = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) mismatches += PixelAt(a, x, y) == PixelAt(b, x, y) ? 0 : 1;
    return mismatches;
}

// The software renderer copies opaque pictures from a copy in the frame's
// pixel format, and copies the opaque core of a picture with soft edges
// while blending only its rim: the pixels must be exactly those of SDL's own
// blits of the pictures, opaque or not, tinted or not.
TEST(SoftwareCopyTest, PicturesDrawnAsCopiesLookExactlyAsSdlBlitsThem) {
    // Opaque; a tile with soft, rounded edges round an opaque core; a
    // mostly transparent picture (no core worth copying).
    SDL_Surface* opaque = PatternPicture(64, 48, [](int, int) { return 255; });
    SDL_Surface* tile = PatternPicture(108, 108, [](int x, int y) {
        const int edge = std::min({x, y, 107 - x, 107 - y});
        const int corner = std::min(x, 107 - x) + std::min(y, 107 - y);
        return edge == 0 ? 0 : edge < 4 || corner < 20 ? 40 + 50 * std::min(edge, 3) : 255;
    });
    SDL_Surface* sparse = PatternPicture(50, 50, [](int x, int y) { return (x + y) % 3 == 0 ? 255 : 90; });
    struct Draw {
        SDL_Surface* picture;
        SDL_Rect source;
        SDL_Point at;
        Color tint;
    };
    const Draw draws[] = {
        {opaque, {0, 0, 64, 48}, {3, 5}, Color::White()},
        {opaque, {8, 4, 30, 20}, {150, 170}, Color::White()},  // a region of it
        {tile, {0, 0, 108, 108}, {80, 10}, Color::White()},
        {tile, {0, 0, 108, 108}, {250, -30}, Color::White()},                      // cut by the frame's edge
        {tile, {0, 0, 108, 108}, {20, 90}, Color::FromBytes(255, 255, 255, 180)},  // faded
        {tile, {0, 0, 108, 108}, {140, 120}, Color::FromBytes(200, 120, 255)},     // tinted
        {sparse, {0, 0, 50, 50}, {200, 40}, Color::White()},
        // Inside a clip that cuts them (set for these two).
        {tile, {0, 0, 108, 108}, {170, 60}, Color::White()},
        {sparse, {0, 0, 50, 50}, {255, 150}, Color::White()},
    };
    const SDL_Rect clip{180, 70, 100, 100};
    const std::size_t firstClipped = std::size(draws) - 2;
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 300, 200, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Surface* expected = SDL_CreateRGBSurfaceWithFormat(0, 300, 200, 32, SDL_PIXELFORMAT_RGB888);
    FillPattern(target);
    FillPattern(expected);
    {
        auto renderer = SdlRenderer::CreateForSurface(target);
        ASSERT_NE(renderer, nullptr);
        std::vector<std::shared_ptr<Texture>> textures;
        for (const Draw& d : draws) {
            if (textures.size() == firstClipped) {
                renderer->SetClipRect(&clip);
                SDL_SetClipRect(expected, &clip);
            }
            textures.push_back(Texture::FromSurface(d.picture));
            renderer->DrawTexture(*textures.back(), d.source,
                                  {static_cast<float>(d.at.x), static_cast<float>(d.at.y),
                                   static_cast<float>(d.source.w), static_cast<float>(d.source.h)},
                                  0, SDL_FLIP_NONE, d.tint);
            // SDL's own blit of the same picture: copied when opaque and not faded, blended otherwise.
            const Uint8 alpha = RenderContext::ToSdlColor(d.tint).a;
            const SDL_Color tint = RenderContext::ToSdlColor(d.tint);
            SDL_SetSurfaceBlendMode(d.picture,
                                    d.picture == opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetSurfaceColorMod(d.picture, tint.r, tint.g, tint.b);
            SDL_SetSurfaceAlphaMod(d.picture, alpha);
            SDL_Rect source = d.source, at{d.at.x, d.at.y, d.source.w, d.source.h};
            SDL_BlitSurface(d.picture, &source, expected, &at);
        }
        renderer->Present();
        EXPECT_EQ(renderer->GetStats().textureDraws, static_cast<int>(std::size(draws)));
        const SDL_Rect core = textures[2]->GetOpaqueCore({0, 0, 108, 108});
        EXPECT_GE(core.w * core.h * 2, 108 * 108) << "the tile's core is copied";
    }
    EXPECT_EQ(CountMismatches(target, expected), 0);
    for (SDL_Surface* s : {opaque, tile, sparse, target, expected}) SDL_FreeSurface(s);
}

// The frame's clear waits for the first drawing it is not hidden by: an
// opaque fill over the whole output takes its place, an opaque picture over
// the whole output makes it unneeded, and whatever else comes first (or the
// end of the frame, or the renderer going) has the clear done before it.
TEST(SoftwareCopyTest, TheClearIsDoneOnlyWhereItShows) {
    const Rgb red{255, 0, 0}, blue{0, 0, 255};
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 40, 30, 32, SDL_PIXELFORMAT_RGB888);
    auto picture = Texture::Adopt(PatternPicture(40, 30, [](int, int) { return 255; }));
    auto small = Texture::Adopt(PatternPicture(6, 4, [](int, int) { return 255; }));
    const SDL_FRect whole{0, 0, 40, 30};
    const auto run = [&](const std::function<void(SdlRenderer&)>& draw, bool isPresented = true) {
        FillPattern(target);
        auto renderer = SdlRenderer::CreateForSurface(target);
        renderer->Clear({1, 0, 0, 1});
        draw(*renderer);
        if (isPresented) renderer->Present();
    };

    run([](SdlRenderer&) {});
    EXPECT_EQ(PixelAt(target, 20, 15), red) << "a clear with nothing after it";
    run([](SdlRenderer&) {}, false);
    EXPECT_EQ(PixelAt(target, 20, 15), red) << "done when the renderer goes";

    run([&](SdlRenderer& r) {
        r.FillRect(whole, {0, 0, 1, 1});
        r.DrawTexture(*small, {0, 0, 6, 4}, {5, 5, 6, 4}, 0, SDL_FLIP_NONE, Color::White());
    });
    EXPECT_EQ(PixelAt(target, 20, 15), blue);
    EXPECT_EQ(PixelAt(target, 5, 5), PixelAt(small->GetSurface(), 0, 0));

    run([&](SdlRenderer& r) { r.DrawTexture(*picture, {0, 0, 40, 30}, whole, 0, SDL_FLIP_NONE, Color::White()); });
    EXPECT_EQ(PixelAt(target, 20, 15), PixelAt(picture->GetSurface(), 20, 15)) << "a picture over everything";

    run([&](SdlRenderer& r) {
        const SDL_Rect clip{10, 10, 20, 10};
        r.SetClipRect(&clip);
        r.FillRect(whole, {0, 0, 1, 1});
    });
    EXPECT_EQ(PixelAt(target, 15, 15), blue) << "inside the clip";
    EXPECT_EQ(PixelAt(target, 2, 2), red) << "the clear ignores the clip";

    run([&](SdlRenderer& r) { r.FillRect(whole, {0, 0, 1, 0.5f}); });
    EXPECT_EQ(PixelAt(target, 20, 15), (Rgb{127, 0, 128})) << "a translucent fill blends with the clear";

    run([&](SdlRenderer& r) {
        r.DrawTexture(*picture, {0, 0, 40, 30}, whole, 0, SDL_FLIP_NONE, Color::FromBytes(255, 255, 255, 128));
    });
    // A faded picture shows the clear through it, as SDL blends it over red.
    SDL_Surface* expected = SDL_CreateRGBSurfaceWithFormat(0, 40, 30, 32, SDL_PIXELFORMAT_RGB888);
    SDL_FillRect(expected, nullptr, SDL_MapRGB(expected->format, 255, 0, 0));
    SDL_SetSurfaceBlendMode(picture->GetSurface(), SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceAlphaMod(picture->GetSurface(), 128);
    SDL_BlitSurface(picture->GetSurface(), nullptr, expected, nullptr);
    SDL_SetSurfaceAlphaMod(picture->GetSurface(), 255);
    EXPECT_EQ(CountMismatches(target, expected), 0) << "a faded picture over the clear";
    SDL_FreeSurface(expected);
    SDL_FreeSurface(target);
}

// Large translucent fills are blended by the renderer itself, right in the
// target's pixels: every channel value under every tested colour and alpha,
// on XRGB and ARGB targets, inside a clip and cut by the target's edge, must
// come out exactly as SDL's own blended fill.
TEST(SoftwareCopyTest, LargeTranslucentFillsBlendExactlyAsSdlDoes) {
    for (const Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888}) {
        SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, format);
        SDL_Surface* expected = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, format);
        const auto fillAllValues = [](SDL_Surface* s) {
            for (int y = 0; y < 256; ++y)
                for (int x = 0; x < 256; ++x)
                    static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
                        static_cast<Uint32>(y) << 24 | static_cast<Uint32>(x) << 16 | static_cast<Uint32>(y) << 8 |
                        static_cast<Uint32>(x ^ y);
        };
        const SDL_Rect clip{3, 0, 250, 251};
        for (const int alpha : {1, 60, 128, 235, 254}) {
            for (const SDL_Color colour : {SDL_Color{0, 0, 0, 0}, SDL_Color{255, 255, 255, 0}, SDL_Color{20, 40, 70, 0},
                                           SDL_Color{201, 7, 133, 0}}) {
                SCOPED_TRACE(std::string(SDL_GetPixelFormatName(format)) + " alpha " + std::to_string(alpha) +
                             " colour " + std::to_string(colour.r) + "," + std::to_string(colour.g) + "," +
                             std::to_string(colour.b));
                fillAllValues(target);
                fillAllValues(expected);
                const SDL_FRect rect{-10.0f, 0.6f, 300.0f, 255.7f};
                {
                    auto renderer = SdlRenderer::CreateForSurface(target);
                    renderer->SetClipRect(&clip);
                    renderer->FillRect(rect, Color::FromBytes(colour.r, colour.g, colour.b, static_cast<Uint8>(alpha)));
                    renderer->Present();
                }
                SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(expected);
                SDL_RenderSetClipRect(sdl, &clip);
                SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(sdl, colour.r, colour.g, colour.b, static_cast<Uint8>(alpha));
                SDL_RenderFillRectF(sdl, &rect);
                SDL_RenderFlush(sdl);
                SDL_DestroyRenderer(sdl);
                int mismatches = 0;
                for (int y = 0; y < 256; ++y)
                    for (int x = 0; x < 256; ++x) {
                        // All 32 bits: the unused byte of an XRGB pixel too.
                        const Uint32 got = static_cast<const Uint32*>(target->pixels)[y * (target->pitch / 4) + x];
                        const Uint32 want = static_cast<const Uint32*>(expected->pixels)[y * (expected->pitch / 4) + x];
                        mismatches += got == want ? 0 : 1;
                    }
                ASSERT_EQ(mismatches, 0);
            }
        }
        SDL_FreeSurface(target);
        SDL_FreeSurface(expected);
    }
}

TEST(WindowRendererTest, DrawsAndPresentsOnAWindow) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video driver: " << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("render test", 0, 0, 540, 960, SDL_WINDOW_HIDDEN);
    if (!window) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << "no window: " << SDL_GetError();
    }
    std::string error;
    {
        auto renderer = SdlRenderer::CreateForWindow(window, false, &error);
        ASSERT_NE(renderer, nullptr) << error;
        EXPECT_EQ(renderer->GetOutputWidth(), 540);
        EXPECT_EQ(renderer->GetOutputHeight(), 960);
        Scene scene;
        auto* tile = scene.GetWorldRoot().CreateChild<SpriteNode>("Tile", QuadrantSprite());
        tile->SetSize({1, 1});
        tile->SetLocalRotation(180);  // upside down: magenta top-left
        auto* panel = scene.GetWorldRoot().CreateChild<ShapeNode>("Panel", ShapeKind::RoundedRectangle, Vec2{4, 2});
        panel->SetLocalPosition(Vec2{0, 5});  // (190..350, 240..320) px
        panel->SetCornerRadius(0.5f);
        panel->SetColor({1, 0, 0, 1});
        auto* line = scene.GetWorldRoot().CreateChild<PolylineNode>("Line");
        line->SetPoints({{-5, -5}, {5, -5}});  // y = 680 px
        line->SetWidth(0.25f);
        scene.Draw(*renderer);
        EXPECT_EQ(renderer->GetStats().textureDraws, 5);  // the tile and the panel's four corners
        // Read back before presenting: the 40 px tile at the centre (270, 480).
        SDL_Surface* back = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGB888);
        ASSERT_EQ(SDL_RenderReadPixels(renderer->GetSdlRenderer(), nullptr, SDL_PIXELFORMAT_RGB888, back->pixels,
                                       back->pitch),
                  0)
            << SDL_GetError();
        EXPECT_PIXEL(back, 260, 470, MAGENTA);
        EXPECT_PIXEL(back, 280, 490, GREEN);
        EXPECT_PIXEL(back, 240, 480, BLACK);
        EXPECT_PIXEL(back, 270, 280, RED);
        EXPECT_PIXEL(back, 191, 241, BLACK);
        EXPECT_PIXEL(back, 200, 250, RED);
        EXPECT_PIXEL(back, 270, 680, WHITE);
        EXPECT_PIXEL(back, 270, 690, BLACK);
        if (const char* dir = std::getenv("VANDELORP_RENDER_TEST_DIR"); dir && *dir)
            IMG_SavePNG(back, (std::string(dir) + "/window_" + SDL_GetCurrentVideoDriver() + ".png").c_str());
        SDL_FreeSurface(back);
        renderer->Present();
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(ScreenshotTest, WholeWindowDrawnAndWrittenAsPng) {
    Scene scene;
    scene.SetBackgroundColor(Color::FromBytes(200, 100, 0));
    auto* tile = scene.GetWorldRoot().CreateChild<ShapeNode>("Tile", ShapeKind::Rectangle, Vec2{20, 1});
    tile->SetColor({0, 0, 1, 1});
    // A wide picture: the 270 px design area in the middle, and the scene
    // drawn beyond it to the window's edges (no bars).
    SDL_Surface* s = Screenshot::Render(scene, 400, 480);
    ASSERT_NE(s, nullptr);
    EXPECT_PIXEL(s, 20, 100, (Rgb{200, 100, 0}));
    EXPECT_PIXEL(s, 390, 100, (Rgb{200, 100, 0}));
    EXPECT_PIXEL(s, 70, 240, BLUE);
    EXPECT_PIXEL(s, 2, 240, BLUE);  // the wide tile reaches past the design area
    EXPECT_PIXEL(s, 397, 240, BLUE);
    SDL_FreeSurface(s);

    const std::string path = ::testing::TempDir() + "/screenshot_test.png";
    std::string error;
    ASSERT_TRUE(Screenshot::Save(scene, 90, 160, path, &error)) << error;
    auto written = Texture::LoadFile(path, &error);
    ASSERT_NE(written, nullptr) << error;
    EXPECT_EQ(written->GetWidth(), 90);
    EXPECT_EQ(written->GetHeight(), 160);
    EXPECT_FALSE(Screenshot::Save(scene, 90, 160, "/nonexistent-dir/shot.png", &error));
    EXPECT_NE(error.find("/nonexistent-dir/shot.png"), std::string::npos) << error;
    EXPECT_FALSE(Screenshot::Save(scene, 0, 160, path, &error));
}

}  // namespace
}  // namespace Vandelorp::Engine
