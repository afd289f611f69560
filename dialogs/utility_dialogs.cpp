/*
 * Builds four dialogs on the host's safe area, puts plain pointers to them into the host's slots
 * and then initialises each one. Ownership stays here, so this object must live for as long as the
 * host may use those slots.
 */
#include "dialogs/utility_dialogs.h"

#include "dialogs/critical_update_dialog.h"
#include "dialogs/dialogs_screen_manager.h"
#include "dialogs/rate_app_dialog.h"
#include "dialogs/sign_in_dialog.h"

namespace Vandelorp::DialogsScreen {

UtilityDialogs::UtilityDialogs() = default;
// Defined here, where the dialog types are complete: the unique_ptr members cannot delete a type
// that is only forward declared.
UtilityDialogs::~UtilityDialogs() = default;

void UtilityDialogs::Attach(DialogsScreenManager& host, Dependencies deps) {
    Engine::SceneNode& safeArea = *host.GetSafeAreaNode();
    const DialogArt& art = host.GetArt();
    // The host's sunburst: one picture, painted once for every dialog that draws it.
    if (!offerArt.sunray.IsValid())
        offerArt = host.GetOfferArt().sunray.IsValid() ? host.GetOfferArt() : OfferArt::Make();
    signInDialog = std::make_unique<SignInDialog>(safeArea, art, offerArt.sunray);
    signInDialog->SetAuthManager(deps.authManager);
    rateAppDialog = std::make_unique<RateAppDialog>(safeArea, art);
    criticalUpdateDialog = std::make_unique<CriticalUpdateDialog>(safeArea, art);
    helpDialog = std::make_unique<HelpDialog>(safeArea, art);
    helpDialog->SetLinks(std::move(deps.helpLinks));

    host.signInDialog = signInDialog.get();
    host.rateAppDialog = rateAppDialog.get();
    host.criticalUpdateDialog = criticalUpdateDialog.get();
    host.helpDialog = helpDialog.get();
    // The list names Dialog* because the four pointers have different types, from which no common
    // element type could be deduced.
    for (Dialog* dialog : std::initializer_list<Dialog*>{signInDialog.get(), rateAppDialog.get(),
                                                         criticalUpdateDialog.get(), helpDialog.get()})
        dialog->Init(host);
}

}  // namespace Vandelorp::DialogsScreen
