/*
 * Derives the mappings between window pixels and two layers centred in the window, world and
 * canvas, both with y pointing up. Everything follows from the window size, the safe insets and
 * the layout half height; rectangles and transforms are recomputed on each call. The setters raise
 * viewRevision only when a value really changes, so an unchanged revision means these inputs are
 * unchanged.
 */
#include "engine/camera.h"

#include <algorithm>
#include <cmath>

namespace Vandelorp::Engine {

Camera::Camera(int w, int h) {
    SetWindowSize(w, h);
}

// At least one pixel each way, because the sizes are divided by and the scale must stay
// invertible.
void Camera::SetWindowSize(int w, int h) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (w == windowWidth && h == windowHeight) return;
    windowWidth = w;
    windowHeight = h;
    ++viewRevision;
}

void Camera::SetSafeAreaInsets(SafeAreaInsets insets) {
    if (insets == safeInsets) return;
    safeInsets = insets;
    ++viewRevision;
}

// Unless fixed, the layout grows taller with a narrow window, so that its width fills the window
// exactly. In a wide window HALF_HEIGHT wins and the height sets the scale.
float Camera::GetLayoutHalfHeight() const {
    if (fixedLayoutHalfHeight > 0) return fixedLayoutHalfHeight;
    return std::max(HALF_HEIGHT, GetHalfWidth() * static_cast<float>(windowHeight) / static_cast<float>(windowWidth));
}

void Camera::SetLayoutHalfHeight(float halfHeight) {
    // NaN and infinity fall back to HALF_HEIGHT, which is also the lower limit.
    const float h = std::isfinite(halfHeight) ? std::max(halfHeight, HALF_HEIGHT) : HALF_HEIGHT;
    if (h == fixedLayoutHalfHeight) return;
    fixedLayoutHalfHeight = h;
    ++viewRevision;
}

float Camera::GetWorldPixelsPerUnit() const {
    // The layout area as large as fits in the window.
    return std::min(static_cast<float>(windowWidth) / (2 * GetHalfWidth()),
                    static_cast<float>(windowHeight) / (2 * GetLayoutHalfHeight()));
}

// CANVAS_HEIGHT canvas units cover the same pixels as the design height of 2 * HALF_HEIGHT world
// units.
float Camera::GetCanvasPixelsPerUnit() const {
    return GetWorldPixelsPerUnit() * (2 * HALF_HEIGHT) / CANVAS_HEIGHT;
}

namespace {

// The negative y scale flips the axis, as screen y grows downwards. In an 800 by 600 window at 100
// pixels per unit, (1, 1) lands on (500, 200).
Transform2D CentredYUp(int windowWidth, int windowHeight, float pixelsPerUnit) {
    return {pixelsPerUnit, 0, 0, -pixelsPerUnit, windowWidth * 0.5f, windowHeight * 0.5f};
}

Rect CentredRect(int windowWidth, int windowHeight, float halfWidth, float halfHeight) {
    return {windowWidth * 0.5f - halfWidth, windowHeight * 0.5f - halfHeight, 2 * halfWidth, 2 * halfHeight};
}

}  // namespace

Rect Camera::GetDesignRectScreen() const {
    const float ppu = GetWorldPixelsPerUnit();
    return CentredRect(windowWidth, windowHeight, GetHalfWidth() * ppu, HALF_HEIGHT * ppu);
}

Rect Camera::GetLayoutRectScreen() const {
    const float ppu = GetWorldPixelsPerUnit();
    return CentredRect(windowWidth, windowHeight, GetHalfWidth() * ppu, GetLayoutHalfHeight() * ppu);
}

Transform2D Camera::GetWorldToScreen() const {
    return CentredYUp(windowWidth, windowHeight, GetWorldPixelsPerUnit());
}

Transform2D Camera::GetCanvasToScreen() const {
    return CentredYUp(windowWidth, windowHeight, GetCanvasPixelsPerUnit());
}

Vec2 Camera::ScreenToWorld(Vec2 s) const {
    return GetWorldToScreen().Inverse().Apply(s);
}
Vec2 Camera::WorldToScreen(Vec2 w) const {
    return GetWorldToScreen().Apply(w);
}
Vec2 Camera::ScreenToCanvas(Vec2 s) const {
    return GetCanvasToScreen().Inverse().Apply(s);
}
Vec2 Camera::CanvasToScreen(Vec2 c) const {
    return GetCanvasToScreen().Apply(c);
}

// Covers the whole window, including any margin outside the layout area.
Rect Camera::GetVisibleRectWorld() const {
    return ToLayer({0, 0, static_cast<float>(windowWidth), static_cast<float>(windowHeight)}, GetWorldToScreen());
}

Rect Camera::GetVisibleRectCanvas() const {
    return ToLayer({0, 0, static_cast<float>(windowWidth), static_cast<float>(windowHeight)}, GetCanvasToScreen());
}

// Insets count from the window edges, so one that lies wholly in the margin beside the layout
// takes nothing more away: with the layout starting at 80, a left inset of 50 leaves 80.
Rect Camera::GetSafeRectScreen() const {
    const Rect a = GetLayoutRectScreen();
    const float left = std::max(a.x, safeInsets.left);
    const float top = std::max(a.y, safeInsets.top);
    const float right = std::min(a.x + a.w, static_cast<float>(windowWidth) - safeInsets.right);
    const float bottom = std::min(a.y + a.h, static_cast<float>(windowHeight) - safeInsets.bottom);
    // Insets that overlap give an empty rectangle, not a negative size.
    return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

// The y flip swaps top and bottom, hence the minimum and absolute values; the resulting y is the
// lower edge in the layer. Two corners are enough because these transforms do not rotate.
Rect Camera::ToLayer(Rect s, const Transform2D& layerToScreen) const {
    const Transform2D inv = layerToScreen.Inverse();
    const Vec2 a = inv.Apply({s.x, s.y}), b = inv.Apply({s.x + s.w, s.y + s.h});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

Rect Camera::GetSafeRectWorld() const {
    return ToLayer(GetSafeRectScreen(), GetWorldToScreen());
}

Rect Camera::GetSafeRectCanvas() const {
    return ToLayer(GetSafeRectScreen(), GetCanvasToScreen());
}

}  // namespace Vandelorp::Engine
