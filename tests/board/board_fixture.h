// A board driven without a window: recording stand-ins for everything the
// board calls, and a clock, tween manager, routine scheduler and scene stepped
// at 1/60 s like the headless game.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/board_file.h"
#include "board/board_tile_view.h"
#include "board/free_shuffle_rule.h"
#include "core/constants.h"
#include "engine/clock.h"
#include "engine/routine_scheduler.h"
#include "engine/scene.h"
#include "engine/tween_manager.h"
#include "harness/fake_board_screen.h"

namespace Vandelorp::Board::Testing {

using Utils::Constants;
using ScreenState = Constants::ScreenState;
using PendingBoardActions = Constants::PendingBoardActions;

// Keeps the player data in memory and leaves its fields public, so a test can set a state before
// dealing and read it afterwards.
class FakeData : public IBoardData {
public:
    // A type that was never shown has no entry and reads as -1.
    int GetSpecialTileShowLevel(int tileType) const override {
        const auto it = showLevels.find(tileType);
        return it == showLevels.end() ? -1 : it->second;
    }
    void IncrementSpecialTileShowLevel(int tileType) override {
        // The first increment stores 0, since the lookup gives -1. C++17 evaluates the right side
        // of an assignment before the left; if operator[] ran first, it would insert a 0 and the
        // result would be 1.
        showLevels[tileType] = GetSpecialTileShowLevel(tileType) + 1;
    }
    void ResetSpecialTileShowLevel(int tileType) override { showLevels[tileType] = -1; }
    int GetKeyCount() const override { return keyCount; }
    bool SaveLocalData() override {
        ++saveCount;
        return true;
    }
    bool CheckIfCanShowDailyReward() const override { return isDailyRewardAvailable; }
    // Counts 0, 1 and 2 allow the tip and 3 stops it. BoardFixture raises the count when a tooltip
    // is shown.
    bool CheckIfCanShowOutOfMovesTip() const override { return outOfMovesTipShowCount < 3; }
    bool CheckIfCanShowCustomizeTip() const override { return customizeTipShowCount <= 0; }
    int GetWallpaperIndex() const override { return wallpaperIndex; }

    std::map<int, int> showLevels;
    int keyCount = 0;
    int saveCount = 0;
    bool isDailyRewardAvailable = false;
    int outOfMovesTipShowCount = 0;
    int customizeTipShowCount = 0;
    int wallpaperIndex = 3;
};

// Counts the events it is told of. Showing a room also changes screenState, and nothing in this
// class sets it back to GAME, so a test that goes on after a room has to do that itself.
class FakeGameScreen : public IBoardGameScreen {
public:
    void OnBoardComplete() override { ++boardCompleteCount; }
    bool CheckIfAllowedToShowRoom() const override { return isAllowedToShowRoom; }
    ScreenState GetScreenState() const override { return screenState; }
    void IncrementOutOfMovesCount() override { ++outOfMovesCount; }
    // Asks the real rule instead of giving a canned answer, so the result follows from the level,
    // the out-of-moves count and the remote value, which a test can set.
    bool CheckIfFreeShuffleAllowed() const override {
        return FreeShuffleRule::IsAllowed(levelNum, outOfMovesCount, remoteFreeShuffle);
    }
    void OnBoardFreeShufflePerformed() override { ++freeShuffleCount; }
    void OnBoardOutOfMoves() override { ++outOfMovesEventCount; }
    void ShowChestRoom() override {
        ++chestRoomCount;
        screenState = ScreenState::GAME_CHEST_ROOM;
    }
    void ShowFreeGiftRoom() override {
        ++freeGiftRoomCount;
        screenState = ScreenState::GAME_FREE_GIFT_ROOM;
    }
    bool IsDarkMode() const override { return isDarkMode; }

    int boardCompleteCount = 0;
    bool isAllowedToShowRoom = true;
    ScreenState screenState = ScreenState::GAME;
    int outOfMovesCount = 0;
    int levelNum = 1;
    long long remoteFreeShuffle = 1;
    int freeShuffleCount = 0;
    int outOfMovesEventCount = 0;
    int chestRoomCount = 0;
    int freeGiftRoomCount = 0;
    bool isDarkMode = false;
};

class FakeTimeIndicator : public IBoardTimeIndicator {
public:
    void AddSeconds(float seconds) override { addedSeconds.push_back(seconds); }
    void Freeze() override { ++freezeCount; }
    Engine::Vec2 GetClockPos() const override { return clockPos; }

    std::vector<float> addedSeconds;
    int freezeCount = 0;
    Engine::Vec2 clockPos{-4.0f, 10.0f};
};

class FakeProgIndicator : public IBoardProgIndicator {
public:
    Engine::Vec2 GetStarPos() const override { return starPos; }
    void IncrementStarCount() override { ++starCount; }

    Engine::Vec2 starPos{0.5f, 10.5f};
    int starCount = 0;
};

// Works on the FakeData it is given, not on a copy, so a collected key shows up in the data too.
// The data must outlive this object.
class FakeDash : public IBoardDash {
public:
    explicit FakeDash(FakeData& data) : data(data) {}
    Engine::Vec2 GetVacantChestKeyPos() const override { return keySlotPos; }
    // Returns true whenever the count stands at the maximum after the call. The key that fills the
    // last slot is counted and saved and gives true; a further one changes no count and saves
    // nothing, but still gives true. keyArrivals goes up in both cases.
    bool OccupyVacantChestKey() override {
        if (data.keyCount < Constants::KEY_COUNT_MAX) {
            ++data.keyCount;
            data.SaveLocalData();
        }
        ++keyArrivals;
        return data.keyCount == Constants::KEY_COUNT_MAX;
    }
    void PlayButtonShakeAnim(Constants::DashButtonType buttonType) override { shakes.push_back(buttonType); }

    FakeData& data;
    Engine::Vec2 keySlotPos{0.0f, -10.0f};
    int keyArrivals = 0;
    std::vector<Constants::DashButtonType> shakes;
};

using Vandelorp::Testing::FakeCheers;
using Vandelorp::Testing::FakeTooltips;

// A shown dialog stays open until the test clears isShowing, and pending dialogs are stored
// without being opened in turn.
class FakeDialogs : public IBoardDialogs {
public:
    bool IsShowing() const override { return isShowing; }
    void ShowSurpriseUnlockDialog() override {
        shown.push_back(Constants::DialogType::SURPRISE_UNLOCK);
        isShowing = true;
    }
    void ShowDailyRewardDialog() override {
        shown.push_back(Constants::DialogType::DAILY_REWARD);
        isShowing = true;
    }
    void AddToPendingDialogList(Constants::DialogType type, bool isAddToStartOfList) override {
        // A type already waiting keeps its place, even when the caller asks for the start: with
        // {A, B} pending, adding B at the start leaves {A, B}.
        if (std::find(pending.begin(), pending.end(), type) != pending.end()) return;
        if (isAddToStartOfList) {
            pending.insert(pending.begin(), type);
        } else {
            pending.push_back(type);
        }
    }

    bool isShowing = false;
    std::vector<Constants::DialogType> shown;
    std::vector<Constants::DialogType> pending;
};

// The sounds share one list, so a test can check their order as well as how often each was played.
class FakeAudio : public IBoardAudio {
public:
    void PlayClick() override { played.push_back("click"); }
    void PlayCoin() override { played.push_back("coin"); }
    void PlayDealBoard() override { played.push_back("dealBoard"); }
    void PlayEarn() override { played.push_back("earn"); }
    void PlayExplosion() override { played.push_back("explosion"); }
    void PlayExtraTime() override { played.push_back("extraTime"); }
    void PlayHint() override { played.push_back("hint"); }
    void PlayMatchFound() override { played.push_back("matchFound"); }
    void PlayMatchNotFound() override { played.push_back("matchNotFound"); }
    void PlayShuffle() override { played.push_back("shuffle"); }

    int Count(const std::string& sound) const {
        return static_cast<int>(std::count(played.begin(), played.end(), sound));
    }
    std::vector<std::string> played;
};

class FakeVibration : public IBoardVibration {
public:
    void Vibrate() override { ++count; }
    int count = 0;
};

// Icon sprites for tests that do not draw: the board only needs as many as
// the set has icons.
inline std::vector<Engine::Sprite> PlainIconSet(int count) {
    return std::vector<Engine::Sprite>(static_cast<std::size_t>(count));
}

// Reads a board drawn as text: one line per row, one code per cell ("." is
// empty). Codes are the tile types (K key, C chest, T clock, B bomb, L
// lightning, S surprise, F fire, I ice; digits 1..9 and letters a..z after
// them for icons 1..35).
inline BoardFile DrawBoard(const std::vector<std::string>& rows) {
    std::vector<int> codes;
    const int cols = rows.empty() ? 0 : static_cast<int>(rows.front().size());
    for (const std::string& row : rows) {
        // EXPECT is used because ASSERT returns without a value, which does not compile in a
        // function that returns a BoardFile.
        EXPECT_EQ(static_cast<int>(row.size()), cols) << "ragged board row: " << row;
        for (char c : row) {
            // Case tells special tiles from icons: C is the chest, c an icon.
            switch (c) {
                case '.':
                    codes.push_back(0);
                    break;
                case 'K':
                    codes.push_back(Constants::TILE_TYPE_KEY);
                    break;
                case 'C':
                    codes.push_back(Constants::TILE_TYPE_CHEST);
                    break;
                case 'T':
                    codes.push_back(Constants::TILE_TYPE_CLOCK);
                    break;
                case 'B':
                    codes.push_back(Constants::TILE_TYPE_BOMB);
                    break;
                case 'L':
                    codes.push_back(Constants::TILE_TYPE_LIGHTNING);
                    break;
                case 'S':
                    codes.push_back(Constants::TILE_TYPE_SURPRISE);
                    break;
                case 'F':
                    codes.push_back(Constants::TILE_TYPE_FIRE);
                    break;
                case 'I':
                    codes.push_back(Constants::TILE_TYPE_ICE);
                    break;
                default:
                    if (c >= '1' && c <= '9') {
                        codes.push_back(c - '0');
                    } else if (c >= 'a' && c <= 'z') {
                        // Icons go on after 9: a is 10, c is 12 and z is 35.
                        codes.push_back(10 + (c - 'a'));
                    } else {
                        ADD_FAILURE() << "unknown board code " << c;
                        // An unknown code fails the test but still fills its cell, so the cells
                        // after it keep their columns.
                        codes.push_back(0);
                    }
            }
        }
    }
    return BoardFile(static_cast<int>(rows.size()), cols, std::move(codes));
}

// The playable cells of the board as text, in the same codes.
inline std::vector<std::string> BoardText(const Board& board) {
    std::vector<std::string> rows;
    const TileMap& map = board.GetTileMap();
    // Starts at 1 and stops before the last index to leave out the ring. Adding 1 on the left
    // instead of subtracting it on the right keeps the unsigned size of an empty map from wrapping
    // round.
    for (std::size_t r = 1; r + 1 < map.size(); ++r) {
        std::string line;
        for (std::size_t c = 1; c + 1 < map[r].size(); ++c) {
            const int t = map[r][c]->GetType();
            switch (t) {
                case 0:
                    line += '.';
                    break;
                case Constants::TILE_TYPE_KEY:
                    line += 'K';
                    break;
                case Constants::TILE_TYPE_CHEST:
                    line += 'C';
                    break;
                case Constants::TILE_TYPE_CLOCK:
                    line += 'T';
                    break;
                case Constants::TILE_TYPE_BOMB:
                    line += 'B';
                    break;
                case Constants::TILE_TYPE_LIGHTNING:
                    line += 'L';
                    break;
                case Constants::TILE_TYPE_SURPRISE:
                    line += 'S';
                    break;
                case Constants::TILE_TYPE_FIRE:
                    line += 'F';
                    break;
                case Constants::TILE_TYPE_ICE:
                    line += 'I';
                    break;
                default:
                    // The inverse of DrawBoard for icons 1 to 35: 9 gives '9', 10 gives 'a' and 12
                    // gives 'c'.
                    line += t <= 9 ? static_cast<char>('0' + t) : static_cast<char>('a' + t - 10);
            }
        }
        rows.push_back(line);
    }
    return rows;
}

// Artwork with as many frames as the real atlases (the frames draw nothing),
// so effects last as long as in the game: explosion and fire 0.5 s,
// lightning 0.4 s.
inline BoardArt FrameCountArt() {
    BoardArt art;
    const auto frames = [](int n) { return std::vector<Engine::Sprite>(static_cast<std::size_t>(n)); };
    // Frame counts set the effect times: 10 frames in 0.5 s and 8 in 0.4 s both make 20 frames a
    // second. Changing a count shifts the timing that tests step through.
    art.keyFrames = art.chestFrames = art.clockFrames = art.bombFrames = art.lightningFrames = frames(8);
    art.explosionFrames = art.fireFrames = frames(10);
    art.lightningEffectFrames = frames(8);
    return art;
}

// Google Test makes a new fixture for each test, so its members start afresh. Their order matters:
// they are built in the order they are declared, so the clock has to stand before the scheduler
// and the data before the dash.
class BoardFixture : public ::testing::Test {
protected:
    static constexpr float FRAME = Engine::Clock::HEADLESS_FRAME_DELTA;

    BoardFixture() : scheduler(clock), dash(data) {
        // Each tip shown counts in the player data, as the real tooltips do.
        tooltips.onShow = [this](Constants::TooltipType type) {
            if (type == Constants::TooltipType::CUSTOMIZE) {
                ++data.customizeTipShowCount;
            } else {
                ++data.outOfMovesTipShowCount;
            }
        };
    }

    void SetUp() override { MakeBoard(FrameCountArt()); }

    // SetUp has already made a board when a test body starts. Calling this again points board at a
    // new one, while the scene still holds the earlier one.
    void MakeBoard(BoardArt art, float maxWidth = 100.0f, float maxHeight = 100.0f) {
        auto created = std::make_unique<Board>(tweens, scheduler, std::move(art), rng);
        // The pointer is taken before the move, after which created is null.
        board = created.get();
        scene.GetWorldRoot().AddChild(std::move(created));
        board->Init(BoardCollaborators{data, gameScreen, timeIndicator, progIndicator, dash, tooltips, cheers, dialogs,
                                       audio, vibration},
                    maxWidth, maxHeight);
    }

    // Deals a drawn layout on level `level` (no animation is waited for).
    void Deal(const std::vector<std::string>& rows, int level = 1, int direction = 0, int iconCount = 20) {
        // The level is set first so that the free shuffle rule sees the level being dealt.
        gameScreen.levelNum = level;
        // A failed ASSERT leaves this helper, not the test that called it.
        ASSERT_TRUE(board->StartLevelWithLayout(level, DrawBoard(rows), direction, PlainIconSet(iconCount)));
    }

    // One frame of the headless game: routines, tweens, node updates, removals.
    void Frame() {
        // The clock goes first, so the routines and tweens of this frame see the new time. The
        // scene ends the frame last, after its nodes have been updated.
        clock.Advance(FRAME, FRAME);
        scheduler.Update();
        tweens.Update(clock);
        scene.Update(clock.GetFrameTime());
        scene.EndFrame();
    }
    void Step(float seconds) {
        // Rounded, not cut off: 0.5 s divided by 1/60 s may come out just under 30 in floating
        // point and would lose a frame. Less than half a frame steps nothing.
        const int frames = static_cast<int>(std::lround(seconds / FRAME));
        for (int i = 0; i < frames; ++i) Frame();
    }
    // Runs frames until the board is no longer busy (at most `limit` seconds).
    void Settle(float limit = 20.0f) {
        // An idle board runs no frame, since busy is checked first. The limit keeps a board that
        // does not settle from hanging the test; 20 s is about 1200 frames.
        for (float t = 0; t < limit && board->CheckIfBusy(); t += FRAME) Frame();
        ASSERT_FALSE(board->CheckIfBusy()) << "the board stayed busy for " << limit << " s";
    }

    // Takes the column first and counts the ring: (1, 1) is the first character of the first drawn
    // row, and column 0 belongs to the ring.
    BoardTile* Tile(int col, int row) const { return board->GetTile(col, row); }
    BoardTileView* View(int col, int row) const { return Board::GetView(Tile(col, row)); }
    // A tap on the tile on playable cell (col, row), 1-based like the map.
    void Tap(int col, int row) { board->OnTileClicked(View(col, row)); }

    // A fixed seed gives the same draws on each run. One more or one fewer draw in the board
    // shifts the later ones.
    Utils::RandomSource rng{12345};
    Engine::Clock clock;
    Engine::TweenManager tweens;
    Engine::RoutineScheduler scheduler;
    // Declared after the clock, tweens and scheduler, so it is destroyed before them, and they
    // still exist while the board it owns is torn down.
    Engine::Scene scene;
    FakeData data;
    FakeGameScreen gameScreen;
    FakeTimeIndicator timeIndicator;
    FakeProgIndicator progIndicator;
    FakeDash dash;
    FakeTooltips tooltips;
    FakeCheers cheers;
    FakeDialogs dialogs;
    FakeAudio audio;
    FakeVibration vibration;
    Board* board = nullptr;
};

}  // namespace Vandelorp::Board::Testing
