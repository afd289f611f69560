// The board of the level being played.
#include "board/board.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "board/board_clock.h"
#include "board/board_explosion.h"
#include "board/board_fire.h"
#include "board/board_key.h"
#include "board/board_lightning.h"
#include "board/board_line.h"
#include "board/board_tile_view.h"
#include "core/log.h"
#include "engine/routine_scheduler.h"
#include "engine/tween_manager.h"

namespace Vandelorp::Board {

using Engine::Routine;
using Engine::SceneNode;
using Engine::Vec2;
using Engine::WaitUntil;
using Utils::Constants;
using Utils::Log;
using Utils::SpecialTile;
using Utils::SpecialTileEffect;
using Utils::SpecialTiles;

namespace {

// Deals a level, passes taps to the match sequence and carries out what follows a joined pair.
// StartLevel and StartLevelWithLayout fill tileMap, whose records hold the state of the play, and
// give each record a view under tilesContainer. The match object then calls back through the
// hooks: OnPairRemoved runs the special effect and leaves clocks and a wait for OnStarsSent, and
// OnPairDone slides the tiles. Rooms and dialogs queue in pendingActionsList, first in, first out.
// Init must come before a level starts, because the work is done through the collaborators in
// refs.
constexpr int DIRECTION_NONE = 0;
constexpr int DIRECTION_LEFT = 1;
constexpr int DIRECTION_UP = 2;
constexpr int DIRECTION_RIGHT = 3;
constexpr int DIRECTION_DOWN = 4;
// Not a direction of its own: MoveTiles replaces it with tileRotatePhase, which runs through the
// four values above.
constexpr int DIRECTION_ROTATING = 5;

// Compares addresses, so two tiles of the same type count as different.
bool Contains(const std::vector<BoardTile*>& list, const BoardTile* tile) {
    return std::find(list.begin(), list.end(), tile) != list.end();
}

}  // namespace

Board::Board(Engine::TweenManager& tweens_, Engine::RoutineScheduler& scheduler, BoardArt art_,
             Utils::RandomSource& rng_)
    : SceneNode(NODE_NAME),
      tweens(tweens_),
      rng(rng_),
      art(std::move(art_)),
      match(tweens_, routines, *this, {MATCH_FOUND_WAIT, Constants::TILE_MOVE_DURATION, STAR_DELAY_STEP}) {
    // The containers and the line have to exist before match.Attach below, which is given
    // references to them.
    tilesContainer = CreateChild<SceneNode>("Tiles");
    line = CreateChild<BoardLine>();
    starsContainer = CreateChild<SceneNode>("Stars");
    customContainer = CreateChild<SceneNode>("Custom");
    match.Attach(*this, tileMap, *starsContainer, *line, art.star);
    routines.SetScheduler(scheduler);
}

Board::~Board() {
    // The routines read this board in their wait conditions, so they stop before anything they use
    // goes away.
    routines.StopAll();
    // tileMap is a member and is destroyed before the child nodes, which belong to the SceneNode
    // base. The views let go of their records first, so that none is left pointing to a freed one.
    for (const auto& child : tilesContainer->GetChildren()) {
        if (auto* view = dynamic_cast<BoardTileView*>(child.get())) view->DetachTile();
    }
}

// --- Set-up -----------------------------------------------------------------

void Board::Init(const BoardCollaborators& collaborators, float maxWidth_, float maxHeight_) {
    // A second Init replaces the collaborators. Until the first one refs is empty, and BeginLevel
    // refuses to start a level.
    refs.emplace(collaborators);
    maxWidth = maxWidth_;
    maxHeight = maxHeight_;
    match.Reset();
    extraStarsPosList.clear();
    pendingActionsList.clear();
    iconTypeCount = 0;
    tileMoveDirection = DIRECTION_NONE;
    tileRotatePhase = 1;
    secondsElapsedSinceNoConnection = 0;
    secondsElapsedSinceStartLevel = 0;
}

// The common first step of both ways to start a level. Everything that can fail is tested before
// the old board is cleared, so a refused start leaves the current level as it was.
bool Board::BeginLevel(int levelNum_, int totalCols_, int totalRows_, int tileMoveDirection_,
                       std::vector<Engine::Sprite>&& iconSetSpriteList_) {
    if (!refs) {
        Log::Error("board: a level was started before the board was initialised");
        return false;
    }
    if (iconSetSpriteList_.empty()) {
        Log::Error("board: cannot deal level " + std::to_string(levelNum_) + ": the icon set has no icons");
        return false;
    }
    // Clear sets the sizes, the direction and the counters back, so it has to run before the new
    // level's values are stored.
    if (!tileMap.empty()) Clear();
    levelNum = levelNum_;
    // A negative size counts as 0, so the cell count worked out from it cannot be negative either.
    totalCols = std::max(0, totalCols_);
    totalRows = std::max(0, totalRows_);
    iconSetSpriteList = std::move(iconSetSpriteList_);
    tileMoveDirection = tileMoveDirection_;
    secondsElapsedSinceStartLevel = 0;
    return true;
}

// Types go into the deal two at a time, so each one starts with an even count. ChangeIconSet and
// the bomb's pairing are built on that.
bool Board::StartLevel(int levelNum_, int totalCols_, int totalRows_, int iconTypeCount_, int tileMoveDirection_,
                       std::vector<Engine::Sprite> iconSetSpriteList_) {
    // 1. What the level plays with.
    if (!BeginLevel(levelNum_, totalCols_, totalRows_, tileMoveDirection_, std::move(iconSetSpriteList_))) return false;

    // 2. The icon types, in the order drawn.
    const int spriteCount = static_cast<int>(iconSetSpriteList.size());
    // A request for more types than the set has icons is cut down: 30 types from 24 icons give 24.
    // The count comes from the member list, since BeginLevel has moved the parameter's content
    // there.
    int typeCount = std::min(iconTypeCount_, spriteCount);
    if (typeCount < 1) {
        Log::Warning("board: level " + std::to_string(levelNum) + " asks for " + std::to_string(iconTypeCount_) +
                     " icon types; dealing with one");
        typeCount = 1;
    }
    iconTypeCount = typeCount;
    std::vector<int> candidates;
    for (int type = 1; type <= spriteCount; ++type) candidates.push_back(type);
    std::vector<int> chosenTypes;
    for (int i = 0; i < typeCount; ++i) {
        // The result indexes candidates, so Range's upper bound has to be exclusive. Erasing the
        // drawn type keeps it from being chosen twice.
        const int index = rng.Range(0, static_cast<int>(candidates.size()));
        chosenTypes.push_back(candidates[static_cast<std::size_t>(index)]);
        candidates.erase(candidates.begin() + index);
    }

    // 3 and 4. Special pairs first, then icon pairs in the drawn order until
    // every cell has an entry. Pairs only: a board with an odd number of
    // cells leaves its last cell empty rather than deal a tile that can never
    // be matched.
    const int cellCount = totalCols * totalRows;
    // A 5 x 5 board has 25 cells, of which 24 are paired.
    const int pairedCellCount = cellCount - cellCount % 2;
    if (pairedCellCount != cellCount) {
        Log::Warning("board: level " + std::to_string(levelNum) + " has an odd number of cells (" +
                     std::to_string(cellCount) + "); one cell stays empty");
    }
    std::vector<int> typeList;
    typeList.reserve(static_cast<std::size_t>(pairedCellCount) + 2);
    AddSpecialTiles(typeList, pairedCellCount);
    // Special types are added in pairs and stay within pairedCellCount, so the size is even and
    // the loop stops exactly at the limit. With 112 cells, one special pair and 10 types, 55 icon
    // pairs remain: the first five types drawn get 6 pairs each, the other five get 5.
    for (std::size_t i = 0; static_cast<int>(typeList.size()) < pairedCellCount; i = (i + 1) % chosenTypes.size()) {
        typeList.push_back(chosenTypes[i]);
        typeList.push_back(chosenTypes[i]);
    }

    // 5 to 7. Build, show, scale and deal.
    tileMap = BoardHelper::BuildTileMap(totalCols, totalRows, typeList, rng);
    ShowDealtMap();
    return true;
}

// The layout fixes the size and the types, so no icon types are drawn and AddSpecialTiles is not
// called. The type count is taken from the map afterwards.
bool Board::StartLevelWithLayout(int levelNum_, const BoardFile& layout, int tileMoveDirection_,
                                 std::vector<Engine::Sprite> iconSetSpriteList_) {
    if (!BeginLevel(levelNum_, layout.GetTotalCols(), layout.GetTotalRows(), tileMoveDirection_,
                    std::move(iconSetSpriteList_)))
        return false;
    tileMap = layout.BuildTileMap();
    std::vector<int> iconTypes;
    for (const TileRow& row : tileMap) {
        for (const auto& tile : row) {
            // Types of 0 and below are not icons and stay out of the count.
            if (tile->GetType() > 0 &&
                std::find(iconTypes.begin(), iconTypes.end(), tile->GetType()) == iconTypes.end())
                iconTypes.push_back(tile->GetType());
        }
    }
    iconTypeCount = static_cast<int>(iconTypes.size());
    ShowDealtMap();
    return true;
}

// Both starts end here with tileMap filled. The views have to exist before PlayDealAnim, which
// finds them through the records.
void Board::ShowDealtMap() {
    CreateTileViews(IsLightSelectedColor());
    ScaleToFitScreen();
    PlayDealAnim();
    refs->audio.PlayDealBoard();
}

// The exception is a level, not a tile: on exceptionIntroLevel the answer is false whatever else
// is introduced there. AddSpecialTiles passes a type's own intro level, so that the type may
// appear on it, or 0 for no exception. An introLevel of 0 matches no level.
bool Board::CheckIfLevelHasSpecialTileIntro(int levelNum_, int exceptionIntroLevel) {
    if (levelNum_ == exceptionIntroLevel) return false;
    return std::any_of(
        std::begin(SpecialTiles::ALL), std::end(SpecialTiles::ALL),
        [levelNum_](const SpecialTile& tile) { return tile.introLevel > 0 && tile.introLevel == levelNum_; });
}

// Goes through the special types in a fixed order in which earlier ones take precedence: fire,
// bomb and lightning are placed only if nothing before them was. A show level changes here only
// when its type is postponed; for a placed type OnPairRemoved resets it once a pair is joined.
void Board::AddSpecialTiles(std::vector<int>& typeList, int cellCount) {
    IBoardData& data = refs->data;
    const int L = levelNum;
    const int keyCount = data.GetKeyCount();
    bool isPostponed = false;
    // A due type is placed when it may be (and the board has room for the
    // pair), otherwise it becomes due on the next level.
    const auto consider = [&](int type, bool canPlace) {
        // A type that is not due on this level is neither placed nor postponed.
        if (data.GetSpecialTileShowLevel(type) != L) return false;
        // A whole pair has to fit. With a cellCount of 4 and 4 entries in the list, 4 + 2 is more
        // than 4 and the type is postponed.
        if (canPlace && static_cast<int>(typeList.size()) + 2 <= cellCount) {
            typeList.push_back(type);
            typeList.push_back(type);
            return true;
        }
        data.IncrementSpecialTileShowLevel(type);
        isPostponed = true;
        return false;
    };
    const auto isIntro = [L](int exception) { return CheckIfLevelHasSpecialTileIntro(L, exception); };
    constexpr int KEY_INTRO = SpecialTiles::IntroLevel(Constants::TILE_TYPE_KEY);
    constexpr int CHEST_INTRO = SpecialTiles::IntroLevel(Constants::TILE_TYPE_CHEST);
    constexpr int CLOCK_INTRO = SpecialTiles::IntroLevel(Constants::TILE_TYPE_CLOCK);
    constexpr int SURPRISE_INTRO = SpecialTiles::IntroLevel(Constants::TILE_TYPE_SURPRISE);
    constexpr int BOMB_INTRO = SpecialTiles::IntroLevel(Constants::TILE_TYPE_BOMB);
    constexpr int LIGHTNING_INTRO = SpecialTiles::IntroLevel(Constants::TILE_TYPE_LIGHTNING);

    bool isOtherPlaced = false;
    const bool isKeyPlaced = consider(Constants::TILE_TYPE_KEY,
                                      L >= KEY_INTRO && keyCount < Constants::KEY_COUNT_MAX && !isIntro(KEY_INTRO));
    // The |= does not short-circuit, so the consider calls below run even after a type was placed.
    // With || the later types would not be postponed, and their show level would be left behind on
    // this level.
    isOtherPlaced |= isKeyPlaced;
    // A chest joins a key on the same level only while keyCount is at most 1.
    isOtherPlaced |= consider(Constants::TILE_TYPE_CHEST,
                              L >= CHEST_INTRO && !isIntro(CHEST_INTRO) && (!isKeyPlaced || keyCount <= 1));
    isOtherPlaced |= consider(Constants::TILE_TYPE_CLOCK, L >= CLOCK_INTRO && L != SURPRISE_INTRO);
    isOtherPlaced |= consider(Constants::TILE_TYPE_SURPRISE, L >= SURPRISE_INTRO);
    // Ice and fire have no minimum level here; the exception 0 keeps them off the levels that
    // introduce a special tile.
    isOtherPlaced |= consider(Constants::TILE_TYPE_ICE, !isIntro(0));
    const bool isFirePlaced = consider(Constants::TILE_TYPE_FIRE, !isIntro(0) && !isOtherPlaced);
    const bool isBombPlaced =
        consider(Constants::TILE_TYPE_BOMB, L >= BOMB_INTRO && !isIntro(BOMB_INTRO) && !isOtherPlaced && !isFirePlaced);
    consider(Constants::TILE_TYPE_LIGHTNING,
             L >= LIGHTNING_INTRO && !isIntro(LIGHTNING_INTRO) && !isOtherPlaced && !isFirePlaced && !isBombPlaced);
    // Saved once after all types, and only if a show level was moved.
    if (isPostponed) data.SaveLocalData();
}

bool Board::IsLightSelectedColor() const {
    // Both conditions are needed: dark mode with another wallpaper index gives false.
    return refs->gameScreen.IsDarkMode() && refs->data.GetWallpaperIndex() == Constants::WALLPAPER_BASIC_MIN_INDEX;
}

// Builds spare views a few per frame, so that CreateTileViews can take them from the stock instead
// of constructing a whole board's worth in one frame. The target is set when a board's views are
// made, so the stock refills to suit a next board of that size.
void Board::Update(float /*deltaSeconds*/) {
    for (int i = 0; i < SPARE_VIEWS_PER_FRAME && static_cast<int>(spareViews.size()) < spareViewTarget; ++i) {
        spareViews.push_back(std::make_unique<BoardTileView>(tweens, art));
        // The hundred views of a board go at once: deleted over the next frames.
        spareViews.back()->SetFreedLater(true);
    }
}

// Gives each record a view, whether or not its cell is occupied. Spare views are moved out of the
// stock into the container, which then owns them; once the stock runs out the rest are constructed
// here.
void Board::CreateTileViews(bool isLightSelectedColor) {
    const int spriteCount = static_cast<int>(iconSetSpriteList.size());
    int viewCount = 0;
    for (TileRow& row : tileMap) {
        for (auto& record : row) {
            ++viewCount;
            BoardTileView* view = nullptr;
            if (!spareViews.empty()) {
                view = static_cast<BoardTileView*>(tilesContainer->AddChild(std::move(spareViews.back())));
                spareViews.pop_back();
            } else {
                view = tilesContainer->CreateChild<BoardTileView>(tweens, art);
                view->SetFreedLater(true);
            }
            const int type = record->GetType();
            // Icon types count from 1 and the list from 0, so type 3 shows entry 2. Types outside
            // 1 to spriteCount, the special ones among them, get an empty sprite.
            const Engine::Sprite icon = type >= 1 && type <= spriteCount
                                            ? iconSetSpriteList[static_cast<std::size_t>(type - 1)]
                                            : Engine::Sprite{};
            view->Init(*record, icon, isLightSelectedColor);
        }
    }
    // Capped, so that a large board does not leave a larger stock than MAX_SPARE_VIEWS behind.
    spareViewTarget = std::min(viewCount, MAX_SPARE_VIEWS);
}

void Board::ScaleToFitScreen() {
    // Gaps lie between tiles only, so a row of n tiles has n - 1 of them and one is taken off the
    // n pitches.
    const float width = static_cast<float>(totalCols) * Constants::TILE_PITCH - Constants::TILE_GAP;
    const float height = static_cast<float>(totalRows) * Constants::TILE_PITCH - Constants::TILE_GAP;
    float scale = 1.0f;
    if (width > 0 && height > 0) {
        // A space of 0 (never set) limits nothing.
        const float sx = maxWidth > 0 ? maxWidth / width : 1.0f;
        const float sy = maxHeight > 0 ? maxHeight / height : 1.0f;
        // The board is only ever shrunk. Factors of 0.8 and 1.3 give a scale of 0.8; with 1.2 and
        // 1.3 it stays 1, so a small board is not enlarged.
        if (sx < 1.0f || sy < 1.0f) scale = std::min(sx, sy);
    }
    SetLocalScale(scale);
}

void Board::PlayDealAnim() {
    // Column by column from the left, each column from the bottom up.
    const int rows = static_cast<int>(tileMap.size());
    const int cols = rows > 0 ? static_cast<int>(tileMap.front().size()) : 0;
    for (int col = 0; col < cols; ++col) {
        int tilesBelow = 0;
        // Empty cells are skipped without raising tilesBelow, so they add no delay. In column 3
        // the second tile from the bottom starts after 3 + 1 = 4 steps.
        for (int row = rows - 1; row >= 0; --row) {
            BoardTile* tile = GetTile(col, row);
            if (!tile || tile->IsEmpty()) continue;
            if (BoardTileView* view = GetView(tile)) {
                view->PlayDealAnim(DEAL_DELAY_STEP * static_cast<float>(col) +
                                   DEAL_DELAY_STEP * static_cast<float>(tilesBelow));
            }
            ++tilesBelow;
        }
    }
}

// Takes the level apart and puts the counters back to their start values. The collaborators, the
// container nodes and the spare views stay for the next level.
void Board::Clear() {
    // Routines and tweens stop first, as they may still be working on the nodes and records
    // removed below.
    routines.StopAll();
    tweens.KillGroup(Constants::TWEEN_ID_BOARD_GENERIC);
    tweens.KillGroup(Constants::TWEEN_ID_BOARD_STAR);
    tweens.KillGroup(Constants::TWEEN_ID_BOARD_KEY);
    line->Clear();
    for (const auto& child : tilesContainer->GetChildren()) {
        // A destroyed view can remain in the child list for a while, so it lets go of its record
        // before tileMap.clear() frees it.
        if (auto* view = dynamic_cast<BoardTileView*>(child.get())) view->DetachTile();
        child->Destroy();
    }
    for (const auto& child : starsContainer->GetChildren()) child->Destroy();
    for (const auto& child : customContainer->GetChildren()) child->Destroy();
    SetLocalScale(1.0f);
    tileMap.clear();
    totalCols = 0;
    totalRows = 0;
    match.Reset();
    extraStarsPosList.clear();
    pendingActionsList.clear();
    iconTypeCount = 0;
    tileMoveDirection = DIRECTION_NONE;
    tileRotatePhase = 1;
    secondsElapsedSinceNoConnection = 0;
    secondsElapsedSinceStartLevel = 0;
}

// Swaps the icons of the running level. Tiles whose type the new set has keep that type; the
// others are orphans and move to a type it does have. All tiles of one type go to the same
// destination, so pairs remain pairs.
void Board::ChangeIconSet(std::vector<Engine::Sprite> iconSetSpriteList_) {
    if (iconSetSpriteList_.empty()) {
        Log::Error("board: cannot change to an icon set with no icons; the tiles keep their icons");
        return;
    }
    iconSetSpriteList = std::move(iconSetSpriteList_);
    const int n = static_cast<int>(iconSetSpriteList.size());
    // Holds only for types 1 to n, which both uses below ensure.
    const auto spriteOf = [this](int type) { return iconSetSpriteList[static_cast<std::size_t>(type - 1)]; };

    // 1. Re-skin what the new set has; note what it lacks.
    std::vector<int> keptTypes;
    std::vector<int> orphanedTypes;
    int smallestOrphanedType = INT_MAX;
    for (TileRow& row : tileMap) {
        for (auto& tile : row) {
            const int type = tile->GetType();
            if (type <= 0) continue;
            if (type <= n) {
                if (BoardTileView* view = GetView(tile.get())) view->SetIconAndType(spriteOf(type), type, false);
                // One entry per tile, not per type: the repeats are what weights the random draw
                // in step 2.
                keptTypes.push_back(type);
            } else if (std::find(orphanedTypes.begin(), orphanedTypes.end(), type) == orphanedTypes.end()) {
                orphanedTypes.push_back(type);
                smallestOrphanedType = std::min(smallestOrphanedType, type);
            }
        }
    }
    if (orphanedTypes.empty()) return;

    // 2. Replacements: icons not on the board first, ascending; then icons on
    // the board, drawn at random by tile (so an icon with more tiles is more
    // likely to take an orphan in).
    std::vector<int> replacementTypes;
    for (int type = 1; type <= n; ++type) {
        if (std::find(keptTypes.begin(), keptTypes.end(), type) == keptTypes.end()) replacementTypes.push_back(type);
    }
    // With 5 icons and types 1 to 7 on the board no icon is unused, so two different ones out of 1
    // to 5 are drawn to take in types 6 and 7.
    while (replacementTypes.size() < orphanedTypes.size()) {
        std::vector<std::size_t> eligible;
        for (std::size_t i = 0; i < keptTypes.size(); ++i) {
            if (std::find(replacementTypes.begin(), replacementTypes.end(), keptTypes[i]) == replacementTypes.end())
                eligible.push_back(i);
        }
        // Reached when each icon of the set is a replacement already, so there are more orphans
        // than icons; step 3 then wraps around the list.
        if (eligible.empty()) break;
        const std::size_t pick = eligible[static_cast<std::size_t>(rng.Range(0, static_cast<int>(eligible.size())))];
        replacementTypes.push_back(keptTypes[pick]);
        keptTypes.erase(keptTypes.begin() + static_cast<std::ptrdiff_t>(pick));
    }

    // 3. The j-th orphan takes the j-th replacement. When the new set has
    // fewer icons than the board has orphans, the orphans beyond its size
    // start again from the first replacement, so several merge into one
    // icon; each orphan and each icon has an even count, so the merged
    // icon's count stays even.
    for (TileRow& row : tileMap) {
        for (auto& tile : row) {
            const int type = tile->GetType();
            // Orphans have types above n, so the empty, special and kept tiles all lie below the
            // smallest one and are passed over without a search.
            if (type < smallestOrphanedType) continue;
            const auto index = static_cast<std::size_t>(std::find(orphanedTypes.begin(), orphanedTypes.end(), type) -
                                                        orphanedTypes.begin());
            if (index >= orphanedTypes.size()) continue;
            // With three orphans and the replacements 2 and 1, the indexes 0, 1, 2 give 2, 1, 2.
            // The list cannot be empty, as the set has at least one icon and that icon is either
            // unused or on the board, where it can be drawn.
            const int mappedType = replacementTypes[index % replacementTypes.size()];
            if (BoardTileView* view = GetView(tile.get())) {
                view->SetIconAndType(spriteOf(mappedType), mappedType, false);
            } else {
                tile->SetType(mappedType);
            }
        }
    }
}

void Board::SetTileSelectedColor(bool isLight) {
    for (const auto& child : tilesContainer->GetChildren()) {
        // Destroyed views may still be among the children and are passed over.
        if (auto* view = dynamic_cast<BoardTileView*>(child.get()); view && !view->IsDestroyed())
            view->SetSelectedColor(isLight);
    }
}

std::string Board::GetBoardSize() const {
    if (tileMap.empty()) return "0x0";
    // Rows come first: a board of 14 columns and 8 rows reads 8x14.
    return std::to_string(totalRows) + "x" + std::to_string(totalCols);
}

// --- Selection and matching ------------------------------------------------

void Board::OnTilePressed(SceneNode* tileTransform) {
    // A node that is not a live tile view of this board gives null, and the press is ignored.
    if (BoardTile* tile = TileOfNode(tileTransform)) GetView(tile)->OnPressed();
}

void Board::OnTileReleased(SceneNode* tileTransform) {
    if (BoardTile* tile = TileOfNode(tileTransform)) GetView(tile)->OnReleased();
}

void Board::OnTileClicked(SceneNode* tileTransform) {
    BoardTile* tile = TileOfNode(tileTransform);
    if (!tile || !refs) return;
    match.OnTileClicked(*tile);
}

void Board::ClearSelectedTiles() {
    match.ClearSelectedTiles();
}

bool Board::CheckIfBusy() const {
    // A queued room or dialog counts too, so the board is busy from AddPendingAction until the
    // entry is removed, even when nothing moves on it.
    return match.IsCheckingSelectedTiles() || !pendingActionsList.empty() || GetStarCount() > 0 || GetEffectCount() > 0;
}

// --- The match sequence's hooks ----------------------------------------------

void Board::OnSelectionChanged() {
    refs->audio.PlayClick();
    refs->vibration.Vibrate();
}

void Board::OnMatchFound() {
    refs->audio.PlayMatchFound();
    // A found pair restarts the idle count that leads to the nudge in
    // UpdateSecondsElapsedSinceNoConnection.
    secondsElapsedSinceNoConnection = 0;
}

void Board::OnMatchNotFound() {
    refs->audio.PlayMatchNotFound();
}

// Runs the effect of the joined pair and keeps its results for later. OnStarsSent reads clockList
// and customWaitDuration, so for each pair this hook has to come first.
void Board::OnPairRemoved(const MatchedPair& pair, std::vector<BoardPoint>& extraStarPositions) {
    const int tileType = pair.tileType;
    // Special types are negative. Their show level is reset and saved once the pair has been
    // joined.
    if (tileType < 0) {
        refs->data.ResetSpecialTileShowLevel(tileType);
        refs->data.SaveLocalData();
    }
    float effectDuration = 0.0f;
    // Emptied for each pair, so that OnStarsSent does not animate the clocks of an earlier one.
    clockList.clear();
    if (const SpecialTile* special = SpecialTiles::Find(tileType)) {
        switch (special->effect) {
            case SpecialTileEffect::FREEZE_TIMER:
                refs->timeIndicator.Freeze();
                break;
            case SpecialTileEffect::REMOVE_LARGEST_GROUP:
                effectDuration = OnLightningOrFireTilesConnect(tileType, *pair.tileA, *pair.tileB);
                break;
            case SpecialTileEffect::EXPLODE_NEIGHBOURS:
                effectDuration = OnBombTilesConnect(*pair.tileA, *pair.tileB);
                break;
            case SpecialTileEffect::ADD_TIME:
                clockList = OnClockTilesConnect(pair.path);
                break;
            default:
                // The key flies and the rooms open once the stars leave.
                break;
        }
    }
    // The slide time is taken off the effect's length. A pair without a timed effect gives 0 -
    // TILE_MOVE_DURATION, so the value can be negative and whoever uses the result of OnStarsSent
    // has to accept that.
    customWaitDuration = effectDuration - Constants::TILE_MOVE_DURATION;
    // One star per tile an effect removed, after the path's.
    extraStarPositions = std::move(extraStarsPosList);
    // A moved-from vector is valid but its content is unspecified; clearing it makes the next pair
    // start with no extra stars.
    extraStarsPosList.clear();
}

void Board::OnLineDrawn(int pathLength) {
    refs->cheers.OnConnectionFound(pathLength);
}

Vec2 Board::GetStarTarget() {
    return refs->progIndicator.GetStarPos();
}

std::optional<Board::PendingBoardActions> Board::RoomActionOf(int tileType) {
    // An icon type is not found here and gives nullopt, as do special types whose effect opens no
    // room.
    const SpecialTile* special = SpecialTiles::Find(tileType);
    if (!special) return std::nullopt;
    if (special->effect == SpecialTileEffect::OPEN_SURPRISE_ROOM) return PendingBoardActions::SHOW_SURPRISE_ROOM;
    if (special->effect == SpecialTileEffect::OPEN_FREE_GIFT_ROOM) return PendingBoardActions::SHOW_FREE_GIFT_ROOM;
    return std::nullopt;
}

void Board::OnStarLanded(int tileType, bool isLastPathStar) {
    refs->progIndicator.IncrementStarCount();
    refs->audio.PlayCoin();
    refs->vibration.Vibrate();
    // Progress, sound and vibration come with each star, but the room is started by the last star
    // of the path alone, or several routines would wait for the same entry.
    if (isLastPathStar) {
        if (const std::optional<PendingBoardActions> roomAction = RoomActionOf(tileType)) {
            StartPendingAction(*roomAction);
        }
    }
}

float Board::OnStarsSent(const MatchedPair& pair) {
    // This only queues the room; OnStarLanded starts the routine that opens it. Until then the
    // entry holds its place in the line and keeps the board busy.
    if (const std::optional<PendingBoardActions> roomAction = RoomActionOf(pair.tileType)) {
        AddPendingAction(*roomAction);
    }
    const SpecialTile* special = SpecialTiles::Find(pair.tileType);
    // The path must not be empty, as the key starts from its first point.
    if (special && special->effect == SpecialTileEffect::SEND_KEY) OnKeyTilesConnect(pair.path.front());
    if (!clockList.empty()) {
        const Vec2 clockTarget = refs->timeIndicator.GetClockPos();
        // The seconds are shared out among the clocks, so a pair adds the same total whatever the
        // length of its path: four clocks bring a quarter each.
        const float secondsPerClock = CLOCK_PAIR_SECONDS / static_cast<float>(clockList.size());
        for (BoardClock* clock : clockList) {
            clock->AnimToPos(clockTarget, [this, secondsPerClock] { refs->timeIndicator.AddSeconds(secondsPerClock); });
        }
        clockList.clear();
    }
    return customWaitDuration;
}

float Board::OnPairDone() {
    return MoveTiles();
}

void Board::OnCheckEnded(bool isBoardChanged, float /*lastStarLanding*/) {
    // The completion and out-of-moves test waits until the selection is back
    // to one tile, so a pair tapped during the waits is tested first; it runs
    // whether that pair was then joined or refused, or a refused pair would
    // leave a board without a move unnoticed.
    if (!isBoardChanged) return;
    // The empty board is tested first: it has no pair to find either and would otherwise be taken
    // for one that is out of moves.
    if (BoardHelper::GetRemainingTilesCount(tileMap) == 0) {
        refs->gameScreen.OnBoardComplete();
    } else if (CheckIfOutOfMoves()) {
        OnOutOfMoves();
    }
}

// --- Movement -----------------------------------------------------------------

float Board::MoveTiles() {
    // The phases 1 to 4 equal the constants for left, up, right and down, so a phase can be used
    // directly as a direction.
    const int direction = tileMoveDirection == DIRECTION_ROTATING ? tileRotatePhase : tileMoveDirection;
    float duration = 0.0f;
    switch (direction) {
        case DIRECTION_LEFT:
            duration = MoveTilesHorizontally(true);
            break;
        case DIRECTION_UP:
            duration = MoveTilesVertically(true);
            break;
        case DIRECTION_RIGHT:
            duration = MoveTilesHorizontally(false);
            break;
        case DIRECTION_DOWN:
            duration = MoveTilesVertically(false);
            break;
        default:
            break;
    }
    // Steps 1, 2, 3, 4 and back to 1, once per call, even when no tile had to move.
    if (tileMoveDirection == DIRECTION_ROTATING) tileRotatePhase = tileRotatePhase % 4 + 1;
    return duration;
}

namespace {

// Compacts one line of cells (a row or a column, ring excluded) towards its
// start (isTowardsStart) or its end: the occupied records keep their order
// and close up, the empty ones fill the far side. cellAt(i) is the map's
// slot of the line's i-th playable cell; moveTo(record, i) puts a record on
// it and returns the slide's duration.
template <class CellAt, class MoveTo>
float CompactLine(int count, bool isTowardsStart, CellAt cellAt, MoveTo moveTo) {
    int occupiedCount = 0;
    for (int i = 0; i < count; ++i) occupiedCount += cellAt(i)->IsEmpty() ? 0 : 1;
    // A line that is full or has no tiles has nothing to close up, and its records stay where they
    // are.
    if (occupiedCount == 0 || occupiedCount == count) return 0.0f;
    std::vector<std::unique_ptr<BoardTile>> occupied;
    std::vector<std::unique_ptr<BoardTile>> empty;
    // All records are taken out before any is put back, or filling one slot could destroy a record
    // still waiting in it. The slots are null from here until the loop below refills them, so they
    // must not be read in between.
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<BoardTile>& slot = cellAt(i);
        (slot->IsEmpty() ? empty : occupied).push_back(std::move(slot));
    }
    float duration = 0.0f;
    std::size_t occupiedHead = 0, emptyHead = 0;
    std::size_t occupiedTail = occupied.size(), emptyTail = empty.size();
    for (int step = 0; step < count; ++step) {
        // Filling begins at the side the tiles move to. For the cells A, empty, B, empty and a
        // move towards the end, cell 3 takes B, cell 2 takes A, and cells 1 and 0 take the empty
        // records.
        const int i = isTowardsStart ? step : count - 1 - step;
        std::unique_ptr<BoardTile> record;
        if (occupiedHead < occupiedTail) {
            record = std::move(isTowardsStart ? occupied[occupiedHead++] : occupied[--occupiedTail]);
        } else {
            record = std::move(isTowardsStart ? empty[emptyHead++] : empty[--emptyTail]);
        }
        // Has to run before the next line, which gives the record to the slot and leaves this
        // pointer null.
        duration = std::max(duration, moveTo(*record, i));
        cellAt(i) = std::move(record);
    }
    return duration;
}

float MoveRecordTo(BoardTile& record, int col, int row) {
    // A record already in place adds no time, so a line's duration comes from the tiles that do
    // move.
    if (record.GetCol() == col && record.GetRow() == row) return 0.0f;
    if (BoardTileView* view = Board::GetView(&record)) return view->SetCoordAndPos(col, row, !record.IsEmpty());
    // Without a view there is nothing to slide: the coordinates are set on the record itself and
    // no time is reported.
    record.SetCoordAndPlace(col, row);
    return 0.0f;
}

}  // namespace

float Board::MoveTilesHorizontally(bool isLeft) {
    float duration = 0.0f;
    // Playable rows and columns start at index 1, inside the ring, so the helper's cell 0 is
    // column 1. The rows' longest slide is the duration of the whole move.
    for (int row = 1; row <= totalRows; ++row) {
        TileRow& cells = tileMap[static_cast<std::size_t>(row)];
        duration = std::max(
            duration, CompactLine(
                          totalCols, isLeft,
                          [&](int i) -> std::unique_ptr<BoardTile>& { return cells[static_cast<std::size_t>(i + 1)]; },
                          [&](BoardTile& record, int i) { return MoveRecordTo(record, i + 1, row); }));
    }
    return duration;
}

float Board::MoveTilesVertically(bool isUp) {
    float duration = 0.0f;
    for (int col = 1; col <= totalCols; ++col) {
        duration =
            std::max(duration, CompactLine(
                                   totalRows, isUp,
                                   [&](int i) -> std::unique_ptr<BoardTile>& {
                                       // The cells of a column lie in different rows of the map,
                                       // so here the row index varies and the column is fixed.
                                       return tileMap[static_cast<std::size_t>(i + 1)][static_cast<std::size_t>(col)];
                                   },
                                   [&](BoardTile& record, int i) { return MoveRecordTo(record, col, i + 1); }));
    }
    return duration;
}

// --- Special tiles ----------------------------------------------------------

std::vector<BoardClock*> Board::OnClockTilesConnect(const PathPoints& pathPosList) {
    std::vector<BoardClock*> clockList;
    for (const BoardPoint& p : pathPosList) {
        // The container owns the clocks and the list only points to them; OnStarsSent later sends
        // them to the time indicator.
        auto* clock = customContainer->CreateChild<BoardClock>(tweens, art.clockFrames);
        clock->SetLocalPosition(Vec2{p.x + BoardClock::OFFSET_X, p.y + BoardClock::OFFSET_Y});
        clockList.push_back(clock);
    }
    refs->audio.PlayExtraTime();
    return clockList;
}

// The two bombs get an explosion but no extra star, as RemoveTileByEffect is called only for the
// other tiles.
float Board::OnBombTilesConnect(BoardTile& tileA, BoardTile& tileB) {
    // 1. The occupied neighbours of A, then of B: right, left, below, above.
    std::vector<BoardTile*> neighbours;
    for (const BoardTile* centre : {&tileA, &tileB}) {
        static constexpr CellPos STEPS[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (CellPos step : STEPS) {
            BoardTile* tile = GetTile(centre->GetCol() + step.col, centre->GetRow() + step.row);
            // GetTile gives null beyond the map. The Contains test drops a tile that borders both
            // bombs, which would otherwise enter the list twice and be paired with itself.
            if (!tile || tile->IsEmpty() || tile == &tileA || tile == &tileB || Contains(neighbours, tile)) continue;
            neighbours.push_back(tile);
        }
    }
    // 2. Pair them off so that no type is left with an odd count.
    std::vector<BoardTile*> exceptions{&tileA, &tileB};
    while (!neighbours.empty()) {
        BoardTile* first = neighbours.front();
        neighbours.erase(neighbours.begin());
        // The list of exceptions is also the list of tiles to blow up, so a tile chosen once
        // cannot be picked as a partner again.
        exceptions.push_back(first);
        // For neighbours of types 3, 5 and 3, the first 3 takes the last one, and the 5, left
        // alone, gets a partner from elsewhere on the board.
        const auto partner = std::find_if(neighbours.rbegin(), neighbours.rend(),
                                          [first](const BoardTile* t) { return t->GetType() == first->GetType(); });
        if (partner != neighbours.rend()) {
            exceptions.push_back(*partner);
            // The base() of a reverse iterator points one element further on, so the step by next
            // makes it name the partner itself.
            neighbours.erase(std::next(partner).base());
        } else if (BoardTile* elsewhere = FindPairTile(*first, exceptions)) {
            exceptions.push_back(elsewhere);
        }
    }
    // 3. Blow them away; every tile of the list, the bombs included, explodes.
    for (BoardTile* tile : exceptions) {
        const BoardPoint pos = TilePos(*tile);
        if (tile != &tileA && tile != &tileB) RemoveTileByEffect(*tile);
        CreateExplosion(pos);
    }
    refs->audio.PlayExplosion();
    return SpecialTiles::Get(Constants::TILE_TYPE_BOMB).effectSeconds;
}

// Looks at the candidates from a random start and wraps round, so each is tried at most once: with
// 10 candidates and a start of 7 the order is 7, 8, 9, 0 and on to 6. Null means that no free tile
// of the type is left.
BoardTile* Board::FindPairTile(const BoardTile& tile, const std::vector<BoardTile*>& tileExceptionsList) {
    std::vector<BoardTile*> candidates;
    for (TileRow& row : tileMap) {
        for (auto& other : row) {
            if (other->IsEmpty() || other.get() == &tile || Contains(tileExceptionsList, other.get())) continue;
            candidates.push_back(other.get());
        }
    }
    // Keeps a count of 0 away from Range and from the remainder below.
    if (candidates.empty()) return nullptr;
    const int count = static_cast<int>(candidates.size());
    const int start = rng.Range(0, count);
    for (int i = 0; i < count; ++i) {
        BoardTile* other = candidates[static_cast<std::size_t>((start + i) % count)];
        if (other->GetType() == tile.GetType()) return other;
    }
    return nullptr;
}

float Board::OnLightningOrFireTilesConnect(int tileType, BoardTile& tileA, BoardTile& tileB) {
    // 1. Groups by size, largest first; groups of equal size keep the order of
    // their first tile on the board (row by row from the top, left to right).
    SameTileListCollection groups = BoardHelper::BuildSameTileListCollection(tileMap);
    std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    // 2 and 3. The largest icon group; without icons, another special group
    // than the matched one, else the last group; on an empty board just the pair.
    std::vector<BoardTile*> target;
    // The groups are sorted by size, so the first one with a positive type is the largest icon
    // group.
    const auto icon =
        std::find_if(groups.begin(), groups.end(), [](const auto& g) { return g.front()->GetType() > 0; });
    if (icon != groups.end()) {
        target = *icon;
    } else if (!groups.empty()) {
        // The search stops short of the last group, and end() - 1 doubles as the answer for not
        // found, so the last group is taken when no other type comes before it. This needs at
        // least one group, which the branch ensures.
        const auto other = std::find_if(groups.begin(), groups.end() - 1,
                                        [tileType](const auto& g) { return g.front()->GetType() != tileType; });
        target = other != groups.end() - 1 ? *other : groups.back();
    }
    // 4. The pair itself goes up in flames with a group of another type.
    if (target.empty() || target.front()->GetType() != tileType) {
        target.push_back(&tileA);
        target.push_back(&tileB);
    }
    // 5 and 6.
    for (BoardTile* tile : target) {
        const BoardPoint pos = TilePos(*tile);
        if (tile != &tileA && tile != &tileB) RemoveTileByEffect(*tile);
        if (tileType == Constants::TILE_TYPE_FIRE) {
            CreateFire(pos);
        } else {
            CreateExplosion(pos);
        }
    }
    if (tileType == Constants::TILE_TYPE_LIGHTNING) {
        // The height is the one before scaling: the lightning hangs under the board and is scaled
        // along with it.
        const float height = static_cast<float>(totalRows) * Constants::TILE_PITCH - Constants::TILE_GAP;
        customContainer->CreateChild<BoardLightning>(tweens, art, height)
            ->SetLocalPosition(Engine::Vec3{0, 0, EFFECT_DEPTH});
    }
    refs->audio.PlayExplosion();
    return SpecialTiles::Get(tileType == Constants::TILE_TYPE_FIRE ? Constants::TILE_TYPE_FIRE
                                                                   : Constants::TILE_TYPE_LIGHTNING)
        .effectSeconds;
}

void Board::OnKeyTilesConnect(BoardPoint keyPos) {
    auto* key = customContainer->CreateChild<BoardKey>(tweens, art.keyFrames);
    key->SetLocalPosition(Vec2{keyPos.x, keyPos.y});
    // The key is counted only in the callback, and the chest room is queued only when
    // OccupyVacantChestKey returns true.
    key->AnimToPos(refs->dash.GetVacantChestKeyPos(), [this] {
        refs->audio.PlayEarn();
        refs->vibration.Vibrate();
        if (refs->dash.OccupyVacantChestKey()) QueueChestRoomIfNotQueued();
    });
}

void Board::CreateExplosion(BoardPoint pos) {
    customContainer->CreateChild<BoardExplosion>(tweens, art)
        ->SetLocalPosition(Engine::Vec3{pos.x, pos.y, EFFECT_DEPTH});
}

void Board::CreateFire(BoardPoint pos) {
    customContainer->CreateChild<BoardFire>(tweens, art)->SetLocalPosition(Engine::Vec3{pos.x, pos.y, EFFECT_DEPTH});
}

void Board::RemoveTileByEffect(BoardTile& tile) {
    // One entry per removed tile; OnPairRemoved passes the list on as extra stars once the effect
    // has returned.
    extraStarsPosList.push_back(TilePos(tile));
    // A tile selected during the match's pause must not stay selected once
    // it is gone, or it would later be "matched" as an empty cell.
    DeselectTile(tile);
    match.ForgetHint(tile);
    if (BoardTileView* view = GetView(&tile)) {
        view->SetAsEmpty();
    } else {
        tile.SetType(Constants::TILE_TYPE_EMPTY);
    }
}

void Board::DeselectTile(BoardTile& tile) {
    match.Deselect(tile);
}

// --- Pending room and dialog openings ----------------------------------------

void Board::AddPendingAction(PendingBoardActions action) {
    pendingActionsList.push_back(action);
}

// The action must be in the list already: the routine waits until it stands at the front, and
// without an entry it would go on waiting.
void Board::StartPendingAction(PendingBoardActions action) {
    routines.Start(WaitAndPerformPendingAction(action));
}

void Board::QueueChestRoomIfNotQueued() {
    // Both the flown key and a click on the dash button come through here, so the test keeps the
    // room from being queued twice.
    if (IsPendingAction(PendingBoardActions::SHOW_CHEST_ROOM)) return;
    AddPendingAction(PendingBoardActions::SHOW_CHEST_ROOM);
    StartPendingAction(PendingBoardActions::SHOW_CHEST_ROOM);
}

// Takes out the first matching entry only, so a second one of the same kind keeps its turn.
// Without a match nothing happens.
void Board::RemovePendingAction(PendingBoardActions action) {
    const auto it = std::find(pendingActionsList.begin(), pendingActionsList.end(), action);
    if (it != pendingActionsList.end()) pendingActionsList.erase(it);
}

bool Board::IsPendingAction(PendingBoardActions action) const {
    return std::find(pendingActionsList.begin(), pendingActionsList.end(), action) != pendingActionsList.end();
}

Routine Board::WaitAndPerformPendingAction(PendingBoardActions action) {
    // All conditions have to hold at the same moment. The test of the front entry makes actions
    // run in the order they were queued, however many routines are waiting.
    co_await WaitUntil([this, action] {
        return !match.IsCheckingSelectedTiles() && refs->gameScreen.CheckIfAllowedToShowRoom() &&
               !pendingActionsList.empty() && pendingActionsList.front() == action &&
               refs->gameScreen.GetScreenState() == Constants::ScreenState::GAME;
    });
    switch (action) {
        case PendingBoardActions::SHOW_CHEST_ROOM:
            refs->gameScreen.ShowChestRoom();
            // With this entry gone, the next action in the list moves to the front and its routine
            // can go on.
            RemovePendingAction(action);
            break;
        case PendingBoardActions::SHOW_FREE_GIFT_ROOM:
            refs->gameScreen.ShowFreeGiftRoom();
            RemovePendingAction(action);
            break;
        case PendingBoardActions::SHOW_SURPRISE_ROOM:
            // The entry stays until the dialog closes (OnHideSurpriseUnlockDialog).
            if (refs->dialogs.IsShowing()) {
                // A dialog that is already showing is not replaced; this one joins the dialogs'
                // own waiting list.
                refs->dialogs.AddToPendingDialogList(Constants::DialogType::SURPRISE_UNLOCK, false);
            } else {
                refs->dialogs.ShowSurpriseUnlockDialog();
            }
            break;
        case PendingBoardActions::SHOW_DAILY_REWARD_DIALOG:
            // As with the surprise dialog the entry stays, here until OnHideDailyRewardDialog, and
            // holds back the actions queued behind it.
            if (refs->dialogs.IsShowing()) {
                refs->dialogs.AddToPendingDialogList(Constants::DialogType::DAILY_REWARD, false);
            } else {
                refs->dialogs.ShowDailyRewardDialog();
            }
            break;
    }
}

void Board::OnChestDashButtonClicked() {
    // Before Init there are no collaborators, and the routine's wait condition would read an empty
    // refs.
    if (!refs) return;
    QueueChestRoomIfNotQueued();
}

void Board::OnHideSurpriseUnlockDialog() {
    RemovePendingAction(PendingBoardActions::SHOW_SURPRISE_ROOM);
}

void Board::OnHideDailyRewardDialog() {
    RemovePendingAction(PendingBoardActions::SHOW_DAILY_REWARD_DIALOG);
}

void Board::OnTimeTick() {
    if (!refs) return;
    UpdateSecondsElapsedSinceNoConnection();
    UpdateSecondsElapsedSinceStartLevel();
}

void Board::UpdateSecondsElapsedSinceStartLevel() {
    ++secondsElapsedSinceStartLevel;
    // The test for equality gives a single attempt, on that very tick. If the reward cannot be
    // shown then, it is not tried again until the counter restarts.
    if (secondsElapsedSinceStartLevel != DAILY_REWARD_SECOND || levelNum <= DAILY_REWARD_MIN_LEVEL_EXCLUSIVE) return;
    if (!refs->data.CheckIfCanShowDailyReward()) return;
    if (IsPendingAction(PendingBoardActions::SHOW_DAILY_REWARD_DIALOG)) return;
    AddPendingAction(PendingBoardActions::SHOW_DAILY_REWARD_DIALOG);
    StartPendingAction(PendingBoardActions::SHOW_DAILY_REWARD_DIALOG);
}

// --- Hint, shuffle and out of moves ------------------------------------------

void Board::UpdateSecondsElapsedSinceNoConnection() {
    // Past the limit the count rests until something resets it, and it also stands still while a
    // tooltip is showing. With a limit of 10, a nudge missed at 10 lets the next tick reach 11,
    // and from there this test returns at once.
    if (secondsElapsedSinceNoConnection > IDLE_NUDGE_SECONDS || refs->tooltips.IsShowing()) return;
    ++secondsElapsedSinceNoConnection;
    if (secondsElapsedSinceNoConnection != IDLE_NUDGE_SECONDS) return;
    // Missed on this tick, the nudge waits for the next connection.
    if (match.IsCheckingSelectedTiles() || refs->gameScreen.GetScreenState() != Constants::ScreenState::GAME) return;
    // From CUSTOMIZE_TIP_MIN_LEVEL on the tip goes before the shake, and from NO_NUDGE_MIN_LEVEL
    // on the shake is left out. Each of these ways out resets the count, so the next nudge is a
    // full period away.
    if (levelNum >= CUSTOMIZE_TIP_MIN_LEVEL) {
        if (!refs->tooltips.IsShownCustomizeTooltip() && refs->data.CheckIfCanShowCustomizeTip()) {
            refs->tooltips.Show(Constants::TooltipType::CUSTOMIZE);
            secondsElapsedSinceNoConnection = 0;
            return;
        }
        if (levelNum >= NO_NUDGE_MIN_LEVEL) {
            secondsElapsedSinceNoConnection = 0;
            return;
        }
    }
    if (const std::optional<TilePair> pair = BoardHelper::FindRandomPairTiles(tileMap, rng)) {
        GetView(pair->first)->PlayShakeAnim();
        GetView(pair->second)->PlayShakeAnim();
    }
    secondsElapsedSinceNoConnection = 0;
}

bool Board::PerformHint() {
    // The sound follows only when the match sequence reports a hint, so a refused request stays
    // silent.
    if (!refs || !match.PerformHint(rng)) return false;
    refs->audio.PlayHint();
    return true;
}

void Board::ClearHintTiles() {
    match.ClearHintTiles();
}

bool Board::PerformShuffle(bool isIgnoreBusyCheck) {
    // A shuffle is refused while a match is being checked, as it would change the tiles that check
    // is working with. OnOutOfMoves is itself called from that sequence and so asks to skip the
    // test.
    if (!refs || (!isIgnoreBusyCheck && match.IsCheckingSelectedTiles())) return false;
    if (!match.Shuffle(rng)) return false;
    refs->audio.PlayShuffle();
    return true;
}

bool Board::CheckIfOutOfMoves() {
    // Searches for a pair that can be joined and reports true when none comes back. The search is
    // given the shared random source, so a call may change later random results.
    return !BoardHelper::FindRandomPairTiles(tileMap, rng);
}

void Board::OnOutOfMoves() {
    IBoardGameScreen& gameScreen = refs->gameScreen;
    // This count and the OnBoardOutOfMoves call at the end belong to all outcomes. Between them
    // just one help is given: the free shuffle if allowed, else the tip, else the shaking button.
    gameScreen.IncrementOutOfMovesCount();
    if (gameScreen.CheckIfFreeShuffleAllowed()) {
        // The match routine is still running: skip the busy check.
        PerformShuffle(true);
        gameScreen.OnBoardFreeShufflePerformed();
    } else if (refs->data.CheckIfCanShowOutOfMovesTip()) {
        refs->tooltips.Show(Constants::TooltipType::OUT_OF_MOVES);
    } else {
        refs->dash.PlayButtonShakeAnim(Constants::DashButtonType::SHUFFLE);
    }
    gameScreen.OnBoardOutOfMoves();
}

// --- Visibility -------------------------------------------------------------

void Board::HideAllElements(bool isExceptStars) {
    // Flying keys are children of customContainer, so their tweens pause along with it; otherwise
    // a hidden key could arrive and queue the chest room.
    tweens.PauseGroup(Constants::TWEEN_ID_BOARD_KEY);
    tilesContainer->SetActive(false);
    line->SetActive(false);
    customContainer->SetActive(false);
    // With isExceptStars the stars stay visible and their tweens run on, so landing stars still
    // count towards the progress.
    if (!isExceptStars) {
        tweens.PauseGroup(Constants::TWEEN_ID_BOARD_STAR);
        starsContainer->SetActive(false);
    }
}

void Board::ShowAllElements() {
    tilesContainer->SetActive(true);
    line->SetActive(true);
    starsContainer->SetActive(true);
    customContainer->SetActive(true);
    // Both groups are resumed, whichever way HideAllElements was called.
    tweens.ResumeGroup(Constants::TWEEN_ID_BOARD_KEY);
    tweens.ResumeGroup(Constants::TWEEN_ID_BOARD_STAR);
}

// --- Helpers ------------------------------------------------------------------

BoardTile* Board::GetTile(int col, int row) const {
    // Coordinates include the ring, and a step beyond the map gives null instead of an access out
    // of range. Callers such as the bomb's neighbour search rely on this and do not test the
    // limits themselves.
    if (row < 0 || row >= static_cast<int>(tileMap.size())) return nullptr;
    const TileRow& cells = tileMap[static_cast<std::size_t>(row)];
    if (col < 0 || col >= static_cast<int>(cells.size())) return nullptr;
    return cells[static_cast<std::size_t>(col)].get();
}

BoardTileView* Board::GetView(const BoardTile* tile) {
    return tile ? tile->GetView() : nullptr;
}

BoardTile* Board::TileOfNode(SceneNode* tileTransform) const {
    auto* view = dynamic_cast<BoardTileView*>(tileTransform);
    // A null node fails the cast and ends here too. Destroyed views and views under another parent
    // are refused, so a late touch does not reach a record that has gone.
    if (!view || view->IsDestroyed() || view->GetParent() != tilesContainer) return nullptr;
    return view->GetTile();
}

BoardPoint Board::TilePos(const BoardTile& tile) const {
    const BoardTileView* view = GetView(&tile);
    // The view's position is preferred; the record's own serves a tile that has no view.
    return view ? view->GetPos() : tile.GetPos();
}

int Board::CountLiveChildren(const SceneNode& node) {
    int count = 0;
    // Destroyed children can still be in the list, and counting them would keep CheckIfBusy true
    // after the last star or effect has ended.
    for (const auto& child : node.GetChildren()) count += child->IsDestroyed() ? 0 : 1;
    return count;
}

int Board::GetStarCount() const {
    return CountLiveChildren(*starsContainer);
}

int Board::GetEffectCount() const {
    return CountLiveChildren(*customContainer);
}

}  // namespace Vandelorp::Board
