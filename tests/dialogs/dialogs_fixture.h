// A dialog host on a small engine of its own (clock, tweens, routines, scene,
// input) stepped at 1/60 s, with the real player data, assets, audio,
// vibration and remote configuration on a temporary folder, and recording
// stand-ins for the game screen, dash, board, ads and event services.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/record_sound_setting.h"
#include "content/assets_manager.h"
#include "content/cloud_services_manager.h"
#include "content/event_log.h"
#include "core/log.h"
#include "core/random_source.h"
#include "core/settings.h"
#include "data/data_manager.h"
#include "device/audio_manager.h"
#include "device/desktop_device_services.h"
#include "device/notif_manager.h"
#include "device/vibration_manager.h"
#include "dialogs/dialogs_collaborators.h"
#include "dialogs/dialogs_screen_manager.h"
#include "engine/asset_catalogue.h"
#include "engine/clock.h"
#include "engine/input.h"
#include "engine/routine_scheduler.h"
#include "engine/scene.h"
#include "engine/silent_audio_recorder.h"
#include "engine/texture.h"
#include "engine/tween_manager.h"
#include "harness/fake_ads.h"
#include "harness/temp_dir.h"

namespace Vandelorp::Testing {

namespace fs = std::filesystem;
using Utils::Constants;

// Every call the host makes into the game screen, in order, as text.
class RecordingGameScreen : public DialogsScreen::IGameScreen {
public:
    // Calls without arguments are stored under their bare method name, the exact text a test has
    // to look for.
    void ClearAndStartLevel() override { calls.push_back("ClearAndStartLevel"); }
    void ClearLevel() override { calls.push_back("ClearLevel"); }
    void StartLevel() override { calls.push_back("StartLevel"); }
    void ExtendTimeAndContinueLevel() override { calls.push_back("ExtendTimeAndContinueLevel"); }
    // The argument is part of the recorded text, so a test can tell showing from hiding: it counts
    // "OnShowOrHideUI(true)" or "OnShowOrHideUI(false)".
    bool OnShowOrHideUI(bool isShow) override {
        calls.push_back(std::string("OnShowOrHideUI(") + (isShow ? "true" : "false") + ")");
        return true;
    }
    void OnHideSurpriseUnlockDialog(bool isShow) override {
        calls.push_back(std::string("OnHideSurpriseUnlockDialog(") + (isShow ? "true" : "false") + ")");
    }
    // Two fixed points that differ in x, so a reward flying to the hint button can be told from
    // one flying to another button.
    Engine::Vec2 GetDashButtonPos(Constants::DashButtonType type) const override {
        return type == Constants::DashButtonType::HINT ? Engine::Vec2{400, -850} : Engine::Vec2{200, -850};
    }
    int GetWinCount() const override { return winCount; }
    // The change is held until the test answers it (iconSetDone(true / false)).
    void ChangeIconSetToRandom(std::function<void(bool)> onDone) override {
        // The request is recorded at once, while its answer is kept for later. A second request
        // replaces the callback of the first.
        calls.push_back("ChangeIconSetToRandom");
        iconSetDone = std::move(onDone);
    }

    // Counts exact matches, arguments included; a comparison adds 1 when true and 0 when false.
    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call;
        return n;
    }

    std::vector<std::string> calls;
    int winCount = 1;
    // Empty until the host has asked for a change, and calling an empty std::function throws, so a
    // test should check for the request first.
    std::function<void(bool)> iconSetDone;
};

// Keeps the last count written to each text, not a history. The starting -1 tells a text that was
// never written from one that shows 0.
class RecordingDash : public DialogsScreen::IDash {
public:
    void SetHintCountText(int count) override { hintText = count; }
    void SetShuffleCountText(int count) override { shuffleText = count; }
    int hintText = -1;
    int shuffleText = -1;
};

// Gives fixed answers about the level and counts how often the host reports the daily reward
// dialog as hidden, so a test can catch a missing or a double report.
class FakeBoard : public DialogsScreen::IDialogsBoard {
public:
    std::string GetBoardSize() const override { return "10x5"; }
    int GetIconTypeCount() const override { return 12; }
    void OnHideDailyRewardDialog() override { ++dailyRewardHideCount; }
    int dailyRewardHideCount = 0;
};

// An ads manager whose video the test plays: it stores the callbacks of a
// show, and the test delivers the reward, the close or the failure.
class RecordingAttribution : public Attribution::IAttributionEvents {
public:
    // Stores the event's name from the constants table, so tests compare text. Parameters are kept
    // for the latest event alone and must be checked before another one is sent.
    void TrackEvent(Constants::AttributionEvent event, const nlohmann::ordered_json& params) override {
        events.push_back(std::string(Constants::ATTRIBUTION_EVENT_NAMES[event]));
        lastParams = params;
    }
    // Ad revenue leaves no trace here, so tests cannot check it through this class.
    void TrackAdRevenue(const Ads::AdInfo&) override {}
    std::vector<std::string> events;
    nlohmann::ordered_json lastParams;
};

class RecordingSocial : public SocialSdk::ISocialEvents {
public:
    // Copies the name into a string, because a view may not outlive the call. The parameters are
    // dropped.
    void LogEvent(std::string_view name, const nlohmann::ordered_json&) override { events.emplace_back(name); }
    std::vector<std::string> events;
};

// Records the requests without carrying them out: the fixture has no other screen to change to.
class RecordingMainManager : public DialogsScreen::IMainManager {
public:
    void GameToWPSelectScreen() override { calls.push_back("GameToWPSelectScreen"); }
    void OpenStorePage() override { calls.push_back("OpenStorePage"); }
    std::vector<std::string> calls;
};

// The wallpaper screen as the dialogs see it: it records what they ask and
// hands out the real thumbnails (Wallpapers/Thumbnails) as previews.
class RecordingWPSelectScreen : public DialogsScreen::IWPSelectScreen {
public:
    // Keeps a reference, so the catalogue must outlive this object. The fixture ensures that by
    // declaring the catalogue first.
    explicit RecordingWPSelectScreen(const Engine::AssetCatalogue& catalogue) : catalogue(catalogue) {}
    void SetIsFromLevelWin(bool isOn) override { isFromLevelWin = isOn; }
    void RebuildButtons() override { ++rebuildCount; }
    Engine::Sprite GetWallpaperIconSprite(int wallpaperIndex) const override {
        // Noted before the picture is loaded, so a request whose load fails is recorded as well.
        // The list is mutable because this method is const.
        requestedIndices.push_back(wallpaperIndex);
        const std::string name = Content::AssetsManager::GetWallpaperAssetName(wallpaperIndex, exclusiveAdPicture);
        Engine::ImageAsset image = catalogue.LoadImage("Wallpapers/Thumbnails/" + name + ".webp");
        // A thumbnail that cannot be loaded gives an empty sprite, and so does a null texture
        // below.
        if (!image.isOk) return {};
        // release() gives up the image's ownership of the loaded picture and passes it to the
        // texture, so the two do not both free it.
        auto texture = Engine::Texture::Adopt(image.value.release());
        return texture ? Engine::Sprite(texture, name) : Engine::Sprite{};
    }
    const Engine::AssetCatalogue& catalogue;
    bool isFromLevelWin = false;
    int rebuildCount = 0;
    int exclusiveAdPicture = 0;
    mutable std::vector<int> requestedIndices;
};

class RecordingCloudSave : public DialogsScreen::ICloudSave {
public:
    void SaveCloudDataAsync() override { ++count; }
    int count = 0;
};

struct FixtureOptions {
    // Remote values pinned for the run ({"auto_next": 1, ...}).
    nlohmann::json remoteValues = nlohmann::json::object();
    // Empty: the game's own assets.
    fs::path assetsRoot;
};

class DialogsFixture {
public:
    // The fixed step makes runs independent of the machine's speed: 60 frames are one second of
    // game time, however long they take to compute.
    static constexpr float FRAME = 1.0f / 60.0f;

    // Members are initialised in the order of their declaration, not of this list. The body then
    // brings up each service after those it is given: settings, event log, cloud, data, assets,
    // device services and finally the host.
    explicit DialogsFixture(FixtureOptions options = {})
        : temp(MakeTempDir()),
          assetsRoot(options.assetsRoot.empty() ? fs::path(VANDELORP_SOURCE_DIR) / "assets" : options.assetsRoot),
          catalogue(assetsRoot, 2),
          random(11),
          device(settings, "") {
        Utils::Log::SetQuiet(true);
        // The sink belongs to the whole process and captures this fixture, so the destructor has
        // to remove it. Messages below the warning level are dropped.
        Utils::Log::SetSink([this](Utils::Log::Level level, std::string_view m) {
            if (level >= Utils::Log::Level::Warning) warnings.emplace_back(m);
        });
        // Stored before the cloud services are given the settings, so the pinned values are in
        // place from their Init on. The default empty object pins nothing.
        settings.Set("remoteConfig", {{"values", options.remoteValues}});
        // The same file is read back by AnalyticsEvents.
        eventLog.Open((temp / "events.jsonl").string());
        CloudServices::CloudServicesManager::Dependencies cloudDeps;
        cloudDeps.settings = &settings;
        cloudDeps.dataDir = temp.string();
        cloudDeps.eventLog = &eventLog;
        cloud.Init(cloudDeps);

        Data::DataManager::Dependencies dataDeps;
        dataDeps.dataDir = temp.string();
        dataDeps.settings = &settings;
        dataDeps.cloudServicesManager = &cloud;
        dataDeps.randomSource = &random;
        data.Init(dataDeps);

        Content::AssetsManager::Dependencies assetDeps;
        assetDeps.catalogue = &catalogue;
        // Alerts are collected as "title: message" instead of being shown; the third text is
        // ignored.
        assetDeps.showAlert = [this](const std::string& t, const std::string& m, const std::string&) {
            alerts.push_back(t + ": " + m);
        };
        assetDeps.boardSizesFile = (temp / "sdata" / "boardsizes.json").string();
        assetDeps.random = &random;
        assets.Init(assetDeps);
        // A test that brings its own asset folder may not have the game's fonts and initial
        // pictures in it, so they are loaded from the standard folder alone.
        if (options.assetsRoot.empty()) {
            EXPECT_TRUE(assets.LoadFonts());
            auto initial = assets.LoadInitialAssets();
            // The limit turns a load that never completes into a failed expectation below instead
            // of a test that hangs.
            for (int i = 0; i < 200 && !initial->isDone; ++i) PollAssets();
            // EXPECT and not ASSERT: the fatal form returns from the function, which GoogleTest
            // does not support in a constructor.
            EXPECT_TRUE(initial->isOk);
        }

        audio.Init(audioBackend, catalogue, soundSetting);
        // Completes loads that are still pending before the host is set up, so that they do not
        // spill into the test's first frames.
        PollAssets();
        // Vibration takes its time from the fixture's clock, which moves in Frame alone, so its
        // timing follows the simulated frames.
        vibration.Init(device, [this] { return clock.GetRealTime(); });
        vibration.InitProperties();
        notif.Init(device);

        // The host is given plain pointers to the fixture's members and owns none of them, which
        // is why it is declared last.
        DialogsScreen::DialogsScreenManager::Dependencies d;
        d.scene = &scene;
        d.tweens = &tweens;
        d.routines = &routines;
        d.clock = &clock;
        d.catalogue = &catalogue;
        d.audioManager = &audio;
        d.vibrationManager = &vibration;
        d.notifManager = &notif;
        d.dataManager = &data;
        d.cloudServicesManager = &cloud;
        d.assetsManager = &assets;
        d.gameScreenManager = &gameScreen;
        d.dash = &dash;
        d.board = &board;
        d.adsManager = &ads;
        d.attributionManager = &attribution;
        d.socialSdkManager = &social;
        d.mainManager = &mainManager;
        d.cloudSave = &cloudSave;
        d.wpSelectScreenManager = &wpSelect;
        host.Init(d);
        host.InitElements();
        host.OnLanguageChanged(false);
        // Forgets the sounds of the set-up, so PlayedClips starts with what the test itself
        // causes.
        audioBackend.ClearEvents();
    }

    // Runs while the members are still alive. The sink must go first: a message logged while they
    // are being destroyed would otherwise be appended to a list that may be gone. Errors in
    // removing the folder are ignored, since a destructor must not throw.
    ~DialogsFixture() {
        Utils::Log::SetSink(nullptr);
        Utils::Log::SetQuiet(false);
        std::error_code ec;
        fs::remove_all(temp, ec);
    }

    // Waits for the loads before polling, so a load costs no simulated time and results do not
    // depend on the speed of the disk.
    void PollAssets() {
        catalogue.WaitForLoads();
        catalogue.Poll();
    }

    // One frame in the engine's order: input, asset completions, the host,
    // routines, tweens, particles, removal of destroyed nodes.
    void Frame() {
        // The clock moves first, so the steps below all work with the time of the same frame.
        clock.Advance(FRAME, FRAME);
        input.BeginFrame();
        // With the flag off, completions are held back, and a test can look at the dialogs while a
        // load is pending.
        if (isPollingAssets) PollAssets();
        host.HandleTouches(input);
        host.Update(clock.GetFrameTime());
        routines.Update();
        tweens.Update(clock);
        scene.Update(clock.GetFrameTime());
        scene.EndFrame();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // Runs whole frames until the time is reached: Advance(0.5) makes 30. The microsecond taken
    // off absorbs rounding in the summed frame times, which could otherwise cost one frame more.
    void Advance(double seconds) {
        const double end = clock.GetGameTime() + seconds - 1e-6;
        while (clock.GetGameTime() < end) Frame();
    }
    // The condition is tested before the first frame, so one that already holds returns true
    // without moving the clock. It is tested once more after the last frame, before the time limit
    // gives up with false.
    bool RunUntil(const std::function<bool()>& predicate, double maxSeconds = 10) {
        const double end = clock.GetGameTime() + maxSeconds;
        while (!predicate()) {
            if (clock.GetGameTime() >= end) return false;
            Frame();
        }
        return true;
    }
    // A finger down and up on the node, and the two frames that deliver it.
    void Tap(const Engine::SceneNode& node) {
        // The tap lands on the screen point of the node's position and passes through the host's
        // own touch handling. A covered or disabled button therefore reacts as it would to a
        // player, which calling its handler directly would not show.
        input.InjectTap(scene.GetCamera().CanvasToScreen(node.GetWorldPosition()));
        Frames(2);
    }

    std::vector<std::string> PlayedClips() const { return audioBackend.GetPlayedClips(); }
    int Count(const std::vector<std::string>& list, const std::string& item) const {
        int n = 0;
        for (const auto& s : list) n += s == item;
        return n;
    }
    // The analytics events written so far (names in order).
    std::vector<nlohmann::json> AnalyticsEvents() const {
        // Reads the log file afresh on each call. Lines that do not parse come back as discarded
        // values, fail the is_object test and are skipped, as are events meant for other sinks.
        std::vector<nlohmann::json> events;
        std::ifstream in(temp / "events.jsonl");
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_object() && j.value("sink", "") == "analytics") events.push_back(j);
        }
        return events;
    }
    // Keeps the order of the log. An event without a name gives an empty string, so positions
    // still match AnalyticsEvents.
    std::vector<std::string> AnalyticsNames() const {
        std::vector<std::string> names;
        for (const auto& e : AnalyticsEvents()) names.push_back(e.value("name", ""));
        return names;
    }
    // Counts messages, not occurrences: a warning that holds the text twice adds 1.
    int WarningsContaining(const std::string& text) const {
        int n = 0;
        for (const auto& w : warnings) n += w.find(text) != std::string::npos;
        return n;
    }
    fs::path StateFile() const { return temp / "sdata" / "state.json"; }

    static fs::path MakeTempDir() {
        // A folder per fixture: a test may make more than one.
        static int counter = 0;
        // The counter grows with each call, so folders made in one process get different prefixes:
        // "vandelorp_dialogs_0_", then "vandelorp_dialogs_1_".
        return Vandelorp::Testing::FreshTempDir("vandelorp_dialogs_" + std::to_string(counter++) + "_");
    }

    // The order of declaration matters from here on: the folders come first because the catalogue
    // is built from assetsRoot, and destruction runs in reverse.
    fs::path temp;
    fs::path assetsRoot;
    bool isPollingAssets = true;
    std::vector<std::string> warnings;
    std::vector<std::string> alerts;

    // Declared before the cloud services, the data and the device, which are given it, so it
    // outlives them.
    Utils::Settings settings;
    Content::EventLog eventLog;
    CloudServices::CloudServicesManager cloud;
    Data::DataManager data;
    App::RecordSoundSetting soundSetting{data};
    Engine::Clock clock;
    Engine::Input input;
    Engine::TweenManager tweens;
    // Built with the clock, which therefore has to stay declared above it.
    Engine::RoutineScheduler routines{clock};
    Engine::Scene scene;
    Engine::AssetCatalogue catalogue;
    // One seeded source shared by the player data and the assets: a draw made by one shifts what
    // the other gets next.
    Utils::RandomSource random;
    Content::AssetsManager assets;
    Engine::SilentAudioRecorder audioBackend;
    Device::AudioManager audio;
    Device::DesktopDeviceServices device;
    Device::VibrationManager vibration;
    Device::NotifManager notif;

    RecordingGameScreen gameScreen;
    RecordingDash dash;
    FakeBoard board;
    FakeAds ads;
    RecordingAttribution attribution;
    RecordingSocial social;
    RecordingMainManager mainManager;
    RecordingCloudSave cloudSave;
    RecordingWPSelectScreen wpSelect{catalogue};

    // Last, so it goes first: its dialogs' animations and nodes outlive it.
    DialogsScreen::DialogsScreenManager host;
};

}  // namespace Vandelorp::Testing
