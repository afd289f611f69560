// The game screen's controller: lays out its parts (wallpaper, header cover,
// timer, star bar, board, cheers, dash bar, tooltips), starts each level from
// the level configuration or the board-size list, reads touches and runs the
// countdown every frame, and carries a level to its end: the win when the
// board is cleared, the time-out when the countdown ends, continuing with
// extra time, and starting the same or the next level again.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/board_art.h"
#include "board/board_collaborators.h"
#include "content/assets_manager.h"
#include "core/constants.h"
#include "dialogs/dialogs_collaborators.h"
#include "engine/routine.h"
#include "engine/routine_owner.h"
#include "engine/sprite.h"
#include "game_screen/game_screen_art.h"
#include "game_screen/game_screen_dialogs.h"
#include "game_screen/game_screen_nav.h"
#include "game_screen/level_params.h"
#include "game_screen/touch_data.h"
#include "rooms/room_art.h"
#include "rooms/room_context.h"
#include "rooms/room_host.h"
#include "services/rewarded_ad_availability_listener.h"

namespace Vandelorp::Engine {
class Engine;
class SceneNode;
}  // namespace Vandelorp::Engine
namespace Vandelorp::Board {
class Board;
}
namespace Vandelorp::Data {
class DataManager;
}
namespace Vandelorp::CloudServices {
class CloudServicesManager;
}
namespace Vandelorp::Device {
class AudioManager;
class VibrationManager;
}  // namespace Vandelorp::Device
namespace Vandelorp::Attribution {
class IAttributionEvents;
}
namespace Vandelorp::SocialSdk {
class ISocialEvents;
}
namespace Vandelorp::DialogsScreen {
class DialogsScreenManager;
class IAdsManager;
class ICloudSave;
}  // namespace Vandelorp::DialogsScreen

namespace Vandelorp::GameScreen {

class BoardAudioLink;
class ChestRoom;
class FreeGiftRoom;
class RoomProgIndicatorLink;
class SurpriseRoom;
class TutorialRoom;
class BoardDataAdapter;
class BoardVibrationLink;
class Cheers;
class Dash;
class DialogsHostLink;
class HeaderCover;
class ProgIndicator;
class TimeIndicator;
class Tooltips;
class Wallpaper;

class GameScreenManager : public Board::IBoardGameScreen,
                          public DialogsScreen::IGameScreen,
                          public Ads::IRewardedAdAvailabilityListener,
                          public IRoomHost {
public:
    using ScreenState = Utils::Constants::ScreenState;
    using DashButtonType = Utils::Constants::DashButtonType;

    static constexpr const char* NODE_NAME = "GameScreen";
    // Names of the touchable element kinds (a name that contains one is that kind).
    static constexpr const char* TILE_ELEMENT = "BoardTile";
    static constexpr const char* DASH_BUTTON_ELEMENT = "DashButton";
    // Fingers served at once; a frame with more is ignored as a whole.
    static constexpr int MAX_TOUCHES = 2;
    // Past this level number a win sets the level back to 9,000,000.
    static constexpr int MAX_LEVEL_NUM = 10'000'000;
    static constexpr int LEVEL_NUM_AFTER_MAX = 9'000'000;

    struct Dependencies {
        Engine::Engine* engine = nullptr;
        Data::DataManager* dataManager = nullptr;
        Content::AssetsManager* assetsManager = nullptr;
        CloudServices::CloudServicesManager* cloudServicesManager = nullptr;
        // Required, as are the engine, the player data, the assets and the cloud services.
        Device::AudioManager* audioManager = nullptr;
        Device::VibrationManager* vibrationManager = nullptr;
        // The dialog host. Given as the host itself, or (tests) as the two
        // views the game screen and the board have of it.
        DialogsScreen::DialogsScreenManager* dialogsScreenManager = nullptr;
        IGameScreenDialogs* dialogs = nullptr;
        Board::IBoardDialogs* boardDialogs = nullptr;
        // The navigation header (screen state, side menu, measurements).
        IGameScreenNav* nav = nullptr;
        // Optional services: attribution and social events; ads.
        Attribution::IAttributionEvents* attributionEvents = nullptr;
        SocialSdk::ISocialEvents* socialEvents = nullptr;
        std::function<bool()> isRewardedAdReady;      // null: no video is ever ready
        std::function<bool()> isFullScreenAdShowing;  // null: never
        // The rooms' rewarded videos and cloud copy (optional: without ads the
        // rooms never offer a video, without the cloud copy they save locally).
        DialogsScreen::IAdsManager* adsManager = nullptr;
        DialogsScreen::ICloudSave* cloudSave = nullptr;
        bool isDarkMode = false;
    };

    GameScreenManager();
    ~GameScreenManager() override;
    GameScreenManager(const GameScreenManager&) = delete;
    GameScreenManager& operator=(const GameScreenManager&) = delete;

    // Caches the references, loads the screen's artwork, builds its parts and
    // hides the screen. False, with the reason, when the artwork is missing.
    bool Init(Dependencies dependencies, std::string& error);
    // Shows the screen and lays out its parts.
    void InitElements();
    bool IsElementsInit() const { return isElementsInit; }

    // --- The level cycle (also IGameScreen of the dialogs) ---
    void StartLevel() override;
    void ClearLevel() override;
    void ClearAndStartLevel() override;
    void ExtendTimeAndContinueLevel() override;
    bool OnShowOrHideUI(bool isShow) override;
    void OnHideSurpriseUnlockDialog(bool isShowSurpriseRoom) override;
    // In canvas units (the dialogs' space).
    Engine::Vec2 GetDashButtonPos(DashButtonType buttonType) const override;
    int GetWinCount() const override { return winCount; }

    // The timer: the countdown reached 0 and the level may finish.
    void OnTimesUp();
    bool CheckIfAllowedToFinishGame() const;
    void OnChangeScreenState();

    // --- IBoardGameScreen ---
    void OnBoardComplete() override;
    bool CheckIfAllowedToShowRoom() const override;
    ScreenState GetScreenState() const override;
    // (Also asked by the surprise room, IRoomHost.)
    void IncrementOutOfMovesCount() override { ++outOfMovesCount; }
    bool CheckIfFreeShuffleAllowed() const override;
    void OnBoardFreeShufflePerformed() override;
    void OnBoardOutOfMoves() override;
    void ShowChestRoom() override;
    void ShowFreeGiftRoom() override;
    bool IsDarkMode() const override { return deps.isDarkMode; }

    // --- Rooms (IRoomHost: the rooms leave through these) ---
    void HideChestRoom() override;
    void HideFreeGiftRoom() override;
    void HideSurpriseRoom() override;
    // Only from the level (screen state GAME) and while the board is quiet.
    void ShowTutorialRoom();
    void HideTutorialRoom() override;
    bool CheckIfNeedToUseLightSelectedColorForTiles() const override;
    void OnRoomRewardAfterLeaving(Utils::Constants::RewardType rewardType) override;

    // The dash's shuffle and hint: on the surprise room's board in that room,
    // on the level's board otherwise. True when one was performed.
    bool PerformShuffle();
    bool PerformHint();
    // The dash's hint and shuffle buttons show the player data's counts
    // (after anything outside the level changed them, e.g. an app link).
    void ShowCountsOnDash();

    // Loads a different icon set and re-skins the board; onDone(false) when it failed to load.
    void ChangeIconSetToRandom(std::function<void(bool)> onDone = {}) override;
    // Reloads the level's icon set and restarts the level (after a sign-in restored data).
    void Rebuild(std::function<void(bool)> onDone = {});
    void SetWallpaper(const Engine::Sprite& wallpaperSprite, int wallpaperIndex, bool isDarkMode);
    void OnRAAvailabilityChanged(bool isAvailable) override;
    void OnLanguageChanged(bool isUseUniFont);

    // Once per frame: touches and the countdown while the level is playable,
    // and the desktop keys (H hint, S shuffle, Esc pause). isTouchInputTaken:
    // something in front (an alert, a full-screen ad) took this frame's
    // touches, so the screen reads none of them (the countdown still runs).
    void Update(bool isTouchInputTaken = false);
    // The frame's touches (the first step of Update).
    void UpdateTouch();

    // --- What the parts and the bot read ---
    bool IsGameActive() const { return isGameActive; }
    bool IsPendingWinGame() const { return isPendingWinGame; }
    int GetOutOfMovesCount() const { return outOfMovesCount; }
    const std::vector<TouchData>& GetTouchDataList() const { return touchDataList; }
    const LevelParams& GetLevelParams() const { return levelParams; }
    bool IsDialogShowing() const { return deps.dialogs && deps.dialogs->IsShowing(); }
    bool IsSideMenuShown() const { return deps.nav && deps.nav->CheckIfSideMenuIsShown(); }
    bool IsFullScreenAdShowing() const { return deps.isFullScreenAdShowing && deps.isFullScreenAdShowing(); }
    bool IsRewardedAdReady() const { return deps.isRewardedAdReady && deps.isRewardedAdReady(); }
    // Whether the countdown and touches run this frame.
    bool IsPlayable() const;

    Board::Board& GetBoard() const { return *board; }
    TimeIndicator& GetTimeIndicator() const { return *timeIndicator; }
    ProgIndicator& GetProgIndicator() const { return *progIndicator; }
    Dash& GetDash() const { return *dash; }
    Tooltips& GetTooltips() const { return *tooltips; }
    Cheers& GetCheers() const { return *cheers; }
    Wallpaper& GetWallpaper() const { return *wallpaper; }
    HeaderCover& GetHeaderCover() const { return *headerCover; }
    ChestRoom& GetChestRoom() const { return *chestRoom; }
    FreeGiftRoom& GetFreeGiftRoom() const { return *freeGiftRoom; }
    SurpriseRoom& GetSurpriseRoom() const { return *surpriseRoom; }
    TutorialRoom& GetTutorialRoom() const { return *tutorialRoom; }
    const RoomContext& GetRoomContext() const { return roomContext; }
    Engine::SceneNode& GetRoot() const { return *root; }
    const GameScreenArt& GetArt() const { return art; }
    void SetDialogs(IGameScreenDialogs* dialogs, Board::IBoardDialogs* boardDialogs);
    void SetDialogsScreenManager(DialogsScreen::DialogsScreenManager& host);

    // The level parameters of level L (configuration or board-size list).
    LevelParams ReadLevelParams(int levelNum) const;

private:
    Engine::Routine WinWhenReady();
    void PrepareNextLevelAndShowWinDialog();
    void RecordWinEvents(int levelNum, bool isBarFull);
    void EndPlay();
    void AddScheduledRewards(int levelNum);
    void HandleKeys();
    void OnTouchBegan(int fingerId, Engine::Vec2 position);
    void OnTouchEnded(int fingerId, Engine::Vec2 position);
    Engine::SceneNode* HitTest(Engine::Vec2 position) const;
    static bool IsTile(const Engine::SceneNode& node);
    static bool IsDashButton(const Engine::SceneNode& node);
    bool IsTouchableIn(ScreenState state, const Engine::SceneNode& node) const;
    // The room an element belongs to (by its ancestors), or none.
    enum class RoomKind { NONE, CHEST, FREE_GIFT, SURPRISE, TUTORIAL };
    RoomKind RoomOf(const Engine::SceneNode& node) const;
    static RoomKind RoomOfState(ScreenState state);
    template <class F>
    void WithRoom(RoomKind kind, F&& f) const;
    void ReleaseElement(Engine::SceneNode* node);
    void InitRooms(float W, float H, float e, float s);
    // Back from a room to the level: screen state GAME, no tile selected, the level's parts shown.
    void ReturnToLevel();
    void SetScreenState(ScreenState state);
    std::shared_ptr<Engine::FontFace> Font(Utils::Constants::FontType type) const;
    void ApplyFonts(bool isUseUniFont);

    Dependencies deps;
    GameScreenArt art;
    Board::BoardArt boardArt;
    Engine::SceneNode* root = nullptr;
    Wallpaper* wallpaper = nullptr;
    HeaderCover* headerCover = nullptr;
    TimeIndicator* timeIndicator = nullptr;
    ProgIndicator* progIndicator = nullptr;
    Board::Board* board = nullptr;
    Cheers* cheers = nullptr;
    Dash* dash = nullptr;
    Tooltips* tooltips = nullptr;
    std::unique_ptr<BoardDataAdapter> boardData;
    std::unique_ptr<BoardAudioLink> boardAudio;
    std::unique_ptr<BoardVibrationLink> boardVibration;
    std::unique_ptr<DialogsHostLink> dialogsLink;
    RoomArt roomArt;
    RoomContext roomContext;
    ChestRoom* chestRoom = nullptr;
    FreeGiftRoom* freeGiftRoom = nullptr;
    SurpriseRoom* surpriseRoom = nullptr;
    TutorialRoom* tutorialRoom = nullptr;
    // The rooms' own star bars and the tutorial's still timer.
    ProgIndicator* surpriseProgIndicator = nullptr;
    ProgIndicator* tutorialProgIndicator = nullptr;
    TimeIndicator* tutorialTimeIndicator = nullptr;
    std::unique_ptr<RoomProgIndicatorLink> surpriseProgLink;
    std::unique_ptr<RoomProgIndicatorLink> tutorialProgLink;
    bool isLightSelectedColor = false;

    std::vector<TouchData> touchDataList;
    bool isGameActive = false;
    bool isPendingWinGame = false;
    int winCount = 0;
    int outOfMovesCount = 0;
    bool isElementsInit = false;
    bool isUseUniFont = false;
    LevelParams levelParams;

    // Last, so that the routines stop before anything they use goes away.
    Engine::RoutineOwner routines;
};

}  // namespace Vandelorp::GameScreen
