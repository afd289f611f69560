// A sign-in provider as the game uses it (the Google sign-in facility, the
// social network's login): configure once, sign in with a result that arrives
// later on the frame thread, sign out. No provider SDK type appears here.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Vandelorp::Data {

struct SignInConfiguration {
    bool isGamesSignIn = false;  // the games variant of the facility
    bool isEmailRequested = true;
    bool isIdTokenRequested = false;
    std::vector<std::string> readPermissions;  // the social network's login ("public_profile", "email")
};

struct SignInResult {
    enum class Status { SUCCESS, CANCELLED, FAILED };
    Status status = Status::FAILED;
    std::string userID;  // SUCCESS: the provider's user id
    std::string email;   // SUCCESS: the account's e-mail (may be empty)
    // FAILED: whether the provider gave details, its status code name and message.
    bool hasErrorDetails = false;
    std::string errorStatusName;
    std::string errorMessage;
    // The social network's answer to the graph request "/me?fields=email"
    // made after its login: an error, or the raw text of the answer.
    bool isGraphError = false;
    std::string graphText;
};

class ISignInProvider {
public:
    using ResultCallback = std::function<void(const SignInResult& result)>;
    virtual ~ISignInProvider() = default;
    virtual void Configure(const SignInConfiguration& configuration) = 0;
    // Starts a sign-in; onDone runs once, on a later frame.
    virtual void SignIn(ResultCallback onDone) = 0;
    virtual void SignOut() = 0;
    virtual bool IsSignedIn() const = 0;
};

// The Facebook part of sign-in as the social SDK offers it (SocialSdkManager):
// onSuccess with the user id and e-mail, or onFail with the text to show.
class ISocialLogin {
public:
    virtual ~ISocialLogin() = default;
    virtual void StartLogin(std::function<void(const std::string& userID, const std::string& email)> onSuccess,
                            std::function<void(const std::string& message)> onFail) = 0;
    virtual void LogOut() = 0;
};

}  // namespace Vandelorp::Data
