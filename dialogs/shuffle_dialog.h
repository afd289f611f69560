// The offer of one free shuffle for a rewarded video, in its compact layout (the player's first and second requests of
// every three).
#pragma once

#include "dialogs/free_offer_dialog.h"

namespace Vandelorp::DialogsScreen {

class ShuffleDialog : public FreeOfferDialog {
public:
    ShuffleDialog(Engine::SceneNode& parent, const DialogArt& art, const OfferArt& offerArt);
};

}  // namespace Vandelorp::DialogsScreen
