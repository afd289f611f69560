/*
 * Answers whether dark mode is on by asking the one device held in a file-wide pointer, with false
 * as the answer whenever none is available.
 */
#include "app/dark_mode_info.h"

#include "core/log.h"
#include "device/device_services.h"

namespace Vandelorp::App {

namespace {
Device::IDeviceServices* gDevice = nullptr;
}

void DarkModeInfo::SetDevice(Device::IDeviceServices* device) {
    gDevice = device;
}

bool DarkModeInfo::IsDarkMode() {
    if (!gDevice) {
        Utils::Log::Info("DarkModeInfo has no device to ask. Defaulting to FALSE.");
        return false;
    }
    std::optional<bool> answer = gDevice->QueryDarkMode();
    if (!answer) {
        Utils::Log::Warning("dark mode query failed; defaulting to false");
        // Later calls now return false without a query, until SetDevice supplies a device again.
        gDevice = nullptr;
        return false;
    }
    return *answer;
}

}  // namespace Vandelorp::App
