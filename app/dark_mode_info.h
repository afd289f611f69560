// Whether the system's dark UI mode is on (asked once at start).
#pragma once

namespace Vandelorp::Device {
class IDeviceServices;
}  // namespace Vandelorp::Device

namespace Vandelorp::App {

class DarkModeInfo {
public:
    // The device whose setting is asked; until one is given the answer is false.
    static void SetDevice(Device::IDeviceServices* device);
    // Any failure of the query gives false and drops the helper, so the next
    // call asks afresh.
    static bool IsDarkMode();
};

}  // namespace Vandelorp::App
