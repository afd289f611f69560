// What the game asks of the phone it runs on: haptics, local notifications,
// dark mode, safe area, network reachability and the consent region. On the
// desktop these come from settings and are recorded (DesktopDeviceServices).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Vandelorp::Device {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string importance;  // "high", "default", "low"
    std::string description;
};

struct ScheduledNotification {
    int id = 0;
    std::string channelId;
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    std::int64_t fireTimeUnixSeconds = 0;
    bool isRemovedWhenTapped = true;
};

// The device safe area in pixels, origin bottom-left (as phones report it).
struct SafeAreaRect {
    float x = 0, y = 0, width = 0, height = 0;
};

class IDeviceServices {
public:
    virtual ~IDeviceServices() = default;

    // The platform's light "selection" haptic.
    virtual void HapticSelection() = 0;

    // Whether the system's dark UI mode is on; nullopt when the query fails.
    virtual std::optional<bool> QueryDarkMode() = 0;

    // Safe area of a screen of the given pixel size.
    virtual SafeAreaRect GetSafeArea(int screenWidth, int screenHeight) = 0;

    virtual bool IsNetworkReachable() = 0;
    // The consent region ("EEA", "US", "OTHER"...), used by the consent check.
    virtual std::string GetConsentRegion() = 0;

    // Local notifications.
    virtual bool IsNotificationScheduled(int id) = 0;
    virtual void CancelNotification(int id) = 0;
    virtual void RegisterNotificationChannel(const NotificationChannel& channel) = 0;
    virtual void ScheduleNotification(const ScheduledNotification& notification) = 0;

    // Keeps the screen from sleeping (true) or lets it sleep again (false).
    virtual void SetScreenSleepSuppressed(bool suppressed) = 0;
};

}  // namespace Vandelorp::Device
