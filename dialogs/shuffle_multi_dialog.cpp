/*
 * Differs from ShuffleDialog only in the name and the MULTI layout it passes to FreeOfferDialog.
 */
#include "dialogs/shuffle_multi_dialog.h"

namespace Vandelorp::DialogsScreen {

ShuffleMultiDialog::ShuffleMultiDialog(Engine::SceneNode& parent, const DialogArt& art, const OfferArt& offerArt)
    : FreeOfferDialog("ShuffleMultiDialog", Kind::SHUFFLE, Layout::MULTI, parent, art, offerArt) {}

}  // namespace Vandelorp::DialogsScreen
