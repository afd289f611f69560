/*
 * Stands in for a device's services on a desktop, answering most questions from the settings so
 * that different devices can be simulated. Notifications are not shown: they are kept in a map by
 * id, and each change to that map rewrites a JSON file in the data directory. Screen sleep is the
 * one service passed on to SDL.
 */
#include "device/desktop_device_services.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "core/log.h"
#include "core/settings.h"
#include "engine/file_access.h"

namespace Vandelorp::Device {

using Utils::Log;

DesktopDeviceServices::DesktopDeviceServices(const Utils::Settings& s, std::string dir)
    : settings(s), dataDir(std::move(dir)) {}

// There is nothing to vibrate, so the call is just counted.
void DesktopDeviceServices::HapticSelection() {
    ++hapticCount;
}

// Has three outcomes: dark, light, or no answer. The words handled here are matched exactly, in
// lower case; anything else, including a missing value, is left to GetBool with light as the
// default.
std::optional<bool> DesktopDeviceServices::QueryDarkMode() {
    const std::string value = settings.GetString("device.darkMode", "");
    if (value == "error") return std::nullopt;  // lets the failure path be exercised
    if (value == "true" || value == "on") return true;
    if (value == "false" || value == "off") return false;
    return settings.GetBool("device.darkMode", false);
}

// Returns the part of the window that the insets leave free. Each axis is judged by itself, so
// dropping left and right does not affect top and bottom.
SafeAreaRect DesktopDeviceServices::GetSafeArea(int screenWidth, int screenHeight) {
    // Insets in pixels; a desktop window has none unless a notch is simulated.
    auto inset = [&](const char* key) {
        return static_cast<float>(settings.GetDoubleInRange(key, 0, 0, MAX_SAFE_AREA_INSET_PIXELS));
    };
    float top = inset("device.safeArea.top"), bottom = inset("device.safeArea.bottom");
    float left = inset("device.safeArea.left"), right = inset("device.safeArea.right");
    // Insets that leave less than half the window on an axis (a notch is a
    // sliver of a phone's screen) would shrink the game to nothing: that
    // axis goes without insets.
    if (left + right > screenWidth * MAX_SAFE_AREA_INSET_SHARE) {
        // The flag limits the warning to once per axis for the life of this object, however often
        // the safe area is asked for.
        if (!isSafeAreaWidthWarned)
            Log::Warning("the safe-area insets left and right leave too little of the window; none are used");
        isSafeAreaWidthWarned = true;
        left = right = 0;
    }
    if (top + bottom > screenHeight * MAX_SAFE_AREA_INSET_SHARE) {
        if (!isSafeAreaHeightWarned)
            Log::Warning("the safe-area insets top and bottom leave too little of the window; none are used");
        isSafeAreaHeightWarned = true;
        top = bottom = 0;
    }
    const float w = std::max(0.0f, screenWidth - left - right);
    const float h = std::max(0.0f, screenHeight - top - bottom);
    // The origin is the lower left corner, hence bottom as the second value. In a 1000 by 800
    // window, insets of left 40, right 60, top 50 and bottom 30 give {40, 30, 900, 720}.
    return {left, bottom, w, h};
}

bool DesktopDeviceServices::IsNetworkReachable() {
    return settings.GetBool("device.networkReachable", true);
}

std::string DesktopDeviceServices::GetConsentRegion() {
    return settings.GetString("device.consentRegion", "OTHER");
}

bool DesktopDeviceServices::IsNotificationScheduled(int id) {
    return scheduled.count(id) > 0;
}

void DesktopDeviceServices::CancelNotification(int id) {
    // The file is rewritten only when the id was really scheduled, so cancelling an unknown one
    // costs no disk access.
    if (scheduled.erase(id) > 0) WriteNotificationsFile();
}

void DesktopDeviceServices::RegisterNotificationChannel(const NotificationChannel& channel) {
    // Registering does not write the file; the channel's details appear in it at the next schedule
    // or cancel.
    channels[channel.id] = channel;
}

void DesktopDeviceServices::ScheduleNotification(const ScheduledNotification& notification) {
    // Scheduling an id again replaces its earlier notification instead of adding a second one.
    scheduled[notification.id] = notification;
    WriteNotificationsFile();
    Log::Info("notification " + std::to_string(notification.id) + " scheduled: " + notification.title);
}

void DesktopDeviceServices::SetScreenSleepSuppressed(bool suppressed) {
    // The wish is recorded even when SDL's video is not running, as in a headless run; in that
    // case the screen saver is left alone.
    isScreenSleepSuppressed = suppressed;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (suppressed)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
}

// Writes the whole list each time, so the file mirrors the map, down to an empty array after the
// last cancel. With an empty dataDir the notifications live in memory alone.
void DesktopDeviceServices::WriteNotificationsFile() const {
    if (dataDir.empty()) return;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& [id, n] : scheduled) {
        nlohmann::ordered_json entry;
        entry["id"] = n.id;
        entry["channel"] = n.channelId;
        auto ch = channels.find(n.channelId);
        // A notification whose channel has not been registered is still listed, just without
        // channelInfo.
        if (ch != channels.end())
            entry["channelInfo"] = {{"name", ch->second.name},
                                    {"importance", ch->second.importance},
                                    {"description", ch->second.description}};
        entry["title"] = n.title;
        entry["text"] = n.text;
        entry["smallIcon"] = n.smallIcon;
        entry["largeIcon"] = n.largeIcon;
        entry["fireTime"] = n.fireTimeUnixSeconds;
        entry["removedWhenTapped"] = n.isRemovedWhenTapped;
        list.push_back(std::move(entry));
    }
    std::error_code ec;
    // The error code keeps a failure here from throwing; if the directory is missing, the write
    // below fails and logs the reason.
    std::filesystem::create_directories(dataDir, ec);
    const std::filesystem::path path = std::filesystem::path(dataDir) / "notifications.json";
    // Written aside and renamed: a reader sees the old list or the new one.
    std::string error;
    if (!Engine::ReplaceFileAtomically(path.string(), list.dump(2) + "\n", error))
        Log::Warning("could not write the scheduled notifications: " + error);
}

}  // namespace Vandelorp::Device
