// A node that draws a sprite at a size in node units: tinted by the node's
// colour, flipped, placed by a pivot, stretched whole or as a 9-slice panel.
#pragma once

#include "engine/scene_node.h"
#include "engine/sprite.h"

namespace Vandelorp::Engine {

enum class SpriteDrawMode { Simple, Sliced };

class SpriteNode : public SceneNode {
public:
    static constexpr float DEFAULT_PIXELS_PER_UNIT = 100.0f;

    explicit SpriteNode(std::string name = "", Sprite sprite = {});

    void SetSprite(Sprite s) { sprite = std::move(s); }
    const Sprite& GetSprite() const { return sprite; }

    // The drawn size in node units. Until one is set (or after (0, 0)) it is
    // the sprite's pixel size over the pixels-per-unit.
    void SetSize(Vec2 s) { size = s; }
    Vec2 GetSize() const;
    void SetPixelsPerUnit(float ppu) { pixelsPerUnit = ppu > 0 ? ppu : DEFAULT_PIXELS_PER_UNIT; }
    float GetPixelsPerUnit() const { return pixelsPerUnit; }
    // The point of the rectangle at the node's position, 0..1 from its
    // lower-left corner (centre by default).
    void SetPivot(Vec2 p) { pivot = p; }
    Vec2 GetPivot() const { return pivot; }
    void SetFlip(bool x, bool y) { isFlipX = x, isFlipY = y; }
    bool IsFlipX() const { return isFlipX; }
    bool IsFlipY() const { return isFlipY; }
    // Keeps the picture's aspect ratio inside the size (centred), as UI images do.
    void SetPreserveAspect(bool isOn) { isPreserveAspect = isOn; }

    void SetDrawMode(SpriteDrawMode mode) { drawMode = mode; }
    SpriteDrawMode GetDrawMode() const { return drawMode; }
    // Node units per border pixel of a sliced sprite (by default 1 / pixels-per-unit).
    void SetBorderScale(float unitsPerPixel) { borderScale = unitsPerPixel; }

    // Draws from a copy of the sprite made once at the on-screen pixel size
    // whenever the sprite is not rotated, so the software renderer blits it
    // unscaled. For pictures drawn many times at a steady size (tiles); a
    // size that keeps changing makes a copy per size (a few are cached).
    void SetBakeToDrawnSize(bool isOn) { isBakeToDrawnSize = isOn; }

    // The rectangle drawn and hit, in local units (lower-left corner, size).
    Rect GetLocalRect() const;

    void Draw(RenderContext& context, const Transform2D& world, float worldAlpha) const override;
    bool HitTestLocal(Vec2 localPoint) const override;

protected:
    // Multiplies the node's colour and alpha when drawn (a button's state tint).
    virtual Color GetStateTint() const { return Color::White(); }

private:
    Rect PictureRect() const;

    Sprite sprite;
    Vec2 size{};
    float pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT;
    Vec2 pivot{0.5f, 0.5f};
    bool isFlipX = false;
    bool isFlipY = false;
    bool isPreserveAspect = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    float borderScale = 0;  // 0: 1 / pixelsPerUnit
    bool isBakeToDrawnSize = false;
};

}  // namespace Vandelorp::Engine
