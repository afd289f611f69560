// The dialogs outside the level cycle (sign-in, rate, critical update, help):
// built on the dialog host's safe area and put into its slots, so the host
// shows and hides them like its own. Attach after the host's Init.
#pragma once

#include <memory>

#include "dialogs/help_dialog.h"
#include "dialogs/offer_art.h"

namespace Vandelorp::Data {
class AuthManager;
}

namespace Vandelorp::DialogsScreen {

class CriticalUpdateDialog;
class DialogsScreenManager;
class RateAppDialog;
class SignInDialog;

class UtilityDialogs {
public:
    struct Dependencies {
        Data::AuthManager* authManager = nullptr;  // the sign-in dialog's provider buttons
        HelpDialog::Links helpLinks;
    };

    UtilityDialogs();
    ~UtilityDialogs();
    UtilityDialogs(const UtilityDialogs&) = delete;
    UtilityDialogs& operator=(const UtilityDialogs&) = delete;

    // Builds the four dialogs, fills the host's slots and initialises them
    // with the host (texts follow the host's OnLanguageChanged).
    void Attach(DialogsScreenManager& host, Dependencies dependencies);

    SignInDialog* GetSignInDialog() const { return signInDialog.get(); }
    RateAppDialog* GetRateAppDialog() const { return rateAppDialog.get(); }
    CriticalUpdateDialog* GetCriticalUpdateDialog() const { return criticalUpdateDialog.get(); }
    HelpDialog* GetHelpDialog() const { return helpDialog.get(); }

private:
    OfferArt offerArt;
    std::unique_ptr<SignInDialog> signInDialog;
    std::unique_ptr<RateAppDialog> rateAppDialog;
    std::unique_ptr<CriticalUpdateDialog> criticalUpdateDialog;
    std::unique_ptr<HelpDialog> helpDialog;
};

}  // namespace Vandelorp::DialogsScreen
