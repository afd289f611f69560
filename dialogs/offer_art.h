// The pictures of the offer dialogs that the shared dialog art does not have:
// the sunburst behind an offered prize and the stack of icon tiles that
// stands for a new icon set, painted once when the dialog host is built.
#pragma once

#include "engine/sprite.h"

#include <future>

namespace Vandelorp::DialogsScreen {

struct OfferArt {
    static constexpr int SUNRAY_PIXELS = 512;
    static constexpr int ICON_SET_PIXELS = 256;
    // Paints the sunburst and the icon-set picture (invalid sprites only if
    // SDL cannot make a picture).
    static OfferArt Paint();
    // The same pictures painted on two worker threads (each on its own
    // surface with its own software renderer) while the caller goes on
    // building the game; get() waits for both.
    static std::future<OfferArt> PaintInBackground();

    // Translucent white rays round a bright centre, fading outwards: tint it.
    Engine::Sprite sunray;
    // Three overlapping tiles with a heart, a star and a leaf.
    Engine::Sprite iconSet;
};

}  // namespace Vandelorp::DialogsScreen
