// Hints, shuffles, running out of moves (free shuffle, tip, shaking the
// shuffle button) and the idle nudge.
#include "board_fixture.h"

namespace Vandelorp::Board::Testing {
namespace {

using BoardHint = BoardFixture;

// After the 1s go, neither the 2s nor the 3s can be joined.
const std::vector<std::string> STUCK_AFTER_ONES{"11", "23", "32"};

// A view counts as shaking when its rotation differs from zero, so callers step a short time after
// the trigger before asking. The result follows map order, row by row.
std::vector<BoardTileView*> ShakingViews(Board& board) {
    std::vector<BoardTileView*> shaking;
    for (const TileRow& row : board.GetTileMap())
        for (const auto& tile : row)
            if (Board::GetView(tile.get())->GetLocalRotation() != 0.0f) shaking.push_back(Board::GetView(tile.get()));
    return shaking;
}

// The tile tapped first gives the hint a selection to drop; without it the checks for a deselected
// board would pass by default.
TEST_F(BoardHint, HintHighlightsOneJoinablePairOnce) {
    Deal({"1.2", "3.1", "2.3"});
    Tap(1, 1);
    ASSERT_TRUE(board->PerformHint());
    ASSERT_EQ(board->GetHintTiles().size(), 2u);
    BoardTile* a = board->GetHintTiles()[0];
    BoardTile* b = board->GetHintTiles()[1];
    EXPECT_EQ(a->GetType(), b->GetType());
    EXPECT_TRUE(BoardHelper::FindConnection(board->GetTileMap(), *a, *b).has_value());
    EXPECT_TRUE(Board::GetView(a)->IsHint());
    EXPECT_TRUE(Board::GetView(a)->GetHintLayer().IsActive());
    EXPECT_TRUE(board->GetSelectedTiles().empty()) << "a hint deselects";
    EXPECT_FALSE(View(1, 1)->IsSelected());
    EXPECT_EQ(audio.Count("hint"), 1);
    // The pulse: down to 0.7 in 0.09 s and back in 0.09 s.
    Step(0.1f);
    // At 0.1 s the pulse is about 0.01 s into its way back: 0.7 + 0.3 * 0.01 / 0.09 is roughly
    // 0.73. The tolerance covers that and the frame rounding.
    EXPECT_NEAR(Board::GetView(a)->GetLocalScale().x, 0.7f, 0.06f);
    Step(0.1f);
    EXPECT_FLOAT_EQ(Board::GetView(a)->GetLocalScale().x, 1.0f);
    // A second hint while one is shown is refused.
    EXPECT_FALSE(board->PerformHint());
    EXPECT_EQ(audio.Count("hint"), 1);
}

// The refusals are tested in two waits of the match routine: straight after the second tap, in the
// 0.1 s pause, and at 0.2 s, when the pair is gone but the line is still up. Only after Settle is
// a hint accepted again.
TEST_F(BoardHint, HintAndManualShuffleAreRefusedDuringAMatch) {
    Deal({"1122", "3344"});
    Tap(1, 1);
    Tap(2, 1);
    EXPECT_FALSE(board->PerformHint());
    EXPECT_FALSE(board->PerformShuffle(false));
    Step(0.2f);
    EXPECT_FALSE(board->PerformHint());
    EXPECT_FALSE(board->PerformShuffle(false));
    EXPECT_EQ(audio.Count("shuffle"), 0);
    Settle();
    EXPECT_TRUE(board->PerformHint());
}

TEST_F(BoardHint, TheNextMatchRemovesTheHint) {
    Deal({"1122", "3344"});
    ASSERT_TRUE(board->PerformHint());
    // This is a copy because the match empties the board's own list. The pointers stay usable
    // afterwards, since a match turns a record empty and leaves it in the map.
    const std::vector<BoardTile*> hinted = board->GetHintTiles();
    // Match a pair that is not the hinted one (or is: the hint goes either way).
    Tap(1, 2);
    Tap(2, 2);
    // 0.15 s is past the 0.1 s pause, so the pair has been removed and the hint with it.
    Step(0.15f);
    EXPECT_TRUE(board->GetHintTiles().empty());
    for (BoardTile* tile : hinted) EXPECT_FALSE(Board::GetView(tile)->IsHint());
    Settle();
    EXPECT_TRUE(board->PerformHint());
}

// Equal tiles sit diagonally with the other type in both corners between them. Even the way round
// through the ring needs three turns, for example up, right, down and left between the 1s.
TEST_F(BoardHint, NoHintWithoutAJoinablePair) {
    Deal({"12", "21"});
    EXPECT_FALSE(board->PerformHint());
    EXPECT_TRUE(board->GetHintTiles().empty());
}

TEST_F(BoardHint, ShuffleClearsHintAndSelectionAndRearrangesTheSameCells) {
    Deal({"12.3", "3.21", "4..4"});
    // Both scans run row by row over the same cells, so the two lists can be compared directly
    // without sorting.
    std::vector<CellPos> occupied;
    for (int row = 1; row <= 3; ++row)
        for (int col = 1; col <= 4; ++col)
            if (!Tile(col, row)->IsEmpty()) occupied.push_back({col, row});
    ASSERT_TRUE(board->PerformHint());
    // The tap has to follow the hint, because a hint deselects. In this order the shuffle finds
    // both a hint and a selection to clear.
    Tap(1, 1);
    ASSERT_TRUE(board->PerformShuffle(false));
    EXPECT_TRUE(board->GetHintTiles().empty());
    EXPECT_TRUE(board->GetSelectedTiles().empty());
    EXPECT_EQ(audio.Count("shuffle"), 1);
    std::vector<CellPos> after;
    for (int row = 1; row <= 3; ++row) {
        for (int col = 1; col <= 4; ++col) {
            BoardTileView* view = View(col, row);
            if (!Tile(col, row)->IsEmpty()) after.push_back({col, row});
            EXPECT_FALSE(view->IsHint());
            EXPECT_FALSE(view->IsSelected());
            // Every view stands where its record now is.
            EXPECT_EQ(view->GetPos(), Tile(col, row)->GetPos());
            if (!Tile(col, row)->IsEmpty()) {
                EXPECT_EQ(view->GetIconLayer().GetLocalScale().x, 0.0f) << "pops in";
            }
        }
    }
    EXPECT_EQ(after, occupied);
    EXPECT_FALSE(board->CheckIfOutOfMoves());
    Step(0.2f);
    // Cell 1,1 held a tile before the shuffle and the occupied cells do not change, so there is an
    // icon here whose pop-in can be measured.
    EXPECT_FLOAT_EQ(View(1, 1)->GetIconLayer().GetLocalScale().x, 1.0f);
}

TEST_F(BoardHint, ShuffleOfAnEmptyBoardIsRefused) {
    Deal({"..", ".."});
    EXPECT_FALSE(board->PerformShuffle(false));
    EXPECT_FALSE(board->PerformShuffle(true));
    EXPECT_EQ(audio.Count("shuffle"), 0);
}

// One row of the rule table: the state before the board gets stuck, then the expected answer. At
// most one of the two flags is set in a row.
struct OutOfMovesCase {
    const char* name;
    int level;
    // In the level 12 rows, 1 gives the free shuffle at the second occurrence and 2 at the third.
    // The level 8 row gets it at the first with 0, while 0 at level 12 and 7 at level 30 give
    // none.
    long long remoteFreeShuffle;
    int outOfMovesBefore;  // occurrences since the game started
    int tipShownBefore;
    bool isFreeShuffle;
    bool isTip;  // otherwise the shuffle button shakes
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace.
// Failures then show the case name instead of the raw bytes.
void PrintTo(const OutOfMovesCase& c, std::ostream* os) {
    *os << c.name;
}

class OutOfMoves : public BoardFixture, public ::testing::WithParamInterface<OutOfMovesCase> {
protected:
    // The counters are set before play, so the occurrence under test is number outOfMovesBefore +
    // 1: with 2 before, it is the third.
    void SetUpCase(const OutOfMovesCase& c) {
        gameScreen.remoteFreeShuffle = c.remoteFreeShuffle;
        gameScreen.outOfMovesCount = c.outOfMovesBefore;
        data.outOfMovesTipShowCount = c.tipShownBefore;
        Deal(STUCK_AFTER_ONES, c.level);
    }
    // The board ran out of moves once and was handled as the case says.
    void ExpectHandledOnce(const OutOfMovesCase& c) {
        // Exactly one more: a routine that tested the board after each of two pairs would add 2
        // here.
        EXPECT_EQ(gameScreen.outOfMovesCount, c.outOfMovesBefore + 1);
        EXPECT_EQ(gameScreen.outOfMovesEventCount, 1) << "no_match_available is recorded in every case";
        EXPECT_EQ(gameScreen.freeShuffleCount, c.isFreeShuffle ? 1 : 0);
        EXPECT_EQ(audio.Count("shuffle"), c.isFreeShuffle ? 1 : 0);
        // Only the free shuffle gives the board a move again; after a tip or a shake it is still
        // stuck.
        EXPECT_EQ(board->CheckIfOutOfMoves(), !c.isFreeShuffle);
        // Comparing whole lists also catches a second tip, a tip of another type, or a tip shown
        // beside a shuffle or shake.
        EXPECT_EQ(tooltips.shown, c.isTip ? std::vector<Constants::TooltipType>{Constants::TooltipType::OUT_OF_MOVES}
                                          : std::vector<Constants::TooltipType>{});
        EXPECT_EQ(dash.shakes, !c.isFreeShuffle && !c.isTip
                                   ? std::vector<Constants::DashButtonType>{Constants::DashButtonType::SHUFFLE}
                                   : std::vector<Constants::DashButtonType>{});
    }
};

const OutOfMovesCase OUT_OF_MOVES_CASES[] = {
    {"LevelEightFirstTimeShufflesFree", 8, 0, 0, 0, true, false},
    {"LevelTwelveFirstTimeShowsTheTip", 12, 1, 0, 0, false, true},
    {"LevelTwelveSecondTimeShufflesFree", 12, 1, 1, 1, true, false},
    {"LevelTwelveValueTwoWaitsForTheThird", 12, 2, 1, 1, false, true},
    {"LevelTwelveValueTwoThirdTimeShufflesFree", 12, 2, 2, 1, true, false},
    {"TipShownThriceShakesTheButton", 12, 0, 5, 3, false, false},
    {"OtherValuesNeverShuffleFree", 30, 7, 9, 3, false, false},
};

TEST_P(OutOfMoves, FreeShuffleTipOrShake) {
    const OutOfMovesCase& c = GetParam();
    SetUpCase(c);
    Tap(1, 1);
    Tap(2, 1);
    Settle();
    ExpectHandledOnce(c);
}

TEST_P(OutOfMoves, ARefusedSecondPairIsHandledTheSameWay) {
    // A 2 and a 3 tapped while the 1s are removed take the test's turn; they
    // cannot be joined, and the board they leave has no move either.
    const OutOfMovesCase& c = GetParam();
    SetUpCase(c);
    Tap(1, 1);
    Tap(2, 1);
    // At 0.15 s the 1s are gone and the routine is still waiting with the line up, so the next two
    // taps are kept as a pair to test later.
    Step(0.15f);
    Tap(1, 2);
    Tap(2, 2);
    ASSERT_EQ(board->GetSelectedTiles().size(), 2u);
    Settle();
    EXPECT_EQ(audio.Count("matchNotFound"), 1);
    EXPECT_TRUE(board->GetSelectedTiles().empty());
    ExpectHandledOnce(c);
}

// The case name becomes part of the test name, so each must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Rules, OutOfMoves, ::testing::ValuesIn(OUT_OF_MOVES_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// If the routine waited for a partner to the single selected 2, the count would stay 0. Level 8 is
// used because its free shuffle also shows what becomes of the selection.
TEST_F(BoardHint, OneTileSelectedDuringTheWaitsDoesNotHoldUpTheOutOfMovesTest) {
    Deal(STUCK_AFTER_ONES, 8);
    Tap(1, 1);
    Tap(2, 1);
    Step(0.15f);
    Tap(1, 2);
    Settle();
    EXPECT_EQ(gameScreen.outOfMovesCount, 1);
    EXPECT_EQ(gameScreen.freeShuffleCount, 1);
    EXPECT_TRUE(board->GetSelectedTiles().empty()) << "the shuffle deselects";
}

TEST_F(BoardHint, LevelTwelveGivesTheTipFirstAndTheFreeShuffleSecond) {
    // Two occurrences since the application started, on two boards.
    gameScreen.remoteFreeShuffle = 1;
    Deal(STUCK_AFTER_ONES, 12);
    Tap(1, 1);
    Tap(2, 1);
    Settle();
    EXPECT_EQ(tooltips.shown.size(), 1u);
    EXPECT_EQ(gameScreen.freeShuffleCount, 0);
    tooltips.isShowing = false;
    // Clearing the board leaves the game screen's counter alone, so the next stuck board is the
    // second occurrence and earns the shuffle.
    board->Clear();
    Deal(STUCK_AFTER_ONES, 12);
    Tap(1, 1);
    Tap(2, 1);
    Settle();
    // Still 1 in total over both boards: the second occurrence added no tip.
    EXPECT_EQ(tooltips.shown.size(), 1u);
    EXPECT_EQ(gameScreen.freeShuffleCount, 1);
    EXPECT_FALSE(board->CheckIfOutOfMoves());
}

TEST_F(BoardHint, IdlingTenSecondsOnLevelThreeShakesAJoinablePairAgainAndAgain) {
    Deal({"1.2", "3.4", "4.3", "2.1"}, 3);
    // Nine ticks are one short of the limit. The tenth, below, triggers the nudge and sets the
    // count back to 0.
    for (int i = 0; i < 9; ++i) board->OnTimeTick();
    Frame();
    EXPECT_TRUE(ShakingViews(*board).empty());
    board->OnTimeTick();
    EXPECT_EQ(board->GetSecondsElapsedSinceNoConnection(), 0);
    Step(0.05f);
    std::vector<BoardTileView*> shaking = ShakingViews(*board);
    ASSERT_EQ(shaking.size(), 2u);
    EXPECT_EQ(shaking[0]->GetType(), shaking[1]->GetType());
    // Lets the first shake run out, so the two views found next belong to the second nudge.
    Step(0.5f);
    for (int i = 0; i < 10; ++i) board->OnTimeTick();
    Step(0.05f);
    EXPECT_EQ(ShakingViews(*board).size(), 2u) << "again ten seconds later";
}

TEST_F(BoardHint, IdleNudgeByLevel) {
    struct Case {
        int level;
        int customizeTipShownBefore;
        bool isTip;
        bool isShake;
    };
    // Level 3 shakes at once. Level 5 shows the customize tip first and shakes once that was
    // shown, level 6 shows the tip and then nothing, and level 7 does nothing here.
    for (const Case c : {Case{3, 0, false, true}, Case{5, 0, true, false}, Case{5, 1, false, true},
                         Case{6, 0, true, false}, Case{6, 1, false, false}, Case{7, 1, false, false}}) {
        data.customizeTipShowCount = c.customizeTipShownBefore;
        tooltips.shown.clear();
        tooltips.isShowing = false;
        tooltips.isShownCustomizeTooltip = false;
        Deal({"1..1"}, c.level);
        for (int i = 0; i < 10; ++i) board->OnTimeTick();
        Step(0.05f);
        EXPECT_EQ(!tooltips.shown.empty(), c.isTip) << "level " << c.level;
        EXPECT_EQ(ShakingViews(*board).size(), c.isShake ? 2u : 0u) << "level " << c.level;
        // The count restarts even in the cases where neither a tip nor a shake follows.
        EXPECT_EQ(board->GetSecondsElapsedSinceNoConnection(), 0) << "level " << c.level;
        // A shake still running would leave rotated views for the next case to count.
        Step(0.5f);
    }
}

TEST_F(BoardHint, TheIdleCountStopsWhileATipShowsAndRestartsWithEachConnection) {
    Deal({"1..1", "2332"}, 3);
    tooltips.isShowing = true;
    for (int i = 0; i < 15; ++i) board->OnTimeTick();
    EXPECT_EQ(board->GetSecondsElapsedSinceNoConnection(), 0);
    tooltips.isShowing = false;
    for (int i = 0; i < 7; ++i) board->OnTimeTick();
    Tap(1, 1);
    Tap(4, 1);
    EXPECT_EQ(board->GetSecondsElapsedSinceNoConnection(), 0) << "a connection restarts the count";
    // A tenth second that falls during the match routine is missed for good.
    for (int i = 0; i < 10; ++i) board->OnTimeTick();
    Settle();
    // The ten ticks during the routine brought the count to 10 without a nudge or a restart. These
    // 30 carry it further past, and although the two 3s are neighbours nothing shakes: the nudge
    // fires on reaching ten, not on any later value.
    for (int i = 0; i < 30; ++i) board->OnTimeTick();
    Step(0.05f);
    EXPECT_TRUE(ShakingViews(*board).empty());
    EXPECT_GT(board->GetSecondsElapsedSinceNoConnection(), 10);
}

// Same board and level as the first case of IdleNudgeByLevel, which does shake, so the screen
// state alone makes the difference.
TEST_F(BoardHint, TheIdleNudgeWaitsOffTheGameScreen) {
    Deal({"1..1"}, 3);
    gameScreen.screenState = ScreenState::GAME_CHEST_ROOM;
    for (int i = 0; i < 10; ++i) board->OnTimeTick();
    Step(0.05f);
    EXPECT_TRUE(ShakingViews(*board).empty());
}

}  // namespace
}  // namespace Vandelorp::Board::Testing
