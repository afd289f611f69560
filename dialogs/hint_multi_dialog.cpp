/*
 * Fixes the shared free offer to its hint kind and multi layout, adding no behaviour itself.
 */
#include "dialogs/hint_multi_dialog.h"

namespace Vandelorp::DialogsScreen {

HintMultiDialog::HintMultiDialog(Engine::SceneNode& parent, const DialogArt& art, const OfferArt& offerArt)
    : FreeOfferDialog("HintMultiDialog", Kind::HINT, Layout::MULTI, parent, art, offerArt) {}

}  // namespace Vandelorp::DialogsScreen
