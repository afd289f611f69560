// Headless pictures of each room, drawn over the real game screen, written
// to the screenshots folder (VANDELORP_SCREENSHOT_DIR) for a person to look at.
#include <deque>

#include "dialogs/dialog_button.h"
#include "room_fixture.h"
#include "rooms/chest_room.h"
#include "rooms/chest_room_chest.h"

namespace Vandelorp::Testing {
namespace {

using ScreenState = Utils::Constants::ScreenState;

class RoomPicturesTest : public RoomFixture {};

TEST_F(RoomPicturesTest, ChestRoomWithThreeChestsOpened) {
    BuildBackdrop();
    auto* room = screenRoot->CreateChild<GameScreen::ChestRoom>();
    room->SetLocalPosition(Engine::Vec3{0, 0, 4});
    ASSERT_TRUE(room->Init(context, scaleValue, playHeight));
    std::deque<int> rolls{10, 45, 65};
    room->SetPercentRoll([&] {
        const int r = rolls.empty() ? 90 : rolls.front();
        if (!rolls.empty()) rolls.pop_front();
        return r;
    });
    backdrop->SetScreenState(ScreenState::GAME_CHEST_ROOM);
    room->Show();
    scenario->Frames(2);
    SaveScreenshot("chest_room_closed");
    for (int i : {1, 3, 5}) room->OnChestClicked(&room->GetChest(i));
    scenario->Advance(1.0);
    SaveScreenshot("chest_room_offer");
}

}  // namespace
}  // namespace Vandelorp::Testing
