/*
 * Derives the full and half sizes: h 5 and a 2 give 20 by 10.
 */
#include "device/camera_manager.h"

namespace Vandelorp::Device {

void CameraManager::Init(float h, float a) {
    camHeight = 2 * h;
    camWidth = 2 * h * a;
    camHalfHeight = h;
    camHalfWidth = h * a;
}

}  // namespace Vandelorp::Device
