/*
 * Places the header strip at the top of the camera's safe area and returns its lines as world Y
 * values.
 */
#include "game_screen/header_layout.h"

#include "engine/camera.h"

namespace Vandelorp::GameScreen {

HeaderLayout HeaderLayout::FromCamera(const Engine::Camera& camera) {
    const Engine::Rect safe = camera.GetSafeRectWorld();
    // Canvas units become world units through the full view height, twice HALF_HEIGHT.
    const float headerHeight =
        HEADER_HEIGHT_CANVAS * (2.0f * Engine::Camera::HALF_HEIGHT) / Engine::Camera::CANVAS_HEIGHT;
    HeaderLayout layout;
    const float top = safe.y + safe.h;
    layout.headerCenterYPos = top - headerHeight * 0.5f;
    layout.headerEndYPos = top - headerHeight;
    layout.safeAreaEndYPos = safe.y;
    return layout;
}

}  // namespace Vandelorp::GameScreen
