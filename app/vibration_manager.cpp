/*
 * Passes vibration requests to the device, unless vibration is off or the last pulse was too
 * recent.
 */
#include "app/vibration_manager.h"

#include "app/device_services.h"

namespace Vandelorp::App {

void VibrationManager::Init(IDeviceServices& d, std::function<double()> now) {
    device = &d;
    realTimeNow = std::move(now);
}

void VibrationManager::InitProperties() { isVibrationOn = true; }

void VibrationManager::Vibrate() {
    if (!isVibrationOn || !device || !realTimeNow) return;
    const float now = static_cast<float>(realTimeNow());
    // After a pulse at 10.00, a call at 10.04 is dropped without restarting the wait.
    if (now - lastVibrationTime <= 0.05f) return;
    lastVibrationTime = now;
    device->HapticSelection();
}

}  // namespace Vandelorp::App
