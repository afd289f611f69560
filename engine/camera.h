// The view of the scene: the orthographic world camera (half height 12 world
// units over the 9:16 design area), the 1080 x 1920 UI canvas over the same
// area, the whole window each of them sees, and the safe area.
#pragma once

#include <cstdint>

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
//  - world: origin at the window's centre, y up; the 9:16 design area is
//    13.5 x 24 units round it;
//  - canvas: the same origin, y up; the design area is 1080 x 1920 units (the
//    UI's reference size), so world and canvas share the same transform code
//    and differ only in scale (80 canvas units per world unit).
// Rects returned in world or canvas units have (x, y) at their lower-left
// corner; screen rects at their upper-left corner.
//
// The scene fills the whole window. The screens lay themselves out in the
// layout area: the design area's width, and at least its height, centred on
// the window. It follows the window (a window taller than 9:16 gives a taller
// layout area, so the header and the button bar reach its top and bottom)
// until it is fixed; from then on a window of another shape shows that same
// area as large as fits, and the backgrounds fill the rest of the window.
class Camera {
public:
    static constexpr float HALF_HEIGHT = 12.0f;
    static constexpr float ASPECT = 9.0f / 16.0f;  // width / height of the design area
    static constexpr float CANVAS_WIDTH = 1080.0f;
    static constexpr float CANVAS_HEIGHT = 1920.0f;

    explicit Camera(int windowWidth = 540, int windowHeight = 960);

    void SetWindowSize(int width, int height);
    int GetWindowWidth() const { return windowWidth; }
    int GetWindowHeight() const { return windowHeight; }
    void SetSafeAreaInsets(SafeAreaInsets insets);
    SafeAreaInsets GetSafeAreaInsets() const { return safeInsets; }

    // The layout area's half height in world units (at least HALF_HEIGHT).
    float GetLayoutHalfHeight() const;
    // Keeps the layout area the window's present shape gives it, whatever
    // the window becomes (the screens are laid out once).
    void FixLayoutArea() { SetLayoutHalfHeight(GetLayoutHalfHeight()); }
    // Fixes the layout area at that half height (a screenshot's view takes
    // the live camera's).
    void SetLayoutHalfHeight(float halfHeight);

    // Changes whenever the window's size, the safe-area insets or the layout
    // area change: what was fitted to the view must be fitted again.
    std::uint32_t GetViewRevision() const { return viewRevision; }

    // The 9:16 design area in the window (screen pixels): the whole width of
    // a tall window, the whole height of a wide one.
    Rect GetDesignRectScreen() const;
    // The half height and half width of the design area in world units.
    float GetHalfHeight() const { return HALF_HEIGHT; }
    float GetHalfWidth() const { return HALF_HEIGHT * ASPECT; }
    float GetWorldPixelsPerUnit() const;   // 40 on a 540 x 960 window
    float GetCanvasPixelsPerUnit() const;  // 0.5 on a 540 x 960 window

    // The whole window in world or canvas units: what backgrounds cover.
    Rect GetVisibleRectWorld() const;
    Rect GetVisibleRectCanvas() const;

    // World or canvas units to screen pixels.
    Transform2D GetWorldToScreen() const;
    Transform2D GetCanvasToScreen() const;

    Vec2 ScreenToWorld(Vec2 screen) const;
    Vec2 WorldToScreen(Vec2 world) const;
    Vec2 ScreenToCanvas(Vec2 screen) const;
    Vec2 CanvasToScreen(Vec2 canvas) const;
    Vec2 WorldToCanvas(Vec2 world) const { return ScreenToCanvas(WorldToScreen(world)); }
    Vec2 CanvasToWorld(Vec2 canvas) const { return ScreenToWorld(CanvasToScreen(canvas)); }

    // The part of the layout area inside the safe area (insets taken from the
    // window): the header hangs from its top, the button bar stands on its
    // bottom, dialogs fit inside it.
    Rect GetSafeRectScreen() const;
    Rect GetSafeRectWorld() const;
    Rect GetSafeRectCanvas() const;

private:
    Rect GetLayoutRectScreen() const;
    Rect ToLayer(Rect screen, const Transform2D& layerToScreen) const;

    int windowWidth = 540;
    int windowHeight = 960;
    SafeAreaInsets safeInsets{};
    float fixedLayoutHalfHeight = 0;  // 0: the layout area follows the window
    std::uint32_t viewRevision = 0;
};

}  // namespace Vandelorp::Engine
