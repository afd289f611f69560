/*
 * Plays the part of a phone on a desktop: questions about the device are answered from settings at
 * the moment of the call, and requests to it are recorded in memory. Scheduling or cancelling a
 * notification also rewrites a JSON file with the full list, built from the scheduled map and the
 * registered channels. Only the screen sleep request reaches the real system, through SDL.
 */
#include "app/desktop_device_services.h"

#include "core/log.h"
#include "core/settings.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace Vandelorp::App {

using Utils::Log;

// The settings are held by reference, so they must outlive this object; the folder name is its own
// copy.
DesktopDeviceServices::DesktopDeviceServices(const Utils::Settings& s, std::string dir)
    : settings(s), dataDir(std::move(dir)) {}

void DesktopDeviceServices::HapticSelection() { ++hapticCount; }

std::optional<bool> DesktopDeviceServices::QueryDarkMode() {
    const std::string value = settings.GetString("device.darkMode", "");
    if (value == "error") return std::nullopt;  // lets the failure path be exercised
    if (value == "true" || value == "on") return true;
    if (value == "false" || value == "off") return false;
    // Text that matched none of the words above, or no setting, is left to GetBool, with false as
    // the fallback.
    return settings.GetBool("device.darkMode", false);
}

SafeAreaRect DesktopDeviceServices::GetSafeArea(int screenWidth, int screenHeight) {
    // Insets in pixels; a desktop window has none unless a notch is simulated.
    const float top = static_cast<float>(settings.GetDouble("device.safeArea.top", 0));
    const float bottom = static_cast<float>(settings.GetDouble("device.safeArea.bottom", 0));
    const float left = static_cast<float>(settings.GetDouble("device.safeArea.left", 0));
    const float right = static_cast<float>(settings.GetDouble("device.safeArea.right", 0));
    const float w = std::max(0.0f, screenWidth - left - right);
    const float h = std::max(0.0f, screenHeight - top - bottom);
    // The origin is the bottom left corner. A 540x960 window with insets of 40 at the top and 20
    // at the bottom gives {0, 20, 540, 900}.
    return {left, bottom, w, h};
}

bool DesktopDeviceServices::IsNetworkReachable() { return settings.GetBool("device.networkReachable", true); }

std::string DesktopDeviceServices::GetConsentRegion() { return settings.GetString("device.consentRegion", "OTHER"); }

bool DesktopDeviceServices::IsNotificationScheduled(int id) { return scheduled.count(id) > 0; }

void DesktopDeviceServices::CancelNotification(int id) {
    // An unknown id erases nothing, so the file is not written again.
    if (scheduled.erase(id) > 0) WriteNotificationsFile();
}

void DesktopDeviceServices::RegisterNotificationChannel(const NotificationChannel& channel) {
    channels[channel.id] = channel;
}

void DesktopDeviceServices::ScheduleNotification(const ScheduledNotification& notification) {
    // Scheduling an id again replaces its earlier entry.
    scheduled[notification.id] = notification;
    WriteNotificationsFile();
    Log::Info("notification " + std::to_string(notification.id) + " scheduled: " + notification.title);
}

void DesktopDeviceServices::SetScreenSleepSuppressed(bool suppressed) {
    isScreenSleepSuppressed = suppressed;
    // The request is recorded either way, but SDL is called only when its video part is running,
    // which also covers runs without a window.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (suppressed)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
}

void DesktopDeviceServices::WriteNotificationsFile() const {
    if (dataDir.empty()) return;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& [id, n] : scheduled) {
        nlohmann::ordered_json entry;
        entry["id"] = n.id;
        entry["channel"] = n.channelId;
        auto ch = channels.find(n.channelId);
        // A notification whose channel was not registered is still listed, just without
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
    std::filesystem::create_directories(dataDir, ec);
    const std::filesystem::path path = std::filesystem::path(dataDir) / "notifications.json";
    const std::filesystem::path temp = path.string() + ".tmp";
    {
        // The enclosing block closes the stream before the rename below, so the buffered text is
        // written out first.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << list.dump(2) << '\n';
        if (!out) {
            Log::Warning("could not write " + temp.string());
            return;
        }
    }
    // Writing beside the target and renaming over it keeps a reader from meeting a half-written
    // list, and a failed write leaves the previous file in place.
    std::filesystem::rename(temp, path, ec);
    if (ec) Log::Warning("could not replace " + path.string() + ": " + ec.message());
}

}  // namespace Vandelorp::App
