// The chest room: nine closed chests in a 3 x 3 grid that the three keys of
// the chest button open, one at a time. Each chest holds a hint, a shuffle, a
// basic wallpaper or nothing (at most one wallpaper and two empty chests a
// visit, empty ones only among the first three). When the keys are used up
// a rewarded video buys one more key, twice at most; then the player leaves
// and the level goes on. Each reward is saved as its chest opens; the keys
// not yet used (a bought one too) stay in the saved key count until their
// chest opens, so closing the game in the room loses none of them.
#pragma once

#include <array>
#include <functional>
#include <string>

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

class ChestRoomChest;

class ChestRoom : public Engine::SceneNode {
public:
    using RewardType = Utils::Constants::RewardType;

    static constexpr const char* NODE_NAME = "ChestRoom";
    // Names the game screen's touch handling recognises (a name containing one).
    static constexpr const char* CHEST_ELEMENT = "ChestRoomChest";
    static constexpr const char* WATCH_VIDEO_BUTTON = "WatchVideoButton";
    static constexpr const char* NO_THANKS_BUTTON = "NoThanksButton";
    static constexpr const char* CONTINUE_BUTTON = "ContinueButton";
    static constexpr int CHEST_COUNT = 9;
    static constexpr int KEY_COUNT = 3;
    // Three keys and two bought with videos.
    static constexpr int MAX_CHESTS_OPENED = 5;
    static constexpr int EMPTY_REWARDS_MAX = 2;
    // The highest basic wallpaper index after which a wallpaper can still be won.
    static constexpr int WALLPAPER_REWARD_MAX_UNLOCKED_INDEX = 64;
    static constexpr float USED_KEY_ALPHA = 77.0f / 255.0f;
    static constexpr float NOT_CLICKABLE_ALPHA = 50.0f / 255.0f;
    // How long a closed video may still deliver its key before the offer returns.
    static constexpr float REWARD_GRACE_SECONDS = 1.5f;
    static constexpr Engine::Color WATCH_VIDEO_COLOR = Engine::Color::FromBytes(126, 190, 34);

    explicit ChestRoom(Utils::RandomSource& rng = Utils::RandomSource::Shared());
    ~ChestRoom() override;

    // Lays the room out over the play area (scaleValue <= 1, maxHeight the
    // play area's height) and leaves it inactive. False (logged) when the
    // context lacks a required part.
    bool Init(const RoomContext& context, float scaleValue, float maxHeight);
    void Show();
    void Hide();
    void Clear();
    void SetWatchVideoButtonIsClickable(bool isClickable);
    void OnRAAvailabilityChanged(bool isAvailable);
    void OnLanguageChanged(bool isUseUniFont);

    // --- Touches (the game screen's touch handling, screen state GAME_CHEST_ROOM) ---
    // A node of this room the touch handling tracks (chest or button).
    bool IsTouchable(const Engine::SceneNode& node) const;
    void OnElementPressed(Engine::SceneNode* node);
    void OnElementReleased(Engine::SceneNode* node);
    // A press released over the same element: its handler.
    void OnElementClicked(Engine::SceneNode* node);

    void OnChestClicked(Engine::SceneNode* chestTransform);
    void OnWatchVideoButtonClicked();
    void OnNoThanksButtonClicked();
    void OnContinueButtonClicked();
    // A watched video's key may still come (from the video's start until it
    // came, or 1.5 s after the video closed without it): the game screen does
    // not let the player leave meanwhile.
    bool IsAwaitingVideoReward() const { return rewardGrace.IsWaiting(); }

    // The percentage roll of each chest (a uniform real in [1, 100] rounded);
    // tests and tools replace it.
    void SetPercentRoll(std::function<int()> roll) { percentRoll = std::move(roll); }

    // --- The visit so far ---
    int GetHintRewardCount() const { return hintRewardCount; }
    int GetShuffleRewardCount() const { return shuffleRewardCount; }
    int GetWallpaperRewardCount() const { return wallpaperRewardCount; }
    int GetEmptyRewardsCount() const { return emptyRewardsCount; }
    int GetChestsOpenedCount() const { return chestsOpenedCount; }
    int GetMaxChestsOpenedCount() const { return maxChestsOpenedCount; }
    bool IsWatchVideoButtonClickable() const { return isWatchVideoButtonClickable; }
    bool IsShown() const { return IsActive(); }

    ChestRoomChest& GetChest(int index) const { return *chestList[static_cast<std::size_t>(index)]; }
    Engine::SpriteNode& GetKey(int number) const { return *keySRList[static_cast<std::size_t>(number - 1)]; }
    Engine::TextNode& GetSubText() const { return *subText; }
    Engine::SceneNode& GetKeysRemainingElements() const { return *keysRemainingElements; }
    Engine::SceneNode& GetMoreKeysElements() const { return *moreKeysElements; }
    DialogsScreen::DialogButton& GetWatchVideoButton() const { return *watchVideoButton; }
    DialogsScreen::DialogButton& GetNoThanksButton() const { return *noThanksButton; }
    DialogsScreen::DialogButton& GetContinueButton() const { return *continueButton; }

private:
    RewardType RollReward();
    void SetShown(bool isShown);
    void SetSubText(const std::string& key);
    void OnMoreKeyReceived();
    Engine::Routine ShowOfferAgainIfNoKey(int visit);

    Utils::RandomSource& rng;
    std::function<int()> percentRoll;
    RoomContext context;
    bool isInit = false;
    bool isUseUniFont = false;

    Engine::SpriteNode* background = nullptr;
    Engine::SpriteNode* titleBackground = nullptr;
    Engine::TextNode* titleText = nullptr;
    Engine::SceneNode* chests = nullptr;
    Engine::TextNode* subText = nullptr;
    Engine::SceneNode* keysRemainingElements = nullptr;
    Engine::SceneNode* moreKeysElements = nullptr;
    DialogsScreen::DialogButton* watchVideoButton = nullptr;
    DialogsScreen::DialogButton* noThanksButton = nullptr;
    DialogsScreen::DialogButton* continueButton = nullptr;
    std::array<ChestRoomChest*, CHEST_COUNT> chestList{};
    std::array<Engine::SpriteNode*, KEY_COUNT> keySRList{};
    std::string subTextKey;

    int emptyRewardsCount = 0;
    int chestsOpenedCount = 0;
    int maxChestsOpenedCount = KEY_COUNT;
    int hintRewardCount = 0;
    int shuffleRewardCount = 0;
    int wallpaperRewardCount = 0;
    bool isWatchVideoButtonClickable = true;
    // Counts the visits, so an ad callback of an earlier visit does nothing.
    int visit = 0;
    DialogsScreen::RewardGrace rewardGrace;

    Engine::RoutineOwner routines;
};

}  // namespace Vandelorp::GameScreen
