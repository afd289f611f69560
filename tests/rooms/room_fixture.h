// A headless game with the bonus rooms built on its scene the way the game
// screen builds them, recording stand-ins for the game screen, the ads and
// the cloud copy, and a touch path that hit-tests like the game screen does
// before it hands a room its element.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/board_art.h"
#include "board/board_collaborators.h"
#include "content/assets_manager.h"
#include "data/data_manager.h"
#include "dialogs/dialogs_collaborators.h"
#include "engine/engine.h"
#include "engine/scene_node.h"
#include "engine/screenshot.h"
#include "engine/shape_node.h"
#include "game_screen/art_loader.h"
#include "harness/fake_ads.h"
#include "harness/fake_board_screen.h"
#include "harness/scenario.h"
#include "rooms/room_art.h"
#include "rooms/room_context.h"
#include "rooms/room_dash.h"
#include "rooms/room_host.h"
#include "rooms/room_prog_indicator.h"
#include "screen_backdrop.h"

namespace Vandelorp::Testing {

// The game screen as the rooms see it: records what they ask.
class FakeRoomHost : public GameScreen::IRoomHost {
public:
    void HideChestRoom() override { calls.push_back("HideChestRoom"); }
    void HideFreeGiftRoom() override { calls.push_back("HideFreeGiftRoom"); }
    void HideSurpriseRoom() override { calls.push_back("HideSurpriseRoom"); }
    void HideTutorialRoom() override {
        calls.push_back("HideTutorialRoom");
        if (onHideTutorialRoom) onHideTutorialRoom();
    }
    void IncrementOutOfMovesCount() override { ++outOfMovesCount; }
    bool CheckIfFreeShuffleAllowed() const override { return isFreeShuffleAllowed; }
    bool CheckIfNeedToUseLightSelectedColorForTiles() const override { return isLightSelectedColor; }
    void OnRoomRewardAfterLeaving(Utils::Constants::RewardType rewardType) override {
        lateRewards.push_back(rewardType);
    }

    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call ? 1 : 0;
        return n;
    }

    std::vector<std::string> calls;
    std::vector<Utils::Constants::RewardType> lateRewards;
    std::function<void()> onHideTutorialRoom;
    int outOfMovesCount = 0;
    bool isFreeShuffleAllowed = false;
    bool isLightSelectedColor = false;
};

class FakeCloudSave : public DialogsScreen::ICloudSave {
public:
    void SaveCloudDataAsync() override { ++saveCount; }
    int saveCount = 0;
};

// The room's star bar: counts what the room does with it.
class FakeRoomProgIndicator : public GameScreen::IRoomProgIndicator {
public:
    FakeRoomProgIndicator() : node(std::make_unique<Engine::SceneNode>("RoomProgIndicator")) {}
    Engine::SceneNode& GetNode() override { return *holder; }
    void Clear() override {
        ++clearCount;
        rewards.clear();
        starCount = 0;
        maxStarCount = 0;
    }
    void StartLevel(int levelNum_, int maxStarCount_) override {
        levelNum = levelNum_;
        maxStarCount = maxStarCount_;
        starCount = 0;
    }
    void StartTutorial() override { isTutorial = true; }
    void AddReward(int rewardType, float rawPerc) override { rewards.push_back({rewardType, rawPerc}); }
    void IncrementStarCount() override { ++starCount; }
    Engine::Vec2 GetStarPos() const override { return holder->GetWorldPosition(); }
    float GetStarPerc() const override {
        return maxStarCount > 0 ? std::min(1.0f, static_cast<float>(starCount) / maxStarCount) : 0.0f;
    }
    float ClaimRewards(Engine::Vec2 shuffleButtonPos, Engine::Vec2 hintButtonPos) override {
        claimedShufflePos = shuffleButtonPos;
        claimedHintPos = hintButtonPos;
        float end = 0;
        int k = 0;
        std::vector<std::pair<int, float>> kept;
        for (const auto& [type, perc] : rewards) {
            if (perc / 100.0f > GetStarPerc() + 1e-6f) {
                kept.push_back({type, perc});
                continue;
            }
            claimed.push_back(type);
            end = 2.0f + 0.1f * static_cast<float>(k++);
        }
        rewards = kept;
        return end;
    }

    // A holder the room reparents (the fake owns nothing in the scene until then).
    Engine::SceneNode* Attach(Engine::SceneNode& parent) {
        holder = parent.AddChild(std::move(node));
        return holder;
    }

    std::unique_ptr<Engine::SceneNode> node;
    Engine::SceneNode* holder = nullptr;
    int levelNum = 0;
    int maxStarCount = 0;
    int starCount = 0;
    int clearCount = 0;
    bool isTutorial = false;
    std::vector<std::pair<int, float>> rewards;
    std::vector<int> claimed;
    Engine::Vec2 claimedShufflePos{}, claimedHintPos{};
};

class FakeRoomDash : public GameScreen::IRoomDash {
public:
    Engine::Vec2 GetButtonPos(Utils::Constants::DashButtonType buttonType) const override {
        return {static_cast<float>(buttonType), -10.0f};
    }
    void PlayButtonShakeAnim(Utils::Constants::DashButtonType buttonType) override { shaken.push_back(buttonType); }
    std::vector<Utils::Constants::DashButtonType> shaken;
};

class RoomFixture : public ::testing::Test {
protected:
    void SetUp() override {
        scenario = std::make_unique<Scenario>();
        Engine::Engine& engine = scenario->GetEngine();
        // The game starts its own screen and level; the room tests stop that
        // level and hide it, so only the rooms under test stand in the world
        // (the pictures show it again behind the room).
        ASSERT_TRUE(scenario->RunUntil([&] { return GetGame().IsGameScreenStarted(); }, 30));
        Parts().GetGameScreenManager().ClearLevel();
        for (const auto& child : engine.GetScene().GetWorldRoot().GetChildren()) child->SetActive(false);
        Content::AssetsManager& assets = Parts().GetAssetsManager();
        assets.SetCurrentLanguage("en");
        ASSERT_TRUE(GetData().GetIsInitDone());

        std::string error;
        ASSERT_TRUE(GameScreen::RoomArt::Load(engine.GetAssets(), roomArt, error)) << error;
        ASSERT_TRUE(GameScreen::ArtLoader::LoadBoardArt(engine.GetAssets(), boardArt, error)) << error;

        screenRoot = engine.GetScene().GetWorldRoot().CreateChild<Engine::SceneNode>("TestGameScreen");
        const float h = engine.GetCamera().GetHalfHeight();
        const float W = engine.GetCamera().GetHalfWidth() * 2;
        const float headerEnd = h - 2.5f;
        playHeight = headerEnd + h;
        scaleValue = std::min(W / 16.0f, playHeight / 23.14f);

        context.engine = &engine;
        context.dataManager = &GetData();
        context.assetsManager = &assets;
        context.host = &host;
        context.art = &roomArt;
        context.boardArt = &boardArt;
        context.audioManager = &Parts().GetAudioManager();
        context.vibrationManager = &Parts().GetVibrationManager();
        context.adsManager = &ads;
        context.cloudSave = &cloudSave;
        context.layout.headerCenterYPos = h - 1.25f;
        context.layout.headerEndYPos = headerEnd;
        context.layout.boardMaxWidth = 0.937f * W;
        context.layout.boardMaxHeight = 0.823f * playHeight;
        context.layout.boardLocalPos = {0, headerEnd - 0.447f * playHeight};
        const float s = W < 16.0f ? W / 16.0f : 1.0f;
        context.layout.timeIndicatorLocalPos = {-3.7f * s, h - 1.25f, 3};
        context.layout.timeIndicatorScale = s;
        context.layout.progIndicatorLocalPos = {0.3f * s, h - 1.25f, 3};
        context.layout.progIndicatorScale = s;
        headerScale = s;
    }

    void TearDown() override {
        backdrop.reset();
        scenario.reset();
    }

    // The real game screen behind the room (for the pictures); the rooms are
    // then laid out by its measurements and built under its root.
    void BuildBackdrop() {
        backdrop = std::make_unique<ScreenBackdrop>(*scenario);
        std::string error;
        ASSERT_TRUE(backdrop->Build(error)) << error;
        context.layout = backdrop->Layout();
        screenRoot = &backdrop->GetScreen().GetRoot();
    }

    App::Game& GetGame() { return scenario->GetGame(); }
    App::GameTestAccess Parts() { return scenario->Parts(); }
    Data::DataManager& GetData() { return Parts().GetDataManager(); }
    Engine::Engine& GetEngine() { return scenario->GetEngine(); }

    // A finger down and up on the element, as the game screen's touch
    // handling does it: the element must be the topmost hit at its place,
    // and the room must track it.
    template <class Room>
    void Tap(Room& room, Engine::SceneNode& element) {
        Engine::SceneNode* hit = GetEngine().GetScene().HitTest(scenario->ScreenPositionOf(element));
        ASSERT_EQ(hit, &element) << element.GetName() << " is not the element under its own centre ("
                                 << (hit ? hit->GetName() : std::string("nothing")) << " is; the element is "
                                 << (element.IsActiveInHierarchy() ? "shown" : "hidden") << ")";
        ASSERT_TRUE(room.IsTouchable(*hit)) << element.GetName();
        room.OnElementPressed(hit);
        scenario->Frames(1);
        room.OnElementClicked(hit);
        room.OnElementReleased(hit);
        scenario->Frames(1);
    }

    // The clips played since the last call.
    std::vector<std::string> NewClips() {
        std::vector<std::string> all = scenario->GetPlayedClips();
        std::vector<std::string> fresh(all.begin() + static_cast<std::ptrdiff_t>(std::min(clipsSeen, all.size())),
                                       all.end());
        clipsSeen = all.size();
        return fresh;
    }

    // Renders the scene headless and writes it where the screenshots are kept.
    void SaveScreenshot(const std::string& name) {
        const char* env = std::getenv("VANDELORP_SCREENSHOT_DIR");
        const std::string dir = env && *env ? env : (std::filesystem::current_path() / "screenshots").string();
        std::filesystem::create_directories(dir);
        std::string error;
        ASSERT_TRUE(Engine::Screenshot::Save(GetEngine().GetScene(), 540, 960, dir + "/" + name + ".png", &error))
            << error;
    }

    std::unique_ptr<Scenario> scenario;
    std::unique_ptr<ScreenBackdrop> backdrop;
    FakeRoomHost host;
    FakeAds ads;
    FakeCloudSave cloudSave;
    GameScreen::RoomArt roomArt;
    Board::BoardArt boardArt;
    GameScreen::RoomContext context;
    Engine::SceneNode* screenRoot = nullptr;
    float playHeight = 0;
    float scaleValue = 1;
    float headerScale = 1;
    std::size_t clipsSeen = 0;
};

}  // namespace Vandelorp::Testing
