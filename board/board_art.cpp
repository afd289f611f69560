// The artwork the board instantiates for its tiles and effects.
#include "board/board_art.h"

#include "core/constants.h"

namespace Vandelorp::Board {

using Utils::Constants;

namespace {

// Where each special tile's figure is kept: the frames of an animated one, or
// the one sprite of a still one (which of the two, and the atlas names, are
// the special tiles' table's).
struct FigureSlot {
    int tileType;
    std::vector<Engine::Sprite> BoardArt::*frames;
    Engine::Sprite BoardArt::*still;
};

constexpr FigureSlot FIGURE_SLOTS[] = {
    {Constants::TILE_TYPE_KEY, &BoardArt::keyFrames, nullptr},
    {Constants::TILE_TYPE_CHEST, &BoardArt::chestFrames, nullptr},
    {Constants::TILE_TYPE_CLOCK, &BoardArt::clockFrames, nullptr},
    {Constants::TILE_TYPE_BOMB, &BoardArt::bombFrames, nullptr},
    {Constants::TILE_TYPE_LIGHTNING, &BoardArt::lightningFrames, nullptr},
    {Constants::TILE_TYPE_SURPRISE, nullptr, &BoardArt::tileSurprise},
    {Constants::TILE_TYPE_FIRE, nullptr, &BoardArt::tileFire},
    {Constants::TILE_TYPE_ICE, nullptr, &BoardArt::tileIce},
};

const FigureSlot* FindSlot(int tileType) {
    for (const FigureSlot& slot : FIGURE_SLOTS) {
        if (slot.tileType == tileType) return &slot;
    }
    return nullptr;
}

}  // namespace

std::vector<Engine::Sprite> BoardArt::GetSpecialFrames(int tileType) const {
    const FigureSlot* slot = FindSlot(tileType);
    if (!slot) return {};
    if (slot->frames) return this->*(slot->frames);
    return {this->*(slot->still)};
}

void BoardArt::SetSpecialFrames(int tileType, std::vector<Engine::Sprite> frames) {
    const FigureSlot* slot = FindSlot(tileType);
    if (!slot) return;
    if (slot->frames) {
        this->*(slot->frames) = std::move(frames);
    } else {
        this->*(slot->still) = frames.empty() ? Engine::Sprite{} : frames.front();
    }
}

}  // namespace Vandelorp::Board
