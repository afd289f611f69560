// Frame-thread cost of one whole match on a dealt 14 x 8 board: the tap that
// starts the match routine, then every frame until the board is quiet again
// (routine steps, the line, stars in flight, effects, the slide and the
// out-of-moves test), stepped at 1/60 s like the headless game. Drawing is
// not included; the scene's node updates (looping special tiles) are.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <vector>

#include "board/board.h"
#include "board/board_tile_view.h"
#include "core/random_source.h"
#include "engine/clock.h"
#include "engine/routine_scheduler.h"
#include "engine/scene.h"
#include "engine/tween_manager.h"

namespace {

using namespace Vandelorp;
using namespace Vandelorp::Board;
using Utils::Constants;
using BoardNode = Vandelorp::Board::Board;

// Stand-ins that do what the game's components do to the board (hold keys,
// answer "allowed", count) and nothing else.
struct QuietGame : IBoardData,
                   IBoardGameScreen,
                   IBoardTimeIndicator,
                   IBoardProgIndicator,
                   IBoardDash,
                   IBoardTooltips,
                   IBoardCheers,
                   IBoardDialogs,
                   IBoardAudio,
                   IBoardVibration {
    int dueType = 0;
    int dueLevel = -1;
    int stars = 0;
    int GetSpecialTileShowLevel(int type) const override { return type == dueType ? dueLevel : -1; }
    void IncrementSpecialTileShowLevel(int) override {}
    void ResetSpecialTileShowLevel(int) override {}
    int GetKeyCount() const override { return 0; }
    bool SaveLocalData() override { return true; }
    bool CheckIfCanShowDailyReward() const override { return false; }
    bool CheckIfCanShowOutOfMovesTip() const override { return false; }
    bool CheckIfCanShowCustomizeTip() const override { return false; }
    int GetWallpaperIndex() const override { return 1; }
    void OnBoardComplete() override {}
    bool CheckIfAllowedToShowRoom() const override { return true; }
    Constants::ScreenState GetScreenState() const override { return Constants::ScreenState::GAME; }
    void IncrementOutOfMovesCount() override {}
    bool CheckIfFreeShuffleAllowed() const override { return true; }
    void OnBoardFreeShufflePerformed() override {}
    void OnBoardOutOfMoves() override {}
    void ShowChestRoom() override {}
    void ShowFreeGiftRoom() override {}
    bool IsDarkMode() const override { return false; }
    void AddSeconds(float) override {}
    void Freeze() override {}
    Engine::Vec2 GetClockPos() const override { return {-4, 10}; }
    Engine::Vec2 GetStarPos() const override { return {0.3f, 10.6f}; }
    void IncrementStarCount() override { ++stars; }
    Engine::Vec2 GetVacantChestKeyPos() const override { return {0, -10}; }
    bool OccupyVacantChestKey() override { return false; }
    void PlayButtonShakeAnim(Constants::DashButtonType) override {}
    void Show(Constants::TooltipType) override {}
    bool IsShowing() const override { return false; }
    bool IsShownCustomizeTooltip() const override { return true; }
    void OnConnectionFound(int) override {}
    void ShowSurpriseUnlockDialog() override {}
    void ShowDailyRewardDialog() override {}
    void AddToPendingDialogList(Constants::DialogType, bool) override {}
    void PlayClick() override {}
    void PlayCoin() override {}
    void PlayDealBoard() override {}
    void PlayEarn() override {}
    void PlayExplosion() override {}
    void PlayExtraTime() override {}
    void PlayHint() override {}
    void PlayMatchFound() override {}
    void PlayMatchNotFound() override {}
    void PlayShuffle() override {}
    void Vibrate() override {}
};

class MatchRig {
public:
    explicit MatchRig(int specialType) : scheduler(clock), rng(2024), specialType(specialType) {
        BoardArt art;
        const auto frames = [](int n) { return std::vector<Engine::Sprite>(static_cast<std::size_t>(n)); };
        art.keyFrames = art.chestFrames = art.clockFrames = art.bombFrames = art.lightningFrames = frames(8);
        art.explosionFrames = art.fireFrames = frames(10);
        art.lightningEffectFrames = frames(8);
        auto created = std::make_unique<BoardNode>(tweens, scheduler, std::move(art), rng);
        board = created.get();
        scene.GetWorldRoot().AddChild(std::move(created));
        board->Init(BoardCollaborators{game, game, game, game, game, game, game, game, game, game}, 12.65f, 17.7f);
    }

    // A fresh board of level 24 (rotating slides) with the special pair,
    // dealt and settled.
    void Deal() {
        game.dueType = specialType;
        game.dueLevel = 24;
        board->StartLevel(24, 8, 14, 12, 5, std::vector<Engine::Sprite>(15));
        Settle();
    }

    // The pair to match next: the special pair while it is there, else any
    // joinable pair; none when the board must be dealt again.
    std::optional<TilePair> NextPair() {
        if (specialType != 0) {
            std::vector<BoardTile*> specials;
            for (const TileRow& row : board->GetTileMap())
                for (const auto& tile : row)
                    if (tile->GetType() == specialType) specials.push_back(tile.get());
            // Shuffle until the special pair can be joined.
            for (int attempt = 0; specials.size() == 2 && attempt < 100; ++attempt) {
                if (BoardHelper::FindConnection(board->GetTileMap(), *specials[0], *specials[1]))
                    return TilePair{specials[0], specials[1]};
                board->PerformShuffle(false);
                Settle();
            }
        }
        if (BoardHelper::GetRemainingTilesCount(board->GetTileMap()) < 8) return std::nullopt;
        return BoardHelper::FindRandomPairTiles(board->GetTileMap(), rng);
    }

    // The match itself: the taps, then frames until the board is quiet.
    int Match(const TilePair& pair) {
        board->OnTileClicked(BoardNode::GetView(pair.first));
        board->OnTileClicked(BoardNode::GetView(pair.second));
        return Settle();
    }

    int Settle() {
        int frames = 0;
        while ((board->CheckIfBusy() || tweens.GetActiveCount() > 0) && frames < 600) {
            Frame();
            ++frames;
        }
        return frames;
    }

    void Frame() {
        clock.Advance(Engine::Clock::HEADLESS_FRAME_DELTA, Engine::Clock::HEADLESS_FRAME_DELTA);
        scheduler.Update();
        tweens.Update(clock);
        scene.Update(clock.GetFrameTime());
        scene.EndFrame();
    }

private:
    Engine::Clock clock;
    Engine::TweenManager tweens;
    Engine::RoutineScheduler scheduler;
    Engine::Scene scene;
    Utils::RandomSource rng;
    QuietGame game;
    BoardNode* board = nullptr;
    int specialType;
};

void RunMatches(benchmark::State& state, int specialType) {
    MatchRig rig(specialType);
    rig.Deal();
    long long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<TilePair> pair = rig.NextPair();
        if (!pair || (specialType != 0 && pair->first->GetType() != specialType)) {
            rig.Deal();
            pair = rig.NextPair();
        }
        state.ResumeTiming();
        if (!pair) continue;
        frames += rig.Match(*pair);
    }
    state.counters["frames_per_match"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["us_per_frame"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                           benchmark::Counter::kIs1000);
}

// An icon pair on a rotating level: line, stars, slide, out-of-moves test.
void BM_MatchIconPair(benchmark::State& state) {
    RunMatches(state, 0);
}
BENCHMARK(BM_MatchIconPair)->Unit(benchmark::kMillisecond);

// A lightning pair: the largest icon group blown away, its explosions and
// extra stars, then the slide.
void BM_MatchLightningPair(benchmark::State& state) {
    RunMatches(state, Constants::TILE_TYPE_LIGHTNING);
}
BENCHMARK(BM_MatchLightningPair)->Unit(benchmark::kMillisecond);

// A bomb pair: neighbours paired off across the board and blown away.
void BM_MatchBombPair(benchmark::State& state) {
    RunMatches(state, Constants::TILE_TYPE_BOMB);
}
BENCHMARK(BM_MatchBombPair)->Unit(benchmark::kMillisecond);

}  // namespace
