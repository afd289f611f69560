// The slide after a match: the four directions, the rotating pattern, slide
// speed and duration, the ring that never takes a tile, and the map's cell
// types that follow every record.
#include "board_fixture.h"

namespace Vandelorp::Board::Testing {
namespace {

using BoardMovement = BoardFixture;

constexpr float CELL_SLIDE = Constants::TILE_PITCH / 25.0f;  // 0.1104 s

TEST_F(BoardMovement, RowsCompactLeftAndRight) {
    struct Case {
        const char* name;
        int direction;
        std::vector<std::string> after;
        int cellsOfLongestSlide;
    };
    const std::vector<std::string> before{".1.2.", "3....", "....4", "56789"};
    const Case cases[] = {
        {"Left", 1, {"12...", "3....", "4....", "56789"}, 4},
        {"Right", 3, {"...12", "....3", "....4", "56789"}, 4},
    };
    for (const Case& c : cases) {
        Deal(before, 2, c.direction);
        const float duration = board->MoveTiles();
        EXPECT_EQ(BoardText(*board), c.after) << c.name;
        EXPECT_NEAR(duration, c.cellsOfLongestSlide * CELL_SLIDE, 1e-4f) << c.name;
    }
}

TEST_F(BoardMovement, ColumnsCompactUpAndDown) {
    const std::vector<std::string> before{".1.", "2.3", "..4", "5.."};
    Deal(before, 3, 2);
    EXPECT_NEAR(board->MoveTiles(), 2 * CELL_SLIDE, 1e-4f);
    EXPECT_EQ(BoardText(*board), (std::vector<std::string>{"213", "5.4", "...", "..."}));
    Deal(before, 5, 4);
    EXPECT_NEAR(board->MoveTiles(), 3 * CELL_SLIDE, 1e-4f);
    EXPECT_EQ(BoardText(*board), (std::vector<std::string>{"...", "...", "2.3", "514"}));
}

TEST_F(BoardMovement, TilesKeepTheirOrderAndEmptyRecordsFillTheFarSide) {
    Deal({".1.2."}, 2, 1);
    const BoardTile* one = Tile(2, 1);
    const BoardTile* two = Tile(4, 1);
    const BoardTile* empties[] = {Tile(1, 1), Tile(3, 1), Tile(5, 1)};
    EXPECT_NEAR(board->MoveTiles(), 2 * CELL_SLIDE, 1e-4f);
    EXPECT_EQ(Tile(1, 1), one);
    EXPECT_EQ(Tile(2, 1), two);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Tile(3 + i, 1), empties[i]) << i;
        // Empty records are placed at once.
        EXPECT_EQ(View(3 + i, 1)->GetPos(), Tile(3 + i, 1)->GetPos());
    }
    for (int col = 0; col <= 6; ++col) {
        for (int row = 0; row <= 2; ++row) {
            EXPECT_EQ(Tile(col, row)->GetCol(), col);
            EXPECT_EQ(Tile(col, row)->GetRow(), row);
        }
    }
}

TEST_F(BoardMovement, LinesWithoutGapsOrWithoutTilesAreLeftAlone) {
    Deal({"123", "...", "456"}, 2, 1);
    std::vector<const BoardTile*> before;
    for (const TileRow& row : board->GetTileMap())
        for (const auto& tile : row) before.push_back(tile.get());
    EXPECT_EQ(board->MoveTiles(), 0.0f);
    std::vector<const BoardTile*> after;
    for (const TileRow& row : board->GetTileMap())
        for (const auto& tile : row) after.push_back(tile.get());
    EXPECT_EQ(after, before);
}

TEST_F(BoardMovement, TilesSlideAtTwentyFiveUnitsASecondAndNeverIntoTheRing) {
    Deal({"...1"}, 2, 1);
    const BoardPoint start = View(4, 1)->GetPos();
    const float duration = board->MoveTiles();
    EXPECT_NEAR(duration, 3 * CELL_SLIDE, 1e-4f);
    BoardTileView* view = View(1, 1);
    EXPECT_EQ(Tile(1, 1)->GetType(), 1) << "the record takes its new cell at once";
    Step(duration / 2);
    const float travelled = start.x - view->GetPos().x;
    EXPECT_NEAR(travelled, 25.0f * duration / 2, 25.0f * 1.5f * FRAME);
    Step(duration / 2 + 2 * FRAME);
    EXPECT_EQ(view->GetPos(), Tile(1, 1)->GetPos());
    EXPECT_EQ(Tile(1, 1)->GetPos(), BoardTile::GetCellCenter(1, 1, Tile(1, 1)->GetXOffset(), Tile(1, 1)->GetYOffset()));
    for (const TileRow& row : board->GetTileMap()) {
        EXPECT_TRUE(row.front()->IsEmpty());
        EXPECT_TRUE(row.back()->IsEmpty());
    }
}

TEST_F(BoardMovement, RotatingLevelsTurnLeftUpRightDownAndStartAgainOnANewLevel) {
    // One tile in the middle of a 3 x 3 board shows where each move sends it.
    const std::vector<std::string> lone{"...", ".1.", "..."};
    const std::vector<std::vector<std::string>> expected{
        {"...", "1..", "..."},  // left
        {"1..", "...", "..."},  // up
        {"..1", "...", "..."},  // right
        {"...", "...", "..1"},  // down
        {"...", "...", "1.."},  // left again
    };
    Deal(lone, 6, 5);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(board->GetTileRotatePhase(), static_cast<int>(i % 4) + 1);
        board->MoveTiles();
        EXPECT_EQ(BoardText(*board), expected[i]) << "move " << i;
    }
    EXPECT_EQ(board->GetTileRotatePhase(), 2);
    // The next level (or the same one again) starts at left.
    board->Clear();
    Deal(lone, 12, 5);
    EXPECT_EQ(board->GetTileRotatePhase(), 1);
    board->MoveTiles();
    EXPECT_EQ(BoardText(*board), expected[0]);
}

TEST_F(BoardMovement, EveryMatchOfARotatingLevelAdvancesThePhase) {
    Deal({"1122", "3344", "5566"}, 6, 5);
    // Left after the first match: the 2s close up to the left.
    Tap(1, 1);
    Tap(2, 1);
    Settle();
    EXPECT_EQ(board->GetTileRotatePhase(), 2);
    EXPECT_EQ(BoardText(*board), (std::vector<std::string>{"22..", "3344", "5566"}));
    // Up after the second: the 3s go, the 5s and 6s rise.
    Tap(1, 2);
    Tap(2, 2);
    Settle();
    EXPECT_EQ(board->GetTileRotatePhase(), 3);
    EXPECT_EQ(BoardText(*board), (std::vector<std::string>{"2244", "5566", "...."}));
}

// The searches read the map's flat cell types and its sets of cells by type;
// every match, special tile, slide and shuffle must leave them matching the
// records cell for cell.
TEST_F(BoardMovement, TheCellTypesFollowEveryMatchSpecialTileSlideAndShuffle) {
    const std::vector<std::string> layout{"12345B12", "6789L345", "abcFab6c", "7KB89TIL", "KdeFdeTI"};
    for (int direction = 0; direction <= 5; ++direction) {
        Deal(layout, 20, direction);
        ASSERT_TRUE(board->GetTileMap().IsCellTypesInSync()) << "direction " << direction << " dealt";
        for (int step = 0; step < 40 && BoardHelper::GetRemainingTilesCount(board->GetTileMap()) > 0; ++step) {
            gameScreen.screenState = ScreenState::GAME;  // back from any room a chest or key opened
            if (const auto pair = BoardHelper::FindRandomPairTiles(board->GetTileMap(), rng)) {
                Tap(pair->first->GetCol(), pair->first->GetRow());
                Tap(pair->second->GetCol(), pair->second->GetRow());
            } else {
                board->PerformShuffle(true);
            }
            Settle();
            ASSERT_TRUE(board->GetTileMap().IsCellTypesInSync())
                << "direction " << direction << " step " << step << "\n"
                << ::testing::PrintToString(BoardText(*board));
        }
    }
}

}  // namespace
}  // namespace Vandelorp::Board::Testing
