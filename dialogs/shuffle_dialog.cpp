/*
 * Only picks the shuffle kind and the single layout; FreeOfferDialog is given the rest.
 */
#include "dialogs/shuffle_dialog.h"

namespace Vandelorp::DialogsScreen {

ShuffleDialog::ShuffleDialog(Engine::SceneNode& parent, const DialogArt& art, const OfferArt& offerArt)
    : FreeOfferDialog("ShuffleDialog", Kind::SHUFFLE, Layout::SINGLE, parent, art, offerArt) {}

}  // namespace Vandelorp::DialogsScreen
