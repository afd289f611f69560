/*
 * Fills the part of a turning half disc that falls inside a fixed half of the dial. Draw asks
 * GetVisibleArc for that part each time, so changing the node's rotation is enough to animate it.
 * The arc becomes a triangle fan in the node's own frame, and the world transform turns it into
 * place.
 */
#include "dialogs/dial_half_node.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/render_context.h"

namespace Vandelorp::DialogsScreen {

using namespace Engine;

DialHalfNode::DialHalfNode(std::string name, Side s, float r, Color color)
    : SceneNode(std::move(name)), side(s), radius(r) {
    SetColor(color);
}

void DialHalfNode::GetVisibleArc(float& start, float& length) const {
    const float halfStart = side == Side::RIGHT ? -90.0f : 90.0f;
    // fmod keeps the sign of the rotation, so negative turns are lifted into the 0 to 360 range:
    // -270 becomes 90, and the right half then shows 90 degrees starting at -90.
    float t = std::fmod(GetLocalRotation(), 360.0f);
    if (t < 0) t += 360.0f;
    // The mask is the node's half turned back by the rotation; the two
    // half circles overlap over 180 - t degrees (t <= 180) or t - 180.
    if (t <= 180.0f) {
        start = halfStart;
        length = 180.0f - t;
    } else {
        start = halfStart + 360.0f - t;
        length = t - 180.0f;
    }
}

void DialHalfNode::Draw(RenderContext& context, const Transform2D& world, float worldAlpha) const {
    float start = 0, length = 0;
    GetVisibleArc(start, length);
    if (length <= 0.05f) return;
    const Color c = GetColor();
    const SDL_Color color = RenderContext::ToSdlColor({c.r, c.g, c.b, worldAlpha});
    // Each slice spans at most 3 degrees, so a full half takes 60.
    const int steps = std::max(2, static_cast<int>(std::ceil(length / 3.0f)));
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    vertices.push_back({{0, 0}, color, {0, 0}});
    for (int i = 0; i <= steps; ++i) {
        const float a =
            (start + length * static_cast<float>(i) / static_cast<float>(steps)) * std::numbers::pi_v<float> / 180.0f;
        vertices.push_back({{radius * std::cos(a), radius * std::sin(a)}, color, {0, 0}});
        if (i > 0) {
            // Vertex 0 is the centre and arc point i is vertex i + 1, so this slice joins points i
            // - 1 and i.
            indices.push_back(0);
            indices.push_back(i);
            indices.push_back(i + 1);
        }
    }
    context.DrawTriangles(world, nullptr, vertices, indices);
}

}  // namespace Vandelorp::DialogsScreen
