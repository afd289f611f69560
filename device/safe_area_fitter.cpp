/*
 * Turns the safe area's pixel edges into anchor fractions of the canvas.
 */
#include "device/safe_area_fitter.h"

namespace Vandelorp::Device {

void SafeAreaFitter::Init(const SafeAreaRect& s, float w, float h) {
    // A canvas without size would divide by zero, so the panel gets the full-canvas defaults.
    if (w <= 0 || h <= 0) {
        anchors = {};
        return;
    }
    anchors.minX = s.x / w;
    anchors.minY = ignoreBottom ? 0.0f : s.y / h;
    anchors.maxX = (s.x + s.width) / w;
    anchors.maxY = (s.y + s.height) / h;
}

}  // namespace Vandelorp::Device
