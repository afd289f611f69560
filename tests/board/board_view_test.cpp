// The tile view's layers, states and animations, hiding and showing the
// board, and headless pictures of a dealt 14 x 8 board and of a match in
// progress drawn with the game's own artwork.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>

#include "board/board_line.h"
#include "board/board_star.h"
#include "board_fixture.h"
#include "engine/screenshot.h"
#include "engine/texture.h"

namespace Vandelorp::Board::Testing {
namespace {

using BoardView = BoardFixture;
using Engine::Color;

// Sprites that can be told apart (one pixel each of a small texture).
Engine::Sprite Marker(int index) {
    // One texture, made on the first call, serves all markers. Two sprites then differ only in
    // their rectangle, so comparing sprites tells which picture a layer holds. The index must be
    // below 64, the width of the texture.
    static std::shared_ptr<Engine::Texture> texture =
        Engine::Texture::Adopt(SDL_CreateRGBSurfaceWithFormat(0, 64, 1, 32, SDL_PIXELFORMAT_ARGB8888));
    return Engine::Sprite(texture, SDL_Rect{index, 0, 1, 1});
}

// Markers 0 to 4 are the single pictures and 10 to 17 the bomb's eight frames, so frame n of the
// bomb is Marker(10 + n).
BoardArt MarkedArt() {
    BoardArt art = FrameCountArt();
    art.tileFace = Marker(0);
    art.tileSelected = Marker(1);
    art.tileHint = Marker(2);
    art.tileSpecialOutline = Marker(3);
    art.tileIce = Marker(4);
    art.bombFrames.clear();
    for (int i = 0; i < 8; ++i) art.bombFrames.push_back(Marker(10 + i));
    return art;
}

Color FromColor32(Utils::Color32 c) {
    return Color::FromBytes(c.r, c.g, c.b, c.a);
}

TEST_F(BoardView, LayersByTypeIconTileAndSpecialTile) {
    // The art is handed over when a board is made, so the fixture's board has to give way to one
    // made with the markers.
    board->Destroy();
    Frame();
    MakeBoard(MarkedArt());
    // Each string is a row from the top, while View takes the column first: View(3, 2) is the 'B'
    // ending the second string and View(3, 1) the '.' ending the first.
    Deal({"1I.", "1IB", "..B"});
    BoardTileView* icon = View(1, 1);
    BoardTileView* ice = View(2, 1);
    BoardTileView* bomb = View(3, 2);
    BoardTileView* empty = View(3, 1);
    // Children named for their layer, drawn in this order.
    std::vector<std::string> names;
    for (const auto& child : icon->GetChildren()) names.push_back(child->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"BackgroundTutStep", "BackgroundHint", "BackgroundSelected",
                                               "Background", "Icon"}));
    EXPECT_EQ(icon->GetName(), "BoardTile");
    // An icon tile: square shown, frames of its own; the other layers hidden.
    EXPECT_TRUE(icon->GetBackgroundLayer().IsActive());
    EXPECT_FALSE(icon->GetHintLayer().IsActive());
    EXPECT_FALSE(icon->GetSelectedLayer().IsActive());
    EXPECT_FALSE(icon->GetTutStepLayer().IsActive());
    // Hidden layers already carry their sprites, so showing one later needs no more than switching
    // it on.
    EXPECT_EQ(icon->GetSelectedLayer().GetSprite(), Marker(1));
    EXPECT_EQ(icon->GetHintLayer().GetSprite(), Marker(2));
    // Specials: no square, the outline for hint and selection.
    for (BoardTileView* special : {ice, bomb}) {
        EXPECT_FALSE(special->GetBackgroundLayer().IsActive());
        EXPECT_EQ(special->GetSelectedLayer().GetSprite(), Marker(3));
        EXPECT_EQ(special->GetHintLayer().GetSprite(), Marker(3));
    }
    EXPECT_EQ(ice->GetIconLayer().GetSprite(), Marker(4));
    EXPECT_EQ(empty->IsActive(), false) << "an empty cell shows nothing";
    // The bomb's figure loops at 12 frames a second and keeps its place while hidden.
    EXPECT_EQ(bomb->GetIconLayer().GetFrameIndex(), 0);
    // 0.27 s at 12 frames a second is 3.24 frames, clear of the change to frame 3 at 0.25 s, so
    // rounding in the steps cannot tip the result.
    Step(0.27f);
    EXPECT_EQ(bomb->GetIconLayer().GetFrameIndex(), 3);
    EXPECT_EQ(bomb->GetIconLayer().GetSprite(), Marker(13));
    board->HideAllElements(false);
    // Half a second would be six frames if the loop ran on while hidden; the index must still be
    // 3.
    Step(0.5f);
    board->ShowAllElements();
    EXPECT_EQ(bomb->GetIconLayer().GetFrameIndex(), 3);
    Step(0.5f);
    // Six more frames from 3 make 9, which wraps round the eight frames to 1.
    EXPECT_EQ(bomb->GetIconLayer().GetFrameIndex(), (3 + 6) % 8);
}

TEST_F(BoardView, StatesColourAndFadeTheLayers) {
    Deal({"12", "21"});
    BoardTileView* view = View(1, 1);
    view->SetAsSelected(true);
    EXPECT_TRUE(view->GetSelectedLayer().IsActive());
    // Selecting a tile without choosing a colour gives the dark one; SetSelectedColor(true)
    // switches to the light one.
    EXPECT_EQ(view->GetSelectedLayer().GetColor(), FromColor32(Constants::TILE_SELECTED_COLOR_DARK));
    view->SetSelectedColor(true);
    EXPECT_EQ(view->GetSelectedLayer().GetColor(), FromColor32(Constants::TILE_SELECTED_COLOR_LIGHT));
    view->SetAsHint(true);
    EXPECT_EQ(view->GetHintLayer().GetColor(), Color::FromBytes(126, 190, 34));

    view->SetAsOpaque(false);
    // The casts give the list one element type, the common base of the layers.
    for (Engine::SceneNode* layer : {static_cast<Engine::SceneNode*>(&view->GetHintLayer()),
                                     static_cast<Engine::SceneNode*>(&view->GetSelectedLayer()),
                                     static_cast<Engine::SceneNode*>(&view->GetBackgroundLayer()),
                                     static_cast<Engine::SceneNode*>(&view->GetIconLayer())}) {
        EXPECT_FLOAT_EQ(layer->GetAlpha(), 0.35f) << layer->GetName();
    }
    // The selection colour keeps the faded alpha.
    view->SetSelectedColor(false);
    // Setting a colour could easily overwrite the alpha with the colour's own, which would make a
    // faded tile's selection stand out at full strength.
    EXPECT_FLOAT_EQ(view->GetSelectedLayer().GetAlpha(), 0.35f);

    // A tutorial step: opaque again, the yellow glow fading out and in, over and over.
    view->SetAsTutStep(true);
    // Nothing called SetAsOpaque(true) since the fade: SetAsTutStep itself brings the layers back
    // to full alpha.
    EXPECT_FLOAT_EQ(view->GetIconLayer().GetAlpha(), 1.0f);
    EXPECT_TRUE(view->GetTutStepLayer().IsActive());
    EXPECT_EQ(view->GetTutStepLayer().GetColor(), Color::FromBytes(255, 210, 0));
    EXPECT_TRUE(tweens.IsGroupRunning(Constants::TWEEN_ID_BOARD_TILE_TUTSTEP));
    // The glow takes 0.5 s to fade out and 0.5 s to return. The checks fall at 0.25, 0.5, 1.0 and
    // 1.5 s, where the alpha is about 0.5, 0, 1 and 0 again. The tolerance allows for whole
    // frames.
    Step(0.25f);
    EXPECT_NEAR(view->GetTutStepLayer().GetAlpha(), 0.5f, 0.05f);
    Step(0.25f);
    EXPECT_NEAR(view->GetTutStepLayer().GetAlpha(), 0.0f, 0.05f);
    Step(0.5f);
    EXPECT_NEAR(view->GetTutStepLayer().GetAlpha(), 1.0f, 0.05f);
    Step(0.5f);
    EXPECT_NEAR(view->GetTutStepLayer().GetAlpha(), 0.0f, 0.05f) << "and again";
    view->SetAsTutStep(false);
    EXPECT_FALSE(view->GetTutStepLayer().IsActive());
    EXPECT_FALSE(tweens.IsGroupRunning(Constants::TWEEN_ID_BOARD_TILE_TUTSTEP));
    // The glow was stopped near alpha 0, so the alpha has to be put back to 1, or the layer would
    // be invisible when next shown.
    EXPECT_FLOAT_EQ(view->GetTutStepLayer().GetAlpha(), 1.0f);
}

TEST_F(BoardView, PressShakeAndPop) {
    Deal({"12", "21"});
    Step(1.0f);  // dealt
    BoardTileView* view = View(1, 1);
    board->OnTilePressed(view);
    // A press enlarges the tile by a twentieth, and the release must bring it back to exactly its
    // own size.
    EXPECT_FLOAT_EQ(view->GetLocalScale().x, 1.05f);
    board->OnTileReleased(view);
    EXPECT_FLOAT_EQ(view->GetLocalScale().x, 1.0f);

    // Shake: +8, 0, -8, 0 degrees, 0.07 s a step.
    view->PlayShakeAnim();
    float peak = 0, trough = 0;
    // Twenty frames of 1/60 s are 0.33 s, longer than the four steps of 0.07 s together, so the
    // shake is over when the loop ends and the rotation must be back at exactly 0.
    for (int i = 0; i < 20; ++i) {
        Frame();
        peak = std::max(peak, view->GetLocalRotation());
        trough = std::min(trough, view->GetLocalRotation());
        // After the fourth frame 0.067 s have passed, just before the first turning point, so the
        // tile must still lean to the positive side.
        if (i == 3) {
            EXPECT_GT(view->GetLocalRotation(), 0.0f) << "rises first";
        }
    }
    // Frames of 1/60 s land near, not on, the 0.07 s turning points.
    EXPECT_NEAR(peak, 8.0f, 0.8f);
    EXPECT_NEAR(trough, -8.0f, 0.8f);
    // The swing may fall short of 8 degrees between frames but must not go beyond it.
    EXPECT_LE(peak, 8.0f);
    EXPECT_EQ(view->GetLocalRotation(), 0.0f);

    view->PlayShuffleAnim();
    // The icon layer alone is checked for scaling. It drops to nothing at once, before any frame
    // has run, then grows back: about half size at 0.075 s and full size by 0.175 s.
    EXPECT_EQ(view->GetIconLayer().GetLocalScale().x, 0.0f);
    Step(0.075f);
    EXPECT_NEAR(view->GetIconLayer().GetLocalScale().x, 0.5f, 0.12f);
    Step(0.1f);
    EXPECT_FLOAT_EQ(view->GetIconLayer().GetLocalScale().x, 1.0f);
}

TEST_F(BoardView, TilesAreHitByTheirNameWhereTheyStand) {
    Deal({"1.1"});
    Step(0.5f);  // dealt: a tile grows from nothing
    // Goes through the camera, so the hit test is asked about the spot where the tile is drawn at
    // that moment.
    const auto screenOf = [&](int col, int row) {
        return scene.GetCamera().WorldToScreen(View(col, row)->GetWorldPosition());
    };
    Engine::SceneNode* hit = scene.HitTest(screenOf(1, 1));
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit, View(1, 1));
    EXPECT_NE(hit->GetName().find("BoardTile"), std::string::npos);
    EXPECT_EQ(scene.HitTest(screenOf(2, 1)), nullptr) << "an empty cell cannot be tapped";
    board->HideAllElements(true);
    // The tile still exists at this spot; being hidden must be enough to keep it from taking the
    // tap, and showing it again makes the same view the target.
    EXPECT_EQ(scene.HitTest(screenOf(1, 1)), nullptr) << "hidden tiles cannot be tapped";
    board->ShowAllElements();
    EXPECT_EQ(scene.HitTest(screenOf(1, 1)), View(1, 1));
}

TEST_F(BoardView, HidingWithStarsExceptedLetsThemFlyOn) {
    Deal({"1.1", "2.2"});
    Tap(1, 1);
    Tap(3, 1);
    // Long enough for the match to be made and the stars to set off, short enough that none has
    // arrived. The path from column 1 to column 3 has three cells, and there is a star for each.
    Step(0.35f);
    ASSERT_EQ(board->GetStarCount(), 3);
    // With true the stars' container is left out of the hiding, so it stays active while tiles,
    // line and custom container go.
    board->HideAllElements(true);
    EXPECT_FALSE(board->GetTilesContainer().IsActive());
    EXPECT_FALSE(board->GetLine().IsActive());
    EXPECT_FALSE(board->GetCustomContainer().IsActive());
    EXPECT_TRUE(board->GetStarsContainer().IsActive());
    Step(3.0f);
    // The stars must reach the indicator and be counted although the board around them is hidden.
    EXPECT_EQ(progIndicator.starCount, 3);
    board->ShowAllElements();
    EXPECT_TRUE(board->GetTilesContainer().IsActive());
}

TEST_F(BoardView, HidingEverythingFreezesStarsInPlaceButNotTileMoves) {
    // Matching the pair of 2s in the second row leaves only the two 1s, which then slide together
    // in the first row.
    Deal({"1.1.", "2.2."}, 2, 1);
    Tap(1, 2);
    Tap(3, 2);
    Step(0.35f);  // stars flying; the row slides
    ASSERT_EQ(board->GetStarCount(), 3);
    // The container holds plain scene nodes, so the cast relies on its first child being a star.
    auto* star = static_cast<BoardStar*>(board->GetStarsContainer().GetChildren()[0].get());
    // With false the stars are hidden as well, and hiding them also stops their flight.
    board->HideAllElements(false);
    EXPECT_FALSE(board->GetStarsContainer().IsActive());
    const Engine::Vec2 frozenAt = star->GetLocalPosition().XY();
    Step(3.0f);
    EXPECT_EQ(star->GetLocalPosition().XY(), frozenAt);
    // Three seconds were enough for the stars to arrive in the test above; here none may have been
    // counted.
    EXPECT_EQ(progIndicator.starCount, 0);
    EXPECT_TRUE(board->CheckIfBusy()) << "paused stars keep the board busy";
    // Tile moves are not paused: the row below closed up while hidden.
    EXPECT_EQ(BoardText(*board), (std::vector<std::string>{"11..", "...."}));
    // The view has to stand at the tile's new place already, so the board looks right the moment
    // it is shown again.
    EXPECT_EQ(View(2, 1)->GetPos(), Tile(2, 1)->GetPos());
    board->ShowAllElements();
    // Once shown, the stars resume their flight and all three are counted, so none was lost by the
    // pause.
    Settle();
    EXPECT_EQ(progIndicator.starCount, 3);
}

// --- Headless pictures with the game's artwork --------------------------------

struct Atlas {
    // Stays null when loading failed, which is what SetUp checks.
    std::shared_ptr<Engine::Texture> texture;
    std::map<std::string, Engine::Sprite> sprites;
};

// Reads a picture and a JSON file with the same stem; the JSON maps each sprite's name to x, y, w
// and h in the picture. A failed picture is reported with ADD_FAILURE because a fatal assertion
// cannot be used in a function that returns a value.
Atlas LoadAtlas(const std::string& stem) {
    Atlas atlas;
    std::string error;
    atlas.texture = Engine::Texture::LoadFile(stem + ".png", &error);
    if (!atlas.texture) {
        ADD_FAILURE() << error;
        return atlas;
    }
    std::ifstream file(stem + ".json");
    const nlohmann::json frames = nlohmann::json::parse(file);
    for (const auto& [name, r] : frames.items()) {
        atlas.sprites[name] = Engine::Sprite(atlas.texture, SDL_Rect{r.at("x"), r.at("y"), r.at("w"), r.at("h")}, name);
    }
    return atlas;
}

// Frames are numbered from 0, so "tile-key-" with a count of 8 takes tile-key-0 to tile-key-7. A
// missing name makes at() throw instead of giving an empty sprite.
std::vector<Engine::Sprite> Frames(const Atlas& atlas, const std::string& prefix, int count) {
    std::vector<Engine::Sprite> frames;
    for (int i = 0; i < count; ++i) frames.push_back(atlas.sprites.at(prefix + std::to_string(i)));
    return frames;
}

// SetUp here replaces the fixture's own and does not call it; the board is made once, with the
// loaded artwork.
class BoardPicture : public BoardFixture {
protected:
    void SetUp() override {
        const std::string assets = std::string(VANDELORP_SOURCE_DIR) + "/assets/";
        tiles = LoadAtlas(assets + "Tiles/tiles");
        effects = LoadAtlas(assets + "Tiles/effects");
        icons = LoadAtlas(assets + "IconSetAtlases/iconset-1");
        // Must come before the lookups below, since at() throws on the empty map of an atlas that
        // failed to load.
        ASSERT_TRUE(tiles.texture && effects.texture && icons.texture);
        BoardArt art;
        art.tileFace = tiles.sprites.at("tile-face");
        art.tileSelected = tiles.sprites.at("tile-selected");
        art.tileHint = tiles.sprites.at("tile-hint");
        art.tileSpecialOutline = tiles.sprites.at("tile-special-outline");
        art.keyFrames = Frames(tiles, "tile-key-", 8);
        art.chestFrames = Frames(tiles, "tile-chest-", 8);
        art.clockFrames = Frames(tiles, "tile-clock-", 8);
        art.bombFrames = Frames(tiles, "tile-bomb-", 8);
        art.lightningFrames = Frames(tiles, "tile-lightning-", 8);
        art.tileFire = tiles.sprites.at("tile-fire");
        art.tileIce = tiles.sprites.at("tile-ice");
        art.tileSurprise = tiles.sprites.at("tile-surprise");
        art.star = tiles.sprites.at("star");
        art.explosionFrames = Frames(effects, "fx-explosion-", 10);
        art.fireFrames = Frames(effects, "fx-fire-", 10);
        art.lightningEffectFrames = Frames(effects, "fx-lightning-", 8);
        // The icons are numbered from 1, unlike the animation frames.
        for (int i = 1; i <= 15; ++i) iconSet.push_back(icons.sprites.at("icon-1-" + std::to_string(i)));
        // The game screen's layout on a 9:16 screen: the board may fill
        // 0.937 of the width and 0.823 of the height under the header.
        const float width = 2 * scene.GetCamera().GetHalfWidth();
        const float available = 21.5f;
        // The last argument comes to 0.823 * 21.5, about 17.69 units of height, which the test
        // checks against the board's scale.
        MakeBoard(std::move(art), 0.937f * width, 0.823f * available);
        // The y position works out at 9.5 - 9.61 = -0.11, so the board sits almost at the middle
        // of the world.
        board->SetLocalPosition(Engine::Vec3{0, 9.5f - 0.447f * available, 2});
        scene.SetBackgroundColor(FromColor32(Constants::WALLPAPER_COLOR_LIGHT));
        progIndicator.starPos = {0.3f, 10.6f};
    }

    // Renders the scene at 540 x 960, writes it (for a person to look at)
    // and returns it for the checks.
    SDL_Surface* Picture(const std::string& fileName) {
        // The caller owns the returned surface and must free it with SDL_FreeSurface. When
        // rendering fails the test is marked as failed and null is returned, so callers check
        // before reading pixels.
        std::string error;
        SDL_Surface* surface = Engine::Screenshot::Render(scene, 540, 960, &error);
        EXPECT_NE(surface, nullptr) << error;
        if (!surface) return nullptr;
        // The environment variable picks the output directory, which must exist already; without
        // it the test's temporary directory is used.
        const char* dir = std::getenv("VANDELORP_SCREENSHOT_DIR");
        const std::filesystem::path path = std::filesystem::path(dir ? dir : ::testing::TempDir()) / fileName;
        EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
        std::cout << "picture: " << path.string() << "\n";
        return surface;
    }

    static Color PixelAt(SDL_Surface* surface, Engine::Vec2 screen) {
        const int x = static_cast<int>(screen.x), y = static_cast<int>(screen.y);
        // Rows are pitch bytes apart, which may be more than four times the width. The point must
        // lie inside the picture, and pixels must be four bytes wide.
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
        std::uint32_t pixel;
        // Copying the bytes avoids reading a 32-bit value through a byte pointer.
        std::memcpy(&pixel, row + x * 4, 4);
        std::uint8_t r, g, b, a;
        SDL_GetRGBA(pixel, surface->format, &r, &g, &b, &a);
        return Color::FromBytes(r, g, b, a);
    }

    // The board is shifted and scaled, so a point on it goes through its world transform first.
    // The result is used as a pixel position, so the camera's screen must match the size of the
    // picture.
    Engine::Vec2 ScreenOf(Engine::Vec2 boardPoint) const {
        return scene.GetCamera().WorldToScreen(board->GetWorldTransform().Apply(boardPoint));
    }

    Atlas tiles, effects, icons;
    std::vector<Engine::Sprite> iconSet;
};

TEST_F(BoardPicture, DealtFourteenByEightBoardAndAMatchInProgress) {
    // The second picture needs a bomb on the board, and this sets the bomb's show level to the
    // level started next.
    data.showLevels[Constants::TILE_TYPE_BOMB] = 20;
    ASSERT_TRUE(board->StartLevel(20, 8, 14, 12, 0, iconSet));
    // Height is the tighter limit here: fourteen pitches less one gap, as there is no gap after
    // the last tile, must fill the 17.69 units.
    EXPECT_NEAR(board->GetLocalScale().x, 0.823f * 21.5f / (14 * Constants::TILE_PITCH - Constants::TILE_GAP), 1e-4f);
    Step(1.2f);  // the deal is over

    SDL_Surface* dealt = Picture("board_dealt_14x8.png");
    ASSERT_NE(dealt, nullptr);
    // Every playable cell shows a tile, not the wallpaper behind it.
    const Color wallpaper = FromColor32(Constants::WALLPAPER_COLOR_LIGHT);
    int covered = 0;
    for (int row = 1; row <= 14; ++row) {
        for (int col = 1; col <= 8; ++col) {
            const BoardPoint p = Tile(col, row)->GetPos();
            // A cell counts as covered unless the pixel has exactly the wallpaper's colour. The
            // sample is taken one unit away from the tile's position, not on it.
            covered += PixelAt(dealt, ScreenOf({p.x, p.y + 1.0f})) == wallpaper ? 0 : 1;
        }
    }
    EXPECT_EQ(covered, 14 * 8);
    SDL_FreeSurface(dealt);

    // A hint, a selected icon tile and a selected special tile.
    ASSERT_TRUE(board->PerformHint());
    Step(0.3f);
    for (const TileRow& row : board->GetTileMap()) {
        for (const auto& tile : row) {
            // The empty selection lets only the first bomb through, since clicking it fills the
            // selection.
            if (tile->GetType() == Constants::TILE_TYPE_BOMB && board->GetSelectedTiles().empty())
                board->OnTileClicked(Board::GetView(tile.get()));
        }
    }
    ASSERT_EQ(board->GetSelectedTiles().size(), 1u);
    SDL_Surface* states = Picture("board_states_14x8.png");
    ASSERT_NE(states, nullptr);
    SDL_FreeSurface(states);
    // A bomb left selected would count as the first tile of the match below.
    board->ClearSelectedTiles();

    // The joinable pair with the longest path, to show line and stars.
    std::optional<PathPoints> longest;
    std::pair<BoardTile*, BoardTile*> pair;
    for (const auto& group : BoardHelper::BuildSameTileListCollection(board->GetTileMap())) {
        for (std::size_t i = 0; i < group.size(); ++i) {
            for (std::size_t j = i + 1; j < group.size(); ++j) {
                auto path = BoardHelper::FindConnection(board->GetTileMap(), *group[i], *group[j]);
                // Only a strictly longer path replaces the one kept, so the first of equally long
                // ones stays.
                if (path && (!longest || path->size() > longest->size())) {
                    longest = path;
                    pair = {group[i], group[j]};
                }
            }
        }
    }
    ASSERT_TRUE(longest.has_value());
    // The pointers were taken from the tile map, so nothing may rearrange the board between the
    // search and these clicks.
    board->OnTileClicked(Board::GetView(pair.first));
    board->OnTileClicked(Board::GetView(pair.second));
    // The match has to be caught while line and stars are both still on the board.
    Step(0.15f);
    SDL_Surface* midMatch = Picture("board_mid_match_14x8.png");
    ASSERT_NE(midMatch, nullptr);
    // The line's colour shows between the first two path points (off the stars).
    const Engine::Vec2 middle{((*longest)[0].x + (*longest)[1].x) / 2, ((*longest)[0].y + (*longest)[1].y) / 2};
    const Color onLine = PixelAt(midMatch, ScreenOf(middle));
    // The tolerance lets the drawn pixel differ a little from the line's plain colour.
    EXPECT_NEAR(onLine.r, BoardLine::COLOR.r, 0.1f);
    EXPECT_NEAR(onLine.g, BoardLine::COLOR.g, 0.1f);
    EXPECT_NEAR(onLine.b, BoardLine::COLOR.b, 0.1f);
    // One star stands for each point of the path, as in the tests above.
    EXPECT_EQ(board->GetStarCount(), static_cast<int>(longest->size()));
    SDL_FreeSurface(midMatch);
}

}  // namespace
}  // namespace Vandelorp::Board::Testing
