// Reads the board's and the game screen's atlases (a PNG and a JSON map of
// sprite name -> pixel rectangle) from the asset catalogue into sprites.
#pragma once

#include <map>
#include <string>

#include "board/board_art.h"
#include "engine/sprite.h"
#include "game_screen/game_screen_art.h"

namespace Vandelorp::Engine {
class AssetCatalogue;
}

namespace Vandelorp::GameScreen {

class ArtLoader {
public:
    static constexpr const char* TILES_ATLAS = "Tiles/tiles";
    static constexpr const char* EFFECTS_ATLAS = "Tiles/effects";
    static constexpr const char* GAME_SCREEN_ATLAS = "GameScreen/game-screen";

    // Every sprite of the atlas "<path>.png" / "<path>.json", by name. False,
    // with the reason in error, when either file is missing or malformed.
    static bool LoadAtlas(const Engine::AssetCatalogue& catalogue, const std::string& path,
                          std::map<std::string, Engine::Sprite>& sprites, std::string& error);

    // The board's tile and effect pictures. False (with the reason) when an
    // atlas or one of the sprites the board draws is missing; what was found is filled in.
    static bool LoadBoardArt(const Engine::AssetCatalogue& catalogue, Board::BoardArt& art, std::string& error);
    static bool LoadGameScreenArt(const Engine::AssetCatalogue& catalogue, GameScreenArt& art, std::string& error);
};

}  // namespace Vandelorp::GameScreen
