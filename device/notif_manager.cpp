/*
 * Books the daily-reward reminder on the device passed to Init, always under one fixed id, so a
 * new booking takes the place of the pending one.
 */
#include "device/notif_manager.h"

#include "core/constants.h"
#include "core/helper.h"
#include "device/device_services.h"

namespace Vandelorp::Device {

using Utils::Constants;

void NotifManager::Init(IDeviceServices& d) {
    device = &d;
}

void NotifManager::CreateDailyRewardNotification() {
    if (!device) return;
    const int id = Constants::MOBILE_NOTIFICATION_ID_ANDROID_DAILY_REWARD;
    if (device->IsNotificationScheduled(id)) device->CancelNotification(id);
    device->RegisterNotificationChannel({CHANNEL_ID, CHANNEL_NAME, "high", CHANNEL_NAME});
    ScheduledNotification n;
    n.id = id;
    n.channelId = CHANNEL_ID;
    n.title = TITLE;
    n.text = TEXT;
    n.smallIcon = ICON;
    n.largeIcon = ICON;
    // 25 * 3600 = 90000 seconds counted from this call, so a later call moves the reminder back.
    n.fireTimeUnixSeconds = Utils::Helper::GetUnixTimeSeconds() + FIRE_DELAY_SECONDS;
    n.isRemovedWhenTapped = true;
    device->ScheduleNotification(n);
}

}  // namespace Vandelorp::Device
