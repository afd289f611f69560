#include "engine/camera.h"

#include <algorithm>

namespace Vandelorp::Engine {

Camera::Camera(int w, int h) { SetWindowSize(w, h); }

void Camera::SetWindowSize(int w, int h) {
    windowWidth = std::max(w, 1);
    windowHeight = std::max(h, 1);
}

Rect Camera::GetViewport() const {
    const float w = static_cast<float>(windowWidth), h = static_cast<float>(windowHeight);
    if (w / h > ASPECT) {
        const float vw = h * ASPECT;
        return {(w - vw) * 0.5f, 0, vw, h};
    }
    const float vh = w / ASPECT;
    return {0, (h - vh) * 0.5f, w, vh};
}

float Camera::GetWorldPixelsPerUnit() const { return GetViewport().h / (2 * HALF_HEIGHT); }

float Camera::GetCanvasPixelsPerUnit() const { return GetViewport().h / CANVAS_HEIGHT; }

namespace {

Transform2D CentredYUp(const Rect& viewport, float pixelsPerUnit) {
    return {pixelsPerUnit, 0, 0, -pixelsPerUnit, viewport.x + viewport.w * 0.5f, viewport.y + viewport.h * 0.5f};
}

}  // namespace

Transform2D Camera::GetWorldToScreen() const { return CentredYUp(GetViewport(), GetWorldPixelsPerUnit()); }

Transform2D Camera::GetCanvasToScreen() const { return CentredYUp(GetViewport(), GetCanvasPixelsPerUnit()); }

Vec2 Camera::ScreenToWorld(Vec2 s) const { return GetWorldToScreen().Inverse().Apply(s); }
Vec2 Camera::WorldToScreen(Vec2 w) const { return GetWorldToScreen().Apply(w); }
Vec2 Camera::ScreenToCanvas(Vec2 s) const { return GetCanvasToScreen().Inverse().Apply(s); }
Vec2 Camera::CanvasToScreen(Vec2 c) const { return GetCanvasToScreen().Apply(c); }

Rect Camera::GetSafeRectScreen() const {
    const Rect v = GetViewport();
    const float left = std::max(v.x, safeInsets.left);
    const float top = std::max(v.y, safeInsets.top);
    const float right = std::min(v.x + v.w, static_cast<float>(windowWidth) - safeInsets.right);
    const float bottom = std::min(v.y + v.h, static_cast<float>(windowHeight) - safeInsets.bottom);
    return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

Rect Camera::ToLayer(Rect s, const Transform2D& layerToScreen) const {
    const Transform2D inv = layerToScreen.Inverse();
    const Vec2 a = inv.Apply({s.x, s.y}), b = inv.Apply({s.x + s.w, s.y + s.h});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

Rect Camera::GetSafeRectWorld() const { return ToLayer(GetSafeRectScreen(), GetWorldToScreen()); }

Rect Camera::GetSafeRectCanvas() const { return ToLayer(GetSafeRectScreen(), GetCanvasToScreen()); }

}  // namespace Vandelorp::Engine
