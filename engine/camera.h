// The view of the scene: the orthographic world camera (half height 12 world
// units over a 9:16 logical screen), the 1080 x 1920 UI canvas, both
// letterboxed into the window, and the safe area.
#pragma once

#include "engine/math.h"
#include "engine/scene_node.h"

namespace Vandelorp::Engine {

// Insets of the device's safe area from the window's edges, in window pixels.
struct SafeAreaInsets {
    float left = 0, top = 0, right = 0, bottom = 0;
    constexpr bool operator==(const SafeAreaInsets&) const = default;
};

// Coordinate spaces:
//  - screen: window pixels, origin at the window's top-left, y down;
//  - world: origin at the centre of the logical screen, y up, 24 units high;
//  - canvas: origin at the centre of the logical screen, y up, 1080 x 1920
//    units (the UI's reference size), so world and canvas share the same
//    transform code and differ only in scale.
// Rects returned in world or canvas units have (x, y) at their lower-left
// corner; screen rects at their upper-left corner.
class Camera {
public:
    static constexpr float HALF_HEIGHT = 12.0f;
    static constexpr float ASPECT = 9.0f / 16.0f;  // width / height of the logical screen
    static constexpr float CANVAS_WIDTH = 1080.0f;
    static constexpr float CANVAS_HEIGHT = 1920.0f;

    explicit Camera(int windowWidth = 540, int windowHeight = 960);

    void SetWindowSize(int width, int height);
    int GetWindowWidth() const { return windowWidth; }
    int GetWindowHeight() const { return windowHeight; }
    void SetSafeAreaInsets(SafeAreaInsets insets) { safeInsets = insets; }
    SafeAreaInsets GetSafeAreaInsets() const { return safeInsets; }

    // The 9:16 area inside the window (screen pixels); bars fill the rest,
    // at the sides of a wide window, above and below a tall one.
    Rect GetViewport() const;
    float GetHalfHeight() const { return HALF_HEIGHT; }
    float GetHalfWidth() const { return HALF_HEIGHT * ASPECT; }
    float GetWorldPixelsPerUnit() const;   // 40 on a 540 x 960 window
    float GetCanvasPixelsPerUnit() const;  // 0.5 on a 540 x 960 window

    // World or canvas units to screen pixels.
    Transform2D GetWorldToScreen() const;
    Transform2D GetCanvasToScreen() const;

    Vec2 ScreenToWorld(Vec2 screen) const;
    Vec2 WorldToScreen(Vec2 world) const;
    Vec2 ScreenToCanvas(Vec2 screen) const;
    Vec2 CanvasToScreen(Vec2 canvas) const;
    Vec2 WorldToCanvas(Vec2 world) const { return ScreenToCanvas(WorldToScreen(world)); }
    Vec2 CanvasToWorld(Vec2 canvas) const { return ScreenToWorld(CanvasToScreen(canvas)); }

    // The part of the viewport inside the safe area (insets taken from the window).
    Rect GetSafeRectScreen() const;
    Rect GetSafeRectWorld() const;
    Rect GetSafeRectCanvas() const;

private:
    Rect ToLayer(Rect screen, const Transform2D& layerToScreen) const;

    int windowWidth = 540;
    int windowHeight = 960;
    SafeAreaInsets safeInsets{};
};

}  // namespace Vandelorp::Engine
