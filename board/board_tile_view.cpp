// The visible side of one tile: layers, states and animations.
#include "board/board_tile_view.h"

#include "core/constants.h"
#include "core/log.h"
#include "engine/sequence.h"
#include "engine/shape_node.h"
#include "engine/tween.h"
#include "engine/tween_manager.h"

namespace Vandelorp::Board {

using Engine::Color;
using Engine::Sequence;
using Engine::SpriteNode;
using Engine::Tween;
using Engine::Vec2;
using Utils::Constants;

namespace {

// Draws one board tile as a stack of sprite layers and plays its movements as tweens. Init ties
// the view and its record to each other, takes the position from the record and dresses the layers
// for its type; later type changes go through the same dressing step. The record holds the type
// and the cell, while the selection, hint and tutorial states live in the layers' active flags.
// Each animated property has its own handle, which is killed before a new tween takes the property
// over. During a slide the position flows back from the view to the record.
Color ToColor(Utils::Color32 c) {
    return Color::FromBytes(c.r, c.g, c.b, c.a);
}

SpriteNode* MakeLayer(Engine::SceneNode& parent, const char* name, float size) {
    auto* layer = parent.CreateChild<SpriteNode>(name);
    layer->SetSize({size, size});
    layer->SetBakeToDrawnSize(true);
    return layer;
}

}  // namespace

// Until Init runs there is no record: the four layers below the icon are hidden and GetType gives
// 0. The outline hangs under the hint layer, so hiding that layer hides both.
BoardTileView::BoardTileView(Engine::TweenManager& tweens_, const BoardArt& art_)
    : Engine::SceneNode(NODE_NAME), tweens(tweens_), art(art_) {
    // Children draw in this order, the icon on top.
    tutStepLayer = MakeLayer(*this, LAYER_TUT_STEP, GLOW_SIZE);
    hintLayer = MakeLayer(*this, LAYER_HINT, GLOW_SIZE);
    selectedLayer = MakeLayer(*this, LAYER_SELECTED, FRAME_SIZE);
    backgroundLayer = MakeLayer(*this, LAYER_BACKGROUND, Constants::TILE_SIZE);
    iconLayer = CreateChild<BoardSpriteAnim>(LAYER_ICON);
    iconLayer->SetBakeToDrawnSize(true);
    tutStepLayer->SetSprite(art.tileHint);
    tutStepLayer->SetColor(TUT_STEP_COLOR);
    hintLayer->SetColor(HINT_COLOR);
    // The hint's outline: a plate of the hint colour just larger than the
    // tile, behind its face, so a hinted tile stands out on a full board.
    hintOutline = hintLayer->CreateChild<Engine::ShapeNode>(LAYER_HINT_OUTLINE, Engine::ShapeKind::RoundedRectangle,
                                                            Vec2{HINT_OUTLINE_SIZE, HINT_OUTLINE_SIZE});
    hintOutline->SetCornerRadius(HINT_OUTLINE_SIZE * 0.2f);
    hintOutline->SetColor(HINT_COLOR);
    backgroundLayer->SetSprite(art.tileFace);
    for (SpriteNode* layer : {tutStepLayer, hintLayer, selectedLayer, backgroundLayer}) layer->SetActive(false);
    SetHittable(true);
    SetHitArea({-Constants::TILE_HALF_SIZE, -Constants::TILE_HALF_SIZE, Constants::TILE_SIZE, Constants::TILE_SIZE});
}

// The frame is tinted directly and not through SetSelectedColor, which returns early when the flag
// is unchanged: the flag starts as false, so a first call with isLight false would leave the frame
// untinted. The record has to be stored first, because SyncToTile does nothing without one and
// ApplyAppearance would read type 0 and hide the tile.
void BoardTileView::Init(BoardTile& record, const Engine::Sprite& iconSprite, bool isLight) {
    tile = &record;
    record.SetView(this);
    isLightSelectedColor = isLight;
    SetLayerColor(*selectedLayer,
                  ToColor(isLight ? Constants::TILE_SELECTED_COLOR_LIGHT : Constants::TILE_SELECTED_COLOR_DARK));
    SyncToTile();
    ApplyAppearance(iconSprite);
}

void BoardTileView::DetachTile() {
    // The record's back pointer is cleared only while it still names this view; if another view
    // has been attached since, that link must stay.
    if (tile && tile->GetView() == this) tile->SetView(nullptr);
    tile = nullptr;
}

void BoardTileView::SetSelectedColor(bool isLight) {
    if (isLight == isLightSelectedColor) return;
    isLightSelectedColor = isLight;
    SetLayerColor(*selectedLayer,
                  ToColor(isLight ? Constants::TILE_SELECTED_COLOR_LIGHT : Constants::TILE_SELECTED_COLOR_DARK));
}

void BoardTileView::OnPressed() {
    SetLocalScale(PRESSED_SCALE);
}

void BoardTileView::OnReleased() {
    SetLocalScale(1.0f);
}

void BoardTileView::SetAsSelected(bool isSelected) {
    selectedLayer->SetActive(isSelected);
}

// The layer's active flag is the state itself, so there is no separate bool to keep in step;
// IsHint and IsTutStep read theirs the same way.
bool BoardTileView::IsSelected() const {
    return selectedLayer->IsActive();
}

void BoardTileView::SetAsHint(bool isHint) {
    hintLayer->SetActive(isHint);
    // Stopping the old pulse can leave the outline partly swollen, so its scale goes back to 1
    // both on hiding and before a new pulse.
    hintPulseHandle.Kill();
    hintOutline->SetLocalScale(1.0f);
    if (!isHint) return;
    // While it is shown the outline keeps swelling and settling, so the eye finds it.
    hintPulseHandle =
        tweens.Play(Sequence()
                        .Append(Tween::ScaleTo(*hintOutline, HINT_OUTLINE_PULSE_SCALE, HINT_OUTLINE_PULSE_SECONDS / 2))
                        .Append(Tween::ScaleTo(*hintOutline, 1.0f, HINT_OUTLINE_PULSE_SECONDS / 2))
                        .SetLoops(HINT_OUTLINE_PULSE_REPEATS));
    // Shared with PlayDealAnim, since both scale the whole tile: a hint during the deal takes over
    // from the current scale and still ends at 1. The dip to 0.7 and back takes twice 0.09 s, 0.18
    // s in all.
    scaleHandle.Kill();
    scaleHandle = tweens.Play(Sequence()
                                  .Append(Tween::ScaleTo(*this, HINT_PULSE_SCALE, HINT_PULSE_STEP))
                                  .Append(Tween::ScaleTo(*this, 1.0f, HINT_PULSE_STEP))
                                  .SetGroup(Constants::TWEEN_ID_BOARD_GENERIC));
}

bool BoardTileView::IsHint() const {
    return hintLayer->IsActive();
}

void BoardTileView::SetAsOpaque(bool isOpaque) {
    layerAlpha = isOpaque ? 1.0f : TRANSLUCENT_ALPHA;
    // The tutorial layer is left out because its alpha belongs to the fade in SetAsTutStep. The
    // cast gives the braced list a single element type, without which it would not compile.
    for (SpriteNode* layer : {hintLayer, selectedLayer, backgroundLayer, static_cast<SpriteNode*>(iconLayer)}) {
        layer->SetAlpha(layerAlpha);
    }
}

void BoardTileView::SetAsTutStep(bool isTutStep) {
    SetAsOpaque(true);
    // The fade must stop before the alpha is restored, or it would go on overwriting it.
    tutStepHandle.Kill();
    tutStepLayer->SetAlpha(1.0f);
    tutStepLayer->SetActive(isTutStep);
    if (!isTutStep) return;
    tutStepHandle = tweens.Play(Sequence()
                                    .Append(Tween::FadeTo(*tutStepLayer, 0.0f, TUT_STEP_FADE_DURATION))
                                    .Append(Tween::FadeTo(*tutStepLayer, 1.0f, TUT_STEP_FADE_DURATION))
                                    .SetLoops(TUT_STEP_REPEATS)
                                    .SetGroup(Constants::TWEEN_ID_BOARD_TILE_TUTSTEP));
}

bool BoardTileView::IsTutStep() const {
    return tutStepLayer->IsActive();
}

// Works without a record too, hiding just the view. The record stays attached, so SetIconAndType
// needs isForce to bring the tile back.
void BoardTileView::SetAsEmpty() {
    if (tile) tile->SetType(Constants::TILE_TYPE_EMPTY);
    SetAsSelected(false);
    SetAsHint(false);
    SetActive(false);
}

bool BoardTileView::SetIconAndType(const Engine::Sprite& iconSprite, int type, bool isForce) {
    if (!tile) return false;
    // Without isForce just ordinary, positive types may change: 5 to 7 passes, while a tile of
    // type 0 or -1 is refused and keeps its look.
    if (!isForce && tile->GetType() <= 0) {
        Utils::Log::Error("cannot set icon and type - current icon type is empty or special");
        return false;
    }
    // The type goes in first because ApplyAppearance reads it back from the record.
    tile->SetType(type);
    ApplyAppearance(iconSprite);
    return true;
}

void BoardTileView::PlayDealAnim(float delay) {
    scaleHandle.Kill();
    // Set at once, so the tile is already invisible while the delay runs.
    SetLocalScale(0.0f);
    scaleHandle = tweens.Play(Tween::ScaleTo(*this, 1.0f, DEAL_DURATION)
                                  .SetEase(Engine::Ease::OutBack)
                                  .SetDelay(delay)
                                  .SetGroup(Constants::TWEEN_ID_BOARD_GENERIC));
}

void BoardTileView::PlayShakeAnim() {
    shakeHandle.Kill();
    // A shake cut short may leave the tile tilted; each new one starts upright.
    SetLocalRotation(0.0f);
    shakeHandle = tweens.Play(Sequence()
                                  .Append(Tween::RotateTo(*this, SHAKE_ANGLE, SHAKE_STEP))
                                  .Append(Tween::RotateTo(*this, 0.0f, SHAKE_STEP))
                                  .Append(Tween::RotateTo(*this, -SHAKE_ANGLE, SHAKE_STEP))
                                  .Append(Tween::RotateTo(*this, 0.0f, SHAKE_STEP))
                                  .SetGroup(Constants::TWEEN_ID_BOARD_GENERIC));
}

void BoardTileView::PlayShuffleAnim() {
    popHandle.Kill();
    // The icon is scaled and not the whole tile, so the square stays still and a tween on
    // scaleHandle is not disturbed.
    iconLayer->SetLocalScale(0.0f);
    popHandle = tweens.Play(Tween::ScaleTo(*iconLayer, 1.0f, SHUFFLE_POP_DURATION)
                                .SetFrom(0.0f)
                                .SetGroup(Constants::TWEEN_ID_BOARD_GENERIC));
}

BoardPoint BoardTileView::GetPos() const {
    const Engine::Vec3 p = GetLocalPosition();
    return {p.x, p.y};
}

void BoardTileView::SetCoord(int col, int row) {
    if (tile) tile->SetCoord(col, row);
}

float BoardTileView::SetCoordAndPos(int col, int row, bool isAnimToPos) {
    if (!tile) return 0.0f;
    tile->SetCoord(col, row);
    const BoardPoint target = BoardTile::GetCellCenter(col, row, tile->GetXOffset(), tile->GetYOffset());
    // The old slide stops before the distance is measured, so a redirected tile sets off from
    // where it stands. With 5 units to go, the new slide lasts 5 / 25 = 0.2 s.
    moveHandle.Kill();
    const BoardPoint from = GetPos();
    const float distance = Vec2(target.x - from.x, target.y - from.y).Length();
    if (!isAnimToPos || distance <= 0.0f) {
        SetLocalPosition(Vec2{target.x, target.y});
        tile->SetPos(target);
        return 0.0f;
    }
    const float duration = distance / MOVE_SPEED;
    moveHandle = tweens.Play(Tween::MoveTo(*this, Vec2{target.x, target.y}, duration)
                                 .SetGroup(Constants::TWEEN_ID_BOARD_GENERIC)
                                 .OnUpdate([this] {
                                     // The record's cell is already the new one, while its
                                     // position follows the slide. The check covers a DetachTile
                                     // in mid-slide.
                                     if (tile) tile->SetPos(GetPos());
                                 }));
    return duration;
}

void BoardTileView::SyncToTile() {
    if (!tile) return;
    // A slide left running would pull the view away again and write its own positions into the
    // record.
    moveHandle.Kill();
    const BoardPoint p = tile->GetPos();
    SetLocalPosition(Vec2{p.x, p.y});
}

void BoardTileView::ApplyAppearance(const Engine::Sprite& iconSprite) {
    const int type = GetType();
    // The layers keep their last setup here; a later call with another type shows the node again
    // and dresses it anew.
    if (type == Constants::TILE_TYPE_EMPTY) {
        SetActive(false);
        return;
    }
    SetActive(true);
    const bool isSpecial = type < 0;
    backgroundLayer->SetActive(!isSpecial);
    hintLayer->SetSprite(isSpecial ? art.tileSpecialOutline : art.tileHint);
    hintLayer->SetSize(isSpecial ? Vec2{FRAME_SIZE, FRAME_SIZE} : Vec2{GLOW_SIZE, GLOW_SIZE});
    // A special tile's figure fills its cell without a face: its outline art is its hint.
    hintOutline->SetActive(!isSpecial);
    selectedLayer->SetSprite(isSpecial ? art.tileSpecialOutline : art.tileSelected);
    const float iconSize = isSpecial ? SPECIAL_ICON_SIZE : ICON_SIZE;
    iconLayer->SetSize({iconSize, iconSize});
    if (isSpecial) {
        // Special tiles take their frames from the art by type, so iconSprite is not used for
        // them.
        iconLayer->SetLoop(art.GetSpecialFrames(type), BoardArt::TILE_ANIM_FPS);
    } else {
        iconLayer->SetLoop({iconSprite}, 0.0f);
    }
}

// A colour carries its own alpha, so the layer's current one is copied in first; a frame dimmed to
// 0.35 stays dimmed when its tint changes.
void BoardTileView::SetLayerColor(SpriteNode& layer, Color color) {
    color.a = layer.GetAlpha();
    layer.SetColor(color);
}

}  // namespace Vandelorp::Board
