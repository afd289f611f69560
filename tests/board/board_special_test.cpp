// Special pairs and what they set off: clocks, ice, bombs, lightning, fire,
// keys, chests and surprises, the effect objects that show them, and the
// queue of room and dialog openings with its waiting routines.
#include "board/board_clock.h"
#include "board/board_fire.h"
#include "board/board_key.h"
#include "board/board_lightning.h"
#include "board_fixture.h"

namespace Vandelorp::Board::Testing {
namespace {

using BoardSpecial = BoardFixture;

// Plays matches of special pairs on small drawn boards and stops the clock at chosen moments to
// see what each pair has set off. Tap selects the two tiles and Step advances time: by 0.15 s the
// pair's effect on the board is in place, at 0.3 s the stars leave, and the match routine ends
// then unless an effect makes it wait longer. Flying objects and queued rooms can keep the board
// busy after that. The fakes for data, audio, dialogs and screen record the outcome. CountNamed
// skips children that are destroyed but still listed in their container.
int CountNamed(Engine::SceneNode& container, const std::string& name) {
    int count = 0;
    for (const auto& child : container.GetChildren())
        count += !child->IsDestroyed() && child->GetName() == name ? 1 : 0;
    return count;
}

// The joining path runs along the top row through 5 cells, so five clocks share the ten seconds
// and each adds 2.
TEST_F(BoardSpecial, ClockPairSendsOneClockPerPathPointForTenSecondsInAll) {
    // Planned for the level being played, so the reset to -1 after the match can be seen.
    data.showLevels[Constants::TILE_TYPE_CLOCK] = 15;
    Deal({"T...T", "12321", "31..."}, 15);
    Tap(1, 1);
    Tap(5, 1);
    Step(0.15f);
    ASSERT_EQ(CountNamed(board->GetCustomContainer(), BoardClock::NODE_NAME), 5);
    EXPECT_EQ(audio.Count("extraTime"), 1);
    EXPECT_EQ(data.GetSpecialTileShowLevel(Constants::TILE_TYPE_CLOCK), -1);
    // The ASSERT above stops the test if there are no clocks, so taking the first child here
    // cannot index an empty container.
    auto* clock = static_cast<BoardClock*>(board->GetCustomContainer().GetChildren()[0].get());
    const BoardPoint a = BoardTile::GetCellCenter(1, 1, Tile(1, 1)->GetXOffset(), Tile(1, 1)->GetYOffset());
    // Each clock waits up and to the left of its path point, by 0.8 on both axes; the first child
    // belongs to the first tile tapped.
    EXPECT_EQ(clock->GetLocalPosition().XY(), (Engine::Vec2{a.x - 0.8f, a.y + 0.8f}));
    Step(0.1f);
    EXPECT_EQ(clock->GetLocalPosition().XY(), (Engine::Vec2{a.x - 0.8f, a.y + 0.8f})) << "clocks wait for the stars";
    Step(0.1f);  // 0.35 s: flying; the clock pair adds no wait of its own
    EXPECT_NE(clock->GetLocalPosition().XY(), (Engine::Vec2{a.x - 0.8f, a.y + 0.8f}));
    // The routine is over but the clocks are still in the air, so the two states differ here: new
    // matches need not wait, while the board still counts as busy.
    EXPECT_FALSE(board->IsCheckingSelectedTiles());
    EXPECT_TRUE(board->CheckIfBusy());
    Settle();
    ASSERT_EQ(timeIndicator.addedSeconds.size(), 5u);
    for (float s : timeIndicator.addedSeconds) EXPECT_FLOAT_EQ(s, 2.0f);
    EXPECT_EQ(board->GetEffectCount(), 0);
}

// Shortly after the stars leave at 0.3 s the timer has been frozen and the routine has already
// ended, so ice adds no wait of its own.
TEST_F(BoardSpecial, IcePairFreezesTheTimerWithoutWaiting) {
    Deal({"I.I", "121"}, 20);
    Tap(1, 1);
    Tap(3, 1);
    Step(0.32f);
    EXPECT_EQ(timeIndicator.freezeCount, 1);
    EXPECT_FALSE(board->IsCheckingSelectedTiles());
    Settle();
}

// The only tile directly beside a bomb is the 1 below A; the 2 at column 3, row 2 touches B just
// diagonally and stays. The 1 takes its partner from the bottom row along, so no single 1 is left
// behind.
TEST_F(BoardSpecial, BombTakesALoneNeighbourWithItsPartnerFromElsewhere) {
    Deal({"BB.", "1.2", "..2", "..1"}, 6);
    Tap(1, 1);
    Tap(2, 1);
    Step(0.15f);
    EXPECT_EQ(BoardText(*board), (std::vector<std::string>{"...", "..2", "..2", "..."}));
    EXPECT_EQ(CountNamed(board->GetCustomContainer(), "BoardExplosion"), 4) << "the bombs and both 1s";
    EXPECT_EQ(board->GetStarCount(), 2 + 2) << "path stars and one per tile blown away";
    EXPECT_EQ(audio.Count("explosion"), 1);
    // The bomb's 0.5 s: the routine waits 0.3 s more after the line.
    Step(0.42f);  // 0.57 s
    // The routine ends at about 0.3 + 0.3 = 0.6 s, and the two checks at 0.57 s and 0.63 s sit on
    // either side of that.
    EXPECT_TRUE(board->IsCheckingSelectedTiles());
    Step(0.06f);  // 0.63 s
    EXPECT_FALSE(board->IsCheckingSelectedTiles());
    Settle();
    EXPECT_EQ(progIndicator.starCount, 4);
    EXPECT_EQ(board->GetEffectCount(), 0) << "explosions end by themselves";
}

TEST_F(BoardSpecial, StarsOfBlownAwayTilesLeaveTogetherAfterThePathStars) {
    Deal({"BB.", "1.2", "..2", "..1"}, 6);
    Tap(1, 1);
    Tap(2, 1);
    Step(0.15f);
    // Two path stars, then the two stars of the 1s, all leaving at 0.3 s:
    // path star k after 0.09 k, every extra star after 0.09 x 2.
    std::vector<float> expected;
    int k = 0;
    // Relies on the container listing the path stars before the extra ones. The delays come out as
    // 0, 0.09, 0.18 and 0.18 s, and flight time is distance divided by a speed of 22.
    for (const auto& child : board->GetStarsContainer().GetChildren()) {
        const float delay = 0.09f * static_cast<float>(std::min(k++, 2));
        expected.push_back(0.3f + delay + (progIndicator.starPos - child->GetWorldPosition()).Length() / 22.0f);
    }
    // A star that leaves later can land earlier if it starts closer to the indicator, so the times
    // are compared in sorted order, not star by star.
    std::sort(expected.begin(), expected.end());
    std::vector<float> landing;
    // Starts at the 0.15 s already played and notes the time whenever the star count grows; two
    // stars landing in one frame get the same time. The 5 s limit ends the loop if a star never
    // lands.
    for (float t = 0.15f; t < 5.0f && static_cast<int>(landing.size()) < 4;) {
        Frame();
        t += FRAME;
        while (progIndicator.starCount > static_cast<int>(landing.size())) landing.push_back(t);
    }
    ASSERT_EQ(landing.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(landing[i], expected[i], 2.5f * FRAME) << i;
}

// The two 1s below the bombs are partners of each other, so no tile from elsewhere is drawn in and
// the 3s remain.
TEST_F(BoardSpecial, BombWhoseNeighboursAreAPairTakesExactlyThatPair) {
    Deal({"BB.", "11.", "3.3"}, 6);
    Tap(1, 1);
    Tap(2, 1);
    Step(0.15f);
    EXPECT_EQ(BoardText(*board), (std::vector<std::string>{"...", "...", "3.3"}));
    Settle();
}

TEST_F(BoardSpecial, BombPairsEveryNeighbourSoNoTypeIsLeftOdd) {
    // Neighbours: 3 below A, 1 right of B, 4 below B; each finds its partner elsewhere.
    Deal({"BB12", "3443", "2..1"}, 6);
    Tap(1, 1);
    Tap(2, 1);
    Step(0.15f);
    // The partners come from column 4, row 2 (3), column 4, row 3 (1) and column 3, row 2 (4). Six
    // tiles go and one pair of 2s is left.
    EXPECT_EQ(BoardText(*board), (std::vector<std::string>{"...2", "....", "2..."}));
    EXPECT_EQ(board->GetStarCount(), 2 + 6);
    Settle();
}

// The 1s are at (1,1), (4,1), (2,2) and (3,2), given as column, row. With (2,2) excepted, two
// valid partners remain, and twenty calls check that neither the tile itself nor the exception
// comes back.
TEST_F(BoardSpecial, FindPairTileLooksElsewhereAndNeverReturnsAnException) {
    Deal({"1221", "3113"});
    for (int trial = 0; trial < 20; ++trial) {
        BoardTile* partner = board->FindPairTile(*Tile(1, 1), {Tile(2, 2)});
        ASSERT_NE(partner, nullptr);
        EXPECT_EQ(partner->GetType(), 1);
        EXPECT_NE(partner, Tile(1, 1));
        EXPECT_NE(partner, Tile(2, 2));
    }
    // With the other three 1s excepted no partner is left, and the answer is null, which callers
    // have to expect.
    EXPECT_EQ(board->FindPairTile(*Tile(1, 1), {Tile(2, 2), Tile(3, 2), Tile(4, 1)}), nullptr);
}

TEST_F(BoardSpecial, LightningClearsTheLargestIconGroup) {
    // Groups of 6 (icon 1), 4 (icon 2) and 4 (icon 3).
    data.showLevels[Constants::TILE_TYPE_KEY] = 30;
    Deal({"LL1122", "113322", "1133.."}, 13);
    Tap(1, 1);
    Tap(2, 1);
    Step(0.15f);
    EXPECT_EQ(BoardText(*board), (std::vector<std::string>{"....22", "..3322", "..33.."}));
    // One explosion for each of the six 1s and for both lightning tiles.
    EXPECT_EQ(CountNamed(board->GetCustomContainer(), "BoardExplosion"), 6 + 2);
    EXPECT_EQ(CountNamed(board->GetCustomContainer(), BoardLightning::NODE_NAME), 1);
    EXPECT_EQ(board->GetStarCount(), 2 + 6);
    // 1 s effect: the routine waits 0.8 s after the line.
    Step(0.9f);  // 1.05 s
    // The routine should end at 0.3 + 0.8 = 1.1 s, so it is tested at 1.05 s and again at 1.15 s.
    EXPECT_TRUE(board->IsCheckingSelectedTiles());
    Step(0.1f);  // 1.15 s
    EXPECT_FALSE(board->IsCheckingSelectedTiles());
    Settle();
    EXPECT_EQ(board->GetEffectCount(), 0);
}

// Reading row by row, the 3 at column 3 of row 1 comes before the first 2 in row 2, which decides
// the tie. A change in the order groups are collected would show up here.
TEST_F(BoardSpecial, EqualGroupsAreTakenInTheOrderTheyFirstAppearOnTheBoard) {
    // Icons 3 and 2 both have four tiles; 3 appears first (row 1).
    Deal({"FF3.", "2332", "2..3", "2..."}, 20);
    Tap(1, 1);
    Tap(2, 1);
    Step(0.15f);
    EXPECT_EQ(BoardText(*board), (std::vector<std::string>{"....", "2..2", "2...", "2..."}));
    // Fire clears a group in the same way as lightning, but shows a flame on each of the four
    // tiles and on both fire tiles, with no lightning object.
    EXPECT_EQ(CountNamed(board->GetCustomContainer(), BoardFire::NODE_NAME), 4 + 2);
    EXPECT_EQ(CountNamed(board->GetCustomContainer(), BoardLightning::NODE_NAME), 0);
    for (const auto& child : board->GetCustomContainer().GetChildren()) {
        EXPECT_FLOAT_EQ(child->GetLocalScale().x, BoardFire::SCALE);
        EXPECT_FLOAT_EQ(child->GetLocalPosition().z, Board::EFFECT_DEPTH);
    }
    Settle();
}

// With no icon group left, the key pair is the group to clear. Keys removed this way are not
// matched keys: none flies to the dash, no earn sound plays and the key's show level stays at 25,
// whereas the matched lightning pair is reset to -1.
TEST_F(BoardSpecial, LightningWithOnlyAKeyPairLeftTakesItWithoutAKeyEffect) {
    data.showLevels[Constants::TILE_TYPE_KEY] = 25;
    data.showLevels[Constants::TILE_TYPE_LIGHTNING] = 20;
    Deal({"LL.", "K..", "..K"}, 20);
    Tap(1, 1);
    Tap(2, 1);
    Settle();
    EXPECT_EQ(BoardHelper::GetRemainingTilesCount(board->GetTileMap()), 0);
    EXPECT_EQ(dash.keyArrivals, 0);
    EXPECT_EQ(audio.Count("earn"), 0);
    EXPECT_EQ(data.GetSpecialTileShowLevel(Constants::TILE_TYPE_LIGHTNING), -1);
    EXPECT_EQ(data.GetSpecialTileShowLevel(Constants::TILE_TYPE_KEY), 25) << "removed by an effect: no reset";
    EXPECT_EQ(progIndicator.starCount, 2 + 2);
    // The effect emptied the board, and that counts as completing it exactly once.
    EXPECT_EQ(gameScreen.boardCompleteCount, 1);
}

// Taps are still accepted between choosing the pair and its removal. The tile tapped in that gap
// is a 1 that the bomb then takes, so it must leave the selection too, or the selection would hold
// an empty tile.
TEST_F(BoardSpecial, ATileSelectedDuringThePauseLeavesTheSelectionWhenBlownAway) {
    Deal({"BB1", "1.."}, 6);
    Tap(1, 1);
    Tap(2, 1);
    Tap(1, 1);  // A deselected during the pause...
    Tap(3, 1);  // ...and B's neighbour selected instead
    Step(0.15f);
    EXPECT_TRUE(Tile(3, 1)->IsEmpty());
    EXPECT_TRUE(board->GetSelectedTiles().empty());
    EXPECT_FALSE(View(3, 1)->IsSelected());
    Settle();
}

// A matched key pair yields one key, so the count goes from 2 to 3 and the last slot fills.
TEST_F(BoardSpecial, TheThirdKeyFliesToItsSlotAndQueuesTheChestRoom) {
    data.keyCount = 2;
    Deal({"K.K", "1.1"}, 5);
    Tap(1, 1);
    Tap(3, 1);
    Step(0.15f);
    EXPECT_EQ(CountNamed(board->GetCustomContainer(), BoardKey::NODE_NAME), 0) << "the key leaves with the stars";
    Step(0.17f);
    ASSERT_EQ(CountNamed(board->GetCustomContainer(), BoardKey::NODE_NAME), 1);
    const BoardPoint a = BoardTile::GetCellCenter(1, 1, Tile(1, 1)->GetXOffset(), Tile(1, 1)->GetYOffset());
    // The flight is measured from the centre of the first tile tapped and runs at 12.5 units per
    // second.
    const float duration = (dash.keySlotPos - Engine::Vec2{a.x, a.y}).Length() / 12.5f;
    // Arrival: earn, vibrate, fill the slot, queue the chest room.
    float t = 0.32f;
    while (dash.keyArrivals == 0 && t < 5.0f) {
        Frame();
        t += FRAME;
    }
    // The key leaves with the stars at 0.3 s, so arrival is that plus the flight time, give or
    // take a few frames.
    EXPECT_NEAR(t, 0.3f + duration, 2.5f * FRAME);
    EXPECT_EQ(audio.Count("earn"), 1);
    EXPECT_EQ(data.keyCount, 3);
    // The match routine has ended, so the room opens at once and leaves the queue.
    EXPECT_EQ(gameScreen.chestRoomCount, 1);
    EXPECT_TRUE(board->GetPendingActions().empty());
    Frame();
    EXPECT_EQ(CountNamed(board->GetCustomContainer(), BoardKey::NODE_NAME), 0) << "the key is gone";
}

// The count goes from 0 to 1, so no chest room is due. The pair was the last on the board, and the
// level completes without waiting for a room.
TEST_F(BoardSpecial, AKeyThatLeavesASlotFreeQueuesNothing) {
    data.keyCount = 0;
    Deal({"K.K"}, 3);
    Tap(1, 1);
    Tap(3, 1);
    Settle();
    EXPECT_EQ(data.keyCount, 1);
    EXPECT_EQ(gameScreen.chestRoomCount, 0);
    EXPECT_EQ(gameScreen.boardCompleteCount, 1);
}

TEST_F(BoardSpecial, KeyFlightsPauseWhileTheBoardIsHidden) {
    data.keyCount = 2;
    Deal({"K.K", "1.1"}, 5);
    Tap(1, 1);
    Tap(3, 1);
    Step(0.35f);
    // At 0.35 s the key has just taken off. Hiding the board stops its flight but does not end it:
    // it stays on the way, keeps the board busy and arrives after ShowAllElements.
    board->HideAllElements(true);
    Step(3.0f);
    EXPECT_EQ(dash.keyArrivals, 0);
    EXPECT_TRUE(board->CheckIfBusy());
    board->ShowAllElements();
    Settle();
    EXPECT_EQ(dash.keyArrivals, 1);
}

TEST_F(BoardSpecial, ChestPairOpensTheFreeGiftRoomWhenItsLastPathStarLands) {
    Deal({"C..C", "1221"}, 10);
    Tap(1, 1);
    Tap(4, 1);
    Step(0.15f);
    EXPECT_TRUE(board->GetPendingActions().empty()) << "queued when the stars leave";
    Step(0.17f);
    EXPECT_EQ(board->GetPendingActions(), std::vector<PendingBoardActions>{PendingBoardActions::SHOW_FREE_GIFT_ROOM});
    float t = 0.32f;
    // The count is read in the frame where the opening is first seen; -1 would mean the room did
    // not open within the time limit.
    int starsWhenOpened = -1;
    while (gameScreen.freeGiftRoomCount == 0 && t < 5.0f) {
        Frame();
        t += FRAME;
        if (gameScreen.freeGiftRoomCount > 0) starsWhenOpened = progIndicator.starCount;
    }
    EXPECT_EQ(starsWhenOpened, 4) << "opened with the last of the 4 path stars";
    EXPECT_TRUE(board->GetPendingActions().empty());
    EXPECT_EQ(gameScreen.screenState, ScreenState::GAME_FREE_GIFT_ROOM);
}

// Openings leave the queue in the order they were asked for. The chest room is requested during
// the match and the free gift only when the stars leave at 0.3 s, so the chest room goes first.
TEST_F(BoardSpecial, RoomOpeningsWaitForQuietAndTakeTurns) {
    data.keyCount = 3;
    Deal({"C..C", "1221"}, 10);
    Tap(1, 1);
    Tap(4, 1);
    Step(0.15f);
    // The chest button during the match: queued once, however often tapped.
    board->OnChestDashButtonClicked();
    board->OnChestDashButtonClicked();
    EXPECT_EQ(board->GetPendingActions(), std::vector<PendingBoardActions>{PendingBoardActions::SHOW_CHEST_ROOM});
    EXPECT_EQ(gameScreen.chestRoomCount, 0) << "the match routine is running";
    Step(0.17f);  // 0.32 s: the routine has ended; the chest room opens and leaves the queue
    EXPECT_EQ(gameScreen.chestRoomCount, 1);
    EXPECT_EQ(board->GetPendingActions(), std::vector<PendingBoardActions>{PendingBoardActions::SHOW_FREE_GIFT_ROOM});
    // The free gift waits while the chest room is on screen...
    Step(3.0f);
    EXPECT_EQ(gameScreen.freeGiftRoomCount, 0);
    EXPECT_TRUE(board->CheckIfBusy());
    // ...and while the side menu is open after it closed.
    gameScreen.screenState = ScreenState::GAME;
    gameScreen.isAllowedToShowRoom = false;
    Step(1.0f);
    EXPECT_EQ(gameScreen.freeGiftRoomCount, 0);
    gameScreen.isAllowedToShowRoom = true;
    Frame();
    EXPECT_EQ(gameScreen.freeGiftRoomCount, 1);
    // Opening the free gift room empties the queue, and nothing else holds the board busy.
    EXPECT_FALSE(board->CheckIfBusy());
    // Still one opening, so the second tap on the button left nothing behind.
    EXPECT_EQ(gameScreen.chestRoomCount, 1);
}

// Two separate waits keep the board busy: first the queued action, which stays until a room may be
// shown, then the open surprise dialog, which stays until OnHideSurpriseUnlockDialog reports it
// closed.
TEST_F(BoardSpecial, SurpriseMatchedWhileADialogIsUpWaitsAndStaysBusyUntilItsDialogCloses) {
    Deal({"S..S", "1221"}, 17);
    dialogs.isShowing = true;
    gameScreen.isAllowedToShowRoom = false;
    Tap(1, 1);
    Tap(4, 1);
    Step(3.0f);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(board->GetPendingActions(), std::vector<PendingBoardActions>{PendingBoardActions::SHOW_SURPRISE_ROOM});
    EXPECT_TRUE(board->CheckIfBusy());
    // The other dialog closes: the surprise unlock dialog comes up.
    dialogs.isShowing = false;
    gameScreen.isAllowedToShowRoom = true;
    // The waiting routine looks again each frame, so a single frame is enough once both flags
    // allow it.
    Frame();
    EXPECT_EQ(dialogs.shown, std::vector<Constants::DialogType>{Constants::DialogType::SURPRISE_UNLOCK});
    Step(1.0f);
    EXPECT_TRUE(board->CheckIfBusy()) << "busy until the surprise dialog closes";
    board->OnHideSurpriseUnlockDialog();
    EXPECT_FALSE(board->CheckIfBusy());
}

TEST_F(BoardSpecial, ADialogThatIsUpWhenItsTurnComesIsQueuedInTheDialogHost) {
    // The room may be shown (no modal dialog, menu closed) while the host
    // still shows something: the surprise dialog joins the host's queue.
    Deal({"S..S", "1221"}, 17);
    dialogs.isShowing = true;
    Tap(1, 1);
    Tap(4, 1);
    Step(2.0f);
    EXPECT_TRUE(dialogs.shown.empty());
    // The dialog counts as handed over once the host has queued it, yet the board stays busy until
    // it has been closed.
    EXPECT_EQ(dialogs.pending, std::vector<Constants::DialogType>{Constants::DialogType::SURPRISE_UNLOCK});
    EXPECT_TRUE(board->CheckIfBusy());
    board->OnHideSurpriseUnlockDialog();
    EXPECT_FALSE(board->CheckIfBusy());
}

TEST_F(BoardSpecial, DailyRewardIsOfferedAtTheTenthSecondPastLevelSeven) {
    struct Case {
        int level;
        bool isAvailable;
        int ticks;
        bool isOffered;
    };
    // The cases stand on both sides of each limit: level 7 against 8, and 9 ticks against 10. The
    // last one runs 30 ticks and still expects a single offer.
    for (const Case c : {Case{7, true, 30, false}, Case{8, true, 9, false}, Case{8, true, 10, true},
                         Case{8, false, 30, false}, Case{40, true, 30, true}}) {
        data.isDailyRewardAvailable = c.isAvailable;
        // A fresh fake drops the dialogs recorded by the previous case, which would otherwise
        // count towards this one.
        dialogs = FakeDialogs{};
        Deal({"1221"}, c.level);
        for (int i = 0; i < c.ticks; ++i) {
            board->OnTimeTick();
            // i counts from 0, so this covers ticks 1 to 9, during which no dialog may appear in
            // any case.
            if (i < 9) {
                EXPECT_TRUE(dialogs.shown.empty());
            }
        }
        const std::vector<Constants::DialogType> expected =
            c.isOffered ? std::vector<Constants::DialogType>{Constants::DialogType::DAILY_REWARD}
                        : std::vector<Constants::DialogType>{};
        EXPECT_EQ(dialogs.shown, expected) << "level " << c.level << ", " << c.ticks << " ticks";
        EXPECT_EQ(board->CheckIfBusy(), c.isOffered);
        board->OnHideDailyRewardDialog();
        EXPECT_FALSE(board->CheckIfBusy());
    }
}

// The tenth tick falls inside a match. The offer is held back, not lost: at 0.25 s the routine
// still runs, and by 0.35 s it has ended and the dialog is up.
TEST_F(BoardSpecial, DailyRewardWaitsForAMatchInProgress) {
    data.isDailyRewardAvailable = true;
    Deal({"1221", "3443"}, 9);
    for (int i = 0; i < 9; ++i) board->OnTimeTick();
    Tap(2, 1);
    Tap(3, 1);
    board->OnTimeTick();
    EXPECT_TRUE(dialogs.shown.empty()) << "the match routine is running";
    Step(0.25f);
    EXPECT_TRUE(dialogs.shown.empty());
    Step(0.1f);
    EXPECT_EQ(dialogs.shown, std::vector<Constants::DialogType>{Constants::DialogType::DAILY_REWARD});
}

// Both effects are created directly, without a match. They are alive at 0.45 s and gone at 0.55 s,
// and the board is busy for exactly as long as one of them is counted.
TEST_F(BoardSpecial, EffectsLiveAsLongAsTheirOwnAnimation) {
    Deal({"11"});
    board->CreateExplosion({1, 1});
    board->CreateFire({2, 2});
    EXPECT_EQ(board->GetEffectCount(), 2);
    EXPECT_TRUE(board->CheckIfBusy());
    Step(0.45f);
    EXPECT_EQ(board->GetEffectCount(), 2);
    Step(0.1f);
    EXPECT_EQ(board->GetEffectCount(), 0);
    EXPECT_FALSE(board->CheckIfBusy());
}

}  // namespace
}  // namespace Vandelorp::Board::Testing
