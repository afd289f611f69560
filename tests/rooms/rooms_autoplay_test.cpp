// The autoplay bot's choices lead every room to its end when they are tapped
// as the bot taps them, through the touch path.
#include "devtools/rooms_autoplay.h"

#include "board/board_helper.h"
#include "dialogs/dialog_button.h"
#include "engine/text_node.h"
#include "room_fixture.h"
#include "rooms/chest_room.h"
#include "rooms/chest_room_chest.h"
#include "rooms/free_gift_room.h"
#include "rooms/free_gift_room_chest.h"
#include "rooms/surprise_room.h"
#include "rooms/surprise_room_board.h"
#include "rooms/tutorial_room.h"
#include "rooms/tutorial_room_board.h"

namespace Vandelorp::Testing {
namespace {

using DevTools::RoomsAutoplay;

// Plays whole rooms with the choices of RoomsAutoplay and checks the state each room ends in.
// PlayUntil asks for the next node, taps it and lets game time pass, until the fake host has
// counted the room's request to be hidden. A test sets up ads, host and parts first, because the
// bot and the room read them during play. The random source and the tap count start afresh in each
// test.
class RoomsAutoplayTest : public RoomFixture {
protected:
    // Asks and taps, a bot's tap every 0.4 s, until done() or the time is up.
    template <class Room, class Next>
    bool PlayUntil(Room& room, Next next, const std::function<bool()>& done, double maxSeconds = 120) {
        const double end = GetEngine().GetClock().GetGameTime() + maxSeconds;
        // The end is asked for before the time, so a room that finishes in the last step still
        // counts as played.
        while (!done()) {
            if (GetEngine().GetClock().GetGameTime() > end) return false;
            // Null means there is nothing to tap at the moment; time still passes below, so
            // animations and waits can run out.
            if (Engine::SceneNode* node = next()) {
                Tap(room, *node);
                // Counts real taps, not rounds, so the tutorial test can compare it with an exact
                // number.
                ++taps;
            }
            scenario->Advance(0.4);
        }
        return true;
    }
    Utils::RandomSource rng{7};
    int taps = 0;
};

TEST_F(RoomsAutoplayTest, TheChestRoomIsPlayedToItsFiveChestsAndLeft) {
    auto* room = screenRoot->CreateChild<GameScreen::ChestRoom>();
    ASSERT_TRUE(room->Init(context, scaleValue, playHeight));
    room->Show();
    ASSERT_TRUE(PlayUntil(
        *room,
        [&] {
            // The video the bot started plays to its end.
            if (ads.isShowing) ads.Finish();
            return RoomsAutoplay::NextChestRoomTap(*room, ads.isReady, rng);
        },
        [&] { return host.Count("HideChestRoom") > 0; }));
    EXPECT_EQ(room->GetChestsOpenedCount(), 5);
    // Three chests open without videos, as the next test shows, which leaves 5 - 3 = 2 for the
    // videos.
    EXPECT_EQ(ads.placements.size(), 2u);
}

TEST_F(RoomsAutoplayTest, WithoutVideosTheChestRoomEndsAfterThreeChests) {
    ads.isReady = false;
    auto* room = screenRoot->CreateChild<GameScreen::ChestRoom>();
    ASSERT_TRUE(room->Init(context, scaleValue, playHeight));
    room->Show();
    ASSERT_TRUE(PlayUntil(
        *room, [&] { return RoomsAutoplay::NextChestRoomTap(*room, ads.isReady, rng); },
        [&] { return host.Count("HideChestRoom") > 0; }));
    EXPECT_EQ(room->GetChestsOpenedCount(), 3);
}

TEST_F(RoomsAutoplayTest, TheFreeGiftIsOpenedAndLeft) {
    auto* room = screenRoot->CreateChild<GameScreen::FreeGiftRoom>();
    ASSERT_TRUE(room->Init(context, scaleValue, GetEngine().GetCamera().GetHalfWidth() * 2, playHeight));
    GetData().IncrementFreeGiftShowCount();
    room->Show();
    ASSERT_TRUE(PlayUntil(
        *room,
        [&] {
            if (ads.isShowing) ads.Finish();
            return RoomsAutoplay::NextFreeGiftRoomTap(*room);
        },
        [&] { return host.Count("HideFreeGiftRoom") > 0; }));
    EXPECT_TRUE(room->GetChest().IsOpened());
}

TEST_F(RoomsAutoplayTest, TheSurpriseBoardIsClearedAndTheRoomLeft) {
    FakeRoomProgIndicator bar;
    bar.Attach(*screenRoot);
    FakeRoomDash dash;
    FakeTooltips tooltips;
    FakeCheers cheers;
    GameScreen::SurpriseRoom::Parts parts{&bar, &dash, &tooltips, &cheers};
    auto* room = screenRoot->CreateChild<GameScreen::SurpriseRoom>();
    ASSERT_TRUE(room->Init(context, parts, headerScale));
    // With free shuffles allowed, a board without moves is shuffled and play goes on.
    host.isFreeShuffleAllowed = true;
    room->Show();
    int shuffles = 0;
    // 27 pairs need at least 54 taps, 21.6 s at 0.4 s each; match waits and shuffles come on top.
    ASSERT_TRUE(PlayUntil(
        *room,
        [&]() -> Engine::SceneNode* {
            const RoomsAutoplay::SurpriseMove move = RoomsAutoplay::NextSurpriseRoomMove(*room);
            // PerformShuffle refuses while a pair is being checked; the next round then simply
            // asks for a new move.
            if (move.isShuffleNeeded && room->PerformShuffle()) ++shuffles;
            return move.tile;
        },
        [&] { return host.Count("HideSurpriseRoom") > 0; }, 300));
    EXPECT_EQ(Board::BoardHelper::GetRemainingTilesCount(room->GetRoomBoard().GetTileMap()), 0);
    // Each point of a joining line gives a star and a line has at least two points, so 27 pairs
    // give 54 or more.
    EXPECT_GE(bar.starCount, 54);
}

TEST_F(RoomsAutoplayTest, TheTutorialIsPlayedThroughToItsEnd) {
    FakeRoomProgIndicator bar;
    bar.Attach(*screenRoot);
    auto* time = screenRoot->CreateChild<Engine::SceneNode>("TimeCopy");
    GameScreen::TutorialRoom::Parts parts{&bar, time};
    auto* room = screenRoot->CreateChild<GameScreen::TutorialRoom>();
    ASSERT_TRUE(room->Init(context, parts, GetEngine().GetCamera().GetHalfWidth() * 2));
    host.onHideTutorialRoom = [&] {
        if (!room->CheckIfBusy()) room->Hide();
    };
    room->Show();
    ASSERT_TRUE(PlayUntil(
        *room, [&] { return RoomsAutoplay::NextTutorialRoomTap(*room); },
        [&] { return host.Count("HideTutorialRoom") > 0; }));
    // The host counts refused requests too, so the count alone does not prove that the room has
    // gone.
    EXPECT_FALSE(room->IsShown());
    // Sixteen tiles, each tapped once; the failing pairs twice.
    EXPECT_EQ(taps, 16 + 4);
}

}  // namespace
}  // namespace Vandelorp::Testing
