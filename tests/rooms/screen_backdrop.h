// The game's own game screen behind the rooms in the pictures (wallpaper,
// header, timer, star bar, board and dash of the started level), with room
// star bars made from the game screen's ProgIndicator the way the game
// screen makes them.
#pragma once

#include <memory>
#include <string>

#include "board/board.h"
#include "engine/engine.h"
#include "game_screen/dash.h"
#include "game_screen/game_screen_manager.h"
#include "game_screen/game_screen_nav.h"
#include "game_screen/header_layout.h"
#include "game_screen/prog_indicator.h"
#include "game_screen/time_indicator.h"
#include "harness/scenario.h"
#include "rooms/room_context.h"
#include "rooms/room_dash.h"
#include "rooms/room_prog_indicator.h"
#include "rooms/tutorial_room.h"

namespace Vandelorp::Testing {

// The game screen's star bar as a room's.
class RoomProgIndicatorAdapter : public GameScreen::IRoomProgIndicator {
public:
    RoomProgIndicatorAdapter(Data::DataManager& data, CloudServices::CloudServicesManager& cloud,
                             GameScreen::Dash& dash, GameScreen::ProgIndicator& indicator)
        : data(data), cloud(cloud), dash(dash), indicator(indicator) {}
    Engine::SceneNode& GetNode() override { return indicator; }
    void Clear() override { indicator.Clear(); }
    void StartLevel(int levelNum, int maxStarCount) override { indicator.StartLevel(levelNum, maxStarCount); }
    void StartTutorial() override { indicator.StartTutorial(); }
    void AddReward(int rewardType, float rawPerc) override { indicator.AddReward(rewardType, rawPerc); }
    void IncrementStarCount() override { indicator.IncrementStarCount(); }
    Engine::Vec2 GetStarPos() const override { return indicator.GetStarPos(); }
    float GetStarPerc() const override { return indicator.GetStarPerc(); }
    float ClaimRewards(Engine::Vec2 shufflePos, Engine::Vec2 hintPos) override {
        return indicator.ClaimRewards(shufflePos, hintPos, data, cloud, dash);
    }

private:
    Data::DataManager& data;
    CloudServices::CloudServicesManager& cloud;
    GameScreen::Dash& dash;
    GameScreen::ProgIndicator& indicator;
};

class RoomDashAdapter : public GameScreen::IRoomDash {
public:
    explicit RoomDashAdapter(GameScreen::Dash& dash) : dash(dash) {}
    Engine::Vec2 GetButtonPos(Utils::Constants::DashButtonType t) const override { return dash.GetButtonPos(t); }
    void PlayButtonShakeAnim(Utils::Constants::DashButtonType t) override { dash.PlayButtonShakeAnim(t); }

private:
    GameScreen::Dash& dash;
};

class ScreenBackdrop {
public:
    explicit ScreenBackdrop(Scenario& scenario)
        : scenario(scenario),
          screen(scenario.Parts().GetGameScreenManager()),
          nav(scenario.Parts().GetGameScreenNav()) {}

    // Shows the game's screen with a fresh level. False with the reason.
    bool Build(std::string& error) {
        if (!scenario.GetGame().IsGameScreenStarted()) {
            error = "the game screen did not start";
            return false;
        }
        screen.GetRoot().SetActive(true);
        // A new player's game opens with the tutorial over the level: the
        // pictures show the level behind the room under test instead.
        screen.GetTutorialRoom().Hide();
        nav.SetScreenState(Utils::Constants::ScreenState::GAME);
        screen.ClearAndStartLevel();
        scenario.Advance(1.0);
        return true;
    }

    // The measurements the game screen hands its rooms.
    GameScreen::RoomLayout Layout() const {
        const GameScreen::HeaderLayout header = nav.GetHeaderLayout();
        GameScreen::RoomLayout layout;
        layout.headerCenterYPos = header.headerCenterYPos;
        layout.headerEndYPos = header.headerEndYPos;
        layout.boardMaxWidth = screen.GetBoard().GetMaxWidth();
        layout.boardMaxHeight = screen.GetBoard().GetMaxHeight();
        const Engine::Vec3 b = screen.GetBoard().GetLocalPosition();
        layout.boardLocalPos = {b.x, b.y};
        layout.timeIndicatorLocalPos = screen.GetTimeIndicator().GetLocalPosition();
        layout.timeIndicatorScale = screen.GetTimeIndicator().GetLocalScale().x;
        layout.progIndicatorLocalPos = screen.GetProgIndicator().GetLocalPosition();
        layout.progIndicatorScale = screen.GetProgIndicator().GetLocalScale().x;
        return layout;
    }

    // Switches the screen state and applies it, as the room transitions do.
    void SetScreenState(Utils::Constants::ScreenState state) {
        nav.SetScreenState(state);
        screen.OnChangeScreenState();
    }

    // A star bar of the room's type, made as the game screen makes it.
    std::unique_ptr<RoomProgIndicatorAdapter> MakeRoomProgIndicator(Utils::Constants::ProgIndicatorType type) {
        auto* indicator = screen.GetRoot().CreateChild<GameScreen::ProgIndicator>(scenario.GetEngine().GetTweens());
        indicator->Init(type, screen.GetArt());
        indicator->SetFont(
            scenario.Parts().GetAssetsManager().GetFontAsset(Utils::Constants::FontType::MUSEO_SANS_ROUNDED_1000));
        return std::make_unique<RoomProgIndicatorAdapter>(scenario.Parts().GetDataManager(),
                                                          scenario.Parts().GetCloudServicesManager(), screen.GetDash(),
                                                          *indicator);
    }

    // A static copy of the level's time indicator.
    Engine::SceneNode& MakeTimeIndicatorCopy() {
        auto* copy = screen.GetRoot().CreateChild<GameScreen::TimeIndicator>();
        copy->Init(screen, scenario.Parts().GetAudioManager(), scenario.GetEngine().GetRoutines(),
                   screen.GetArt().timerClock);
        copy->SetFont(
            scenario.Parts().GetAssetsManager().GetFontAsset(Utils::Constants::FontType::MUSEO_SANS_ROUNDED_1000));
        return *copy;
    }

    GameScreen::GameScreenManager& GetScreen() { return screen; }
    RoomDashAdapter& GetDash() {
        if (!dash) dash = std::make_unique<RoomDashAdapter>(screen.GetDash());
        return *dash;
    }

private:
    Scenario& scenario;
    GameScreen::GameScreenManager& screen;
    GameScreen::IGameScreenNav& nav;
    std::unique_ptr<RoomDashAdapter> dash;
};

}  // namespace Vandelorp::Testing
