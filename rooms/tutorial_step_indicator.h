// The tutorial's six lessons above its board: a picture of each kind of path,
// lit while it is taught and checked once learnt.
#pragma once

#include <array>

#include "engine/scene_node.h"

namespace Vandelorp::Engine {
class SpriteNode;
}

namespace Vandelorp::GameScreen {

class TutorialRoom;
struct RoomArt;

class TutorialStepIndicator : public Engine::SceneNode {
public:
    static constexpr const char* NODE_NAME = "StepIndicator";
    static constexpr int LESSON_COUNT = 6;
    static constexpr float DIM_ALPHA = 0.35f;
    static constexpr float ICON_SIZE = 1.75f;
    static constexpr float ICON_PITCH = 2.0f;

    explicit TutorialStepIndicator(const RoomArt& art);

    // Every icon dimmed, every mark hidden.
    void Init(TutorialRoom& tutorialRoom);
    void Clear();
    // num 1..6.
    void SetIconOpacity(int num, bool isOpaque);
    void SetMarkVisible(int num, bool isVisible);

    Engine::SpriteNode& GetIcon(int num) const { return *iconSRList[static_cast<std::size_t>(num - 1)]; }
    Engine::SceneNode& GetMark(int num) const { return *markGOList[static_cast<std::size_t>(num - 1)]; }

private:
    TutorialRoom* tutorialRoom = nullptr;
    std::array<Engine::SpriteNode*, LESSON_COUNT> iconSRList{};
    std::array<Engine::SceneNode*, LESSON_COUNT> markGOList{};
};

}  // namespace Vandelorp::GameScreen
