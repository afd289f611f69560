// Dealing a level: icon choice, special pairs and their postponement, the
// type-list fill, scaling, the deal animation, Clear and ChangeIconSet.
#include <SDL.h>

#include <map>
#include <set>

#include "board/board_line.h"
#include "board_fixture.h"
#include "core/log.h"
#include "engine/texture.h"

namespace Vandelorp::Board::Testing {
namespace {

std::map<int, int> CountTypes(const Board& board) {
    std::map<int, int> counts;
    for (const TileRow& row : board.GetTileMap()) {
        for (const auto& tile : row) {
            if (!tile->IsEmpty()) ++counts[tile->GetType()];
        }
    }
    return counts;
}

// Icon sprites that can be told apart: one pixel each of one small texture.
std::vector<Engine::Sprite> DistinctIconSet(int count) {
    // Created on the first call and shared by later ones, so sprite i refers to the same pixel
    // whichever call made it. The surface is 64 pixels wide, which limits count to 64 distinct
    // icons.
    static std::shared_ptr<Engine::Texture> texture = [] {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 1, 32, SDL_PIXELFORMAT_ARGB8888);
        return Engine::Texture::Adopt(surface);
    }();
    std::vector<Engine::Sprite> sprites;
    for (int i = 0; i < count; ++i) sprites.emplace_back(texture, SDL_Rect{i, 0, 1, 1});
    return sprites;
}

using BoardSetup = BoardFixture;

// 5 columns by 10 rows give 50 cells, or 25 pairs. The ice pair takes one, and the remaining 24
// spread over 12 types as two pairs each, hence 4 tiles per icon.
TEST_F(BoardSetup, TwelveTypesOnTenByFiveFillTwentyFourPairsBesideOneSpecialPair) {
    data.showLevels[Constants::TILE_TYPE_ICE] = 20;
    ASSERT_TRUE(board->StartLevel(20, 5, 10, 12, 0, PlainIconSet(15)));
    const std::map<int, int> counts = CountTypes(*board);
    EXPECT_EQ(counts.at(Constants::TILE_TYPE_ICE), 2);
    int iconTypes = 0;
    for (const auto& [type, count] : counts) {
        // Special types have codes below zero, so this leaves the ice pair out of the icon count.
        if (type <= 0) continue;
        ++iconTypes;
        EXPECT_EQ(count, 4) << "icon " << type;
    }
    EXPECT_EQ(iconTypes, 12);
}

// 25 pairs over 12 types make two full rounds plus one pair. The type list wraps round to its
// first entry, which ends with 3 pairs (6 tiles) while the others keep 4.
TEST_F(BoardSetup, WithoutSpecialPairTheFirstTypeDrawnGetsTheTwentyFifthPair) {
    // The first draw of the deal picks the first icon type among 1..15.
    Utils::RandomSource replay = rng;
    // The copy was taken before the deal, so drawing from it leaves the board's own generator
    // where it was. The prediction holds while the choice of the first type is the first draw
    // StartLevel makes; an earlier draw added there breaks this test.
    const int firstDrawn = 1 + replay.Range(0, 15);
    ASSERT_TRUE(board->StartLevel(1, 5, 10, 12, 0, PlainIconSet(15)));
    const std::map<int, int> counts = CountTypes(*board);
    ASSERT_EQ(counts.size(), 12u);
    for (const auto& [type, count] : counts) EXPECT_EQ(count, type == firstDrawn ? 6 : 4) << "icon " << type;
}

// Twelve types are asked for but only nine icons exist, so the type count is cut to 9. 25 pairs do
// not divide evenly by 9, so the test checks that each count is even, not that the counts are
// equal.
TEST_F(BoardSetup, AnIconSetSmallerThanTheTypeCountUsesEveryIcon) {
    ASSERT_TRUE(board->StartLevel(1, 5, 10, 12, 0, PlainIconSet(9)));
    EXPECT_EQ(board->GetIconTypeCount(), 9);
    const std::map<int, int> counts = CountTypes(*board);
    EXPECT_EQ(counts.size(), 9u);
    for (const auto& [type, count] : counts) {
        EXPECT_GE(type, 1);
        EXPECT_LE(type, 9);
        EXPECT_EQ(count % 2, 0);
    }
}

TEST_F(BoardSetup, LevelDataOutsideWhatTheDealExpectsStillGivesAPlayableBoard) {
    // No icon at all cannot be dealt.
    EXPECT_FALSE(board->StartLevel(1, 5, 10, 12, 0, {}));
    // A refused deal leaves the board without any rows or columns.
    EXPECT_EQ(board->GetBoardSize(), "0x0");
    // An odd number of cells leaves one empty instead of an unmatched tile.
    ASSERT_TRUE(board->StartLevel(1, 3, 5, 4, 0, PlainIconSet(10)));
    // 3 x 5 is 15 cells: seven pairs fill 14 and the last cell stays empty.
    EXPECT_EQ(BoardHelper::GetRemainingTilesCount(board->GetTileMap()), 14);
    for (const auto& [type, count] : CountTypes(*board)) EXPECT_EQ(count % 2, 0) << "type " << type;
    // A type count below one deals one type.
    ASSERT_TRUE(board->StartLevel(1, 2, 2, 0, 0, PlainIconSet(10)));
    EXPECT_EQ(CountTypes(*board).size(), 1u);
}

// One row of the placement table. Each type in due is planned for this level before the deal, and
// placed is the subset expected to appear as a pair.
struct SpecialCase {
    const char* name;
    int level;
    int keyCount;
    std::vector<int> due;
    std::vector<int> placed;  // the rest of `due` is postponed by one level
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name when a
// parameter shows up in a failure message.
void PrintTo(const SpecialCase& c, std::ostream* os) {
    *os << c.name;
}

class SpecialPlacement : public BoardFixture, public ::testing::WithParamInterface<SpecialCase> {};

constexpr int KEY = Constants::TILE_TYPE_KEY, CHEST = Constants::TILE_TYPE_CHEST, CLOCK = Constants::TILE_TYPE_CLOCK,
              BOMB = Constants::TILE_TYPE_BOMB, LIGHTNING = Constants::TILE_TYPE_LIGHTNING,
              SURPRISE = Constants::TILE_TYPE_SURPRISE, FIRE = Constants::TILE_TYPE_FIRE,
              ICE = Constants::TILE_TYPE_ICE;

// The rows pin three kinds of rule: a type's earliest level, an introduction level that admits
// just its own type, and types that exclude each other. Held keys matter too: with 2 held, a due
// key is placed and the chest moves from level 20 to 21, while with 1 held both are placed.
const SpecialCase SPECIAL_CASES[] = {
    {"ChestOnItsIntroLevelKeyWaits", 10, 0, {KEY, CHEST}, {CHEST}},
    {"KeyWaitsWhileThreeKeysAreHeld", 20, 3, {KEY}, {}},
    {"KeyNotBeforeLevelThree", 2, 0, {KEY}, {}},
    {"KeyOnItsIntroLevel", 3, 2, {KEY}, {KEY}},
    {"ClockKeepsBombFireAndLightningAway", 20, 0, {CLOCK, BOMB, FIRE, LIGHTNING}, {CLOCK}},
    {"FireKeepsBombAndLightningAway", 20, 0, {FIRE, BOMB, LIGHTNING}, {FIRE}},
    {"BombKeepsLightningAway", 20, 0, {BOMB, LIGHTNING}, {BOMB}},
    {"IceKeepsFireAway", 20, 0, {ICE, FIRE}, {ICE}},
    {"ChestWaitsBesideAKeyWhenTwoKeysAreHeld", 20, 2, {KEY, CHEST}, {KEY}},
    {"ChestBesideAKeyWithOneKeyHeld", 20, 1, {KEY, CHEST}, {KEY, CHEST}},
    {"KeyChestClockSurpriseAndIceShareALevel",
     20,
     0,
     {KEY, CHEST, CLOCK, SURPRISE, ICE},
     {KEY, CHEST, CLOCK, SURPRISE, ICE}},
    {"SurpriseIntroShowsOnlySurprise", 17, 0, {CLOCK, SURPRISE, ICE, KEY}, {SURPRISE}},
    {"LightningIntroShowsOnlyLightning", 13, 0, {LIGHTNING, ICE, KEY, FIRE}, {LIGHTNING}},
    {"ClockIntroShowsOnlyClock", 15, 0, {CLOCK, KEY, CHEST, ICE}, {CLOCK}},
    {"BombIntroShowsOnlyBomb", 6, 0, {BOMB, FIRE, KEY, ICE}, {BOMB}},
    {"BombNotBeforeLevelSix", 5, 0, {BOMB}, {}},
    {"LightningNotBeforeLevelThirteen", 12, 0, {LIGHTNING}, {}},
    {"ClockNotBeforeLevelFifteen", 14, 0, {CLOCK}, {}},
    {"SurpriseNotBeforeLevelSeventeen", 16, 0, {SURPRISE}, {}},
};

TEST_P(SpecialPlacement, PlacesOrPostponesEachDueType) {
    const SpecialCase& c = GetParam();
    data.keyCount = c.keyCount;
    for (int type : c.due) data.showLevels[type] = c.level;
    // A type planned for another level is never touched.
    if (!data.showLevels.count(ICE)) data.showLevels[ICE] = c.level + 5;
    // Snapshot of the plan before the deal, needed because StartLevel rewrites the show levels of
    // postponed types in data.
    const std::map<int, int> before = data.showLevels;
    ASSERT_TRUE(board->StartLevel(c.level, 8, 8, 12, 0, PlainIconSet(15)));
    const std::map<int, int> counts = CountTypes(*board);
    bool isAnyPostponed = false;
    for (const auto& [type, showLevel] : before) {
        const bool isDue = showLevel == c.level;
        const bool isPlaced = std::find(c.placed.begin(), c.placed.end(), type) != c.placed.end();
        EXPECT_EQ(counts.count(type) ? counts.at(type) : 0, isPlaced ? 2 : 0) << "type " << type;
        // Reads as (not due, or placed) ? unchanged : one level later. For
        // FireKeepsBombAndLightningAway, fire stays at 20 while bomb and lightning both become 21.
        const int expected = !isDue || isPlaced ? showLevel : showLevel + 1;
        EXPECT_EQ(data.GetSpecialTileShowLevel(type), expected) << "type " << type;
        isAnyPostponed |= isDue && !isPlaced;
    }
    // Postponing several types still costs a single save, and a deal that postpones nothing does
    // not save at all.
    EXPECT_EQ(data.saveCount, isAnyPostponed ? 1 : 0);
}

// The case name becomes part of the test name, so it has to be unique in the table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Rules, SpecialPlacement, ::testing::ValuesIn(SPECIAL_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// Each deal with three keys held pushes the key one level on, so it is due again at the very next
// level: 4 becomes 5, then 6, then 7. At level 7 only two keys are held, and the pair is placed.
TEST_F(BoardSetup, AKeyIsPostponedLevelByLevelWhileThreeKeysAreHeld) {
    data.keyCount = 3;
    data.showLevels[KEY] = 4;
    for (int level = 4; level <= 6; ++level) {
        ASSERT_TRUE(board->StartLevel(level, 4, 4, 4, 0, PlainIconSet(10)));
        EXPECT_EQ(CountTypes(*board).count(KEY), 0u) << "level " << level;
        EXPECT_EQ(data.GetSpecialTileShowLevel(KEY), level + 1);
        board->Clear();
    }
    data.keyCount = 2;
    ASSERT_TRUE(board->StartLevel(7, 4, 4, 4, 0, PlainIconSet(10)));
    EXPECT_EQ(CountTypes(*board).at(KEY), 2);
}

// Four cells hold two pairs although five special types are due. Key and chest take both places,
// each with its partner, no icon tile is dealt, and the clock moves on to level 21.
TEST_F(BoardSetup, SpecialPairsNeverCrowdOutTheirPartnersOnATinyBoard) {
    for (int type : {KEY, CHEST, CLOCK, SURPRISE, ICE}) data.showLevels[type] = 20;
    ASSERT_TRUE(board->StartLevel(20, 2, 2, 4, 0, PlainIconSet(10)));
    const std::map<int, int> counts = CountTypes(*board);
    EXPECT_EQ(counts, (std::map<int, int>{{KEY, 2}, {CHEST, 2}}));
    EXPECT_EQ(data.GetSpecialTileShowLevel(CLOCK), 21);
}

// The second argument names a level to leave out. Passing 0 leaves out none, and passing the level
// itself gives false even for an introduction level.
TEST_F(BoardSetup, IntroLevelsAreTheSixIntroductionsExceptTheOneAsked) {
    for (int level = 1; level <= 30; ++level) {
        const bool isIntro = level == 3 || level == 6 || level == 10 || level == 13 || level == 15 || level == 17;
        EXPECT_EQ(Board::CheckIfLevelHasSpecialTileIntro(level, 0), isIntro) << level;
        EXPECT_FALSE(Board::CheckIfLevelHasSpecialTileIntro(level, level)) << level;
    }
}

TEST_F(BoardSetup, ScalesDownToFitButNeverUp) {
    // 5 columns x 10 rows: 13.54 wide, 27.34 high.
    struct Case {
        float maxWidth, maxHeight, scale;
    };
    // Tiles sit one pitch apart and the last one has no gap after it. With the sizes above, 5 x
    // 2.76 - 0.26 = 13.54.
    const float width = 5 * Constants::TILE_PITCH - Constants::TILE_GAP;
    const float height = 10 * Constants::TILE_PITCH - Constants::TILE_GAP;
    // The scale is the smallest of 1, maxWidth / width and maxHeight / height. In the third case
    // the width allows 0.5 and the height 0.4, so 0.4 wins; the first case has room to spare and
    // stays at 1.
    for (const Case c : {Case{100, 100, 1.0f}, Case{width / 2, 100, 0.5f}, Case{width / 2, height * 0.4f, 0.4f},
                         Case{width, height, 1.0f}}) {
        // The size limits are passed in when a board is made, so each case replaces the board.
        board->Destroy();
        Frame();
        MakeBoard(BoardArt{}, c.maxWidth, c.maxHeight);
        ASSERT_TRUE(board->StartLevel(1, 5, 10, 12, 0, PlainIconSet(15)));
        EXPECT_NEAR(board->GetLocalScale().x, c.scale, 1e-5f) << c.maxWidth << " x " << c.maxHeight;
        EXPECT_EQ(board->GetBoardSize(), "10x5");
        board->Clear();
        // Clear also undoes the scaling, so the next level starts from full size.
        EXPECT_EQ(board->GetLocalScale().x, 1.0f);
    }
}

TEST_F(BoardSetup, DealsColumnByColumnFromTheBottomUp) {
    // Map columns 1 and 2; column 2 has an empty cell between two tiles.
    Deal({"12", "1.", "22"});
    struct Expect {
        int col, row;
        float delay;
    };
    // delay = 0.035 x map column + 0.035 x tiles below in the column.
    const Expect expects[] = {{1, 3, 0.035f}, {1, 2, 0.070f}, {1, 1, 0.105f}, {2, 3, 0.070f}, {2, 1, 0.105f}};
    // Before the first frame the tiles are already hidden at scale zero, so none shows at full
    // size ahead of its turn.
    for (const Expect& e : expects) EXPECT_EQ(View(e.col, e.row)->GetLocalScale().x, 0.0f);
    float t = 0;
    for (int frame = 0; frame < 40; ++frame) {
        Frame();
        t += FRAME;
        for (const Expect& e : expects) {
            const float scale = View(e.col, e.row)->GetLocalScale().x;
            // A frame's tolerance on either side of the start; full size 0.3 s later.
            if (t < e.delay - 0.001f) {
                EXPECT_EQ(scale, 0.0f) << e.col << "," << e.row << " at " << t;
            }
            if (t > e.delay + FRAME + 0.001f) {
                EXPECT_GT(scale, 0.0f) << e.col << "," << e.row << " at " << t;
            }
            if (t > e.delay + 0.3f + FRAME) {
                EXPECT_FLOAT_EQ(scale, 1.0f) << e.col << "," << e.row << " at " << t;
            }
        }
    }
    // One sound for the whole deal, not one per tile.
    EXPECT_EQ(audio.Count("dealBoard"), 1);
}

TEST_F(BoardSetup, ClearStopsTheMatchAndEmptiesEverything) {
    Deal({"1122", "3344"}, 6, 5);
    // Makes the elapsed seconds non-zero, so the check for 0 after Clear has something to prove.
    board->OnTimeTick();
    Tap(1, 1);
    Tap(2, 1);
    Step(0.15f);  // mid-match: line drawn, stars waiting
    ASSERT_TRUE(board->IsCheckingSelectedTiles());
    ASSERT_GT(board->GetStarCount(), 0);
    // With the match routine still running, this click queues the chest room instead of opening
    // it, which gives Clear a pending action to drop.
    board->OnChestDashButtonClicked();
    board->Clear();
    EXPECT_FALSE(board->IsCheckingSelectedTiles());
    EXPECT_FALSE(board->CheckIfBusy());
    EXPECT_EQ(board->GetBoardSize(), "0x0");
    EXPECT_TRUE(board->GetSelectedTiles().empty());
    EXPECT_TRUE(board->GetPendingActions().empty());
    EXPECT_EQ(board->GetLine().GetPositionCount(), 0);
    EXPECT_EQ(board->GetTileRotatePhase(), 1);
    EXPECT_EQ(board->GetTileMoveDirection(), 0);
    EXPECT_EQ(board->GetIconTypeCount(), 0);
    EXPECT_EQ(board->GetSecondsElapsedSinceStartLevel(), 0);
    // Runs well past the time the stars would have landed and the queued room would have opened,
    // to show that nothing from the old board still acts.
    Step(2.0f);
    EXPECT_EQ(progIndicator.starCount, 0) << "a star of the cleared board landed";
    EXPECT_EQ(gameScreen.chestRoomCount, 0);
    EXPECT_TRUE(board->GetTilesContainer().GetChildren().empty());
    EXPECT_TRUE(board->GetStarsContainer().GetChildren().empty());
}

TEST_F(BoardSetup, SelectionFrameIsLightOnlyInDarkModeOverThePlainWallpaper) {
    struct Case {
        bool isDark;
        int wallpaper;
        bool isLight;
    };
    for (const Case c : {Case{true, 0, true}, Case{true, 4, false}, Case{false, 0, false}}) {
        gameScreen.isDarkMode = c.isDark;
        data.wallpaperIndex = c.wallpaper;
        // The frame colour is chosen from the dark mode flag and the wallpaper index during the
        // deal, so both are set first and each case deals again.
        Deal({"11"});
        EXPECT_EQ(View(1, 1)->IsLightSelectedColor(), c.isLight);
        const Utils::Color32 expected =
            c.isLight ? Constants::TILE_SELECTED_COLOR_LIGHT : Constants::TILE_SELECTED_COLOR_DARK;
        EXPECT_EQ(View(1, 1)->GetSelectedLayer().GetColor(),
                  Engine::Color::FromBytes(expected.r, expected.g, expected.b));
        // Switches the whole board at once, which is why the other tile is checked here.
        board->SetTileSelectedColor(!c.isLight);
        EXPECT_EQ(View(2, 1)->IsLightSelectedColor(), !c.isLight);
    }
}

// Icons 1 and 2 exist in the new set of five and keep their types. 7 and 8 do not, and take the
// free icons 3 and 4 in turn, so pairs stay pairs. Sprites follow the type: type n shows newSet[n
// - 1].
TEST_F(BoardSetup, ChangeIconSetReskinsKeptIconsAndMovesOrphansToIconsNotOnTheBoard) {
    const std::vector<Engine::Sprite> newSet = DistinctIconSet(5);
    Deal({"1277", "8812", "K..K"});
    board->ChangeIconSet(newSet);
    EXPECT_EQ(BoardText(*board), (std::vector<std::string>{"1233", "4412", "K..K"}));
    EXPECT_EQ(View(1, 1)->GetIconLayer().GetSprite(), newSet[0]);
    EXPECT_EQ(View(3, 1)->GetIconLayer().GetSprite(), newSet[2]);
    EXPECT_EQ(View(1, 2)->GetIconLayer().GetSprite(), newSet[3]);
    EXPECT_EQ(View(1, 3)->GetType(), KEY) << "special tiles keep their figure";
}

TEST_F(BoardSetup, ChangeIconSetMergesOrphansIntoIconsOnTheBoardWhenNoneIsFree) {
    // Six icon types; a set of four has no free icon, a set of two cannot
    // even give each orphan its own icon: orphans then share icons.
    for (int newSize : {4, 2}) {
        // Each of the six types has four tiles, 24 in all. With four icons, types 5 and 6 must
        // join two of the others; with two icons, types 3 to 6 are shared out between 1 and 2.
        Deal({"112233", "445566", "123456", "123456"});
        board->ChangeIconSet(DistinctIconSet(newSize));
        const std::map<int, int> counts = CountTypes(*board);
        int total = 0;
        for (const auto& [type, count] : counts) {
            EXPECT_GE(type, 1);
            EXPECT_LE(type, newSize) << "set of " << newSize;
            // Moving a whole type at a time keeps each count even, so no tile is left without a
            // partner.
            EXPECT_EQ(count % 2, 0) << "type " << type << ", set of " << newSize;
            total += count;
        }
        EXPECT_EQ(total, 24);
        if (newSize == 4) {
            // The two orphans went to two different icons: two icons now hold 8 tiles.
            int eights = 0;
            for (const auto& [type, count] : counts) eights += count == 8 ? 1 : 0;
            EXPECT_EQ(eights, 2);
        }
        // The board is still playable afterwards.
        EXPECT_FALSE(board->CheckIfOutOfMoves());
    }
}

TEST_F(BoardSetup, IconOfASpecialOrEmptyTileIsNotReplacedUnlessForced) {
    Deal({"1K.", "1K."});
    std::vector<std::string> errors;
    // The sink writes to a local vector by reference, so it has to be taken off again before the
    // test returns.
    Utils::Log::SetSink([&](Utils::Log::Level level, std::string_view message) {
        if (level == Utils::Log::Level::Error) errors.emplace_back(message);
    });
    EXPECT_TRUE(View(1, 1)->SetIconAndType({}, 2, false));
    EXPECT_FALSE(View(2, 1)->SetIconAndType({}, 2, false));
    EXPECT_FALSE(View(3, 1)->SetIconAndType({}, 2, false));
    Utils::Log::SetSink(nullptr);
    // Two errors for three calls: the plain icon tile is changed silently, while the key tile and
    // the empty tile are refused.
    EXPECT_EQ(errors,
              (std::vector<std::string>(2, "cannot set icon and type - current icon type is empty or special")));
    EXPECT_EQ(Tile(2, 1)->GetType(), KEY);
    // Forcing turns the empty cell into a tile of type 3 and makes its view visible again.
    EXPECT_TRUE(View(3, 1)->SetIconAndType({}, 3, true));
    EXPECT_EQ(Tile(3, 1)->GetType(), 3);
    EXPECT_TRUE(View(3, 1)->IsActive());
}

}  // namespace
}  // namespace Vandelorp::Board::Testing
