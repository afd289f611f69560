// The pictures the dialogs draw: the star of the tile atlas and the dialogs'
// own icons (hint, shuffle, wallpaper, video, clock, close, pause, confetti),
// painted once at start-up from vector shapes with supersampling so their
// edges are smooth at every window size.
#pragma once

#include "engine/sprite.h"

#include <string>

namespace Vandelorp::Engine {
class AssetCatalogue;
}

namespace Vandelorp::DialogsScreen {

enum class DialogIcon { HINT, SHUFFLE, WALLPAPER, VIDEO, CLOCK, CLOSE, PAUSE, STAR };

struct DialogArt {
    // Pixels of the painted icons (drawn smaller; baked to the drawn size).
    static constexpr int ICON_PIXELS = 160;
    static constexpr const char* TILE_ATLAS_JSON = "Tiles/tiles.json";
    static constexpr const char* TILE_ATLAS_PNG = "Tiles/tiles.png";

    Engine::Sprite star;
    // The large painted star of the win dialog's crown.
    Engine::Sprite bigStar;
    Engine::Sprite hintIcon;
    Engine::Sprite shuffleIcon;
    Engine::Sprite wallpaperIcon;
    Engine::Sprite videoIcon;
    Engine::Sprite clockIcon;
    Engine::Sprite closeIcon;
    Engine::Sprite pauseIcon;
    // A small white card that the confetti tints.
    Engine::Sprite confettiPiece;

    // The star comes from the tile atlas (a painted star when the catalogue
    // is null or the atlas cannot be read); the rest is painted.
    static DialogArt Load(const Engine::AssetCatalogue* catalogue);
    // One icon painted at pixels x pixels; invalid only if SDL cannot make the picture.
    static Engine::Sprite PaintIcon(DialogIcon icon, int pixels = ICON_PIXELS, std::string* error = nullptr);
};

}  // namespace Vandelorp::DialogsScreen
