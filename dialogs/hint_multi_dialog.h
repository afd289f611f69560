// The offer of one free hint for a rewarded video, in its larger layout with a prize stage (every third request).
#pragma once

#include "dialogs/free_offer_dialog.h"

namespace Vandelorp::DialogsScreen {

class HintMultiDialog : public FreeOfferDialog {
public:
    HintMultiDialog(Engine::SceneNode& parent, const DialogArt& art, const OfferArt& offerArt);
};

}  // namespace Vandelorp::DialogsScreen
