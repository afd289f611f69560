// The pictures of the daily reward and surprise unlock dialogs (the gift
// boxes, their shine and the surprise gift), read from the rooms' atlas;
// painted stand-ins when the atlas cannot be read, so a dialog never shows
// empty.
#pragma once

#include <string>

#include "engine/sprite.h"

namespace Vandelorp::Engine {
class AssetCatalogue;
}

namespace Vandelorp::DialogsScreen {

struct RewardDialogArt {
    static constexpr const char* ATLAS = "Rooms/rooms";

    Engine::Sprite giftClosed;
    Engine::Sprite giftOpened;
    Engine::Sprite giftGlow;
    Engine::Sprite surpriseGift;

    // From the atlas (logged and painted instead when it fails or lacks a picture).
    static RewardDialogArt Load(const Engine::AssetCatalogue* catalogue);
};

}  // namespace Vandelorp::DialogsScreen
