/*
 * Keeps both pictures of a key slot and shows the one that matches its occupied flag.
 */
#include "game_screen/dash_button_chest_key.h"

namespace Vandelorp::GameScreen {

// The base is built before the members, so it receives vacant before that is moved from.
DashButtonChestKey::DashButtonChestKey(std::string name, Engine::Sprite vacant, Engine::Sprite occupied)
    : SpriteNode(std::move(name), vacant), vacantSprite(std::move(vacant)), occupiedSprite(std::move(occupied)) {
    SetBakeToDrawnSize(true);
}

void DashButtonChestKey::SetIsOccupied(bool isOn) {
    isOccupied = isOn;
    SetSprite(isOn ? occupiedSprite : vacantSprite);
}

}  // namespace Vandelorp::GameScreen
