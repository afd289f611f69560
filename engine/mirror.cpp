/*
 * Flips nodes across their parent's vertical middle line, with extra pivot and alignment work for
 * text nodes. MirroredNodes keeps plain pointers and owns nothing, so its nodes must still exist
 * whenever the direction changes.
 */
#include "engine/mirror.h"

#include "engine/scene_node.h"
#include "engine/text_node.h"

namespace Vandelorp::Engine {

void MirrorHorizontally(SceneNode& node) {
    Vec3 p = node.GetLocalPosition();
    p.x = -p.x;
    node.SetLocalPosition(p);
    auto* text = dynamic_cast<TextNode*>(&node);
    if (!text) return;
    const Vec2 pivot = text->GetPivot();
    // The pivot is a fraction of the width: 0.25 becomes 0.75, and a centred 0.5 stays.
    text->SetPivot({1 - pivot.x, pivot.y});
    const HorizontalAlign h = text->GetHorizontalAlign();
    text->SetAlignment(h == HorizontalAlign::Left    ? HorizontalAlign::Right
                       : h == HorizontalAlign::Right ? HorizontalAlign::Left
                                                     : h,
                       text->GetVerticalAlign());
}

void MirroredNodes::AddChildrenOf(SceneNode& row) {
    for (const auto& child : row.GetChildren()) nodes.push_back(child.get());
}

void MirroredNodes::SetRightToLeft(bool isRightToLeft) {
    // A flip is relative to the current state, so repeating it for an unchanged direction would
    // undo it.
    if (isRightToLeft == isMirrored) return;
    isMirrored = isRightToLeft;
    for (SceneNode* node : nodes) {
        MirrorHorizontally(*node);
        if (auto* text = dynamic_cast<TextNode*>(node))
            text->SetDirection(isRightToLeft ? TextDirection::RightToLeft : TextDirection::Auto);
    }
}

}  // namespace Vandelorp::Engine
