// A node that draws a plain shape in its colour: rectangle, rounded
// rectangle, circle (ellipse) or ring. Dialog panels, bars, overlays and
// dimmers are drawn with these where no art exists.
#pragma once

#include "engine/scene_node.h"

namespace Vandelorp::Engine {

enum class ShapeKind { Rectangle, RoundedRectangle, Circle, Ring };

class ShapeNode : public SceneNode {
public:
    explicit ShapeNode(std::string name = "", ShapeKind kind = ShapeKind::Rectangle, Vec2 size = {1, 1});

    void SetKind(ShapeKind k) { kind = k; }
    ShapeKind GetKind() const { return kind; }
    // Size in node units; for circles and rings the ellipse's bounding box.
    void SetSize(Vec2 s) { size = s; }
    Vec2 GetSize() const { return size; }
    // 0..1 from the lower-left corner (centre by default).
    void SetPivot(Vec2 p) { pivot = p; }
    Vec2 GetPivot() const { return pivot; }
    void SetCornerRadius(float r) { cornerRadius = r; }
    float GetCornerRadius() const { return cornerRadius; }
    void SetRingThickness(float t) { ringThickness = t; }
    float GetRingThickness() const { return ringThickness; }

    Rect GetLocalRect() const { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }

    void Draw(RenderContext& context, const Transform2D& world, float worldAlpha) const override;
    // Circles and rings are hit inside the ellipse, the others in their rectangle.
    bool HitTestLocal(Vec2 localPoint) const override;

private:
    ShapeKind kind;
    Vec2 size;
    Vec2 pivot{0.5f, 0.5f};
    float cornerRadius = 0;
    float ringThickness = 0.1f;
};

}  // namespace Vandelorp::Engine
