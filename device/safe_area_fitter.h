// Fits a UI panel to the device's safe area by setting its anchors.
#pragma once

#include "device/device_services.h"

namespace Vandelorp::Device {

struct PanelAnchors {
    float minX = 0, minY = 0, maxX = 1, maxY = 1;  // fractions of the canvas, origin bottom-left
    bool operator==(const PanelAnchors&) const = default;
};

class SafeAreaFitter {
public:
    // Computes the anchors from the safe area and the canvas's pixel size.
    void Init(const SafeAreaRect& safeArea, float canvasPixelWidth, float canvasPixelHeight);

    bool ignoreBottom = false;
    PanelAnchors anchors;
};

}  // namespace Vandelorp::Device
