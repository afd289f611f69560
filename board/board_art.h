// The artwork the board instantiates for its tiles and effects (the view
// templates): filled in from the tile and effect atlases by whoever loads them.
#pragma once

#include <vector>

#include "engine/sprite.h"

namespace Vandelorp::Board {

struct BoardArt {
    // Frames per second of the looping special-tile figures and of the one-shot effects.
    static constexpr float TILE_ANIM_FPS = 12.0f;
    static constexpr float EFFECT_ANIM_FPS = 20.0f;

    // The icon tile's square, its selection frame, the glow behind hints and
    // tutorial steps, and the ring used instead of both on special tiles.
    Engine::Sprite tileFace;
    Engine::Sprite tileSelected;
    Engine::Sprite tileHint;
    Engine::Sprite tileSpecialOutline;
    // Looping figures of the animated special tiles.
    std::vector<Engine::Sprite> keyFrames;
    std::vector<Engine::Sprite> chestFrames;
    std::vector<Engine::Sprite> clockFrames;
    std::vector<Engine::Sprite> bombFrames;
    std::vector<Engine::Sprite> lightningFrames;
    // Still special tiles.
    Engine::Sprite tileFire;
    Engine::Sprite tileIce;
    Engine::Sprite tileSurprise;
    // Effects.
    Engine::Sprite star;
    std::vector<Engine::Sprite> explosionFrames;
    std::vector<Engine::Sprite> fireFrames;
    std::vector<Engine::Sprite> lightningEffectFrames;

    // The figure of a special tile type (one frame for the still ones; empty
    // for icon and empty types).
    std::vector<Engine::Sprite> GetSpecialFrames(int tileType) const;
    // Stores the figure of a special tile type (a still one keeps the first
    // frame); nothing for other types.
    void SetSpecialFrames(int tileType, std::vector<Engine::Sprite> frames);
};

}  // namespace Vandelorp::Board
