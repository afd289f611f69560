// Light haptic feedback on button presses, at most one per 0.05 s.
#pragma once

#include <functional>

namespace Vandelorp::Device {

class IDeviceServices;

class VibrationManager {
public:
    // `realTimeNow` gives real seconds since start (the engine clock's real time).
    void Init(IDeviceServices& device, std::function<double()> realTimeNow);
    // When the game screen first opens: vibration is on for the rest of the run.
    void InitProperties();
    // Buttons call this on every press; rapid presses vibrate at most 20 times a second.
    void Vibrate();

    bool isVibrationOn = false;
    float lastVibrationTime = 0;

private:
    IDeviceServices* device = nullptr;
    std::function<double()> realTimeNow;
};

}  // namespace Vandelorp::Device
