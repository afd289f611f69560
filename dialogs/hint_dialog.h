// The offer of one free hint for a rewarded video, in its compact layout (the player's first and second requests of
// every three).
#pragma once

#include "dialogs/free_offer_dialog.h"

namespace Vandelorp::DialogsScreen {

class HintDialog : public FreeOfferDialog {
public:
    HintDialog(Engine::SceneNode& parent, const DialogArt& art, const OfferArt& offerArt);
};

}  // namespace Vandelorp::DialogsScreen
