// Headless pictures of each room and of the daily reward and surprise unlock
// dialogs, drawn over the real game screen and written to the screenshots
// folder (VANDELORP_SCREENSHOT_DIR, else ./screenshots) for a person to look at.
#include <deque>

#include "board/board_helper.h"
#include "board/board_tile_view.h"
#include "dialogs/daily_reward_dialog.h"
#include "dialogs/daily_reward_gift_button.h"
#include "dialogs/dialogs_screen_manager.h"
#include "dialogs/surprise_unlock_dialog.h"
#include "room_fixture.h"
#include "rooms/chest_room.h"
#include "rooms/chest_room_chest.h"
#include "rooms/free_gift_room.h"
#include "rooms/surprise_room.h"
#include "rooms/surprise_room_board.h"
#include "rooms/tutorial_room.h"
#include "rooms/tutorial_room_board.h"

namespace Vandelorp::Testing {
namespace {

using ScreenState = Utils::Constants::ScreenState;

// The pictures are judged by eye. The assertions only make sure that the rooms and dialogs were
// built, that the scripted moves went through and that the files were written.
class RoomPicturesTest : public RoomFixture {
protected:
    void SetUp() override {
        RoomFixture::SetUp();
        // Replaces context.layout and screenRoot with those of the real screen, so the tests must
        // create their rooms after this point.
        BuildBackdrop();
    }
    void TearDown() override {
        DialogsScreen::DialogsScreenManager& host = Parts().GetDialogsScreenManager();
        // Only a dialog made by this fixture is unplugged; one the host already had does not match
        // and stays. The host keeps a bare pointer, so it has to be cleared before the dialog is
        // destroyed.
        if (host.GetDailyRewardDialog() == daily.get()) host.SetDailyRewardDialog(nullptr);
        if (host.GetSurpriseUnlockDialog() == surpriseUnlock.get()) host.SetSurpriseUnlockDialog(nullptr);
        // Before the engine whose routines and tweens they use.
        daily.reset();
        surpriseUnlock.reset();
        // Comes last because it destroys the scenario, and the engine with it.
        RoomFixture::TearDown();
    }

    // The game's dialog host, with the reward dialogs plugged in where it has none yet.
    DialogsScreen::DialogsScreenManager& Dialogs() {
        DialogsScreen::DialogsScreenManager& host = Parts().GetDialogsScreenManager();
        // Plugs in a dialog only where the host has none, so a second call reuses the first one
        // and an existing dialog is never replaced.
        if (!host.GetDailyRewardDialog()) {
            daily = std::make_unique<DialogsScreen::DailyRewardDialog>(*host.GetSafeAreaNode(), host.GetArt(),
                                                                       host.GetCatalogue());
            daily->Init(host);
            host.SetDailyRewardDialog(daily.get());
        }
        if (!host.GetSurpriseUnlockDialog()) {
            surpriseUnlock = std::make_unique<DialogsScreen::SurpriseUnlockDialog>(*host.GetSafeAreaNode(),
                                                                                   host.GetArt(), host.GetCatalogue());
            surpriseUnlock->Init(host);
            host.SetSurpriseUnlockDialog(surpriseUnlock.get());
        }
        // Sent after both dialogs are plugged in, so the new ones are there when the host handles
        // it.
        host.OnLanguageChanged(false);
        return host;
    }

    // These own the dialogs while the host only points to them. Each stays null if the host
    // already had its own or if the test never calls Dialogs.
    std::unique_ptr<DialogsScreen::DailyRewardDialog> daily;
    std::unique_ptr<DialogsScreen::SurpriseUnlockDialog> surpriseUnlock;
};

TEST_F(RoomPicturesTest, ChestRoom) {
    auto* room = screenRoot->CreateChild<GameScreen::ChestRoom>();
    room->SetLocalPosition(Engine::Vec3{0, 0, 4});
    ASSERT_TRUE(room->Init(context, scaleValue, playHeight));
    // Scripted rolls make the picture the same on each run: 10, 45 and 65 in turn, then 90 for any
    // further roll.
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
    // Calls the room's handler directly, without the hit test that Tap does.
    for (int i : {1, 3, 5}) room->OnChestClicked(&room->GetChest(i));
    scenario->Advance(1.0);
    SaveScreenshot("chest_room_offer");
}

TEST_F(RoomPicturesTest, FreeGiftRoom) {
    auto* room = screenRoot->CreateChild<GameScreen::FreeGiftRoom>();
    room->SetLocalPosition(Engine::Vec3{0, 0, 4});
    const float W = GetEngine().GetCamera().GetHalfWidth() * 2;
    ASSERT_TRUE(room->Init(context, scaleValue, W, playHeight));
    backdrop->SetScreenState(ScreenState::GAME_FREE_GIFT_ROOM);
    // Counts the visit before showing the room, as the game screen does on entering.
    GetData().IncrementFreeGiftShowCount();
    room->Show();
    scenario->Advance(0.5);
    SaveScreenshot("free_gift_room");
    // Changed only after the first picture, so that one shows the room as it stands with the
    // fake's starting ad state, and the click below meets no ready video.
    ads.isReady = false;
    room->OnOpenChestButtonClicked();
    scenario->Advance(1.0);
    SaveScreenshot("free_gift_room_opened");
}

TEST_F(RoomPicturesTest, SurpriseRoom) {
    // The bar and the dash come from the backdrop rather than the recording fakes, so they are
    // drawn in the picture.
    auto bar = backdrop->MakeRoomProgIndicator(Utils::Constants::ProgIndicatorType::SURPRISE_ROOM);
    FakeTooltips tooltips;
    FakeCheers cheers;
    GameScreen::SurpriseRoom::Parts parts;
    parts.roomProgIndicator = bar.get();
    parts.dash = &backdrop->GetDash();
    parts.tooltips = &tooltips;
    parts.cheers = &cheers;
    auto* room = screenRoot->CreateChild<GameScreen::SurpriseRoom>();
    room->SetLocalPosition(Engine::Vec3{0, 0, 2});
    ASSERT_TRUE(room->Init(context, parts, headerScale));
    backdrop->SetScreenState(ScreenState::GAME_SURPRISE_ROOM);
    room->Show();
    scenario->Advance(1.5);
    // Join a few pairs (any joinable ones) so the bar has stars.
    for (int n = 0; n < 6; ++n) {
        // The pair is looked up afresh each round, because every join changes the tile map.
        const auto pair = Board::BoardHelper::FindRandomPairTiles(room->GetRoomBoard().GetTileMap());
        ASSERT_TRUE(pair);
        room->OnTileClicked(pair->first->GetView());
        room->OnTileClicked(pair->second->GetView());
        // Waits up to 2 seconds for the board to finish checking the pair, so the next two clicks
        // do not land in the middle of it.
        ASSERT_TRUE(scenario->RunUntil([&] { return !room->GetRoomBoard().IsCheckingSelectedTiles(); }, 2));
    }
    scenario->Advance(2.0);
    room->PerformHint();
    const auto pair = Board::BoardHelper::FindRandomPairTiles(room->GetRoomBoard().GetTileMap());
    // Only one tile of the pair is clicked, so the picture shows a selected tile along with the
    // hint and nothing is joined.
    room->OnTileClicked(pair->first->GetView());
    scenario->Advance(0.5);
    SaveScreenshot("surprise_room");
}

TEST_F(RoomPicturesTest, TutorialSteps) {
    auto bar = backdrop->MakeRoomProgIndicator(Utils::Constants::ProgIndicatorType::TUTORIAL_ROOM);
    GameScreen::TutorialRoom::Parts parts;
    parts.roomProgIndicator = bar.get();
    // MakeTimeIndicatorCopy returns a reference, and Parts takes its address without owning it.
    parts.timeIndicator = &backdrop->MakeTimeIndicatorCopy();
    auto* room = screenRoot->CreateChild<GameScreen::TutorialRoom>();
    ASSERT_TRUE(room->Init(context, parts, GetEngine().GetCamera().GetHalfWidth() * 2));
    backdrop->SetScreenState(ScreenState::GAME_TUTORIAL_ROOM);
    room->Show();
    auto& board = room->GetRoomBoard();
    // Tiles are named by row and column and reach the room through the same handler as a touched
    // tile.
    const auto click = [&](int row, int col) { room->OnTileClicked(board.GetTileTransform(row, col)); };
    const auto settle = [&] { ASSERT_TRUE(scenario->RunUntil([&] { return !board.IsCheckingSelectedTiles(); }, 2)); };
    scenario->Advance(2.3);
    SaveScreenshot("tutorial_step_01");
    // Each entry holds two tiles as row, column, row, column: {2, 2, 3, 2} clicks (2, 2) and then
    // (3, 2). The board settles after each pair before the next begins.
    for (const auto& p : {std::array<int, 4>{2, 2, 3, 2}, {2, 3, 3, 1}, {1, 2, 2, 1}, {1, 4, 3, 4}}) {
        click(p[0], p[1]);
        click(p[2], p[3]);
        settle();
    }
    scenario->Advance(1.0);
    // This pair is not settled, so the picture catches the board half a second after the second
    // click.
    click(1, 1);
    click(4, 4);
    scenario->Advance(0.5);
    SaveScreenshot("tutorial_step_11");
    scenario->Advance(3.0);
    // The pair (1, 3) and (4, 3) is clicked here and again further down, once (2, 4) and (3, 3)
    // have been played. The first attempt is followed by a fixed wait, the second by settle.
    click(1, 3);
    click(4, 3);
    scenario->Advance(3.1);
    click(2, 4);
    click(3, 3);
    settle();
    click(1, 3);
    click(4, 3);
    settle();
    scenario->Advance(1.5);
    SaveScreenshot("tutorial_step_19");
}

TEST_F(RoomPicturesTest, DailyRewardDialog) {
    DialogsScreen::DialogsScreenManager& host = Dialogs();
    // The host hands out its general dialog type, while the gift buttons belong to the concrete
    // class. The cast gives null for any other type, which the next check catches.
    auto* dialog = dynamic_cast<DialogsScreen::DailyRewardDialog*>(host.GetDailyRewardDialog());
    ASSERT_NE(dialog, nullptr);
    host.ShowDailyRewardDialog();
    scenario->Advance(0.4);
    SaveScreenshot("daily_reward");
    // Makes the choice on the gift button itself instead of tapping it; the 1.8 seconds after it
    // let the dialog play on before the second picture.
    dialog->GetGiftButton(1).Choose(3);
    scenario->Advance(1.8);
    SaveScreenshot("daily_reward_chosen");
}

TEST_F(RoomPicturesTest, SurpriseUnlockDialog) {
    DialogsScreen::DialogsScreenManager& host = Dialogs();
    host.ShowSurpriseUnlockDialog();
    scenario->Advance(0.4);
    // Told to the host directly, since no real ad loads here, and after the dialog is shown, so
    // the picture has it with a video available.
    host.OnRAAvailabilityChanged(true);  // as the ads manager reports a loaded video
    SaveScreenshot("surprise_unlock");
}

}  // namespace
}  // namespace Vandelorp::Testing
