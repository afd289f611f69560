// The daily-reward reminder: one local notification, always 25 hours after
// the daily reward was last shown.
#pragma once

namespace Vandelorp::Device {

class IDeviceServices;

class NotifManager {
public:
    static constexpr const char* CHANNEL_ID = "reward_notif";
    static constexpr const char* CHANNEL_NAME = "Reward Notifications";
    static constexpr const char* TITLE = "Your Daily Rewards are available";
    static constexpr const char* TEXT = "Open the app to claim them now!";
    static constexpr const char* ICON = "ic_notification";
    static constexpr int FIRE_DELAY_SECONDS = 25 * 3600;

    void Init(IDeviceServices& device);
    // Called when the daily reward dialog is shown: replaces any pending reminder.
    void CreateDailyRewardNotification();

private:
    IDeviceServices* device = nullptr;
};

}  // namespace Vandelorp::Device
