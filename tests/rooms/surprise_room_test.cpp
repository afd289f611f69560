// The surprise room: the board from the surprise set, its match routine's
// differences from the main board's, hint and shuffle, out of moves, and the
// rewards of its 60-star bar claimed once the last star has landed.
#include "rooms/surprise_room.h"

#include <map>

#include "board/board_helper.h"
#include "board/board_line.h"
#include "board/board_tile_view.h"
#include "engine/clock.h"
#include "room_fixture.h"
#include "rooms/surprise_room_board.h"

namespace Vandelorp::Testing {
namespace {

using Board::BoardTile;
using GameScreen::SurpriseRoom;
using GameScreen::SurpriseRoomBoard;
using Utils::Constants;

class SurpriseRoomTest : public RoomFixture {
protected:
    // Builds the room; with isRealScreen the real game screen stands behind it
    // and its star bar, dash and rewards are the real ones.
    void Build(bool isRealScreen) {
        if (isRealScreen) {
            BuildBackdrop();
            realBar = backdrop->MakeRoomProgIndicator(Constants::ProgIndicatorType::SURPRISE_ROOM);
            parts.roomProgIndicator = realBar.get();
            parts.dash = &backdrop->GetDash();
        } else {
            fakeBar.Attach(*screenRoot);
            parts.roomProgIndicator = &fakeBar;
            parts.dash = &dash;
        }
        parts.tooltips = &tooltips;
        parts.cheers = &cheers;
        room = screenRoot->CreateChild<SurpriseRoom>();
        room->SetLocalPosition(Engine::Vec3{0, 0, 2});
        ASSERT_TRUE(room->Init(context, parts, headerScale));
    }

    SurpriseRoomBoard& Board() { return room->GetRoomBoard(); }

    // Re-deals the board from a set of `count` icons.
    void DealWithSetOf(int count) {
        std::vector<Engine::Sprite> sprites(static_cast<std::size_t>(count), boardArt.star);
        Board().Init(*room, *parts.roomProgIndicator, *context.audioManager, *context.vibrationManager,
                     context.layout.boardMaxWidth, context.layout.boardMaxHeight, sprites);
        ASSERT_TRUE(Board().StartLevel(SurpriseRoom::BOARD_COLS, SurpriseRoom::BOARD_ROWS));
    }

    std::map<int, int> TilesByType() {
        std::map<int, int> byType;
        for (const auto& row : Board().GetTileMap())
            for (const auto& tile : row)
                if (!tile->IsEmpty()) ++byType[tile->GetType()];
        return byType;
    }

    void Click(BoardTile* tile) {
        ASSERT_NE(tile, nullptr);
        Tap(*room, *tile->GetView());
    }

    // Gives every row pairs of neighbours: (1,2), (3,4), (5,6) share a type.
    void MakeAllPairsAdjacent() {
        int type = 1;
        for (int row = 1; row <= SurpriseRoom::BOARD_ROWS; ++row) {
            for (int col = 1; col <= SurpriseRoom::BOARD_COLS; col += 2, ++type) {
                for (int c : {col, col + 1}) {
                    BoardTile* tile = Board().GetTile(c, row);
                    tile->GetView()->SetIconAndType(boardArt.star, (type - 1) % 13 + 1, true);
                }
            }
        }
    }

    // Gives the board one joinable pair, of type 1 on (1,1) and (2,1), and
    // makes every other pair unjoinable, also once that pair is gone: each
    // has a tile inside the board that nothing empty touches and whose
    // partner is not beside it. Returns two tiles of different types.
    std::pair<BoardTile*, BoardTile*> MakeStuckOnceTheFirstPairGoes() {
        const auto isInner = [](int col, int row) {
            return col >= 2 && col <= SurpriseRoom::BOARD_COLS - 1 && row >= 2 && row <= SurpriseRoom::BOARD_ROWS - 1 &&
                   !(col == 2 && row == 2);  // beside the first pair's cell (2,1)
        };
        std::vector<BoardTile*> inner, outer;
        for (int row = 1; row <= SurpriseRoom::BOARD_ROWS; ++row) {
            for (int col = 1; col <= SurpriseRoom::BOARD_COLS; ++col) {
                if (row == 1 && col <= 2) continue;
                (isInner(col, row) ? inner : outer).push_back(Board().GetTile(col, row));
            }
        }
        const auto setType = [this](BoardTile* tile, int type) {
            tile->GetView()->SetIconAndType(boardArt.star, type, true);
        };
        setType(Board().GetTile(1, 1), 1);
        setType(Board().GetTile(2, 1), 1);
        // 27 inner tiles and 25 outer ones: the first and last inner tiles
        // (far apart) are one pair, the others each pair with an outer tile.
        int type = 2;
        setType(inner.front(), type);
        setType(inner.back(), type++);
        for (std::size_t i = 0; i < outer.size(); ++i, ++type) {
            setType(inner[i + 1], type);
            setType(outer[i], type);
        }
        return {outer[0], outer[1]};
    }

    FakeRoomProgIndicator fakeBar;
    std::unique_ptr<RoomProgIndicatorAdapter> realBar;
    FakeRoomDash dash;
    FakeTooltips tooltips;
    FakeCheers cheers;
    SurpriseRoom::Parts parts;
    SurpriseRoom* room = nullptr;
};

TEST_F(SurpriseRoomTest, ShowingPlacesTheFourRewardsOnASixtyStarBarAndStartsTheMusic) {
    Build(false);
    room->Show();
    EXPECT_EQ(fakeBar.rewards, (std::vector<std::pair<int, float>>{{1, 40.f}, {1, 60.f}, {2, 80.f}, {2, 100.f}}));
    EXPECT_EQ(fakeBar.maxStarCount, 60);
    EXPECT_EQ(fakeBar.levelNum, GetData().GetLevelNum());
    EXPECT_EQ(Board().GetTileMap().size(), 11u);
    EXPECT_EQ(Board().GetTileMap()[0].size(), 8u);
    EXPECT_EQ(Board::BoardHelper::GetRemainingTilesCount(Board().GetTileMap()), 54);
    EXPECT_TRUE(Parts().GetAudioManager().GetMusicAudioSource()->IsPlaying());
    room->Hide();
    EXPECT_FALSE(Parts().GetAudioManager().GetMusicAudioSource()->IsPlaying());
    EXPECT_GE(fakeBar.clearCount, 1);
    EXPECT_TRUE(Board().GetTileMap().empty());
}

TEST_F(SurpriseRoomTest, ASetOfThirtyGivesTwentySevenIconsTwiceEach) {
    Build(false);
    room->Show();
    DealWithSetOf(30);
    const std::map<int, int> byType = TilesByType();
    EXPECT_EQ(byType.size(), 27u);
    for (const auto& [type, count] : byType) EXPECT_EQ(count, 2) << "icon " << type;
}

TEST_F(SurpriseRoomTest, ASetOfTenCyclesSevenIconsThreeTimesAndThreeTwice) {
    Build(false);
    room->Show();
    DealWithSetOf(10);
    const std::map<int, int> byType = TilesByType();
    EXPECT_EQ(byType.size(), 10u);
    int six = 0, four = 0;
    for (const auto& [type, count] : byType) {
        six += count == 6;
        four += count == 4;
    }
    EXPECT_EQ(six, 7);
    EXPECT_EQ(four, 3);
}

TEST_F(SurpriseRoomTest, AnEmptySurpriseSetDealsNothingAndTheRoomLeavesAtOnce) {
    Build(false);
    std::vector<Engine::Sprite> none;
    Board().Init(*room, fakeBar, *context.audioManager, *context.vibrationManager, 10, 10, none);
    room->Show();
    EXPECT_TRUE(Board().GetTileMap().empty());
    // A room without a board could never be finished: it hands the level back.
    ASSERT_TRUE(scenario->RunUntil([&] { return host.Count("HideSurpriseRoom") == 1; }, 1));
}

TEST_F(SurpriseRoomTest, FiftyFourStarsOfAdjacentPairsPayTwoHintsAndAShuffleAfterTheLastStar) {
    Build(true);
    backdrop->SetScreenState(Utils::Constants::ScreenState::GAME_SURPRISE_ROOM);
    room->Show();
    scenario->Advance(1.0);  // the deal
    MakeAllPairsAdjacent();
    const int hints = GetData().GetHintCount();
    const int shuffles = GetData().GetShuffleCount();
    for (int row = 1; row <= SurpriseRoom::BOARD_ROWS; ++row) {
        for (int col = 1; col <= SurpriseRoom::BOARD_COLS; col += 2) {
            Click(Board().GetTile(col, row));
            Click(Board().GetTile(col + 1, row));
            ASSERT_TRUE(scenario->RunUntil([&] { return !Board().IsCheckingSelectedTiles(); }, 2));
        }
    }
    EXPECT_EQ(Board::BoardHelper::GetRemainingTilesCount(Board().GetTileMap()), 0);
    EXPECT_TRUE(cheers.lengths.size() == 27 &&
                std::all_of(cheers.lengths.begin(), cheers.lengths.end(), [](int l) { return l == 2; }));
    // Nothing is claimed while stars are still on their way.
    EXPECT_GT(Board().GetStarCount(), 0);
    EXPECT_EQ(GetData().GetHintCount(), hints);
    ASSERT_TRUE(scenario->RunUntil([&] { return Board().GetStarCount() == 0; }, 10));
    scenario->Frames(2);
    EXPECT_FLOAT_EQ(realBar->GetStarPerc(), 54.0f / 60.0f);
    EXPECT_EQ(GetData().GetHintCount(), hints + 2);
    EXPECT_EQ(GetData().GetShuffleCount(), shuffles + 1);
    EXPECT_EQ(cloudSave.saveCount, 1);
    // The room leaves once the reward flights have landed, with the earn sound.
    EXPECT_EQ(host.Count("HideSurpriseRoom"), 0);
    NewClips();
    ASSERT_TRUE(scenario->RunUntil([&] { return host.Count("HideSurpriseRoom") == 1; }, 5));
    const std::vector<std::string> clips = NewClips();
    EXPECT_NE(std::find(clips.begin(), clips.end(), "earn"), clips.end());
}

TEST_F(SurpriseRoomTest, TheLineShowsForThreeTenthsOfASecondAndEveryPathPointIsAStar) {
    Build(false);
    room->Show();
    scenario->Advance(1.0);
    MakeAllPairsAdjacent();
    Click(Board().GetTile(1, 1));
    Click(Board().GetTile(2, 1));
    const Engine::Clock& clock = GetEngine().GetClock();
    ASSERT_TRUE(scenario->RunUntil([&] { return Board().GetLine().GetPositionCount() > 0; }, 1));
    const double shownAt = clock.GetGameTime();
    EXPECT_EQ(Board().GetLine().GetPositionCount(), 2);
    EXPECT_EQ(Board().GetStarCount(), 2);
    ASSERT_TRUE(scenario->RunUntil([&] { return Board().GetLine().GetPositionCount() == 0; }, 1));
    // The main board's line goes after 0.2 s; this one after 0.3 s (within a frame).
    EXPECT_NEAR(clock.GetGameTime() - shownAt, 0.3, 1.5 / 60);
    ASSERT_TRUE(scenario->RunUntil([&] { return Board().GetStarCount() == 0; }, 5));
    EXPECT_EQ(fakeBar.starCount, 2);
}

TEST_F(SurpriseRoomTest, APairTappedDuringTheWaitIsCheckedByTheSameRoutine) {
    Build(false);
    room->Show();
    scenario->Advance(1.0);
    MakeAllPairsAdjacent();
    Click(Board().GetTile(1, 1));
    Click(Board().GetTile(2, 1));
    // During the pause the pair stays selected; once removed, a new pair is
    // chosen while the line shows.
    scenario->Advance(0.15);
    Click(Board().GetTile(3, 1));
    Click(Board().GetTile(4, 1));
    EXPECT_EQ(Board().GetSelectedTiles().size(), 2u);
    ASSERT_TRUE(scenario->RunUntil([&] { return !Board().IsCheckingSelectedTiles(); }, 3));
    EXPECT_TRUE(Board().GetTile(3, 1)->IsEmpty());
    EXPECT_TRUE(Board().GetTile(4, 1)->IsEmpty());
    EXPECT_EQ(cheers.lengths.size(), 2u);
}

TEST_F(SurpriseRoomTest, AFailedPairShakesAndIsDeselected) {
    Build(false);
    room->Show();
    scenario->Advance(1.0);
    MakeAllPairsAdjacent();
    NewClips();
    Click(Board().GetTile(1, 1));
    Click(Board().GetTile(3, 1));  // another type
    EXPECT_TRUE(Board().GetSelectedTiles().empty());
    EXPECT_FALSE(Board().IsCheckingSelectedTiles());
    EXPECT_FALSE(Board().GetTile(1, 1)->IsEmpty());
    const std::vector<std::string> clips = NewClips();
    EXPECT_NE(std::find(clips.begin(), clips.end(), "matchNotFound"), clips.end());
}

TEST_F(SurpriseRoomTest, ASecondHintIsRefusedWhileTheFirstPairIsHighlighted) {
    Build(false);
    room->Show();
    EXPECT_TRUE(room->PerformHint());
    ASSERT_EQ(Board().GetHintTiles().size(), 2u);
    EXPECT_FALSE(room->PerformHint());
    // A shuffle clears the hint; then a hint is possible again.
    EXPECT_TRUE(room->PerformShuffle());
    EXPECT_TRUE(Board().GetHintTiles().empty());
    EXPECT_TRUE(room->PerformHint());
}

TEST_F(SurpriseRoomTest, HintAndShuffleAreRefusedWhileAPairIsChecked) {
    Build(false);
    room->Show();
    scenario->Advance(1.0);
    MakeAllPairsAdjacent();
    Click(Board().GetTile(1, 1));
    Click(Board().GetTile(2, 1));
    ASSERT_TRUE(Board().IsCheckingSelectedTiles());
    EXPECT_FALSE(room->PerformHint());
    EXPECT_FALSE(room->PerformShuffle());
}

TEST_F(SurpriseRoomTest, OutOfMovesShufflesForFreeOrShowsTheTipOrShakesTheShuffleButton) {
    Build(false);
    room->Show();
    // 1. A free shuffle: no tip, no shake.
    host.isFreeShuffleAllowed = true;
    room->OnBoardOutOfMoves();
    EXPECT_EQ(host.outOfMovesCount, 1);
    EXPECT_TRUE(tooltips.shown.empty());
    EXPECT_TRUE(dash.shaken.empty());
    // 2. The tip while it may still be shown.
    host.isFreeShuffleAllowed = false;
    ASSERT_TRUE(GetData().CheckIfCanShowOutOfMovesTip());
    room->OnBoardOutOfMoves();
    EXPECT_EQ(tooltips.shown, std::vector<Constants::TooltipType>{Constants::TooltipType::OUT_OF_MOVES});
    // 3. Then the shuffle button shakes.
    while (GetData().CheckIfCanShowOutOfMovesTip()) GetData().IncrementOutOfMovesTipShowCount();
    room->OnBoardOutOfMoves();
    EXPECT_EQ(dash.shaken, std::vector<Constants::DashButtonType>{Constants::DashButtonType::SHUFFLE});
    EXPECT_EQ(host.outOfMovesCount, 3);
    // 4. No shuffle left and no video to earn one: shuffled for free, or the room could not be finished.
    GetData().AddToShuffleCount(-GetData().GetShuffleCount());
    ads.isReady = false;
    room->OnBoardOutOfMoves();
    EXPECT_EQ(dash.shaken.size(), 1u);
    EXPECT_EQ(GetData().GetShuffleCount(), 0);
    EXPECT_EQ(host.outOfMovesCount, 4);
}

TEST_F(SurpriseRoomTest, ARefusedPairTappedWhileAMatchFinishesStillLeadsToTheOutOfMovesHandling) {
    // The two tiles tapped during the first pair's waits cannot be joined,
    // and the board the first pair leaves has no move.
    struct Case {
        const char* name;
        bool isFreeShuffleAllowed;
        bool isTipSpent;
        bool isShuffled;
        bool isTip;
        bool isShake;
    };
    const Case cases[] = {
        {"FreeShuffle", true, false, true, false, false},
        {"Tip", false, false, false, true, false},
        {"ShuffleButtonShakes", false, true, false, false, true},
    };
    Build(false);
    for (const Case& c : cases) {
        host.outOfMovesCount = 0;
        host.isFreeShuffleAllowed = c.isFreeShuffleAllowed;
        tooltips.shown.clear();
        dash.shaken.clear();
        while (c.isTipSpent && GetData().CheckIfCanShowOutOfMovesTip()) GetData().IncrementOutOfMovesTipShowCount();
        room->Show();
        scenario->Advance(1.0);
        const auto [other, another] = MakeStuckOnceTheFirstPairGoes();
        // The layout's claim: with the first pair gone no pair is joinable.
        for (int col : {1, 2}) Board().GetTile(col, 1)->SetType(0);
        ASSERT_FALSE(Board::BoardHelper::FindRandomPairTiles(Board().GetTileMap())) << c.name;
        for (int col : {1, 2}) Board().GetTile(col, 1)->SetType(1);

        Click(Board().GetTile(1, 1));
        Click(Board().GetTile(2, 1));
        scenario->Advance(0.15);
        Click(other);
        Click(another);
        ASSERT_EQ(Board().GetSelectedTiles().size(), 2u) << c.name;
        ASSERT_TRUE(scenario->RunUntil([&] { return !Board().IsCheckingSelectedTiles(); }, 3)) << c.name;
        EXPECT_TRUE(Board().GetTile(1, 1)->IsEmpty()) << c.name;
        EXPECT_FALSE(other->IsEmpty()) << c.name;
        EXPECT_TRUE(Board().GetSelectedTiles().empty()) << c.name;
        EXPECT_EQ(host.outOfMovesCount, 1) << c.name;
        EXPECT_EQ(Board::BoardHelper::FindRandomPairTiles(Board().GetTileMap()).has_value(), c.isShuffled) << c.name;
        EXPECT_EQ(tooltips.shown.size(), c.isTip ? 1u : 0u) << c.name;
        EXPECT_EQ(dash.shaken.size(), c.isShake ? 1u : 0u) << c.name;
        room->Hide();
    }
}

TEST_F(SurpriseRoomTest, OnlyTheRoomsTilesAreTouchable) {
    Build(false);
    room->Show();
    BoardTile* tile = Board().GetTile(1, 1);
    EXPECT_TRUE(room->IsTouchable(*tile->GetView()));
    EXPECT_FALSE(room->IsTouchable(*room));
    Engine::SceneNode stranger(Board::BoardTileView::NODE_NAME);
    EXPECT_FALSE(room->IsTouchable(stranger));
}

}  // namespace
}  // namespace Vandelorp::Testing
