// The 9:16 design area, the whole visible window and the safe area for
// several window shapes, and the screen <-> world / canvas conversions.
#include "engine/camera.h"

#include <gtest/gtest.h>

namespace Vandelorp::Engine {
namespace {

void ExpectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

void ExpectRect(const Rect& actual, const Rect& expected, float tolerance = 1e-2f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
    EXPECT_NEAR(actual.h, expected.h, tolerance);
}

struct WindowCase {
    const char* label;
    int width, height;
    Rect design;        // the 9:16 area in window pixels
    Vec2 visibleWorld;  // the whole window in world units
};

class CameraWindowTest : public ::testing::TestWithParam<WindowCase> {};

TEST_P(CameraWindowTest, DesignAreaVisibleRectAndConversions) {
    const WindowCase& c = GetParam();
    Camera camera(c.width, c.height);
    const Rect d = camera.GetDesignRectScreen();
    ExpectRect(d, c.design);
    EXPECT_NEAR(camera.GetWorldPixelsPerUnit(), d.h / 24.0f, 1e-4f);
    EXPECT_NEAR(camera.GetCanvasPixelsPerUnit(), d.w / 1080.0f, 1e-4f);

    // The design area is 13.5 x 24 world units and 1080 x 1920 canvas units, y up, centred.
    const Vec2 topLeft{d.x, d.y}, bottomRight{d.x + d.w, d.y + d.h};
    ExpectNear(camera.ScreenToWorld(topLeft), {-6.75f, 12.0f});
    ExpectNear(camera.ScreenToWorld(bottomRight), {6.75f, -12.0f});
    ExpectNear(camera.ScreenToWorld({c.width / 2.0f, c.height / 2.0f}), {0, 0});
    ExpectNear(camera.ScreenToCanvas(topLeft), {-540.0f, 960.0f}, 1e-2f);
    ExpectNear(camera.ScreenToCanvas(bottomRight), {540.0f, -960.0f}, 1e-2f);

    // The whole window is seen: the visible rect reaches its corners in both layers.
    const Rect world = camera.GetVisibleRectWorld();
    ExpectRect(world, {-c.visibleWorld.x / 2, -c.visibleWorld.y / 2, c.visibleWorld.x, c.visibleWorld.y}, 1e-3f);
    ExpectNear(camera.WorldToScreen({world.x, world.y + world.h}), {0, 0}, 1e-2f);
    ExpectNear(camera.WorldToScreen({world.x + world.w, world.y}),
               {static_cast<float>(c.width), static_cast<float>(c.height)}, 1e-2f);
    const Rect canvas = camera.GetVisibleRectCanvas();
    ExpectRect(canvas, {world.x * 80, world.y * 80, world.w * 80, world.h * 80}, 0.1f);
    ExpectNear(camera.CanvasToScreen({canvas.x, canvas.y}), {0, static_cast<float>(c.height)}, 1e-2f);

    // Round trips, and the two layers agree on where a point is (off the design area too).
    const Vec2 worldPoint{world.x + 0.25f, -7.25f};
    ExpectNear(camera.ScreenToWorld(camera.WorldToScreen(worldPoint)), worldPoint);
    const Vec2 canvasPoint{-300, canvas.y + canvas.h - 10};
    ExpectNear(camera.ScreenToCanvas(camera.CanvasToScreen(canvasPoint)), canvasPoint, 1e-2f);
    ExpectNear(camera.WorldToCanvas({6.75f, 12.0f}), {540.0f, 960.0f}, 1e-2f);
    ExpectNear(camera.CanvasToWorld({canvas.x, canvas.y}), {world.x, world.y}, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, CameraWindowTest,
    ::testing::Values(WindowCase{"exact_540x960", 540, 960, {0, 0, 540, 960}, {13.5f, 24}},
                      WindowCase{"exact_1080x1920", 1080, 1920, {0, 0, 1080, 1920}, {13.5f, 24}},
                      WindowCase{"phone_20_9", 1080, 2400, {0, 240, 1080, 1920}, {13.5f, 30}},
                      WindowCase{"phone_21_9", 1080, 2520, {0, 300, 1080, 1920}, {13.5f, 31.5f}},
                      WindowCase{"tablet_4_3", 1200, 1600, {150, 0, 900, 1600}, {18, 24}},
                      WindowCase{"tablet_1536x2048", 1536, 2048, {192, 0, 1152, 2048}, {18, 24}},
                      WindowCase{"square", 1000, 1000, {(1000 - 562.5f) / 2, 0, 562.5f, 1000}, {24, 24}},
                      WindowCase{"landscape", 1920, 1080, {(1920 - 607.5f) / 2, 0, 607.5f, 1080}, {1920 / 45.0f, 24}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(CameraTest, FortyPixelsPerWorldUnitOnTheDefaultWindow) {
    Camera camera(540, 960);
    EXPECT_FLOAT_EQ(camera.GetWorldPixelsPerUnit(), 40.0f);
    EXPECT_FLOAT_EQ(camera.GetHalfWidth(), 6.75f);
    ExpectNear(camera.WorldToScreen({1, 1}), {310, 440});
}

// The safe area: the window less the insets, as wide as the design area; on a
// tall window it reaches above and below the design area.
struct SafeCase {
    const char* label;
    int width, height;
    SafeAreaInsets insets;
    Rect screen;  // expected safe rect in window pixels
};

class CameraSafeAreaTest : public ::testing::TestWithParam<SafeCase> {};

TEST_P(CameraSafeAreaTest, SafeRectInEverySpace) {
    const SafeCase& c = GetParam();
    Camera camera(c.width, c.height);
    camera.SetSafeAreaInsets(c.insets);
    const Rect screen = camera.GetSafeRectScreen();
    ExpectRect(screen, c.screen);
    // The same rect in world and canvas units.
    const Rect world = camera.GetSafeRectWorld();
    ExpectNear(camera.WorldToScreen({world.x, world.y + world.h}), {screen.x, screen.y}, 1e-2f);
    ExpectNear(camera.WorldToScreen({world.x + world.w, world.y}), {screen.x + screen.w, screen.y + screen.h}, 1e-2f);
    const Rect canvas = camera.GetSafeRectCanvas();
    ExpectRect(canvas, {world.x * 80, world.y * 80, world.w * 80, world.h * 80}, 0.1f);
    // Never wider than the design area.
    EXPECT_LE(world.w, 13.5f + 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Insets, CameraSafeAreaTest,
    ::testing::Values(SafeCase{"none_9_16", 1080, 1920, {}, {0, 0, 1080, 1920}},
                      SafeCase{"notch_9_16", 1080, 1920, {0, 100, 0, 60}, {0, 100, 1080, 1920 - 160}},
                      // The whole height of a tall phone, its notch and home bar left out.
                      SafeCase{"none_20_9", 1080, 2400, {}, {0, 0, 1080, 2400}},
                      SafeCase{"notch_20_9", 1080, 2400, {0, 130, 0, 50}, {0, 130, 1080, 2400 - 180}},
                      SafeCase{"side_cutout_20_9", 1080, 2400, {40, 0, 0, 0}, {40, 0, 1040, 2400}},
                      // A wide window keeps the design area's columns; insets inside the margins change nothing.
                      SafeCase{"none_4_3", 1200, 1600, {}, {150, 0, 900, 1600}},
                      SafeCase{"margins_4_3", 1200, 1600, {100, 40, 120, 0}, {150, 40, 900, 1560}},
                      SafeCase{"deep_left_4_3", 1200, 1600, {200, 0, 0, 0}, {200, 0, 850, 1600}},
                      SafeCase{"landscape", 1920, 1080, {0, 0, 0, 30}, {656.25f, 0, 607.5f, 1050}},
                      SafeCase{"insets_past_the_window", 540, 960, {0, 600, 0, 600}, {0, 600, 540, 0}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(CameraTest, AFixedLayoutAreaFitsInsideAResizedWindow) {
    Camera camera(1080, 2400);
    EXPECT_FLOAT_EQ(camera.GetLayoutHalfHeight(), 15.0f);  // a tall window: 13.5 x 30
    camera.FixLayoutArea();

    // Shorter: the 13.5 x 30 area fits by height, the backgrounds get the sides.
    camera.SetWindowSize(540, 960);
    EXPECT_FLOAT_EQ(camera.GetWorldPixelsPerUnit(), 32.0f);
    ExpectRect(camera.GetSafeRectScreen(), {54, 0, 432, 960});
    ExpectRect(camera.GetVisibleRectWorld(), {-8.4375f, -15, 16.875f, 30}, 1e-3f);
    ExpectRect(camera.GetDesignRectScreen(), {54, 96, 432, 768});
    ExpectNear(camera.ScreenToWorld({54, 0}), {-6.75f, 15});

    // Landscape: the same area, as large as fits.
    camera.SetWindowSize(1920, 1080);
    EXPECT_FLOAT_EQ(camera.GetWorldPixelsPerUnit(), 36.0f);
    ExpectRect(camera.GetSafeRectScreen(), {960 - 243, 0, 486, 1080});
    ExpectNear(camera.ScreenToWorld({0, 0}), {-960 / 36.0f, 15});

    // Taller still: the area keeps its height and the window's top and bottom are left over.
    camera.SetWindowSize(1080, 3000);
    ExpectRect(camera.GetSafeRectScreen(), {0, 300, 1080, 2400});
    ExpectRect(camera.GetVisibleRectWorld(), {-6.75f, -18.75f, 13.5f, 37.5f}, 1e-3f);

    // A screenshot's view takes the live camera's area; it never shrinks below the design area.
    Camera view(540, 1200);
    view.SetLayoutHalfHeight(camera.GetLayoutHalfHeight());
    EXPECT_FLOAT_EQ(view.GetLayoutHalfHeight(), 15.0f);
    view.SetLayoutHalfHeight(3.0f);
    EXPECT_FLOAT_EQ(view.GetLayoutHalfHeight(), 12.0f);
}

TEST(CameraTest, AnUnfixedLayoutAreaFollowsTheWindow) {
    Camera camera(540, 960);
    EXPECT_FLOAT_EQ(camera.GetLayoutHalfHeight(), 12.0f);
    camera.SetWindowSize(540, 1200);
    EXPECT_FLOAT_EQ(camera.GetLayoutHalfHeight(), 15.0f);
    camera.SetWindowSize(1200, 1600);
    EXPECT_FLOAT_EQ(camera.GetLayoutHalfHeight(), 12.0f);
}

TEST(CameraTest, TheViewRevisionMarksEveryChangeOfShape) {
    Camera camera(540, 960);
    std::uint32_t revision = camera.GetViewRevision();
    const auto changed = [&] {
        const bool isChanged = camera.GetViewRevision() != revision;
        revision = camera.GetViewRevision();
        return isChanged;
    };
    camera.SetWindowSize(540, 960);
    EXPECT_FALSE(changed());
    camera.SetWindowSize(1080, 2400);
    EXPECT_TRUE(changed());
    camera.SetSafeAreaInsets({0, 100, 0, 0});
    EXPECT_TRUE(changed());
    camera.SetSafeAreaInsets({0, 100, 0, 0});
    EXPECT_FALSE(changed());
    camera.FixLayoutArea();
    EXPECT_TRUE(changed());
    camera.FixLayoutArea();
    EXPECT_FALSE(changed());
}

}  // namespace
}  // namespace Vandelorp::Engine
