/*
 * Fixes the scale at one sprite pixel per unit, so SetNativeSize can use pixel dimensions
 * unchanged.
 */
#include "engine/image_node.h"

namespace Vandelorp::Engine {

ImageNode::ImageNode(std::string n, Sprite s) : SpriteNode(std::move(n), std::move(s)) {
    SetPixelsPerUnit(1.0f);
}

void ImageNode::SetNativeSize() {
    SetSize({static_cast<float>(GetSprite().GetWidth()), static_cast<float>(GetSprite().GetHeight())});
}

}  // namespace Vandelorp::Engine
