// Selecting tiles and the match routine: its waits, the line and its
// corners, the stars and their flight, the completion and out-of-moves
// checks, and taps that arrive while the routine waits.
#include "board/board_line.h"
#include "board/board_star.h"
#include "board_fixture.h"

namespace Vandelorp::Board::Testing {
namespace {

using BoardMatch = BoardFixture;

Engine::Vec2 CellCentre(const Board& board, int col, int row) {
    const BoardTile& any = *board.GetTileMap()[0][0];
    const BoardPoint p = BoardTile::GetCellCenter(col, row, any.GetXOffset(), any.GetYOffset());
    return {p.x, p.y};
}

TEST_F(BoardMatch, TapsSelectDeselectAndIgnoreAThirdTile) {
    Deal({"1.2", "3.4"});
    Tap(1, 1);
    EXPECT_TRUE(View(1, 1)->IsSelected());
    Tap(1, 1);
    EXPECT_FALSE(View(1, 1)->IsSelected());
    EXPECT_TRUE(board->GetSelectedTiles().empty());
    EXPECT_EQ(audio.Count("click"), 2);
    EXPECT_EQ(vibration.count, 2);
    // Two tiles of different types: both shake and are dropped at once, the
    // third tap of a pair that is being rejected never lands.
    Tap(1, 1);
    Tap(3, 1);
    EXPECT_TRUE(board->GetSelectedTiles().empty());
    EXPECT_FALSE(View(1, 1)->IsSelected());
    EXPECT_FALSE(board->IsCheckingSelectedTiles());
    EXPECT_EQ(audio.Count("matchNotFound"), 1);
    EXPECT_EQ(audio.Count("matchFound"), 0);
    Step(0.1f);
    EXPECT_NE(View(1, 1)->GetLocalRotation(), 0.0f) << "the rejected tile shakes";
    EXPECT_NE(View(3, 1)->GetLocalRotation(), 0.0f);
    Step(0.3f);
    EXPECT_EQ(View(1, 1)->GetLocalRotation(), 0.0f);
}

TEST_F(BoardMatch, AnEqualPairWithoutConnectionIsRejectedTheSameWay) {
    // The two 1s are walled in by 2s on every side but the ring is beyond reach.
    Deal({"22222", "21212", "22222"});
    Tap(2, 2);
    Tap(4, 2);
    EXPECT_TRUE(board->GetSelectedTiles().empty());
    EXPECT_EQ(audio.Count("matchNotFound"), 1);
    EXPECT_EQ(Tile(2, 2)->GetType(), 1);
}

TEST_F(BoardMatch, MatchWaitsThenRemovesDrawsAndSendsTheStars) {
    // A and B join along an L: right along row 1, then down column 3.
    Deal({"1..", "22.", "331"});
    data.showLevels[Constants::TILE_TYPE_KEY] = 9;
    board->OnTimeTick();
    Tap(1, 1);
    Tap(3, 3);
    EXPECT_TRUE(board->IsCheckingSelectedTiles());
    EXPECT_EQ(audio.Count("matchFound"), 1);
    EXPECT_EQ(board->GetSecondsElapsedSinceNoConnection(), 0);

    Step(0.05f);  // the 0.1 s pause: nothing removed yet
    EXPECT_EQ(Tile(1, 1)->GetType(), 1);
    EXPECT_EQ(board->GetStarCount(), 0);
    EXPECT_EQ(board->GetLine().GetPositionCount(), 0);

    Step(0.1f);  // removed; line and stars shown for 0.2 s
    EXPECT_TRUE(Tile(1, 1)->IsEmpty());
    EXPECT_TRUE(Tile(3, 3)->IsEmpty());
    EXPECT_FALSE(View(1, 1)->IsActive());
    EXPECT_TRUE(board->GetSelectedTiles().empty());
    EXPECT_EQ(board->GetStarCount(), 5) << "one star per path point";
    const std::vector<Engine::Vec2> corners{CellCentre(*board, 1, 1), CellCentre(*board, 3, 1),
                                            CellCentre(*board, 3, 3)};
    EXPECT_EQ(board->GetLine().GetPoints(), corners);
    EXPECT_EQ(cheers.lengths, std::vector<int>{5});
    EXPECT_EQ(data.GetSpecialTileShowLevel(Constants::TILE_TYPE_KEY), 9) << "an icon pair resets no schedule";
    EXPECT_EQ(data.saveCount, 0);

    Step(0.2f);  // the line goes when the stars leave
    EXPECT_EQ(board->GetLine().GetPositionCount(), 0);
    EXPECT_FALSE(board->IsCheckingSelectedTiles()) << "direction 0: no movement wait";
    EXPECT_TRUE(board->CheckIfBusy()) << "stars still in flight";
    Settle();
    EXPECT_EQ(progIndicator.starCount, 5);
    EXPECT_EQ(audio.Count("coin"), 5);
    EXPECT_EQ(vibration.count, 2 + 5);
    EXPECT_EQ(gameScreen.boardCompleteCount, 0);
}

TEST_F(BoardMatch, LineCornersAndStarCountsFollowThePath) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        CellPos a, b;
        int stars;
        std::vector<CellPos> corners;
    };
    const Case cases[] = {
        {"Neighbours", {"11", "23", "32"}, {1, 1}, {2, 1}, 2, {{1, 1}, {2, 1}}},
        {"StraightAcrossGaps", {"1..1", "2332"}, {1, 1}, {4, 1}, 4, {{1, 1}, {4, 1}}},
        // Across seven cells of the top row: up into the ring, along it and down.
        {"UThroughTheRing", {"1234561", "7654327"}, {1, 1}, {7, 1}, 9, {{1, 1}, {1, 0}, {7, 0}, {7, 1}}},
    };
    for (const Case& c : cases) {
        Deal(c.rows);
        board->OnTilePressed(View(c.a.col, c.a.row));
        board->OnTileClicked(View(c.a.col, c.a.row));
        board->OnTileReleased(View(c.a.col, c.a.row));
        Tap(c.b.col, c.b.row);
        Step(0.15f);
        EXPECT_EQ(board->GetStarCount(), c.stars) << c.name;
        std::vector<Engine::Vec2> corners;
        for (CellPos p : c.corners) corners.push_back(CellCentre(*board, p.col, p.row));
        EXPECT_EQ(board->GetLine().GetPoints(), corners) << c.name;
        Settle();
    }
}

TEST_F(BoardMatch, LineIsDrawnAtFourTenthsOfTheBoardScale) {
    board->Destroy();
    Frame();
    MakeBoard(BoardArt{}, 4.0f, 100.0f);  // 4 columns are 10.78 wide: scale 4 / 10.78
    Deal({"1..1", "2332"});
    const float scale = board->GetLocalScale().x;
    ASSERT_LT(scale, 0.5f);
    Tap(1, 1);
    Tap(4, 1);
    Step(0.15f);
    EXPECT_NEAR(board->GetLine().GetWorldWidth(), 0.4f * scale, 1e-5f);
}

TEST_F(BoardMatch, StarsFlyOneAfterAnotherAlongTheirCurve) {
    Deal({"1..1", "2332"});
    Tap(1, 1);
    Tap(4, 1);
    Step(0.15f);
    // The four stars, in path order.
    std::vector<BoardStar*> stars;
    for (const auto& child : board->GetStarsContainer().GetChildren())
        stars.push_back(static_cast<BoardStar*>(child.get()));
    ASSERT_EQ(stars.size(), 4u);
    std::vector<float> expectedLanding;
    for (int k = 0; k < 4; ++k) {
        const Engine::Vec2 start = stars[static_cast<std::size_t>(k)]->GetWorldPosition();
        expectedLanding.push_back(0.3f + 0.09f * static_cast<float>(k) +
                                  (progIndicator.starPos - start).Length() / 22.0f);
    }
    // The first star's own progress, read from its spin (630 degrees per
    // second over its whole flight).
    float t = 0.15f;
    BoardStar* first = stars[0];
    const Engine::Vec2 start = first->GetWorldPosition();
    const float duration = expectedLanding[0] - 0.3f;
    const auto progress = [&] { return first->GetLocalRotation() / (630.0f * duration); };
    while (progress() < 0.5f) {
        Frame();
        t += FRAME;
    }
    EXPECT_NEAR(progress() * duration, t - 0.3f, 2.5f * FRAME) << "spins from the start of the flight";
    EXPECT_FLOAT_EQ(first->GetLocalScale().x, 1.0f);
    // Off the straight line: the curve's control points bend it.
    const Engine::Vec2 mid = first->GetWorldPosition();
    const Engine::Vec2 chord = progIndicator.starPos - start;
    const float offLine = std::fabs(chord.x * (mid.y - start.y) - chord.y * (mid.x - start.x)) / chord.Length();
    EXPECT_GT(offLine, 0.5f);
    while (progress() < 0.9f - FRAME / duration) {
        Frame();
        t += FRAME;
    }
    EXPECT_FLOAT_EQ(first->GetLocalScale().x, 1.0f) << "full size until the last tenth";
    Frame();
    t += FRAME;
    Frame();
    t += FRAME;
    ASSERT_LT(progress(), 1.0f);
    EXPECT_NEAR(first->GetLocalScale().x, 1.0f - 0.5f * (progress() - 0.9f) / 0.1f, 0.02f)
        << "shrinks towards half size";

    // Landing times: one star counted, one coin and one vibration each.
    std::vector<float> landing;
    int landed = 0;
    while (landed < 4 && t < 5.0f) {
        Frame();
        t += FRAME;
        while (progIndicator.starCount > landed) {
            landing.push_back(t);
            ++landed;
        }
    }
    ASSERT_EQ(landing.size(), 4u);
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(landing[static_cast<std::size_t>(k)], expectedLanding[static_cast<std::size_t>(k)], 2.5f * FRAME)
            << k;
    Frame();
    EXPECT_EQ(board->GetStarCount(), 0) << "stars are destroyed on arrival";
}

TEST_F(BoardMatch, TheLastPairCompletesTheBoardOnceItsMovementEnds) {
    Deal({"1.1"}, 2, 1);  // level 2 slides left
    Tap(1, 1);
    Tap(3, 1);
    Step(0.35f);
    EXPECT_EQ(gameScreen.boardCompleteCount, 1);
    EXPECT_TRUE(board->CheckIfBusy()) << "the win waits for the stars";
    Settle();
    EXPECT_EQ(gameScreen.boardCompleteCount, 1);
    EXPECT_EQ(gameScreen.outOfMovesCount, 0);
}

TEST_F(BoardMatch, DuringTheFirstPauseTheMatchedPairStaysSelected) {
    Deal({"11.2", "3.32", "4554"});
    Tap(1, 1);
    Tap(2, 1);
    Step(0.05f);
    Tap(4, 1);  // ignored: two tiles are selected
    EXPECT_FALSE(View(4, 1)->IsSelected());
    Tap(1, 1);  // deselects A, which is removed all the same
    EXPECT_EQ(board->GetSelectedTiles().size(), 1u);
    Tap(1, 2);  // now a tile can be selected beside B
    Step(0.1f);
    EXPECT_TRUE(Tile(1, 1)->IsEmpty());
    EXPECT_TRUE(Tile(2, 1)->IsEmpty());
    ASSERT_EQ(board->GetSelectedTiles().size(), 1u);
    EXPECT_EQ(board->GetSelectedTiles()[0], Tile(1, 2));
    EXPECT_TRUE(View(1, 2)->IsSelected());
    Settle();
}

TEST_F(BoardMatch, APairSelectedDuringTheWaitsIsTestedRightAfterTheMovement) {
    // Level 2 slides left: after the 1s go, row 2 closes its gap in one
    // cell's slide (2.76 / 25 = 0.11 s).
    Deal({"1.1.", "2.32"}, 2, 1);
    Tap(1, 1);
    Tap(3, 1);
    Step(0.15f);  // the line is up
    Tap(1, 2);
    Tap(4, 2);
    EXPECT_EQ(board->GetSelectedTiles().size(), 2u);
    Step(0.2f);  // 0.35 s: sliding
    EXPECT_EQ(audio.Count("matchFound"), 1) << "not tested before the first pair's movement ends";
    EXPECT_EQ(Tile(3, 2), board->GetSelectedTiles()[1]) << "the selected tile slid with its record";
    Step(0.1f);  // 0.45 s
    EXPECT_EQ(audio.Count("matchFound"), 2);
    Settle();
    EXPECT_EQ(BoardText(*board), (std::vector<std::string>{"....", "3..."}));
    EXPECT_EQ(gameScreen.boardCompleteCount, 0);
}

TEST_F(BoardMatch, CompletionIsCheckedOnlyAfterTheLastSelectedPair) {
    Deal({"1122"});
    Tap(1, 1);
    Tap(2, 1);
    Step(0.15f);
    Tap(3, 1);
    Tap(4, 1);
    Step(0.18f);
    EXPECT_EQ(gameScreen.boardCompleteCount, 0) << "the first pair leaves tiles";
    EXPECT_EQ(gameScreen.outOfMovesCount, 0);
    Settle();
    EXPECT_EQ(gameScreen.boardCompleteCount, 1);
}

TEST_F(BoardMatch, TheOutOfMovesTestRunsOnceAfterTheLastPairWhetherItJoinsOrNot) {
    // A first pair is joined; a second pair is tapped during its waits. The
    // board is tested for moves once, after the second pair, whatever became
    // of it; a refusal on its own changes nothing and tests nothing.
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::vector<CellPos> taps;  // the first pair, then the pair tapped during its waits
        int matches;
        int outOfMoves;
    };
    const Case cases[] = {
        {"RefusedSecondPairOnAStuckBoard", {"11", "23", "32"}, {{1, 1}, {2, 1}, {1, 2}, {2, 2}}, 1, 1},
        {"RefusedSecondPairWithMovesLeft", {"11", "22", "33"}, {{1, 1}, {2, 1}, {1, 2}, {1, 3}}, 1, 0},
        {"JoinedSecondPairLeavingNoMove", {"11", "22", "34", "43"}, {{1, 1}, {2, 1}, {1, 2}, {2, 2}}, 2, 1},
        {"RefusedPairAloneOnAStuckBoard", {"12", "21"}, {{1, 1}, {2, 1}}, 0, 0},
    };
    for (const Case& c : cases) {
        gameScreen.outOfMovesCount = 0;
        tooltips.shown.clear();
        audio.played.clear();
        Deal(c.rows, 20);
        gameScreen.remoteFreeShuffle = 0;
        Tap(c.taps[0].col, c.taps[0].row);
        Tap(c.taps[1].col, c.taps[1].row);
        if (c.taps.size() > 2) {
            Step(0.15f);
            Tap(c.taps[2].col, c.taps[2].row);
            Tap(c.taps[3].col, c.taps[3].row);
            EXPECT_EQ(board->GetSelectedTiles().size(), 2u) << c.name;
        }
        Settle();
        EXPECT_EQ(audio.Count("matchFound"), c.matches) << c.name;
        EXPECT_TRUE(board->GetSelectedTiles().empty()) << c.name;
        EXPECT_EQ(gameScreen.outOfMovesCount, c.outOfMoves) << c.name;
        // Level 20 without free shuffles: the tip points at the shuffle button.
        EXPECT_EQ(tooltips.shown.size(), static_cast<std::size_t>(c.outOfMoves)) << c.name;
    }
}

TEST_F(BoardMatch, ASpecialPairResetsItsScheduleAndSaves) {
    data.showLevels[Constants::TILE_TYPE_ICE] = 12;
    Deal({"II", "12", "21"}, 12);
    Tap(1, 1);
    Tap(2, 1);
    Step(0.15f);
    EXPECT_EQ(data.GetSpecialTileShowLevel(Constants::TILE_TYPE_ICE), -1);
    EXPECT_EQ(data.saveCount, 1);
    EXPECT_EQ(timeIndicator.freezeCount, 1);
    Settle();
}

TEST_F(BoardMatch, TheRoutineRunsOnceAndTakesUpEachPairInTurn) {
    Deal({"1122", "3344"});
    Tap(1, 1);
    Tap(2, 1);
    Step(0.15f);
    Tap(1, 2);
    Tap(2, 2);
    Tap(3, 1);  // a third tap while two are selected: ignored
    EXPECT_EQ(board->GetSelectedTiles().size(), 2u);
    EXPECT_TRUE(board->IsCheckingSelectedTiles());
    Settle();
    EXPECT_EQ(BoardText(*board), (std::vector<std::string>{"..22", "..44"}));
    EXPECT_EQ(audio.Count("matchFound"), 2);
    EXPECT_EQ(progIndicator.starCount, 4);
}

}  // namespace
}  // namespace Vandelorp::Board::Testing
