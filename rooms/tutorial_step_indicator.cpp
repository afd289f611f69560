/*
 * Builds a row of lesson icons centred on the node, gives each one a check mark, and then switches
 * them by lesson number. The arrays only point at nodes created here as children; Init stores the
 * room and brings the row to its starting state through Clear.
 */
#include "rooms/tutorial_step_indicator.h"

#include "engine/sprite_node.h"
#include "rooms/room_art.h"

namespace Vandelorp::GameScreen {

using namespace Engine;

TutorialStepIndicator::TutorialStepIndicator(const RoomArt& art) : SceneNode(NODE_NAME) {
    auto* icons = CreateChild<SceneNode>("Icons");
    auto* marks = CreateChild<SceneNode>("Marks");
    marks->SetLocalPosition(Vec3{0, 0, -0.1f});
    for (int i = 0; i < LESSON_COUNT; ++i) {
        // Centres the row on x = 0: with six icons and a pitch of 2, i = 0 gives (0 - 2.5) * 2 =
        // -5 and i = 5 gives 5.
        const float x = (static_cast<float>(i) - (LESSON_COUNT - 1) / 2.0f) * ICON_PITCH;
        auto* icon = icons->CreateChild<SpriteNode>("Icon" + std::to_string(i + 1),
                                                    art.lessonIcons[static_cast<std::size_t>(i)]);
        icon->SetSize({ICON_SIZE, ICON_SIZE});
        icon->SetBakeToDrawnSize(true);
        icon->SetLocalPosition(Vec2{x, 0});
        iconSRList[static_cast<std::size_t>(i)] = icon;
        auto* mark = marks->CreateChild<SpriteNode>("Mark" + std::to_string(i + 1), art.checkMark);
        mark->SetSize({0.85f, 0.85f});
        mark->SetBakeToDrawnSize(true);
        mark->SetLocalPosition(Vec2{x + ICON_SIZE * 0.36f, -ICON_SIZE * 0.36f});
        markGOList[static_cast<std::size_t>(i)] = mark;
    }
}

void TutorialStepIndicator::Init(TutorialRoom& room) {
    tutorialRoom = &room;
    Clear();
}

void TutorialStepIndicator::Clear() {
    for (int num = 1; num <= LESSON_COUNT; ++num) {
        SetIconOpacity(num, false);
        SetMarkVisible(num, false);
    }
}

void TutorialStepIndicator::SetIconOpacity(int num, bool isOpaque) {
    // GetIcon indexes with num - 1 unchecked, so 0 or 7 would reach outside the array; such
    // numbers are ignored.
    if (num < 1 || num > LESSON_COUNT) return;
    GetIcon(num).SetAlpha(isOpaque ? 1.0f : DIM_ALPHA);
}

void TutorialStepIndicator::SetMarkVisible(int num, bool isVisible) {
    if (num < 1 || num > LESSON_COUNT) return;
    GetMark(num).SetActive(isVisible);
}

}  // namespace Vandelorp::GameScreen
