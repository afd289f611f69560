// The desktop stand-in for the phone's device services: values come from
// settings, and everything the game asks of the device is recorded so a
// person or a test can see it (notifications also go to DATA_DIR/notifications.json).
#pragma once

#include "app/device_services.h"

#include <map>
#include <string>
#include <vector>

namespace Vandelorp::Utils {
class Settings;
}

namespace Vandelorp::App {

class DesktopDeviceServices : public IDeviceServices {
public:
    // `dataDir` is where the scheduled notifications are written; empty keeps
    // them in memory only.
    DesktopDeviceServices(const Utils::Settings& settings, std::string dataDir);

    void HapticSelection() override;
    std::optional<bool> QueryDarkMode() override;
    // The insets come from device.safeArea.* (pixels, 0 to MAX_SAFE_AREA_INSET_PIXELS
    // each); insets that would leave less than half the window on an axis are dropped.
    SafeAreaRect GetSafeArea(int screenWidth, int screenHeight) override;
    static constexpr double MAX_SAFE_AREA_INSET_PIXELS = 2000;
    static constexpr float MAX_SAFE_AREA_INSET_SHARE = 0.5f;
    bool IsNetworkReachable() override;
    std::string GetConsentRegion() override;
    bool IsNotificationScheduled(int id) override;
    void CancelNotification(int id) override;
    void RegisterNotificationChannel(const NotificationChannel& channel) override;
    void ScheduleNotification(const ScheduledNotification& notification) override;
    void SetScreenSleepSuppressed(bool suppressed) override;

    // What was recorded.
    int GetHapticCount() const { return hapticCount; }
    const std::map<int, ScheduledNotification>& GetScheduledNotifications() const { return scheduled; }
    const std::map<std::string, NotificationChannel>& GetChannels() const { return channels; }
    bool IsScreenSleepSuppressed() const { return isScreenSleepSuppressed; }

private:
    void WriteNotificationsFile() const;

    const Utils::Settings& settings;
    std::string dataDir;
    int hapticCount = 0;
    bool isSafeAreaWidthWarned = false;
    bool isSafeAreaHeightWarned = false;
    std::map<int, ScheduledNotification> scheduled;
    std::map<std::string, NotificationChannel> channels;
    bool isScreenSleepSuppressed = false;
};

}  // namespace Vandelorp::App
