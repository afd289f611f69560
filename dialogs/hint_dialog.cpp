/*
 * Fixes the shared free offer to its hint kind and single layout; all behaviour is inherited.
 */
#include "dialogs/hint_dialog.h"

namespace Vandelorp::DialogsScreen {

HintDialog::HintDialog(Engine::SceneNode& parent, const DialogArt& art, const OfferArt& offerArt)
    : FreeOfferDialog("HintDialog", Kind::HINT, Layout::SINGLE, parent, art, offerArt) {}

}  // namespace Vandelorp::DialogsScreen
