/*
 * Passes button presses on to the device's haptic and drops those too close to the last one let
 * through.
 */
#include "device/vibration_manager.h"

#include "device/device_services.h"

namespace Vandelorp::Device {

void VibrationManager::Init(IDeviceServices& d, std::function<double()> now) {
    device = &d;
    realTimeNow = std::move(now);
}

void VibrationManager::InitProperties() {
    isVibrationOn = true;
}

void VibrationManager::Vibrate() {
    if (!isVibrationOn || !device || !realTimeNow) return;
    const float now = static_cast<float>(realTimeNow());
    // A dropped press leaves lastVibrationTime unchanged, so steady fast tapping still vibrates.
    if (now - lastVibrationTime <= 0.05f) return;
    lastVibrationTime = now;
    device->HapticSelection();
}

}  // namespace Vandelorp::Device
