// The pictures of the offer dialogs that the shared dialog art does not have:
// the sunburst behind an offered prize and the stack of icon tiles that
// stands for a new icon set, painted once when the dialog host is built.
#pragma once

#include "engine/sprite.h"

namespace Vandelorp::DialogsScreen {

struct OfferArt {
    static constexpr int SUNRAY_PIXELS = 512;
    static constexpr int ICON_SET_PIXELS = 256;
    // Paints the sunburst and the icon-set picture (invalid sprites only if
    // SDL cannot make a picture).
    static OfferArt Paint();

    // Translucent white rays round a bright centre, fading outwards: tint it.
    Engine::Sprite sunray;
    // Three overlapping tiles with a heart, a star and a leaf.
    Engine::Sprite iconSet;
};

}  // namespace Vandelorp::DialogsScreen
