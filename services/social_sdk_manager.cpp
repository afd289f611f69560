/*
 * Puts login and app events behind one object that works through an injected login provider and
 * event sink. Start-up takes two steps: a request sets a flag, and the next Update logs the
 * activation and marks the SDK ready. Until then a login fails through its callback, while events
 * already pass.
 */
#include "services/social_sdk_manager.h"

#include <nlohmann/json.hpp>

#include "core/log.h"

namespace Vandelorp::SocialSdk {

using Utils::Log;

void SocialSdkManager::Init(Dependencies dependencies) {
    deps = std::move(dependencies);
    isSocialSdkInitialized = false;
    isInitRequested = false;
    onLoginSuccessCallback = nullptr;
    onLoginFailCallback = nullptr;
}

// Repeated calls before the next Update collapse into one start; a call after it logs the
// activation event again.
void SocialSdkManager::InitSocialSdk() {
    isInitRequested = true;
}

void SocialSdkManager::Update() {
    if (!isInitRequested) return;
    isInitRequested = false;
    LogEvent(EVENT_ACTIVATE_APP);
    isSocialSdkInitialized = true;
}

// An answer that is not an object, or whose e-mail is missing or not a string, gives an empty
// string; text that is not JSON does too, with a warning.
std::string SocialSdkManager::ReadGraphEmail(const std::string& rawText) {
    try {
        const nlohmann::json answer = nlohmann::json::parse(rawText);
        auto it = answer.is_object() ? answer.find("email") : answer.end();
        return answer.is_object() && it != answer.end() && it->is_string() ? it->get<std::string>() : std::string();
    } catch (const std::exception& e) {
        Log::Warning(std::string("fb login graph result parse error - ") + e.what());
        return "";
    }
}

void SocialSdkManager::StartLogin(std::function<void(const std::string&, const std::string&)> onSuccess,
                                  std::function<void(const std::string&)> onFail) {
    onLoginSuccessCallback = std::move(onSuccess);
    onLoginFailCallback = std::move(onFail);
    auto fail = [this](const char* message) {
        if (onLoginFailCallback) onLoginFailCallback(message);
    };
    // This failure is reported before StartLogin returns.
    if (!isSocialSdkInitialized || !deps.loginProvider) return fail(MESSAGE_NOT_INITIALIZED);
    Data::SignInConfiguration configuration;
    configuration.readPermissions = {"public_profile", "email"};
    deps.loginProvider->Configure(configuration);
    // The callback captures this, so the manager must outlive a pending sign-in.
    deps.loginProvider->SignIn([this, fail](const Data::SignInResult& result) {
        if (result.status != Data::SignInResult::Status::SUCCESS || !deps.loginProvider->IsSignedIn())
            return fail(MESSAGE_CANCELLED);
        // The graph request "/me?fields=email": an error still signs in, without an e-mail.
        const std::string email = result.isGraphError ? std::string() : ReadGraphEmail(result.graphText);
        if (onLoginSuccessCallback) onLoginSuccessCallback(result.userID, email);
    });
}

void SocialSdkManager::LogOut() {
    if (deps.loginProvider && deps.loginProvider->IsSignedIn()) deps.loginProvider->SignOut();
}

// Without an event sink the event is dropped silently.
void SocialSdkManager::LogEvent(std::string_view eventName, const nlohmann::ordered_json& params) {
    if (deps.events) deps.events->LogEvent(eventName, params);
}

}  // namespace Vandelorp::SocialSdk
