/*
 * Checks the classes between the game and the device: vibration, notifications, safe area, dark
 * mode and camera size. Most tests fill a Settings object, build a DesktopDeviceServices on it and
 * hand that to the class under test, then read the outcome from the device's own records or from
 * the class's fields. Time is replaced by fixed values where it matters, so no test waits. One
 * test plays a whole level through the scenario harness instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/dark_mode_info.h"
#include "core/helper.h"
#include "core/settings.h"
#include "device/camera_manager.h"
#include "device/desktop_device_services.h"
#include "device/notif_manager.h"
#include "device/safe_area_fitter.h"
#include "device/vibration_manager.h"
#include "devtools/autoplay_bot.h"
#include "devtools/game_dev_tools.h"
#include "harness/scenario.h"
#include "harness/temp_dir.h"

using namespace Vandelorp::App;
using namespace Vandelorp::Device;
using Vandelorp::Utils::Helper;
using Vandelorp::Utils::Settings;

TEST(VibrationManagerTest, AtMostOneVibrationPerFiftyMilliseconds) {
    Settings settings;
    DesktopDeviceServices device(settings, "");
    double now = 1.0;
    VibrationManager vibration;
    // The clock captures now by reference, so assigning to now further down moves time for the
    // manager.
    vibration.Init(device, [&] { return now; });

    vibration.Vibrate();
    EXPECT_EQ(device.GetHapticCount(), 0) << "off until the game screen first opens";

    vibration.InitProperties();
    struct Press {
        double at;
        int expectedTotal;
    };
    // A press counts only when more than 50 ms have passed since the last one that vibrated: 1.05
    // is still refused, 1.051 is not. Refused presses do not restart the wait, since 1.051 comes
    // just 1 ms after the refused press at 1.05 and yet counts.
    for (const Press& p : {Press{1.00, 1}, Press{1.03, 1}, Press{1.05, 1}, Press{1.051, 2}, Press{1.2, 3}}) {
        now = p.at;
        vibration.Vibrate();
        EXPECT_EQ(device.GetHapticCount(), p.expectedTotal) << "press at " << p.at;
    }
}

TEST(NotifManagerTest, ShowingTheDailyRewardTwiceKeepsOneReminder) {
    const auto dir = Vandelorp::Testing::FreshTempDir("vandelorp_notif_test_", false);
    Settings settings;
    DesktopDeviceServices device(settings, dir.string());
    NotifManager notif;
    notif.Init(device);

    // The time source is shared by the whole program, so it is put back with nullptr before the
    // first ASSERT, which could leave the test early.
    Helper::SetUnixTimeSource([] { return std::int64_t{1'000'000}; });
    notif.CreateDailyRewardNotification();
    Helper::SetUnixTimeSource([] { return std::int64_t{2'000'000}; });
    notif.CreateDailyRewardNotification();
    Helper::SetUnixTimeSource(nullptr);

    ASSERT_EQ(device.GetScheduledNotifications().size(), 1u);
    // Both calls use id 100, so the second reminder takes the place of the first. Its time is 25
    // hours after the second call, 2,000,000 + 90,000 = 2,090,000, not 1,090,000.
    const ScheduledNotification& n = device.GetScheduledNotifications().at(100);
    EXPECT_EQ(n.channelId, "reward_notif");
    EXPECT_EQ(n.title, "Your Daily Rewards are available");
    EXPECT_EQ(n.text, "Open the app to claim them now!");
    EXPECT_EQ(n.smallIcon, "ic_notification");
    EXPECT_EQ(n.fireTimeUnixSeconds, 2'000'000 + 25 * 3600);
    EXPECT_EQ(device.GetChannels().at("reward_notif").importance, "high");

    // The schedule is also kept as a JSON array in the device's folder, and the replaced reminder
    // must be gone from there too.
    std::ifstream in(dir / "notifications.json");
    nlohmann::json onDisk = nlohmann::json::parse(in);
    ASSERT_EQ(onDisk.size(), 1u);
    EXPECT_EQ(onDisk[0]["id"], 100);
    EXPECT_EQ(onDisk[0]["fireTime"], 2'000'000 + 25 * 3600);
}

TEST(SafeAreaFitterTest, AnchorsFollowTheSafeArea) {
    struct Case {
        float top, bottom;
        bool ignoreBottom;
        PanelAnchors expected;
    };
    // Anchors are fractions of the screen with y counted from the bottom. On 1920 pixels a bottom
    // inset of 48 gives minY 48 / 1920 = 0.025, and a top inset of 96 gives maxY 1 - 96 / 1920 =
    // 0.95.
    for (const Case& c : {Case{0, 0, false, {0, 0, 1, 1}}, Case{96, 48, false, {0, 0.025f, 1, 0.95f}},
                          Case{96, 48, true, {0, 0, 1, 0.95f}}}) {
        Settings settings;
        settings.Set("device.safeArea.top", c.top);
        settings.Set("device.safeArea.bottom", c.bottom);
        DesktopDeviceServices device(settings, "");
        SafeAreaFitter fitter;
        // Set before Init, which works out the anchors.
        fitter.ignoreBottom = c.ignoreBottom;
        fitter.Init(device.GetSafeArea(1080, 1920), 1080, 1920);
        EXPECT_FLOAT_EQ(fitter.anchors.minX, c.expected.minX);
        EXPECT_FLOAT_EQ(fitter.anchors.minY, c.expected.minY);
        EXPECT_FLOAT_EQ(fitter.anchors.maxX, c.expected.maxX);
        EXPECT_FLOAT_EQ(fitter.anchors.maxY, c.expected.maxY) << "top " << c.top << " bottom " << c.bottom;
    }
}

// Insets that are no number of pixels a screen could have, or that would
// leave less than half the window on an axis, are not used: the game stays
// the size of the window instead of shrinking to nothing.
TEST(SafeAreaTest, InsetsThatWouldHideTheGameAreNotUsed) {
    struct Case {
        const char* name;
        // Held as JSON values so that a row can carry a string or a number too large for a float.
        nlohmann::json top, bottom, left, right;
        SafeAreaRect expected;  // on a 1080 x 1920 window
    };
    // Each axis is judged by itself. Insets of 900 and 100 leave 920 of 1920 pixels, under half,
    // so both are dropped while the 30s at the sides still narrow the width to 1020. In the last
    // row the sides are dropped and the top inset stays, giving 1920 - 96 = 1824.
    const Case cases[] = {
        {"a notch", 96, 48, 0, 0, {0, 48, 1080, 1776}},
        {"beyond any float", 1e39, 0, 0, 0, {0, 0, 1080, 1920}},
        {"negative", -5, 0, 0, 0, {0, 0, 1080, 1920}},
        {"not a number", "96", 0, 0, 0, {0, 0, 1080, 1920}},
        {"more than half the height", 900, 100, 30, 30, {30, 0, 1020, 1920}},
        {"more than half the width", 96, 0, 600, 600, {0, 0, 1080, 1824}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings settings;
        settings.Set("device.safeArea.top", c.top);
        settings.Set("device.safeArea.bottom", c.bottom);
        settings.Set("device.safeArea.left", c.left);
        settings.Set("device.safeArea.right", c.right);
        DesktopDeviceServices device(settings, "");
        const SafeAreaRect r = device.GetSafeArea(1080, 1920);
        EXPECT_FLOAT_EQ(r.x, c.expected.x);
        EXPECT_FLOAT_EQ(r.y, c.expected.y);
        EXPECT_FLOAT_EQ(r.width, c.expected.width);
        EXPECT_FLOAT_EQ(r.height, c.expected.height);
    }
    // From the environment, "inf" reads as a number too.
    Settings settings;
    std::string inf = "VANDELORP_DEVICE_SAFEAREA_TOP=inf";
    // Laid out like a process environment: writable strings, ended by a null pointer.
    char* env[] = {inf.data(), nullptr};
    settings.ApplyEnvironment(env);
    DesktopDeviceServices device(settings, "");
    EXPECT_FLOAT_EQ(device.GetSafeArea(540, 960).height, 960);
}

// The whole game with a left inset of 1e39 (which once left the game no width
// at all): the bot plays its level to the end.
TEST(SafeAreaTest, AnAbsurdInsetLeavesAPlayableGame) {
    Vandelorp::Testing::ScenarioOptions options;
    options.settings = {{"device", {{"safeArea", {{"left", 1e39}}}}}};
    options.autoplayAttempts = 1;
    Vandelorp::Testing::Scenario s(options);
    // Finishing and succeeding are checked apart, because a run can end without the bot having
    // managed its level.
    ASSERT_TRUE(s.RunUntil([&] { return s.GetGame().IsFinished(); }, 300)) << "the bot could not play";
    EXPECT_TRUE(Vandelorp::DevTools::GameDevTools::Of(s.GetGame())->GetAutoplayBot()->IsSucceeded());
}

TEST(DarkModeInfoTest, ComesFromTheDeviceAndFailsToFalse) {
    Settings settings;
    DesktopDeviceServices device(settings, "");
    DarkModeInfo::SetDevice(nullptr);
    EXPECT_FALSE(DarkModeInfo::IsDarkMode());
    settings.Set("device.darkMode", true);
    DarkModeInfo::SetDevice(&device);
    EXPECT_TRUE(DarkModeInfo::IsDarkMode());
    // This value makes the device's dark mode query fail. The failure reads as false and also
    // drops the device, so a good setting afterwards changes nothing until SetDevice is called
    // again.
    settings.Set("device.darkMode", "error");
    EXPECT_FALSE(DarkModeInfo::IsDarkMode());
    settings.Set("device.darkMode", true);
    EXPECT_FALSE(DarkModeInfo::IsDarkMode()) << "the failed helper was dropped";
    // DarkModeInfo keeps the pointer beyond this test, while the device is a local that is about
    // to be destroyed.
    DarkModeInfo::SetDevice(nullptr);
}

TEST(CameraManagerTest, SizesFromHalfHeightAndAspect) {
    CameraManager camera;
    // Init takes half the height: 12 gives a height of 24, and 24 * 9 / 16 gives a width of 13.5.
    camera.Init(12.0f, 9.0f / 16.0f);
    EXPECT_FLOAT_EQ(camera.camHeight, 24.0f);
    EXPECT_FLOAT_EQ(camera.camWidth, 13.5f);
    EXPECT_FLOAT_EQ(camera.camHalfWidth, 6.75f);
    EXPECT_FLOAT_EQ(camera.camHalfHeight, 12.0f);
}
