// What the navigation header and the side menu ask of the game's root (the
// app's MainManager implements it): the screen changes they lead to, the
// event they report, and the managers and artwork they work with.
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

    virtual Engine::Engine& GetEngine() const = 0;
    virtual const Utils::Settings& GetSettings() const = 0;
    virtual Device::IDeviceServices& GetDeviceServices() const = 0;
    virtual Device::AlertsManager& GetAlertsManager() const = 0;
    virtual Device::AudioManager& GetAudioManager() const = 0;
    virtual Device::VibrationManager& GetVibrationManager() const = 0;
    virtual Content::AssetsManager& GetAssetsManager() const = 0;
    virtual Data::DataManager& GetDataManager() const = 0;
    virtual Data::AuthManager& GetAuthManager() const = 0;
    virtual WebView::WebViewManager& GetWebViewManager() const = 0;
    virtual DialogsScreen::DialogsScreenManager& GetDialogsScreenManager() const = 0;
    virtual GameScreen::GameScreenManager& GetGameScreenManager() const = 0;
    virtual const ShellArt& GetShellArt() const = 0;
    virtual CanvasButtonInput& GetButtonInput() = 0;
};

}  // namespace Vandelorp::NavScreen
