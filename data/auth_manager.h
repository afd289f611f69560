// Sign-in with Google or Facebook. A provider's success fetches the cloud copy
// of that account, adopts it (the account's progress replaces the device's),
// redraws the show levels, stores the account, saves, pushes the complete
// progress back, registers the e-mail for attribution and asks the root
// manager to rebuild the screens. Any failure before the account is stored
// closes the sign-in dialog and shows one alert; the player stays signed out.
// Signing out forgets the provider session (the side menu clears the account).
#pragma once

#include <functional>
#include <string>

#include "data/sign_in_provider.h"

namespace Vandelorp::Data {

class DataManager;
class WebReqManager;

class AuthManager {
public:
    static constexpr const char* ALERT_GOOGLE_DETAILS = "Google sign-in unsuccessful. Details: {0} - {1}";
    static constexpr const char* ALERT_GOOGLE_UNEXPECTED = "Google sign-in unsuccessful. Unexpected Exception.";
    static constexpr const char* ALERT_GOOGLE_CANCELLED = "Google sign-in was cancelled";
    static constexpr const char* ALERT_CLOUD_FETCH_FAILED =
        "Sorry, an error occurred while retrieving data from the cloud. Please try again.";
    static constexpr const char* SESSION_PARAMETER_HASHED_EMAIL = "hashed_email";

    // Where the sign-in is in its steps (tests and the autoplay bot).
    enum class Phase { IDLE, PROVIDER, FETCHING, SAVING, REGISTERING_EMAIL, REBUILDING };

    struct Dependencies {
        DataManager* dataManager = nullptr;
        WebReqManager* webReqManager = nullptr;
        ISignInProvider* googleProvider = nullptr;  // the Google sign-in facility
        ISocialLogin* socialSdkManager = nullptr;   // the Facebook login of the social SDK
        // DialogsScreenManager.HideSignInDialog(isSignedIn).
        std::function<void(bool isSignedIn)> hideSignInDialog;
        // An alert without a title and the button "OK".
        std::function<void(const std::string& message)> showAlert;
        // AttributionManager.AddSessionCallbackParameter.
        std::function<void(const std::string& key, const std::string& value)> addSessionCallbackParameter;
        // MainManager.OnAuthSuccess: rebuilds the screens and closes the dialog as
        // signed in. Null: the dialog is closed as signed in here.
        std::function<void()> onAuthSuccess;
    };

    void Init(Dependencies dependencies);

    void GoogleStartLogin();
    void FacebookStartLogin();
    // Apple sign-in exists on iOS only; elsewhere nothing happens.
    void AppleStartLogin();
    // Ends the provider's session for the code ("g", "fb", "a").
    void LogOut(const std::string& authP);

    // Signing in adopts and mirrors the account's cloud copy: without a
    // configured cloud-save service it can only fail, so it is not offered.
    bool IsSignInAvailable() const;

    bool GetIsGoogleLoginConfigured() const { return isGoogleLoginConfigured; }
    Phase GetPhase() const { return phase; }
    bool IsSignInRunning() const { return phase != Phase::IDLE; }
    // Sign-ins that reached the rebuild since Init.
    int GetSuccessCount() const { return successCount; }

    // "{0}" and "{1}" of the Google alert filled in.
    static std::string GoogleDetailsText(const std::string& statusName, const std::string& message);
    static bool IsBlank(const std::string& text);

private:
    void OnAuthSuccess(const std::string& userID, const std::string& authP, const std::string& email);
    void SetEmailIdentityLink(const std::string& email, std::function<void(bool)> onDone);
    // A failure before the account was stored: the dialog closes, one alert.
    void Fail(const std::string& message);
    bool BeginSignIn(const char* provider);

    Dependencies deps;
    bool isGoogleLoginConfigured = false;
    Phase phase = Phase::IDLE;
    int successCount = 0;
};

}  // namespace Vandelorp::Data
