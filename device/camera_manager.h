// The main camera's visible size in world units.
#pragma once

namespace Vandelorp::Device {

class CameraManager {
public:
    // With the orthographic camera's half height and aspect ratio (width / height).
    void Init(float orthographicHalfHeight, float aspect);

    float camWidth = 0;
    float camHeight = 0;
    float camHalfWidth = 0;
    float camHalfHeight = 0;
};

}  // namespace Vandelorp::Device
