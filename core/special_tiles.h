// Every special tile described once: its type, its figure in the tile atlas,
// the level that introduces it, how often it shows, and what matching a pair
// of it does. The board, its artwork, the art loader, the player data and the
// remote values' defaults all read this table.
#pragma once

#include <string_view>

#include "core/constants.h"

namespace Vandelorp::Utils {

// What matching a pair of a special tile does.
enum class SpecialTileEffect {
    // A key flies to the chest button (the player holds at most KEY_COUNT_MAX).
    SEND_KEY,
    // The free gift room opens once the pair's last path star lands.
    OPEN_FREE_GIFT_ROOM,
    // One clock per path point flies to the timer, together worth CLOCK_PAIR_SECONDS.
    ADD_TIME,
    // Tiles next to the pair explode with their partners, each earning a star.
    EXPLODE_NEIGHBOURS,
    // The largest group of one icon burns (fire) or is struck (lightning),
    // each tile earning a star.
    REMOVE_LARGEST_GROUP,
    // The surprise unlock dialog opens once the pair's last path star lands.
    OPEN_SURPRISE_ROOM,
    // The countdown stops for a while.
    FREEZE_TIMER,
};

struct SpecialTile {
    int type;
    // The tile's name in the game's texts and logs.
    std::string_view name;
    // Its figure in the tile atlas: one sprite of this name, or, when animated,
    // the frames named this followed by 0, 1, 2, …
    std::string_view art;
    bool isAnimated;
    // The level that introduces it with a board of its own (0: none; the tile
    // may then show from the first level on).
    int introLevel;
    // The remote value that sets how many levels lie between its shows (empty:
    // none, the frequency is fixed), and that value's built-in default.
    std::string_view showFrequencyKey;
    int showFrequency;
    SpecialTileEffect effect;
    // Seconds the match routine gives the effect after the stars leave (0: none).
    float effectSeconds;
};

class SpecialTiles {
public:
    using C = Constants;
    // In the order the player data draws their show levels.
    static constexpr SpecialTile ALL[] = {
        {C::TILE_TYPE_KEY, "key", "tile-key-", true, 3, "keys_per_stage", 8, SpecialTileEffect::SEND_KEY, 0.0f},
        {C::TILE_TYPE_CHEST, "chest", "tile-chest-", true, 10, "chests_per_stage", 8,
         SpecialTileEffect::OPEN_FREE_GIFT_ROOM, 0.0f},
        {C::TILE_TYPE_CLOCK, "clock", "tile-clock-", true, 15, "clocks_per_stage", 8, SpecialTileEffect::ADD_TIME,
         0.0f},
        {C::TILE_TYPE_BOMB, "bomb", "tile-bomb-", true, 6, "bombs_per_stage", 10, SpecialTileEffect::EXPLODE_NEIGHBOURS,
         0.5f},
        {C::TILE_TYPE_LIGHTNING, "lightning", "tile-lightning-", true, 13, "lightning_per_stage", 10,
         SpecialTileEffect::REMOVE_LARGEST_GROUP, 1.0f},
        {C::TILE_TYPE_SURPRISE, "surprise", "tile-surprise", false, 17, "surprise_tile_frequency", 20,
         SpecialTileEffect::OPEN_SURPRISE_ROOM, 0.0f},
        {C::TILE_TYPE_FIRE, "fire", "tile-fire", false, 0, "", 10, SpecialTileEffect::REMOVE_LARGEST_GROUP, 1.0f},
        {C::TILE_TYPE_ICE, "ice", "tile-ice", false, 0, "", 10, SpecialTileEffect::FREEZE_TIMER, 0.0f},
    };

    // The special tile of a type; null for icon and empty types.
    static constexpr const SpecialTile* Find(int type) {
        for (const SpecialTile& tile : ALL) {
            if (tile.type == type) return &tile;
        }
        return nullptr;
    }
    // The special tile of a type that is one (checked when built as a constant).
    static constexpr const SpecialTile& Get(int type) { return *Find(type); }
    static constexpr int IntroLevel(int type) { return Get(type).introLevel; }
};

}  // namespace Vandelorp::Utils
