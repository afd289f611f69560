/*
 * Plays out a sign-in from a setting instead of asking a real service. SignIn reads the outcome
 * and its delay once and holds them with the callback; Update counts the delay down and then
 * delivers them. A filled pending callback is what marks a sign-in as running, so a later change
 * of the setting affects only the next one.
 */
#include "data/local_sign_in_provider.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "core/log.h"
#include "core/settings.h"

namespace Vandelorp::Data {

using Utils::Log;

LocalSignInProvider::LocalSignInProvider(const Utils::Settings& s, std::string key)
    : settings(s), settingKey(std::move(key)) {}

void LocalSignInProvider::Configure(const SignInConfiguration& c) {
    configuration = c;
    ++configureCount;
}

SignInResult LocalSignInProvider::ReadOutcome(double* delaySeconds) const {
    nlohmann::json setting = settings.GetJson(settingKey);
    if (setting.is_string()) setting = nlohmann::json{{"outcome", setting.get<std::string>()}};
    auto text = [&](const char* key) {
        // A key that is missing or not a string reads as empty, as does every key when the setting
        // is not an object.
        auto it = setting.is_object() ? setting.find(key) : setting.end();
        return setting.is_object() && it != setting.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    if (delaySeconds) {
        *delaySeconds = DEFAULT_DELAY_SECONDS;
        if (setting.is_object() && setting.contains("delaySeconds")) {
            const nlohmann::json& delay = setting["delaySeconds"];
            // A value that is not a number becomes -1, which fails the range check below and so
            // takes the same warning path.
            const double value = delay.is_number() ? delay.get<double>() : -1;
            if (std::isfinite(value) && value >= 0 && value <= MAX_DELAY_SECONDS)
                *delaySeconds = value;
            else
                Log::Warning("setting " + settingKey + ".delaySeconds is not a number in 0 to " +
                             std::to_string(static_cast<int>(MAX_DELAY_SECONDS)) + "; the default is used");
        }
    }
    SignInResult result;
    const std::string outcome = text("outcome");
    // The user id must be a JSON string: a numeric 123 reads as empty, and the sign-in ends in the
    // last branch as not set up.
    if (outcome == "success" && !text("userId").empty()) {
        result.status = SignInResult::Status::SUCCESS;
        result.userID = text("userId");
        result.email = text("email");
        const std::string graph = text("graph");
        if (graph == "error") {
            result.isGraphError = true;
        } else if (graph == "unreadable") {
            result.graphText = "<graph answer that is not JSON>";
        } else {
            nlohmann::json answer = {{"id", result.userID}};
            if (!result.email.empty()) answer["email"] = result.email;
            // The replace handler substitutes invalid UTF-8, where the default one would throw.
            result.graphText = answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        }
    } else if (outcome == "cancel") {
        result.status = SignInResult::Status::CANCELLED;
    } else if (outcome == "error") {
        result.status = SignInResult::Status::FAILED;
        result.errorStatusName = text("status");
        result.errorMessage = text("message");
        result.hasErrorDetails = !result.errorStatusName.empty() || !result.errorMessage.empty();
    } else {
        // Nothing usable is configured: say so through the provider's own error.
        result.status = SignInResult::Status::FAILED;
        result.hasErrorDetails = true;
        result.errorStatusName = "DEVELOPER_ERROR";
        result.errorMessage = "no desktop account is set up (setting " + settingKey + ")";
    }
    return result;
}

void LocalSignInProvider::SignIn(ResultCallback onDone) {
    ++signInCount;
    if (pending) {
        // The status stays at its default, FAILED, and the running sign-in keeps its own callback,
        // result and delay.
        SignInResult busy;
        busy.hasErrorDetails = true;
        busy.errorStatusName = "SIGN_IN_CURRENTLY_IN_PROGRESS";
        busy.errorMessage = "a sign-in is already running";
        if (onDone) onDone(busy);
        return;
    }
    pendingResult = ReadOutcome(&pendingDelay);
    // An empty callback is swapped for one that does nothing, since an empty pending would read as
    // no sign-in and Update would skip it.
    pending = onDone ? std::move(onDone) : ResultCallback([](const SignInResult&) {});
    Log::Info("desktop sign-in (" + settingKey + ") started");
}

void LocalSignInProvider::SignOut() {
    ++signOutCount;
    isSignedIn = false;
}

void LocalSignInProvider::Update(double realDeltaSeconds) {
    if (!pending) return;
    // With a delay of 0.3 and steps of 0.2, the first call leaves about 0.1 and the second
    // delivers.
    pendingDelay -= realDeltaSeconds;
    if (pendingDelay > 0) return;
    ResultCallback onDone = std::move(pending);
    // Emptied before the callback runs, so that a SignIn made from inside it is not refused as
    // already running.
    pending = nullptr;
    isSignedIn = pendingResult.status == SignInResult::Status::SUCCESS;
    onDone(pendingResult);
}

}  // namespace Vandelorp::Data
