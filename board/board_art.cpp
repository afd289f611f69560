// The artwork the board instantiates for its tiles and effects.
#include "board/board_art.h"

#include "core/constants.h"

namespace Vandelorp::Board {

using Utils::Constants;

std::vector<Engine::Sprite> BoardArt::GetSpecialFrames(int tileType) const {
    switch (tileType) {
        case Constants::TILE_TYPE_KEY:
            return keyFrames;
        case Constants::TILE_TYPE_CHEST:
            return chestFrames;
        case Constants::TILE_TYPE_CLOCK:
            return clockFrames;
        case Constants::TILE_TYPE_BOMB:
            return bombFrames;
        case Constants::TILE_TYPE_LIGHTNING:
            return lightningFrames;
        case Constants::TILE_TYPE_FIRE:
            return {tileFire};
        case Constants::TILE_TYPE_ICE:
            return {tileIce};
        case Constants::TILE_TYPE_SURPRISE:
            return {tileSurprise};
        default:
            return {};
    }
}

}  // namespace Vandelorp::Board
