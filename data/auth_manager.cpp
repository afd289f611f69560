#include "data/auth_manager.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "core/constants.h"
#include "core/helper.h"
#include "core/log.h"
#include "data/data_manager.h"
#include "data/web_answer.h"
#include "data/web_req_manager.h"

namespace Vandelorp::Data {

using Utils::Constants;
using Utils::Log;

void AuthManager::Init(Dependencies dependencies) {
    deps = std::move(dependencies);
    isGoogleLoginConfigured = false;
    phase = Phase::IDLE;
    successCount = 0;
}

std::string AuthManager::GoogleDetailsText(const std::string& statusName, const std::string& message) {
    std::string text = Utils::Helper::ReplaceFirst(ALERT_GOOGLE_DETAILS, "{0}", statusName);
    return Utils::Helper::ReplaceFirst(text, "{1}", message);
}

bool AuthManager::IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

bool AuthManager::IsSignInAvailable() const {
    return deps.dataManager && deps.webReqManager && deps.webReqManager->IsCloudSaveConfigured();
}

bool AuthManager::BeginSignIn(const char* provider) {
    // The sign-in dialog's busy flag keeps a second sign-in from starting;
    // this is the same rule for any other caller.
    if (IsSignInRunning()) {
        Log::Warning(std::string(provider) + " sign-in ignored: a sign-in is already running");
        return false;
    }
    phase = Phase::PROVIDER;
    return true;
}

void AuthManager::Fail(const std::string& message) {
    phase = Phase::IDLE;
    if (deps.hideSignInDialog) deps.hideSignInDialog(false);
    if (deps.showAlert) deps.showAlert(message);
}

void AuthManager::GoogleStartLogin() {
    if (!deps.googleProvider) {
        Log::Warning("Google sign-in is not available");
        return;
    }
    if (!BeginSignIn("Google")) return;
    if (!isGoogleLoginConfigured) {
        SignInConfiguration configuration;
        configuration.isGamesSignIn = false;
        configuration.isEmailRequested = true;
        configuration.isIdTokenRequested = false;
        deps.googleProvider->Configure(configuration);
        isGoogleLoginConfigured = true;
    }
    deps.googleProvider->SignIn([this](const SignInResult& result) {
        switch (result.status) {
            case SignInResult::Status::FAILED:
                Fail(result.hasErrorDetails ? GoogleDetailsText(result.errorStatusName, result.errorMessage)
                                            : std::string(ALERT_GOOGLE_UNEXPECTED));
                return;
            case SignInResult::Status::CANCELLED:
                Fail(ALERT_GOOGLE_CANCELLED);
                return;
            case SignInResult::Status::SUCCESS:
                OnAuthSuccess(result.userID, std::string(Constants::AUTH_P_GOOGLE), result.email);
                return;
        }
    });
}

void AuthManager::FacebookStartLogin() {
    if (!deps.socialSdkManager) {
        Log::Warning("Facebook sign-in is not available");
        return;
    }
    if (!BeginSignIn("Facebook")) return;
    deps.socialSdkManager->StartLogin(
        [this](const std::string& userID, const std::string& email) {
            OnAuthSuccess(userID, std::string(Constants::AUTH_P_FACEBOOK), email);
        },
        [this](const std::string& message) { Fail(message); });
}

void AuthManager::AppleStartLogin() {
    Log::Info("Apple sign-in is offered on iOS only");
}

void AuthManager::LogOut(const std::string& authP) {
    Log::Info("logout - authP: " + authP);
    if (authP == Constants::AUTH_P_GOOGLE) {
        if (deps.googleProvider) deps.googleProvider->SignOut();
        Log::Info("logout google!");
    } else if (authP == Constants::AUTH_P_FACEBOOK) {
        if (deps.socialSdkManager) deps.socialSdkManager->LogOut();
        Log::Info("logout fb!");
    } else if (authP == Constants::AUTH_P_APPLE) {
        Log::Info("logout apple!");
    }
}

void AuthManager::OnAuthSuccess(const std::string& userID, const std::string& authP, const std::string& email) {
    DataManager* dm = deps.dataManager;
    WebReqManager* web = deps.webReqManager;
    if (!dm || !web) {
        Fail(ALERT_CLOUD_FETCH_FAILED);
        return;
    }
    phase = Phase::FETCHING;
    // 1. The cloud copy of this account.
    web->GetCloudDataAsync(userID, authP, [this, dm, userID, authP, email](const std::string& text) {
        // 2. No answer, or one that is not a JSON object: nothing is stored.
        const nlohmann::json copy = text.empty() ? nlohmann::json() : nlohmann::json::parse(text, nullptr, false);
        if (!copy.is_object()) {
            if (!text.empty()) Log::Warning("sign-in: the cloud answer is not a JSON object");
            Fail(ALERT_CLOUD_FETCH_FAILED);
            return;
        }
        // 3. The account's progress replaces the device's, whatever the save
        //    times. A copy with values out of their range is not taken, and
        //    the player is not signed in: signing in would push this device's
        //    progress over the account's.
        if (!copy.empty() && !dm->OverwriteLocalGamePropsWithCloudData(copy)) {
            Fail(ALERT_CLOUD_FETCH_FAILED);
            return;
        }
        // 4. The level may have changed.
        dm->SetProgRewardShowLevel(true);
        dm->SetSpecialTilesShowLevels(true);
        // 5.-6. The account is stored and saved.
        dm->SetAuthProps(userID, authP);
        // An account without an e-mail stores none (not an earlier account's).
        dm->SetEmail(IsBlank(email) ? std::string() : email);
        dm->SaveLocalData();
        // 7. Everything goes back up (the result does not matter).
        phase = Phase::SAVING;
        dm->SaveCompleteCloudDataAsync([this, email](bool) {
            // 8. The e-mail for attribution (the result does not matter).
            phase = Phase::REGISTERING_EMAIL;
            SetEmailIdentityLink(email, [this](bool) {
                // 9. The screens are rebuilt; that closes the dialog as signed in.
                phase = Phase::REBUILDING;
                ++successCount;
                if (deps.onAuthSuccess)
                    deps.onAuthSuccess();
                else if (deps.hideSignInDialog)
                    deps.hideSignInDialog(true);
                phase = Phase::IDLE;
            });
        });
    });
}

void AuthManager::SetEmailIdentityLink(const std::string& email, std::function<void(bool)> onDone) {
    if (IsBlank(email) || !deps.webReqManager) {
        onDone(false);
        return;
    }
    deps.webReqManager->RegisterEmailIdentityLink(email, [this, onDone](const std::string& text) {
        const std::optional<std::string> hashed = WebAnswer::HashedEmail(text);
        if (!hashed) {
            onDone(false);
            return;
        }
        if (deps.addSessionCallbackParameter) deps.addSessionCallbackParameter(SESSION_PARAMETER_HASHED_EMAIL, *hashed);
        onDone(true);
    });
}

}  // namespace Vandelorp::Data
