// The pictures the dialogs draw: the star of the tile atlas and the dialogs'
// own icons (hint, shuffle, wallpaper, video, clock, close, pause, confetti),
// painted from vector shapes with supersampling so their edges are smooth at
// every window size, each when a dialog first draws it.
#pragma once

#include <string>

#include "engine/sprite.h"

namespace Vandelorp::Engine {
class AssetCatalogue;
}

namespace Vandelorp::DialogsScreen {

enum class DialogIcon { HINT, SHUFFLE, WALLPAPER, VIDEO, CLOCK, CLOSE, PAUSE, STAR };

struct DialogArt {
    // Pixels of the painted icons (drawn smaller; baked to the drawn size).
    static constexpr int ICON_PIXELS = 160;
    // The board's tile atlas ("<path>.png" and "<path>.json").
    static constexpr const char* TILE_ATLAS = "Tiles/tiles";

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
    // is null or the atlas cannot be read); the rest is painted when drawn.
    static DialogArt Load(const Engine::AssetCatalogue* catalogue);
    // Paints every painted picture not painted yet (a worker thread does it
    // once the dialogs are built, so no dialog waits for its icons).
    void PaintAll() const;
    // One icon painted now at pixels x pixels; invalid only if SDL cannot make the picture.
    static Engine::Sprite PaintIcon(DialogIcon icon, int pixels = ICON_PIXELS, std::string* error = nullptr);
    // The same icon painted when first asked for (drawn, or painted ahead by
    // PaintAll) and kept; transparent if SDL cannot paint it.
    static Engine::Sprite PaintIconWhenDrawn(DialogIcon icon, int pixels = ICON_PIXELS);
};

}  // namespace Vandelorp::DialogsScreen
