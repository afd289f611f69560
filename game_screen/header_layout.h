// The navigation header's measurements that the game screen lays itself out
// by: its centre line, its lower edge and the safe area's lower edge, as world
// Y coordinates. The navigation header will compute and own these; until it
// exists the game screen measures them itself from the camera.
#pragma once

namespace Vandelorp::Engine {
class Camera;
}

namespace Vandelorp::GameScreen {

struct HeaderLayout {
    // The header strip's height in canvas units (1080 x 1920 reference).
    static constexpr float HEADER_HEIGHT_CANVAS = 200.0f;

    float headerCenterYPos = 0;  // the header's centre line
    float headerEndYPos = 0;     // the header's lower edge
    float safeAreaEndYPos = 0;   // the lower edge of the safe area

    // The header sits at the top of the camera's safe area.
    static HeaderLayout FromCamera(const Engine::Camera& camera);
};

}  // namespace Vandelorp::GameScreen
