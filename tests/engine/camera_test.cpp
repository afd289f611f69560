// Letterboxing and the screen <-> world / canvas conversions for several window shapes.
#include "engine/camera.h"

#include <gtest/gtest.h>

namespace Vandelorp::Engine {
namespace {

struct WindowCase {
    const char* label;
    int width, height;
    Rect viewport;  // expected 9:16 area in window pixels
};

class CameraWindowTest : public ::testing::TestWithParam<WindowCase> {};

void ExpectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST_P(CameraWindowTest, ViewportAndConversions) {
    const WindowCase& c = GetParam();
    Camera camera(c.width, c.height);
    const Rect v = camera.GetViewport();
    EXPECT_NEAR(v.x, c.viewport.x, 1e-3f);
    EXPECT_NEAR(v.y, c.viewport.y, 1e-3f);
    EXPECT_NEAR(v.w, c.viewport.w, 1e-3f);
    EXPECT_NEAR(v.h, c.viewport.h, 1e-3f);
    EXPECT_NEAR(camera.GetWorldPixelsPerUnit(), v.h / 24.0f, 1e-4f);
    EXPECT_NEAR(camera.GetCanvasPixelsPerUnit(), v.w / 1080.0f, 1e-4f);

    // Corners and centre of the viewport: world is 13.5 x 24 with y up, the
    // canvas 1080 x 1920 with y up, both centred.
    const Vec2 topLeft{v.x, v.y}, bottomRight{v.x + v.w, v.y + v.h}, centre{v.x + v.w / 2, v.y + v.h / 2};
    ExpectNear(camera.ScreenToWorld(topLeft), {-6.75f, 12.0f});
    ExpectNear(camera.ScreenToWorld(bottomRight), {6.75f, -12.0f});
    ExpectNear(camera.ScreenToWorld(centre), {0, 0});
    ExpectNear(camera.ScreenToCanvas(topLeft), {-540.0f, 960.0f}, 1e-2f);
    ExpectNear(camera.ScreenToCanvas(bottomRight), {540.0f, -960.0f}, 1e-2f);

    // Round trips, and the two layers agree on where a point is.
    const Vec2 world{2.5f, -7.25f};
    ExpectNear(camera.ScreenToWorld(camera.WorldToScreen(world)), world);
    const Vec2 canvas{-300, 812};
    ExpectNear(camera.ScreenToCanvas(camera.CanvasToScreen(canvas)), canvas, 1e-2f);
    ExpectNear(camera.WorldToCanvas({6.75f, 12.0f}), {540.0f, 960.0f}, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, CameraWindowTest,
    ::testing::Values(WindowCase{"exact_540x960", 540, 960, {0, 0, 540, 960}},
                      WindowCase{"exact_1080x1920", 1080, 1920, {0, 0, 1080, 1920}},
                      WindowCase{"landscape_bars_at_sides", 1920, 1080, {(1920 - 607.5f) / 2, 0, 607.5f, 1080}},
                      WindowCase{"square_bars_at_sides", 1000, 1000, {(1000 - 562.5f) / 2, 0, 562.5f, 1000}},
                      WindowCase{"tall_phone_bars_top_bottom", 1080, 2400, {0, (2400 - 1920) / 2.0f, 1080, 1920}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(CameraTest, FortyPixelsPerWorldUnitOnTheDefaultWindow) {
    Camera camera(540, 960);
    EXPECT_FLOAT_EQ(camera.GetWorldPixelsPerUnit(), 40.0f);
    EXPECT_FLOAT_EQ(camera.GetHalfWidth(), 6.75f);
    ExpectNear(camera.WorldToScreen({1, 1}), {310, 440});
}

TEST(CameraTest, SafeAreaIsTheViewportInsideTheInsetsInEverySpace) {
    Camera camera(1080, 2400);  // viewport y 240..2160
    camera.SetSafeAreaInsets({0, 300, 0, 100});  // a notch reaching into the viewport; the bottom inset lies in the bar
    const Rect screen = camera.GetSafeRectScreen();
    EXPECT_FLOAT_EQ(screen.x, 0);
    EXPECT_FLOAT_EQ(screen.y, 300);
    EXPECT_FLOAT_EQ(screen.w, 1080);
    EXPECT_FLOAT_EQ(screen.h, 2160 - 300);

    const Rect canvas = camera.GetSafeRectCanvas();  // 1 canvas unit = 1 pixel here
    EXPECT_NEAR(canvas.x, -540, 1e-2f);
    EXPECT_NEAR(canvas.y, -960, 1e-2f);  // lower edge: the viewport's
    EXPECT_NEAR(canvas.y + canvas.h, 960 - 60, 1e-2f);
    const Rect world = camera.GetSafeRectWorld();
    EXPECT_NEAR(world.y + world.h, 12.0f - 60 / 80.0f, 1e-4f);
    EXPECT_NEAR(world.w, 13.5f, 1e-4f);
}

}  // namespace
}  // namespace Vandelorp::Engine
