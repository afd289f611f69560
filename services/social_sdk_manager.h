// The social network's SDK as the game uses it: initialised at start-up (an
// app activation is recorded once it is up), the Facebook part of sign-in
// (login with the read permissions "public_profile" and "email", then the
// graph request for the e-mail) and the app events that mirror the
// attribution events. On the desktop the login is a local stand-in
// (setting "signIn.facebook") and the events go to the events file.
#pragma once

#include <functional>
#include <string>

#include "data/sign_in_provider.h"
#include "services/social_events.h"

namespace Vandelorp::SocialSdk {

class SocialSdkManager : public ISocialEvents, public Data::ISocialLogin {
public:
    static constexpr const char* MESSAGE_NOT_INITIALIZED = "Facebook sign-in unsuccessful. SDK not initialized.";
    static constexpr const char* MESSAGE_CANCELLED = "Facebook sign-in unsuccessful. Login was cancelled.";
    // The app event the SDK records when it is up.
    static constexpr const char* EVENT_ACTIVATE_APP = "activate_app";

    struct Dependencies {
        ISocialEvents* events = nullptr;                 // where app events go (null: nowhere)
        Data::ISignInProvider* loginProvider = nullptr;  // the network's login and graph request
    };

    // Not initialised, no callbacks.
    void Init(Dependencies dependencies);
    // Starts the SDK; it reports completion at the next Update().
    void InitSocialSdk();
    // Once per frame.
    void Update();
    bool GetIsSocialSdkInitialized() const { return isSocialSdkInitialized; }

    void StartLogin(std::function<void(const std::string& userID, const std::string& email)> onSuccess,
                    std::function<void(const std::string& message)> onFail) override;
    // Logs out of the network if logged in.
    void LogOut() override;
    void LogEvent(std::string_view eventName,
                  const nlohmann::ordered_json& params = nlohmann::ordered_json::object()) override;

    // The e-mail in the graph's raw answer (empty when missing or unreadable; logged).
    static std::string ReadGraphEmail(const std::string& rawText);

private:
    Dependencies deps;
    bool isSocialSdkInitialized = false;
    bool isInitRequested = false;
    std::function<void(const std::string&, const std::string&)> onLoginSuccessCallback;
    std::function<void(const std::string&)> onLoginFailCallback;
};

}  // namespace Vandelorp::SocialSdk
