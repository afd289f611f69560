// A UI image: a sprite on the canvas, where one unit is one pixel of the
// 1080 x 1920 reference layout, so a picture made for that layout is drawn
// at its native size.
#pragma once

#include "engine/sprite_node.h"

namespace Vandelorp::Engine {

class ImageNode : public SpriteNode {
public:
    explicit ImageNode(std::string name = "", Sprite sprite = {});
    // Size = the sprite's pixel size in canvas units.
    void SetNativeSize();
};

}  // namespace Vandelorp::Engine
