/*
 * Runs a small playable board on the start screen: two equal tiles that a path can join are
 * removed, an emptied board is dealt anew and a board without a possible pair is shuffled.
 * `tileMap` holds the types and `views` the scene nodes for the same row and column, so a change
 * to one has to be matched in the other. Init loads the icons and deals; after that HandleTouches
 * turns taps into cells and passes them to OnTileClicked, which carries out the whole turn.
 */
#include "app/start_screen.h"

#include "app/audio_manager.h"
#include "app/vibration_manager.h"
#include "board/board_helper.h"
#include "board/board_tile.h"
#include "content/asset_parsers.h"
#include "core/log.h"
#include "engine/engine.h"
#include "engine/polyline_node.h"
#include "engine/shape_node.h"
#include "engine/sprite_node.h"
#include "engine/text_node.h"
#include "engine/texture.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Vandelorp::App {

using namespace Engine;
using Board::BoardHelper;
using Board::BoardTile;

namespace {
constexpr float BOARD_Y = -1.5f;  // world units: the board sits a little below the centre
constexpr int ICON_SET = 1;
}  // namespace

void StartScreen::Init(Vandelorp::Engine::Engine& e, AudioManager& a, VibrationManager& v, std::shared_ptr<FontFace> title,
                       std::shared_ptr<FontFace> text) {
    engine = &e;
    audio = &a;
    vibration = &v;
    titleFont = std::move(title);
    textFont = std::move(text);
    Scene& scene = engine->GetScene();
    scene.SetBackgroundColor(Color::FromBytes(219, 231, 240));

    root = scene.GetWorldRoot().CreateChild<SceneNode>("StartScreen");
    // A soft two-band background behind the board.
    auto* band = root->CreateChild<ShapeNode>("Backdrop", ShapeKind::Rectangle, Vec2{13.5f, 24});
    band->SetColor(Color::FromBytes(219, 231, 240));
    // Larger z lies further back: the backdrop at 10, the glow at 9, and the board in front of
    // both.
    band->SetLocalPosition(Vec3{0, 0, 10});
    auto* glow = root->CreateChild<ShapeNode>("BackdropGlow", ShapeKind::Circle, Vec2{20, 20});
    glow->SetColor(Color::FromBytes(255, 255, 255, 120));
    glow->SetLocalPosition(Vec3{0, BOARD_Y, 9});

    Scene& s = engine->GetScene();
    SceneNode& canvas = s.GetCanvasRoot();
    auto* titleText = canvas.CreateChild<TextNode>("StartTitle", "Vandelorp");
    titleText->SetFont(titleFont);
    titleText->SetFontSize(150);
    titleText->SetColor(Color::FromBytes(36, 72, 128));
    titleText->SetShadow({0, -6}, Color::FromBytes(0, 0, 0, 50));
    titleText->SetLocalPosition(Vec2{0, 700});

    statusText = canvas.CreateChild<TextNode>("StartStatus", "Tap two equal tiles that a path can join");
    statusText->SetFont(textFont);
    statusText->SetFontSize(50);
    statusText->SetBoxSize({980, 140});
    statusText->SetWrapping(true);
    statusText->SetColor(Color::FromBytes(60, 78, 100));
    statusText->SetLocalPosition(Vec2{0, 520});

    boardNode = root->CreateChild<SceneNode>("DemoBoard");
    boardNode->SetLocalPosition(Vec2{0, BOARD_Y});
    // Icons come before the deal, because Deal limits the number of types to the icons found and
    // BuildViews picks the pictures from them.
    LoadIcons();
    Deal();
}

// On a failure `icons` stays empty and the game still works: BuildViews then draws numbers on the
// tiles.
void StartScreen::LoadIcons() {
    AssetCatalogue& assets = engine->GetAssets();
    const std::string base = "IconSetAtlases/iconset-" + std::to_string(ICON_SET);
    TextAsset json = assets.LoadText(base + ".json");
    ImageAsset png = assets.LoadImage(base + ".png");
    if (!json.isOk || !png.isOk) {
        Utils::Log::Warning("start screen icons missing: " + (json.isOk ? png.error : json.error));
        return;
    }
    const auto regions = Content::AssetParsers::ParseAtlasIndex(json.value, nullptr);
    std::string error;
    // The image gives up its ownership here, so `png` must not be used for the picture afterwards.
    std::shared_ptr<Texture> texture = Texture::Adopt(png.value.release(), &error);
    if (!texture || !regions) {
        Utils::Log::Warning("start screen icons unreadable: " + error);
        return;
    }
    for (int i = 1;; ++i) {
        const std::string name = "icon-" + std::to_string(ICON_SET) + "-" + std::to_string(i);
        auto it = regions->find(name);
        // The icons run from 1 to the first one missing or not inside the picture.
        if (it == regions->end() || !it->second.FitsIn(texture->GetWidth(), texture->GetHeight())) break;
        const Content::AssetParsers::AtlasRect& r = it->second;
        // All icons share one texture and differ only in their rectangle. They are stored in
        // order, so number 1 is at index 0.
        icons.emplace_back(texture, SDL_Rect{r.x, r.y, r.w, r.h}, name);
    }
}

void StartScreen::Deal() {
    // `views` is the way to reach the old nodes, so they are destroyed before it is cleared. Tiles
    // already matched have a null root and are skipped.
    for (auto& row : views)
        for (TileView& v : row)
            if (v.root) v.root->Destroy();
    views.clear();
    selected.reset();
    pressed.reset();
    const int pairs = DEMO_COLS * DEMO_ROWS / 2;
    // No more types than pairs or loaded icons, and at least 1, since the loop below divides by
    // it.
    const int typeCount = std::max(1, std::min<int>(pairs, icons.empty() ? pairs : static_cast<int>(icons.size())));
    std::vector<int> types;
    for (int i = 0; i < pairs; ++i) {
        // Each type goes in twice, so its count is even and no tile is left without a partner.
        // With 10 pairs and 4 icons the pairs get types 1, 2, 3, 4, 1, 2, 3, 4, 1, 2.
        types.push_back(i % typeCount + 1);
        types.push_back(i % typeCount + 1);
    }
    tileMap = BoardHelper::BuildTileMap(DEMO_COLS, DEMO_ROWS, types, Utils::RandomSource::Shared());
    BuildViews();
    if (statusText) statusText->SetText("Tap two equal tiles that a path can join");
}

// Creates nodes for the current `tileMap`. It overwrites `views` without destroying what was
// there, so callers must destroy the old nodes first. Cells of empty tiles keep a null root, which
// GetTileNode reports as "no tile".
void StartScreen::BuildViews() {
    views.assign(tileMap.size(), std::vector<TileView>(tileMap.empty() ? 0 : tileMap[0].size()));
    for (std::size_t r = 0; r < tileMap.size(); ++r) {
        for (std::size_t c = 0; c < tileMap[r].size(); ++c) {
            const BoardTile& tile = *tileMap[r][c];
            if (tile.IsEmpty()) continue;
            TileView& v = views[r][c];
            // The name carries the cell: ParseTileName reads row and column back from it after a
            // hit test.
            const std::string name = TILE_NAME_PREFIX + std::string("_") + std::to_string(r) + "_" + std::to_string(c);
            v.root = boardNode->CreateChild<SceneNode>(name);
            v.root->SetLocalPosition(Vec2{tile.GetPos().x, tile.GetPos().y});
            auto* shadow = v.root->CreateChild<ShapeNode>("Shadow", ShapeKind::RoundedRectangle, Vec2{2.5f, 2.5f});
            shadow->SetCornerRadius(0.45f);
            shadow->SetColor(Color::FromBytes(40, 60, 90, 70));
            shadow->SetLocalPosition(Vec3{0.06f, -0.14f, 1});
            // The face has the same name as its root, because the face is what the hit test finds.
            auto* face = v.root->CreateChild<ShapeNode>(name, ShapeKind::RoundedRectangle, Vec2{2.5f, 2.5f});
            face->SetCornerRadius(0.45f);
            face->SetColor(Color::FromBytes(255, 252, 244));
            face->SetHittable(true);
            // Types start at 1 and icon indexes at 0, so type 3 shows icons[2]. A type without an
            // icon gets its number instead.
            if (tile.GetType() >= 1 && tile.GetType() <= static_cast<int>(icons.size())) {
                auto* icon = v.root->CreateChild<SpriteNode>("Icon", icons[tile.GetType() - 1]);
                icon->SetSize({2.0f, 2.0f});
                icon->SetPreserveAspect(true);
                icon->SetLocalPosition(Vec3{0, 0, -1});
            } else {
                auto* number = v.root->CreateChild<TextNode>("Number", std::to_string(tile.GetType()));
                number->SetFont(titleFont);
                number->SetFontSize(1.4f);
                number->SetColor(Color::FromBytes(36, 72, 128));
                number->SetLocalPosition(Vec3{0, 0, -1});
            }
            // The frame is 0.2 larger than the face and lies behind it, so a rim of 0.1 shows on
            // each side once the tile is selected.
            v.frame = v.root->CreateChild<ShapeNode>("Frame", ShapeKind::RoundedRectangle, Vec2{2.7f, 2.7f});
            v.frame->SetKind(ShapeKind::RoundedRectangle);
            v.frame->SetCornerRadius(0.5f);
            v.frame->SetColor(Color::FromBytes(250, 187, 53, 110));
            v.frame->SetLocalPosition(Vec3{0, 0, 2});
            v.frame->SetActive(false);
            v.root->SetLocalScale(0.0f);
            // The tiles pop up in a diagonal wave, from column 0 and the highest row index. In
            // column 2 of the last row the delay is 0.07 + 0.035 = 0.105 s.
            const float delay = 0.035f * static_cast<float>(c) + 0.035f * static_cast<float>(DEMO_ROWS - r);
            engine->GetTweens().Play(Tween::ScaleTo(*v.root, 1.0f, 0.3f).SetEase(Ease::OutBack).SetDelay(delay));
        }
    }
    if (audio) audio->PlayDealBoard();
}

// Undoes the naming in BuildViews: the prefix followed by "_3_5" gives row 3, column 5. Names
// without the prefix at their start, or without two numbers after it, give nullopt. The range is
// not checked here but in GetTileNode.
std::optional<std::pair<int, int>> StartScreen::ParseTileName(const std::string& name) const {
    const std::string prefix = TILE_NAME_PREFIX + std::string("_");
    if (name.rfind(prefix, 0) != 0) return std::nullopt;
    int r = 0, c = 0;
    if (std::sscanf(name.c_str() + prefix.size(), "%d_%d", &r, &c) != 2) return std::nullopt;
    return std::make_pair(r, c);
}

void StartScreen::HandleTouches() {
    const Input& input = engine->GetInput();
    for (const Touch& touch : input.GetTouches()) {
        // Only the first touch in the list counts, so further fingers cannot select tiles.
        if (touch.fingerId != input.GetTouches().front().fingerId) continue;  // one finger plays
        SceneNode* hit = engine->GetScene().HitTest(touch.position);
        auto cell = hit ? ParseTileName(hit->GetName()) : std::nullopt;
        // A touch that begins beside the tiles stores nullopt, which also drops an earlier press.
        if (touch.phase == TouchPhase::Began) pressed = cell;
        if (touch.phase == TouchPhase::Canceled) pressed.reset();
        if (touch.phase == TouchPhase::Ended) {
            // The finger has to lift on the tile where it went down; sliding off to another tile
            // does nothing.
            if (cell && pressed == cell) OnTileClicked(cell->first, cell->second);
            pressed.reset();
        }
    }
}

// Returns null for a cell outside the board as well as for one whose tile is gone, so a non-null
// result means that `views[row][col]` may be used.
SceneNode* StartScreen::GetTileNode(int row, int col) const {
    if (row < 0 || col < 0 || row >= static_cast<int>(views.size()) || col >= static_cast<int>(views[row].size()))
        return nullptr;
    return views[row][col].root;
}

int StartScreen::GetRemainingTiles() const { return BoardHelper::GetRemainingTilesCount(tileMap); }

void StartScreen::SetSelected(int row, int col, bool isSelected) {
    // The frame belongs to the tile's node, so it is touched only while that node is still there.
    if (SceneNode* node = GetTileNode(row, col)) {
        views[row][col].frame->SetActive(isSelected);
        node->SetLocalScale(isSelected ? 1.06f : 1.0f);
    }
}

void StartScreen::OnTileClicked(int row, int col) {
    // A matched tile can still be hit while it shrinks; its root in `views` is already null, so
    // the tap ends here.
    if (!GetTileNode(row, col) || tileMap[row][col]->IsEmpty()) return;
    if (vibration) vibration->Vibrate();
    if (!selected) {
        selected = std::make_pair(row, col);
        SetSelected(row, col, true);
        if (audio) audio->PlayClick();
        return;
    }
    // Copies the cell, because the reset below empties `selected`. From here on nothing is
    // selected, whatever the outcome of the turn.
    const auto [r0, c0] = *selected;
    SetSelected(r0, c0, false);
    selected.reset();
    if (r0 == row && c0 == col) return;  // a second tap on the same tile lets it go
    BoardTile& a = *tileMap[r0][c0];
    BoardTile& b = *tileMap[row][col];
    // The path is searched only for equal types; unequal ones count as a failed match right away.
    auto path = a.GetType() == b.GetType() ? BoardHelper::FindConnection(tileMap, a, b) : std::nullopt;
    if (!path) {
        if (audio) audio->PlayMatchNotFound();
        SceneNode* node = GetTileNode(row, col);
        engine->GetTweens().Play(Tween::RotateTo(*node, 8, 0.06f).SetLoops(4, LoopType::Yoyo));
        return;
    }
    ++matchCount;
    if (audio) audio->PlayMatchFound();
    auto* line = boardNode->CreateChild<PolylineNode>("DemoLine");
    std::vector<Vec2> points;
    for (const auto& p : *path) points.push_back({p.x, p.y});
    line->SetPoints(std::move(points));
    line->SetWidth(0.3f);
    line->SetColor(Color::FromBytes(250, 187, 53));
    // In front of the tiles, whose icons lie at -1.
    line->SetLocalPosition(Vec3{0, 0, -5});
    // The line stays for 0.2 s, fades for 0.25 s and then removes its own node, so it is gone
    // after 0.45 s.
    engine->GetTweens().Play(Tween::FadeTo(*line, 0, 0.25f).SetDelay(0.2f).OnComplete([line] { line->Destroy(); }));
    for (auto [r, c] : {std::make_pair(r0, c0), std::make_pair(row, col)}) {
        SceneNode* node = views[r][c].root;
        // Clearing the root first hands the node over to its tween. Otherwise a new deal or a
        // shuffle during the 0.2 s would destroy it as well, and a tap could still pick it.
        views[r][c].root = nullptr;
        engine->GetTweens().Play(
            Tween::ScaleTo(*node, 0.0f, 0.2f).SetEase(Ease::InQuad).OnComplete([node] { node->Destroy(); }));
    }
    // Type 0 takes both tiles out of play. This has to follow the type comparison and the path
    // search, and come before the remaining tiles are counted.
    a.SetType(0);
    b.SetType(0);
    if (GetRemainingTiles() == 0) {
        if (audio) audio->PlayWin();
        if (statusText) statusText->SetText("Well done! Here is another board.");
        // The pause lets the line and the last two tiles vanish and the message be read; Deal then
        // puts the usual hint back.
        engine->GetTweens().Play(Tween::Interval(1.2f).OnComplete([this] { Deal(); }));
        return;
    }
    // Tiles remain but no pair can be found, so the player would be stuck without a shuffle.
    if (!BoardHelper::FindRandomPairTiles(tileMap)) {
        BoardHelper::ShuffleTiles(tileMap);
        for (auto& r : views)
            for (TileView& v : r)
                if (v.root) v.root->Destroy();
        // Pictures and names are fixed when the nodes are built, so after a shuffle the nodes are
        // made anew from `tileMap` instead of being moved.
        BuildViews();
        if (audio) audio->PlayShuffle();
    }
}

}  // namespace Vandelorp::App
