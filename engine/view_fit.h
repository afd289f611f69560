// Helpers for the fits of Scene::FitToView: a rect of the node's layer (world
// or canvas units, as its tree) seen from the node's parent, and the usual
// ways of filling it.
#pragma once

#include "engine/math.h"
#include "engine/scene_node.h"

namespace Vandelorp::Engine::ViewFit {

// The layer rect in the units of the node's parent (where its local position lives).
Rect InParentOf(const SceneNode& node, Rect layerRect);

// The part of a layer rect above (below) the height y: a band from an
// element's edge to the window's edge.
Rect Above(Rect layerRect, float y);
Rect Below(Rect layerRect, float y);

// Centres a node whose pivot is its centre (a shape, a sprite, a button) on
// the rect and sizes it to it; its own scale is kept.
template <class Node>
void Stretch(Node& node, Rect layerRect) {
    const Rect r = InParentOf(node, layerRect);
    const Vec2 scale = node.GetLocalScale();
    node.SetLocalPosition(Vec2{r.x + r.w * 0.5f, r.y + r.h * 0.5f});
    node.SetSize({scale.x != 0 ? r.w / scale.x : r.w, scale.y != 0 ? r.h / scale.y : r.h});
}

// The smallest size of the picture's shape (height / width) that covers the
// size: a background picture is cropped, never stretched.
Vec2 CoverSize(Vec2 size, float pictureAspect);

// Gives a centre-pivot node a touch area over the whole rect.
void HitAreaOver(SceneNode& node, Rect layerRect);

}  // namespace Vandelorp::Engine::ViewFit
