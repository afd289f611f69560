// The game screen on its own: a headless engine, the real player data,
// assets, cloud services (pinned remote values), audio and vibration, a
// screen-state holder for the header, and a recording dialog host whose
// dialogs the test opens and closes. Stepped at 1/60 s like the headless game.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/record_sound_setting.h"
#include "board/board.h"
#include "board/board_helper.h"
#include "board/board_tile_view.h"
#include "content/assets_manager.h"
#include "content/cloud_services_manager.h"
#include "content/event_log.h"
#include "core/random_source.h"
#include "core/settings.h"
#include "data/data_manager.h"
#include "device/audio_manager.h"
#include "device/desktop_device_services.h"
#include "device/vibration_manager.h"
#include "engine/engine.h"
#include "engine/shape_node.h"
#include "engine/silent_audio_recorder.h"
#include "engine/text_node.h"
#include "game_screen/dash.h"
#include "game_screen/dash_button.h"
#include "game_screen/game_screen_dialogs.h"
#include "game_screen/game_screen_manager.h"
#include "game_screen/prog_indicator.h"
#include "game_screen/screen_state_holder.h"
#include "game_screen/time_indicator.h"
#include "game_screen/tooltips.h"
#include "harness/temp_dir.h"

namespace Vandelorp::GameScreen::Testing {

using Utils::Constants;
using ScreenState = Constants::ScreenState;

// The dialog host as the game screen and the board see it, recording what
// they open; a dialog stays "up" until the test closes it.
class RecordingDialogs : public IGameScreenDialogs, public Board::IBoardDialogs {
public:
    // Nothing in this host lowers the flag. A test closes a dialog by setting isShowing to false
    // and then making the call the closed dialog stands for, such as ClearAndStartLevel or
    // OnShowOrHideUI(false).
    bool IsShowing() const override { return isShowing; }
    void ShowLevelWinDialog(int levelNum, float progStarPerc,
                            const std::vector<std::array<float, 2>>& rewards) override {
        Open("LevelWin");
        winLevelNum = levelNum;
        winStarPerc = progStarPerc;
        winRewards = rewards;
    }
    void ShowTimesUpContinueDialog() override { Open("TimesUpContinue"); }
    void ShowLevelLoseDialog() override { Open("LevelLose"); }
    void ShowPausedDialog() override { Open("Paused"); }
    void ShowCustomizeDialog() override { Open("Customize"); }
    void ShowHintDialog() override { Open("Hint"); }
    void ShowShuffleDialog() override { Open("Shuffle"); }
    // Recorded as opened at once, never as queued, and the int argument is dropped.
    void ShowOrQueueWPUnlockDialog(int) override { Open("WPUnlock"); }
    void ShowSurpriseUnlockDialog() override { Open("SurpriseUnlock"); }
    void ShowDailyRewardDialog() override { Open("DailyReward"); }
    void AddToPendingDialogList(DialogType dialogType, bool) override {
        // Queuing leaves isShowing alone, so a queued dialog does not count as one that is up.
        queued.push_back(static_cast<int>(dialogType));
    }

    // Tests also call this directly to put up a dialog the game screen did not ask for, as when a
    // win has to wait behind another one.
    void Open(const std::string& name) {
        opened.push_back(name);
        isShowing = true;
    }

    bool isShowing = false;
    std::vector<std::string> opened;
    std::vector<int> queued;
    int winLevelNum = 0;
    // Starts at -1 so that a recorded 0 can be told from no win dialog at all.
    float winStarPerc = -1;
    std::vector<std::array<float, 2>> winRewards;
};

// The fixture is itself the IGame that the engine runs, so each RunFrame reaches gsm through
// Update. Nothing moves between the steps of a test unless a helper runs frames.
class GameScreenFixture : public ::testing::Test, public Engine::IGame {
protected:
    // Remote values pinned for every test (deterministic cheers, rewards on every level).
    virtual nlohmann::json RemoteValues() const { return {{"cheers_chance", 0}}; }

    void SetUp() override {
        static std::atomic<int> counter{0};
        // A folder per fixture: a test may make more than one.
        dataDir = Vandelorp::Testing::FreshTempDir("vandelorp_gs_" + std::to_string(counter++) + "_");
        // Has to precede cloud.Init, which is handed these settings. RemoteValues is virtual and
        // is called from SetUp rather than from a constructor, so overrides in derived fixtures
        // take effect.
        settings.Set("remoteConfig", nlohmann::json{{"values", RemoteValues()}});
        // The random source is shared by the whole process. Without a new seed the deal would
        // depend on which tests ran before this one.
        Utils::RandomSource::Shared().Seed(seed);

        Engine::EngineConfig config;
        config.isHeadless = true;
        config.assetsRoot = std::filesystem::path(VANDELORP_SOURCE_DIR) / "assets";
        std::string error;
        // A fatal failure in SetUp makes GoogleTest skip the test body but still run TearDown, so
        // the steps below can rely on the ones above.
        ASSERT_TRUE(engine.Init(config, error)) << error;

        device = std::make_unique<Device::DesktopDeviceServices>(settings, "");
        eventLog.Open((dataDir / "events.jsonl").string());
        CloudServices::CloudServicesManager::Dependencies cloudDeps;
        cloudDeps.settings = &settings;
        cloudDeps.dataDir = dataDir.string();
        cloudDeps.eventLog = &eventLog;
        cloud.Init(cloudDeps);

        Data::DataManager::Dependencies dataDeps;
        dataDeps.dataDir = dataDir.string();
        dataDeps.settings = &settings;
        dataDeps.cloudServicesManager = &cloud;
        data.Init(dataDeps);
        // Runs after data.Init, which it needs, and before the icon load and StartLevel, since the
        // icon load already asks for the saved level number.
        PrepareData();

        Content::AssetsManager::Dependencies assetDeps;
        assetDeps.catalogue = &engine.GetAssets();
        assetDeps.showAlert = [this](const std::string&, const std::string& m, const std::string&) {
            alerts.push_back(m);
        };
        // The path comes from the player data, so data.Init must have run by now.
        assetDeps.boardSizesFile = data.GetLocalPaths().boardSizesFile;
        assets.Init(assetDeps);
        ASSERT_TRUE(assets.LoadFonts());

        // The waits below already run frames, well before gsm.Init, so GameScreenManager::Update
        // has to cope with being called on a manager that is not yet set up.
        engine.StartGame(*this);
        auto initial = assets.LoadInitialAssets();
        ASSERT_TRUE(RunUntil([&] { return initial->isDone; }, 5)) << "initial assets";
        ASSERT_TRUE(initial->isOk);
        auto icons = assets.LoadIconSetSprites(data.GetLevelNum());
        ASSERT_TRUE(RunUntil([&] { return icons->isDone; }, 5));
        ASSERT_TRUE(icons->isOk);

        audio.Init(engine.GetAudio(), engine.GetAssets(), soundSetting);
        vibration.Init(*device, [this] { return engine.GetClock().GetRealTime(); });
        vibration.InitProperties();
        nav = std::make_unique<ScreenStateHolder>(engine.GetCamera());

        GameScreenManager::Dependencies deps;
        deps.engine = &engine;
        deps.dataManager = &data;
        deps.assetsManager = &assets;
        deps.cloudServicesManager = &cloud;
        deps.audioManager = &audio;
        deps.vibrationManager = &vibration;
        // One recorder serves both the screen and the board, so opened holds the dialogs of both
        // in the order they came up.
        deps.dialogs = &dialogs;
        deps.boardDialogs = &dialogs;
        deps.nav = nav.get();
        // The flag is read at each call, so a test can change isVideoReady after SetUp.
        deps.isRewardedAdReady = [this] { return isVideoReady; };
        ASSERT_TRUE(gsm.Init(deps, error)) << error;
        gsm.InitElements();
        // The state has to be GAME before the level starts, because the countdown runs only in
        // that state.
        nav->SetScreenState(ScreenState::GAME);
        gsm.StartLevel();
        Advance(DEAL_SECONDS);  // the tiles grow in; a tile at scale 0 cannot be hit
    }

    static constexpr double DEAL_SECONDS = 1.2;

    void TearDown() override {
        std::error_code ec;
        // The error_code overload reports a failed removal through ec instead of throwing out of
        // TearDown.
        std::filesystem::remove_all(dataDir, ec);
    }

    // Player data before the screen starts (the saved level, counts).
    virtual void PrepareData() {
        // Overrides set startLevel first and then call this version, which writes it into the
        // player data.
        data.InitLocalAndCloudDataAsync();
        data.SetLevelNum(startLevel);
        data.SaveLocalData();
    }

    // IGame: the game screen's frame.
    void Start(Engine::Engine&) override {}
    void Update(Engine::Engine&) override { gsm.Update(); }

    void Frames(int count = 1) {
        for (int i = 0; i < count; ++i) engine.RunFrame(*this);
    }
    void Advance(double seconds) {
        // The small slack absorbs rounding in the summed frame times. Sixty steps of 1/60 s may
        // add up to a hair under 1, and without it Advance(1) could run a 61st frame.
        const double end = engine.GetClock().GetGameTime() + seconds - 1e-9;
        while (engine.GetClock().GetGameTime() < end) Frames(1);
    }
    bool RunUntil(const std::function<bool()>& predicate, double maxSeconds = 10) {
        const double end = engine.GetClock().GetGameTime() + maxSeconds;
        // The predicate is tested before the time limit, so a condition that already holds runs no
        // frame, and one that comes true in the very last frame still counts.
        while (!predicate()) {
            if (engine.GetClock().GetGameTime() >= end) return false;
            // Pending loads are waited for before each frame, so that the limit, which is in game
            // time, does not depend on how fast the disk is.
            engine.GetAssets().WaitForLoads();
            Frames(1);
        }
        return true;
    }

    Board::Board& GetBoard() { return gsm.GetBoard(); }
    Engine::Vec2 ScreenOf(const Engine::SceneNode& node) {
        return engine.GetCamera().WorldToScreen(node.GetWorldPosition());
    }
    Engine::SceneNode& ViewOf(const Board::BoardTile& tile) { return *Board::Board::GetView(&tile); }
    DashButton& Button(Constants::DashButtonType type) { return gsm.GetDash().GetButton(type); }

    // A finger down and up on a node (Began in one frame, Ended in the next).
    void Tap(const Engine::SceneNode& node, int fingerId = 0) {
        // The position is taken once, at the moment of the tap; a node that moves before the next
        // frame is not followed.
        engine.GetInput().InjectTap(ScreenOf(node), fingerId);
        Frames(2);
    }
    void Down(int fingerId, Engine::Vec2 screen) {
        // The finger stays down until Up is called with the same fingerId, so several fingers can
        // be held at once.
        engine.GetInput().InjectTouch(fingerId, Engine::TouchPhase::Began, screen);
        Frames(1);
    }
    void Up(int fingerId, Engine::Vec2 screen) {
        engine.GetInput().InjectTouch(fingerId, Engine::TouchPhase::Ended, screen);
        Frames(1);
    }

    // Taps a joinable pair and waits until the board's match routine is done.
    bool PlayPair() {
        auto pair = Board::BoardHelper::FindRandomPairTiles(GetBoard().GetTileMap());
        if (!pair) return false;
        Tap(ViewOf(*pair->first));
        Tap(ViewOf(*pair->second));
        // Only the match check is waited for. The stars of the match may still be in flight on
        // return, which the win tests depend on.
        return RunUntil([&] { return !GetBoard().IsCheckingSelectedTiles(); }, 5);
    }
    // Matches pairs until the board is empty (shuffling with the rules when stuck).
    bool ClearBoard() {
        // The guard counts shuffles as well as matches. A 4x3 board needs 6 matches, so 200 turns
        // leave ample room while still ending a board that never clears.
        for (int guard = 0; guard < 200; ++guard) {
            if (Board::BoardHelper::GetRemainingTilesCount(GetBoard().GetTileMap()) == 0) return true;
            if (!Board::BoardHelper::FindRandomPairTiles(GetBoard().GetTileMap())) {
                if (!GetBoard().PerformShuffle(false)) return false;
                continue;
            }
            if (!PlayPair()) return false;
        }
        return false;
    }

    std::vector<std::string> PlayedClips() {
        // If the engine uses another kind of audio device the cast gives null and the list is
        // empty, so a test looking for a clip fails instead of crashing.
        auto* recorder = dynamic_cast<Engine::SilentAudioRecorder*>(&engine.GetAudio());
        return recorder ? recorder->GetPlayedClips() : std::vector<std::string>{};
    }
    // The analytics events written so far, by name.
    std::vector<nlohmann::json> Events(const std::string& name) {
        std::vector<nlohmann::json> found;
        std::ifstream in(dataDir / "events.jsonl");
        std::string line;
        while (std::getline(in, line)) {
            // Parsing with exceptions off turns a malformed line into a discarded value. That is
            // not an object, so the check below skips it before value() is called, which would
            // throw on a non-object.
            nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
            if (e.is_object() && e.value("name", "") == name) found.push_back(e);
        }
        return found;
    }

    // Read during SetUp, as is startLevel, so a change made in a test body comes too late.
    std::uint64_t seed = 7;
    int startLevel = 1;
    bool isVideoReady = false;
    std::filesystem::path dataDir;
    Utils::Settings settings;
    Engine::Engine engine;
    std::unique_ptr<Device::DesktopDeviceServices> device;
    Content::EventLog eventLog;
    CloudServices::CloudServicesManager cloud;
    Data::DataManager data;
    // Built from data, so it must stay declared after it: members are initialised in the order of
    // declaration.
    App::RecordSoundSetting soundSetting{data};
    Content::AssetsManager assets;
    Device::AudioManager audio;
    Device::VibrationManager vibration;
    std::unique_ptr<ScreenStateHolder> nav;
    RecordingDialogs dialogs;
    std::vector<std::string> alerts;
    // Declared last and so destroyed first, while the objects whose pointers it received in SetUp
    // still exist.
    GameScreenManager gsm;
};

}  // namespace Vandelorp::GameScreen::Testing
