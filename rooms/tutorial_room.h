// The tutorial room: the connection rule taught on a fixed 4 x 4 board. A
// pointing hand and highlighted tiles walk the player through 20 steps: four
// pairs that join (one, three, two and three segments, the last round the
// outside), two that cannot yet (the attempt fails and a red line shows why),
// the pair that frees one of them and the freed pair. Then the player clears
// the rest freely or skips.
#pragma once

#include "engine/routine.h"
#include "engine/routine_owner.h"
#include "engine/scene_node.h"
#include "engine/tween_handle.h"
#include "rooms/room_context.h"

namespace Vandelorp::Engine {
class SpriteNode;
}
namespace Vandelorp::DialogsScreen {
class DialogButton;
}
namespace Vandelorp::Data {
class DataManager;
}
namespace Vandelorp::CloudServices {
class CloudServicesManager;
}
namespace Vandelorp::Attribution {
class IAttributionEvents;
}
namespace Vandelorp::SocialSdk {
class ISocialEvents;
}

namespace Vandelorp::GameScreen {

class IRoomProgIndicator;
class TutorialRoomBoard;
class TutorialStepIndicator;

class TutorialRoom : public Engine::SceneNode {
public:
    static constexpr const char* NODE_NAME = "TutorialRoom";
    static constexpr const char* SKIP_BUTTON = "SkipButton";
    static constexpr const char* TILE_ELEMENT = "BoardTile";
    static constexpr const char* TIME_TEXT = "TimeText";
    static constexpr const char* TIME_TEXT_VALUE = "1:30";
    // The last step of the script; from the next one on only the hand hides.
    static constexpr int LAST_STEP = 19;
    static constexpr float HAND_PULSE_SCALE = 0.8f;
    static constexpr float HAND_PULSE_DURATION = 0.5f;
    static constexpr int HAND_PULSE_REPEATS = 999;
    static constexpr Engine::Vec2 HAND_OFFSET{1.1f, -1.1f};

    // The game screen's parts the room works with, besides the context.
    struct Parts {
        // Made by the game screen as a ProgIndicator of type TUTORIAL_ROOM.
        IRoomProgIndicator* roomProgIndicator = nullptr;
        // A second time indicator of the game screen; its "TimeText" reads "1:30".
        Engine::SceneNode* timeIndicator = nullptr;
    };

    TutorialRoom();
    ~TutorialRoom() override;

    // maxWidth: the camera's width. False (logged) when the context or the
    // parts lack something.
    bool Init(const RoomContext& context, const Parts& parts, float maxWidth);
    void Show();
    void Hide();

    // --- Touches (the game screen's touch handling, screen state GAME_TUTORIAL_ROOM) ---
    bool IsTouchable(const Engine::SceneNode& node) const;
    void OnElementPressed(Engine::SceneNode* node);
    void OnElementReleased(Engine::SceneNode* node);
    void OnElementClicked(Engine::SceneNode* node);
    void OnTilePressed(Engine::SceneNode* tileTransform);
    void OnTileReleased(Engine::SceneNode* tileTransform);
    void OnTileClicked(Engine::SceneNode* tileTransform);
    void OnSkipButtonClicked();

    // --- The script ---
    void NextStep();
    void NextStepAfterDelay(float delay);
    // From the board: every tile is gone and the last star landed.
    void OnBoardComplete();
    // A check runs or stars are still flying (the game screen refuses to leave then).
    bool CheckIfBusy() const;
    bool CheckIfNeedToUseLightSelectedColorForTiles() const;
    void OnLanguageChanged(bool isUseUniFont);

    // The first completion or skip ever: marks the tutorial done, saves, and
    // reports "puzzle_complete" with puzzle number 0, the attribution event
    // and the social event "Tutorial Completed". False (nothing done) when
    // the tutorial was already done. The game screen calls it when it leaves
    // the room.
    static bool RecordFirstCompletion(Data::DataManager& dataManager,
                                      CloudServices::CloudServicesManager& cloudServicesManager,
                                      Attribution::IAttributionEvents* attributionEvents,
                                      SocialSdk::ISocialEvents* socialEvents);

    int GetCurrentStepNum() const { return currentStepNum; }
    bool IsAllStepsDone() const { return isAllStepsDone; }
    Engine::SceneNode* GetTargetTileTransform() const { return targetTileTransform; }
    bool IsShown() const { return IsActive(); }
    TutorialRoomBoard& GetRoomBoard() const { return *roomBoard; }
    TutorialStepIndicator& GetStepIndicator() const { return *stepIndicator; }
    Engine::SpriteNode& GetHand() const { return *hand; }
    DialogsScreen::DialogButton& GetSkipButton() const { return *skipButton; }

private:
    // Dims every tile first when isDimAll; the first tile becomes the target.
    void MarkPair(int rowA, int colA, int rowB, int colB, bool isDimAll);
    void RunStep(int k);
    Engine::Routine NextStepAfter(float delay);

    RoomContext context;
    Parts parts;
    bool isInit = false;
    bool isUseUniFont = false;
    TutorialRoomBoard* roomBoard = nullptr;
    TutorialStepIndicator* stepIndicator = nullptr;
    Engine::SpriteNode* hand = nullptr;
    DialogsScreen::DialogButton* skipButton = nullptr;
    Engine::TweenHandle handPulse;

    int currentStepNum = 0;
    bool isAllStepsDone = false;
    Engine::SceneNode* targetTileTransform = nullptr;
    float maxWidth = 0;

    Engine::RoutineOwner routines;
};

}  // namespace Vandelorp::GameScreen
