// What the navigation header and the side menu ask of the game's root (the
// app's MainManager implements it): the screen changes they lead to and the
// event they report; and the managers and artwork they work with, handed
// over once when the header is built.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

#include "core/constants.h"

namespace Vandelorp::Engine {
class Engine;
}
namespace Vandelorp::Utils {
class Settings;
}
namespace Vandelorp::Device {
class AlertsManager;
class AudioManager;
class IDeviceServices;
class VibrationManager;
}  // namespace Vandelorp::Device
namespace Vandelorp::Content {
class AssetsManager;
}
namespace Vandelorp::Data {
class AuthManager;
class DataManager;
}  // namespace Vandelorp::Data
namespace Vandelorp::WebView {
class WebViewManager;
}
namespace Vandelorp::DialogsScreen {
class DialogsScreenManager;
}
namespace Vandelorp::GameScreen {
class GameScreenManager;
}

namespace Vandelorp::NavScreen {

class CanvasButtonInput;
class ShellArt;

class IMenusHost {
public:
    virtual ~IMenusHost() = default;

    // The side menu's language and wallpaper entries, and the header's exit button back.
    virtual void GameToLanguageSelectScreen() = 0;
    virtual void GameToWPSelectScreen() = 0;
    virtual void LanguageToGameScreen() = 0;
    virtual void WPSelectToGameScreen() = 0;
    // The side menu's Share reports itself to attribution and the social network.
    virtual void TrackEvent(Utils::Constants::AttributionEvent event, std::string_view socialEvent,
                            const nlohmann::ordered_json& params = nlohmann::ordered_json::object()) = 0;
};

// Everything the header and its side menu work with (NavScreenManager::Init).
struct MenusCollaborators {
    IMenusHost& host;
    Engine::Engine& engine;
    const Utils::Settings& settings;
    Device::IDeviceServices& deviceServices;
    Device::AlertsManager& alertsManager;
    Device::AudioManager& audioManager;
    Device::VibrationManager& vibrationManager;
    Content::AssetsManager& assetsManager;
    Data::DataManager& dataManager;
    Data::AuthManager& authManager;
    WebView::WebViewManager& webViewManager;
    DialogsScreen::DialogsScreenManager& dialogsScreenManager;
    GameScreen::GameScreenManager& gameScreenManager;
    const ShellArt& shellArt;
    CanvasButtonInput& buttonInput;
};

}  // namespace Vandelorp::NavScreen
