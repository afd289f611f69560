// The visible side of one tile: its layers (tutorial-step glow, hint glow,
// selection frame, square, icon), its states and its animations. The board
// attaches one to every tile record it deals; the rooms' boards use it too.
#pragma once

#include "board/board_art.h"
#include "board/board_sprite_anim.h"
#include "board/board_tile.h"
#include "engine/scene_node.h"
#include "engine/sprite_node.h"
#include "engine/tween_handle.h"

namespace Vandelorp::Engine {
class ShapeNode;
class TweenManager;
}  // namespace Vandelorp::Engine

namespace Vandelorp::Board {

class BoardTileView : public Engine::SceneNode {
public:
    // Touch input recognises tiles by this name.
    static constexpr const char* NODE_NAME = "BoardTile";
    static constexpr const char* LAYER_TUT_STEP = "BackgroundTutStep";
    static constexpr const char* LAYER_HINT = "BackgroundHint";
    static constexpr const char* LAYER_HINT_OUTLINE = "HintOutline";  // under the hint layer
    static constexpr const char* LAYER_SELECTED = "BackgroundSelected";
    static constexpr const char* LAYER_BACKGROUND = "Background";
    static constexpr const char* LAYER_ICON = "Icon";

    static constexpr Engine::Color HINT_COLOR = Engine::Color::FromBytes(126, 190, 34);
    static constexpr Engine::Color TUT_STEP_COLOR = Engine::Color::FromBytes(255, 210, 0);
    static constexpr float TRANSLUCENT_ALPHA = 0.35f;
    static constexpr float PRESSED_SCALE = 1.05f;
    // Board units per second of a tile sliding to its new cell.
    static constexpr float MOVE_SPEED = 25.0f;
    static constexpr float DEAL_DURATION = 0.3f;
    static constexpr float HINT_PULSE_SCALE = 0.7f;
    static constexpr float HINT_PULSE_STEP = 0.09f;
    // The hint outline: a rim of the hint colour round the tile, swelling
    // by this scale and back once per period while the hint is shown.
    static constexpr float HINT_OUTLINE_SIZE = 3.0f;
    static constexpr float HINT_OUTLINE_PULSE_SCALE = 1.1f;
    static constexpr float HINT_OUTLINE_PULSE_SECONDS = 0.9f;
    static constexpr int HINT_OUTLINE_PULSE_REPEATS = 999;
    static constexpr float SHAKE_ANGLE = 8.0f;
    static constexpr float SHAKE_STEP = 0.07f;
    static constexpr float SHUFFLE_POP_DURATION = 0.15f;
    static constexpr float TUT_STEP_FADE_DURATION = 0.5f;
    static constexpr int TUT_STEP_REPEATS = 999;
    // Drawn sizes in board units: the square is the tile; an icon sits inside
    // it, a special tile's figure fills it; the frames and glows reach past it.
    static constexpr float ICON_SIZE = 1.9f;
    static constexpr float SPECIAL_ICON_SIZE = 2.5f;
    static constexpr float FRAME_SIZE = 2.97f;
    static constexpr float GLOW_SIZE = 3.44f;

    BoardTileView(Engine::TweenManager& tweens, const BoardArt& art);

    // Attaches the view to its record (record.SetView(this)), places it at
    // the record's cell at once and sets the layers up for the record's type.
    void Init(BoardTile& record, const Engine::Sprite& iconSprite, bool isLightSelectedColor);
    BoardTile* GetTile() const { return tile; }
    // Forgets the record (which is about to be freed); the view does nothing to it any more.
    void DetachTile();

    int GetType() const { return tile ? tile->GetType() : 0; }
    bool IsSpecial() const { return GetType() < 0; }

    void SetSelectedColor(bool isLight);
    bool IsLightSelectedColor() const { return isLightSelectedColor; }
    void OnPressed();
    void OnReleased();
    void SetAsSelected(bool isSelected);
    bool IsSelected() const;
    // Shows or hides the hint glow; on showing, the tile pulses once.
    void SetAsHint(bool isHint);
    bool IsHint() const;
    // Alpha of the hint, selection, square and icon layers: 1, or 0.35 when not opaque.
    void SetAsOpaque(bool isOpaque);
    // Opaque, and the tutorial-step glow shown (fading out and in, over and
    // over) or hidden.
    void SetAsTutStep(bool isTutStep);
    bool IsTutStep() const;
    // Type 0, the whole tile hidden.
    void SetAsEmpty();
    // Sets icon and type. Refused (false, logged) when the tile is empty or
    // special and isForce is false.
    bool SetIconAndType(const Engine::Sprite& iconSprite, int type, bool isForce);

    // Grows from nothing after the delay (0.3 s, overshooting).
    void PlayDealAnim(float delay);
    // +8, 0, -8, 0 degrees, 0.07 s a step.
    void PlayShakeAnim();
    // The icon pops from nothing in 0.15 s.
    void PlayShuffleAnim();

    // Where the tile stands now (mid-slide during a move).
    BoardPoint GetPos() const;
    // Sets the record's cell without moving.
    void SetCoord(int col, int row);
    // Sets the record's cell and brings the tile to its centre: at once, or
    // sliding at 25 units a second. Returns the slide's duration (0 at once).
    float SetCoordAndPos(int col, int row, bool isAnimToPos);
    // Puts the view where its record stands (after the rules moved records).
    void SyncToTile();

    Engine::SpriteNode& GetTutStepLayer() { return *tutStepLayer; }
    Engine::SpriteNode& GetHintLayer() { return *hintLayer; }
    Engine::ShapeNode& GetHintOutline() { return *hintOutline; }
    Engine::SpriteNode& GetSelectedLayer() { return *selectedLayer; }
    Engine::SpriteNode& GetBackgroundLayer() { return *backgroundLayer; }
    BoardSpriteAnim& GetIconLayer() { return *iconLayer; }

private:
    void ApplyAppearance(const Engine::Sprite& iconSprite);
    void SetLayerColor(Engine::SpriteNode& layer, Engine::Color color);

    Engine::TweenManager& tweens;
    const BoardArt& art;
    BoardTile* tile = nullptr;
    bool isLightSelectedColor = false;
    float layerAlpha = 1.0f;
    Engine::SpriteNode* tutStepLayer;
    Engine::SpriteNode* hintLayer;
    Engine::ShapeNode* hintOutline;
    Engine::SpriteNode* selectedLayer;
    Engine::SpriteNode* backgroundLayer;
    BoardSpriteAnim* iconLayer;
    Engine::TweenHandle moveHandle;
    Engine::TweenHandle scaleHandle;
    Engine::TweenHandle shakeHandle;
    Engine::TweenHandle popHandle;
    Engine::TweenHandle tutStepHandle;
    Engine::TweenHandle hintPulseHandle;
};

}  // namespace Vandelorp::Board
