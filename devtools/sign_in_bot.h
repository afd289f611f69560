// The autoplay bot's sign-in (--autoplay-sign-in g|fb): before it plays, it
// signs in as a player would, with injected taps: the header's menu button,
// the side menu's sign-in entry, "Sign In" on the sign-in dialog, then the
// provider's button. It is done once the screens have been rebuilt after the
// sign-in (the side menu offers sign-out and the dialog is closed), or when
// the sign-in failed (the alert is printed and the bot stops). Each step has
// a time limit, so a sign-in that never ends cannot hold the bot forever.
#pragma once

#include <functional>
#include <string>

namespace Vandelorp::Engine {
class Engine;
class SceneNode;
}  // namespace Vandelorp::Engine
namespace Vandelorp::Data {
class DataManager;
}
namespace Vandelorp::NavScreen {
class NavScreenManager;
}
namespace Vandelorp::DialogsScreen {
class DialogsScreenManager;
class SignInDialog;
}  // namespace Vandelorp::DialogsScreen

namespace Vandelorp::Device {
class AlertsManager;
}  // namespace Vandelorp::Device

namespace Vandelorp::DevTools {

class SignInBot {
public:
    enum class Provider { GOOGLE, FACEBOOK };
    // Game seconds one step may take (the sign-in itself waits on the network).
    static constexpr double STEP_LIMIT_SECONDS = 120;

    struct Game {
        Engine::Engine* engine = nullptr;
        NavScreen::NavScreenManager* navScreenManager = nullptr;
        DialogsScreen::DialogsScreenManager* dialogsScreenManager = nullptr;
        std::function<DialogsScreen::SignInDialog*()> getSignInDialog;
        Data::DataManager* dataManager = nullptr;
        Device::AlertsManager* alertsManager = nullptr;
        std::function<bool()> isGameScreenStarted;
    };

    // "g" or "fb"; nullopt-like false for anything else.
    static bool ParseProvider(const std::string& code, Provider& provider);

    void Init(Provider provider, Game game, float tapDelaySeconds, std::function<void(const std::string&)> output);
    // Once per frame, after the game's own update.
    void Update();

    bool IsFinished() const { return step == Step::DONE; }
    bool IsSucceeded() const { return isSucceeded; }

private:
    enum class Step { WAIT_GAME, OPEN_MENU, TAP_ENTRY, TAP_SIGN_IN, TAP_PROVIDER, WAIT_RESULT, DONE };

    void Tap(const Engine::SceneNode& node);
    void Next(Step next);
    void Finish(bool isOk, const std::string& line);
    bool IsSignedInAndRebuilt() const;

    Provider provider = Provider::GOOGLE;
    Game game;
    float tapDelaySeconds = 0.4f;
    std::function<void(const std::string&)> output;
    Step step = Step::WAIT_GAME;
    double stepStartTime = -1;
    double nextActionTime = 0;
    std::size_t alertsAtStart = 0;
    bool isSucceeded = false;
};

}  // namespace Vandelorp::DevTools
