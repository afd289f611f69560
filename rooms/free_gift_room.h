// The free gift room: one gift chest under a turning sunburst, opened by
// watching a rewarded video when one is ready (for free otherwise) or given
// up. It holds a hint, a shuffle or the next basic wallpaper: a fixed
// schedule for the first six visits, a draw after that. The gift is saved
// before the chest opens, so leaving at once keeps it; a watched video's gift
// is credited even when its reward comes after the visit ended.
#pragma once

#include <functional>

#include "core/constants.h"
#include "core/random_source.h"
#include "dialogs/reward_grace.h"
#include "engine/routine.h"
#include "engine/routine_owner.h"
#include "engine/scene_node.h"
#include "rooms/room_context.h"

namespace Vandelorp::Engine {
class SpriteNode;
class TextNode;
}  // namespace Vandelorp::Engine
namespace Vandelorp::DialogsScreen {
class DialogButton;
}

namespace Vandelorp::GameScreen {

class FreeGiftRoomChest;

class FreeGiftRoom : public Engine::SceneNode {
public:
    using RewardType = Utils::Constants::RewardType;

    static constexpr const char* NODE_NAME = "FreeGiftRoom";
    // Names the game screen's touch handling recognises (a name containing one).
    static constexpr const char* OPEN_CHEST_BUTTON = "OpenChestButton";
    static constexpr const char* LOSE_CHEST_BUTTON = "LoseChestButton";
    static constexpr const char* CONTINUE_BUTTON = "ContinueButton";
    // Degrees per second the sunburst turns (clockwise).
    static constexpr float SUNRAY_DEGREES_PER_SECOND = -50.0f;
    static constexpr float REWARD_GRACE_SECONDS = 1.5f;
    static constexpr int WALLPAPER_REWARD_MAX_UNLOCKED_INDEX = 64;
    // From this visit on the gift is drawn.
    static constexpr int FIRST_DRAWN_VISIT = 7;

    explicit FreeGiftRoom(Utils::RandomSource& rng = Utils::RandomSource::Shared());
    ~FreeGiftRoom() override;

    // Lays the room out over the play area (scaleValue <= 1, its width and
    // height) and leaves it inactive. False (logged) when the context lacks a
    // required part.
    bool Init(const RoomContext& context, float scaleValue, float maxWidth, float maxHeight);
    // The sunburst turns while the room is shown.
    void Update(float deltaSeconds) override;
    void Show();
    void Hide();
    void Clear();
    void SetOpenChestButtonIsWatchVideoMode(bool isWatchVideoMode);
    // The open button's mode is decided when the room shows.
    void OnRAAvailabilityChanged(bool) {}
    void OnLanguageChanged(bool isUseUniFont);

    // --- Touches (the game screen's touch handling, screen state GAME_FREE_GIFT_ROOM) ---
    bool IsTouchable(const Engine::SceneNode& node) const;
    void OnElementPressed(Engine::SceneNode* node);
    void OnElementReleased(Engine::SceneNode* node);
    void OnElementClicked(Engine::SceneNode* node);

    void OnOpenChestButtonClicked();
    void OnLoseChestButtonClicked();
    void OnContinueButtonClicked();
    // Grants the gift of this visit, saves it and opens the chest.
    void EarnReward();
    // A watched video's reward may still come (from the video's start until
    // it came, or 1.5 s after the video closed without it): the game screen
    // does not let the player leave meanwhile.
    bool IsAwaitingVideoReward() const { return rewardGrace.IsWaiting(); }

    // The draw of later visits (a uniform real in [1, 100] rounded); tests replace it.
    void SetPercentRoll(std::function<int()> roll) { percentRoll = std::move(roll); }

    // The gift of this visit (NONE until the chest opens).
    RewardType GetRewardType() const { return rewardType; }
    bool IsOpenChestButtonWatchVideoMode() const { return isOpenChestButtonWatchVideoMode; }
    bool IsShown() const { return IsActive(); }
    FreeGiftRoomChest& GetChest() const { return *chest; }
    Engine::SpriteNode& GetSunray() const { return *sunray; }
    DialogsScreen::DialogButton& GetOpenChestButton() const { return *openChestButton; }
    DialogsScreen::DialogButton& GetLoseChestButton() const { return *loseChestButton; }
    DialogsScreen::DialogButton& GetContinueButton() const { return *continueButton; }

    // The gift of visit c (1 on the first visit ever) with basic wallpapers
    // unlocked up to w; roll is drawn only from the seventh visit on.
    static RewardType ChooseReward(int c, int w, const std::function<int()>& roll);

private:
    // Chooses the gift of the visit with that show count, credits and saves it.
    RewardType GrantGift(int showCount);
    void ShowOpenAndLoseButtons(bool isShown);
    void SetShown(bool isShown);
    Engine::Routine ShowButtonsAgainIfClosed(int visit);

    Utils::RandomSource& rng;
    std::function<int()> percentRoll;
    RoomContext context;
    bool isInitialized = false;
    bool isUseUniFont = false;

    Engine::SpriteNode* background = nullptr;
    Engine::SpriteNode* sunray = nullptr;
    Engine::TextNode* titleText = nullptr;
    FreeGiftRoomChest* chest = nullptr;
    DialogsScreen::DialogButton* openChestButton = nullptr;
    Engine::SpriteNode* openChestVideoIcon = nullptr;
    DialogsScreen::DialogButton* loseChestButton = nullptr;
    DialogsScreen::DialogButton* continueButton = nullptr;

    RewardType rewardType = RewardType::NONE;
    bool isOpenChestButtonWatchVideoMode = true;
    int visit = 0;
    DialogsScreen::RewardGrace rewardGrace;

    Engine::RoutineOwner routines;
};

}  // namespace Vandelorp::GameScreen
