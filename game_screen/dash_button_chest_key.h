// One of the chest button's three key slots: vacant or holding a key.
#pragma once

#include "engine/sprite_node.h"

namespace Vandelorp::GameScreen {

class DashButtonChestKey : public Engine::SpriteNode {
public:
    DashButtonChestKey(std::string name, Engine::Sprite vacantSprite, Engine::Sprite occupiedSprite);

    bool IsOccupied() const { return isOccupied; }
    void SetIsOccupied(bool isOn);

private:
    Engine::Sprite vacantSprite;
    Engine::Sprite occupiedSprite;
    bool isOccupied = false;
};

}  // namespace Vandelorp::GameScreen
