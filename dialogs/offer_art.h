// The pictures of the offer dialogs that the shared dialog art does not have:
// the sunburst behind an offered prize and the stack of icon tiles that
// stands for a new icon set. Both are painted when first asked for (a dialog
// draws them, or a worker paints them ahead) and kept, so building the
// dialogs paints nothing.
#pragma once

#include <SDL.h>

#include "engine/sprite.h"

namespace Vandelorp::DialogsScreen {

struct OfferArt {
    static constexpr int SUNRAY_PIXELS = 512;
    static constexpr int ICON_SET_PIXELS = 256;
    // The sunburst and the icon-set picture, not painted yet.
    static OfferArt Make();
    // Paints both if they are not painted yet.
    void PaintAll() const;

    // The sunburst at pixels x pixels, worked out pixel by pixel at that
    // size with the shapes' edges covered to the fraction of each pixel
    // (white, the rays and the glow in the alpha). Null if SDL cannot make
    // the picture.
    static SDL_Surface* PaintSunray(int pixels);
    // The icon-set picture at pixels x pixels, drawn with the renderer at
    // three times that size and shrunk by area averaging. Null if SDL cannot
    // make the picture.
    static SDL_Surface* PaintIconSet(int pixels);

    // Translucent white rays round a bright centre, fading outwards: tint it.
    Engine::Sprite sunray;
    // Three overlapping tiles with a heart, a star and a leaf.
    Engine::Sprite iconSet;
};

}  // namespace Vandelorp::DialogsScreen
