// The player's move as every board plays it.
#include "board/match_sequence.h"

#include <algorithm>

#include "board/board_helper.h"
#include "board/board_line.h"
#include "board/board_star.h"
#include "board/board_tile_view.h"
#include "engine/routine_owner.h"
#include "engine/scene_node.h"

namespace Vandelorp::Board {

using Engine::Routine;
using Engine::WaitSeconds;

namespace {

// Plays a player's move from the taps to the landing stars, and handles hints and shuffles around
// it. Taps fill a selection of at most two tiles; the second one starts a coroutine that looks for
// a path, removes the pair, draws the line and sends the stars, calling the hooks at each stage.
// The selection, the hint list and the checking flag are shared between the taps and the suspended
// coroutine, and the flag keeps a second run from starting. Attach has to come before any hint,
// shuffle or match, since these use the pointers it stores.
bool Erase(std::vector<BoardTile*>& list, const BoardTile* tile) {
    const auto it = std::find(list.begin(), list.end(), tile);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

}  // namespace

MatchSequence::MatchSequence(Engine::TweenManager& tweens_, Engine::RoutineOwner& routines_, MatchHooks& hooks_,
                             Timing timing_)
    : tweens(tweens_), routines(routines_), hooks(hooks_), timing(timing_) {}

// Keeps addresses only, so the objects passed in must outlive their use here. The selection and
// hint lists are not touched; Reset does that.
void MatchSequence::Attach(Engine::SceneNode& board_, TileMap& tileMap_, Engine::SceneNode& starsContainer_,
                           BoardLine& line_, const Engine::Sprite& starSprite_) {
    board = &board_;
    tileMap = &tileMap_;
    starsContainer = &starsContainer_;
    line = &line_;
    starSprite = &starSprite_;
}

// Empties the lists without calling the tiles, so frames and glows stay as they are and the
// records may already be gone.
void MatchSequence::Reset() {
    selectedTilesList.clear();
    hintTilesList.clear();
    isCheckingSelectedTiles = false;
}

// Reduces a path to its ends and bends. When a point differs from the last kept corner in both x
// and y, the point before it was the bend: (0,0) (1,0) (2,0) (2,1) (2,2) gives (0,0) (2,0) (2,2).
// The comparison is exact, so points on one segment must share the very same coordinate. A path of
// one point yields that point twice.
std::vector<BoardPoint> MatchSequence::CollectCorners(const PathPoints& path) {
    std::vector<BoardPoint> corners;
    if (path.empty()) return corners;
    corners.push_back(path.front());
    for (std::size_t i = 1; i < path.size(); ++i) {
        if (path[i].x != corners.back().x && path[i].y != corners.back().y) corners.push_back(path[i - 1]);
    }
    corners.push_back(path.back());
    return corners;
}

// --- Selection ----------------------------------------------------------------

void MatchSequence::OnTileClicked(BoardTile& tile) {
    // With one pair per run, taps are dropped until the routine ends; otherwise they are collected
    // during its waits and played by the same run.
    if (timing.isOnePairPerRun && isCheckingSelectedTiles) return;
    if (tile.IsEmpty()) return;
    if (std::find(selectedTilesList.begin(), selectedTilesList.end(), &tile) != selectedTilesList.end()) {
        tile.GetView()->SetAsSelected(false);
        Erase(selectedTilesList, &tile);
        hooks.OnSelectionChanged();
    } else if (selectedTilesList.size() < 2) {
        tile.GetView()->SetAsSelected(true);
        selectedTilesList.push_back(&tile);
        hooks.OnSelectionChanged();
    }
    // The routine's first part runs inside this call: the tutorial's script
    // reads the selection right after it.
    if (selectedTilesList.size() == 2 && !isCheckingSelectedTiles) routines.Start(CheckIfSelectedTilesConnected());
}

// Unlike a tap, neither this nor Deselect calls OnSelectionChanged.
void MatchSequence::ClearSelectedTiles() {
    while (!selectedTilesList.empty()) {
        if (BoardTileView* view = selectedTilesList.back()->GetView()) view->SetAsSelected(false);
        selectedTilesList.pop_back();
    }
}

bool MatchSequence::Deselect(BoardTile& tile) {
    if (!Erase(selectedTilesList, &tile)) return false;
    if (BoardTileView* view = tile.GetView()) view->SetAsSelected(false);
    return true;
}

// --- Hint and shuffle -----------------------------------------------------------

void MatchSequence::ClearHintTiles() {
    while (!hintTilesList.empty()) {
        if (BoardTileView* view = hintTilesList.back()->GetView()) view->SetAsHint(false);
        hintTilesList.pop_back();
    }
}

// Leaves the glow as it is. If the other hinted tile is still listed, PerformHint goes on
// refusing.
void MatchSequence::ForgetHint(const BoardTile& tile) {
    Erase(hintTilesList, &tile);
}

bool MatchSequence::PerformHint(Utils::RandomSource& rng) {
    if (isCheckingSelectedTiles || !hintTilesList.empty()) return false;
    const std::optional<TilePair> pair = BoardHelper::FindRandomPairTiles(*tileMap, rng);
    if (!pair) return false;
    for (BoardTile* tile : {pair->first, pair->second}) {
        tile->GetView()->SetAsHint(true);
        hintTilesList.push_back(tile);
    }
    // Reached only once a pair is found, so a failed request leaves the player's selection alone.
    ClearSelectedTiles();
    return true;
}

bool MatchSequence::Shuffle(Utils::RandomSource& rng) {
    // Selection and hint are dropped before the attempt, so they are gone even when the shuffle
    // fails and returns false.
    ClearSelectedTiles();
    ClearHintTiles();
    const ShuffleResult result = BoardHelper::ShuffleTiles(*tileMap, rng);
    if (!result) return false;
    for (TileRow& row : *tileMap) {
        for (auto& tile : row) {
            BoardTileView* view = tile->GetView();
            if (!view) continue;
            // Empty tiles are synced as well, since their records may have moved too; the pop is
            // for visible ones.
            view->SyncToTile();
            if (!tile->IsEmpty()) view->PlayShuffleAnim();
        }
    }
    return true;
}

// --- The match routine -----------------------------------------------------------

BoardStar* MatchSequence::CreateStar(BoardPoint pos) {
    auto* star = starsContainer->CreateChild<BoardStar>(tweens, *starSprite);
    star->SetLocalPosition(Engine::Vec2{pos.x, pos.y});
    return star;
}

// The flag is set before the first wait, so taps made while the routine sleeps cannot start
// another. The loop tests the selection again after each pair, which lets two tiles picked during
// the waits follow in the same run.
Routine MatchSequence::CheckIfSelectedTilesConnected() {
    isCheckingSelectedTiles = true;
    hooks.OnCheckStarted();
    // A pair was removed since the board was last tested for completion and
    // moves, and when the last removed pair's last star lands.
    bool isBoardChanged = false;
    float lastStarLanding = 0.0f;
    while (selectedTilesList.size() == 2) {
        MatchedPair pair;
        pair.tileA = selectedTilesList[0];
        pair.tileB = selectedTilesList[1];
        std::optional<PathPoints> path;
        if (pair.tileA->GetType() == pair.tileB->GetType())
            path = BoardHelper::FindConnection(*tileMap, *pair.tileA, *pair.tileB);
        if (!path) {
            for (auto it = selectedTilesList.rbegin(); it != selectedTilesList.rend(); ++it) {
                if (BoardTileView* view = (*it)->GetView()) {
                    view->SetAsSelected(false);
                    hooks.OnTileRefused(*view);
                    view->PlayShakeAnim();
                }
            }
            // Emptying the list is what ends the loop here: there is no wait on this branch, and
            // the same pair would be refused endlessly.
            selectedTilesList.clear();
            hooks.OnMatchNotFound();
            continue;
        }
        pair.path = std::move(*path);
        hooks.OnMatchFound();
        // The pair stays selected for this pause, so a tap on a third tile is
        // ignored; a tap on A or B deselects it, and the pair goes all the same.
        co_await WaitSeconds(timing.matchFoundWait);

        // Removal. A tile selected meanwhile stays selected.
        pair.tileType = pair.tileA->GetType();
        // Any removal ends the hint, even when the hinted pair is a different one.
        ClearHintTiles();
        // SetAsEmpty sets the record's type to 0, so the pair's type has to be saved before this.
        pair.tileA->GetView()->SetAsEmpty();
        pair.tileB->GetView()->SetAsEmpty();
        // Erased one by one because the selection may have changed during the pause: if A was
        // deselected and C tapped, the list holds B and C, the first call finds nothing and C
        // remains.
        Erase(selectedTilesList, pair.tileA);
        Erase(selectedTilesList, pair.tileB);
        std::vector<BoardPoint> extraStarPositions;
        hooks.OnPairRemoved(pair, extraStarPositions);

        // A star on every path point, then one per further point.
        const int pplCount = static_cast<int>(pair.path.size());
        const int pplMaxIndex = pplCount - 1;
        std::vector<BoardStar*> starList;
        for (const BoardPoint& p : pair.path) starList.push_back(CreateStar(p));
        for (const BoardPoint& p : extraStarPositions) starList.push_back(CreateStar(p));
        line->Draw(CollectCorners(pair.path), board->GetLocalScale().x);
        hooks.OnLineDrawn(pplCount);
        co_await WaitSeconds(timing.lineWait);

        // Flight: path star k leaves after k steps, every further star after
        // as many steps as the path has points.
        line->Clear();
        const Engine::Vec2 target = hooks.GetStarTarget();
        // Restarted for each removed pair, so the end hook gets the last pair's time; a refused
        // pair after it leaves the value alone.
        lastStarLanding = 0.0f;
        // Copied out because the landing callbacks can run after this pass of the loop, when pair
        // no longer exists.
        const int tileType = pair.tileType;
        for (int k = 0; k < static_cast<int>(starList.size()); ++k) {
            // With 4 path points, stars 0 to 3 leave after 0, 1, 2 and 3 steps, and the further
            // ones together after 4.
            const float delay = timing.starDelayStep * static_cast<float>(std::min(k, pplCount));
            // True for a single star: further stars have indexes from pplCount up.
            const bool isLastPathStar = k == pplMaxIndex;
            lastStarLanding = std::max(lastStarLanding, starList[static_cast<std::size_t>(k)]->AnimToPos(
                                                            target, delay, [this, tileType, isLastPathStar] {
                                                                hooks.OnStarLanded(tileType, isLastPathStar);
                                                            }));
        }
        const float effectWait = hooks.OnStarsSent(pair);
        // A hook that returns 0 lets the routine go straight on without suspending.
        if (effectWait > 0.0f) co_await WaitSeconds(effectWait);
        const float doneWait = hooks.OnPairDone();
        if (doneWait > 0.0f) co_await WaitSeconds(doneWait);

        isBoardChanged = true;
    }
    // The flag is still set during this hook, so a PerformHint call from inside it is refused.
    hooks.OnCheckEnded(isBoardChanged, lastStarLanding);
    isCheckingSelectedTiles = false;
}

}  // namespace Vandelorp::Board
