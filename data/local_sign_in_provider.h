// The desktop's stand-in for a sign-in provider (there is no Google or
// Facebook account on the desktop): the outcome of every sign-in comes from
// one setting and arrives after a short delay, as a provider's would.
//   "signIn.google": {"outcome": "success", "userId": "123", "email": "ann@example.org"}
//                    {"outcome": "cancel"}
//                    {"outcome": "error", "status": "NETWORK_ERROR", "message": "..."}  (or without details)
//   for the social network also "graph": "ok" (default) | "error" | "unreadable"
//   and "delaySeconds" (default 0.3). A plain text "cancel" or "error" is short
//   for {"outcome": ...}. Without the setting a sign-in fails with details
//   that name the setting.
#pragma once

#include <string>

#include "data/sign_in_provider.h"

namespace Vandelorp::Utils {
class Settings;
}

namespace Vandelorp::Data {

class LocalSignInProvider : public ISignInProvider {
public:
    static constexpr double DEFAULT_DELAY_SECONDS = 0.3;
    static constexpr double MAX_DELAY_SECONDS = 60;

    // settingKey: "signIn.google" or "signIn.facebook".
    LocalSignInProvider(const Utils::Settings& settings, std::string settingKey);

    void Configure(const SignInConfiguration& configuration) override;
    void SignIn(ResultCallback onDone) override;
    void SignOut() override;
    bool IsSignedIn() const override { return isSignedIn; }
    // Delivers the pending result once its delay (real seconds) has passed.
    void Update(double realDeltaSeconds);

    // The outcome the setting gives now.
    SignInResult ReadOutcome(double* delaySeconds = nullptr) const;

    // What the game asked of the provider (tests).
    int GetSignInCount() const { return signInCount; }
    int GetSignOutCount() const { return signOutCount; }
    int GetConfigureCount() const { return configureCount; }
    const SignInConfiguration& GetConfiguration() const { return configuration; }
    bool IsSignInPending() const { return static_cast<bool>(pending); }

private:
    const Utils::Settings& settings;
    std::string settingKey;
    SignInConfiguration configuration;
    ResultCallback pending;
    SignInResult pendingResult;
    double pendingDelay = 0;
    bool isSignedIn = false;
    int signInCount = 0;
    int signOutCount = 0;
    int configureCount = 0;
};

}  // namespace Vandelorp::Data
