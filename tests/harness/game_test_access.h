// The parts of a whole game the scenario tests look at and drive: the game
// hands them to nobody else (its screens get their collaborators when built),
// so the tests reach them through this one accessor.
#pragma once

#include "app/game.h"

namespace Vandelorp::App {

// Wraps a reference to a running game and returns its members by reference, so a test that calls
// Parts(game) works on the very objects the game uses and not on copies. Nothing is cached or
// created: each getter reads the game's member at the moment of the call. The member names are
// used directly, so renaming one in Game means changing it here too.
class GameTestAccess {
public:
    explicit GameTestAccess(Game& game) : game(game) {}

    // The getters are const because the accessor itself does not change; what they return can
    // still be modified, except for the data folder's path.
    Utils::Settings& GetSettings() const { return game.settings; }
    const std::string& GetDataDir() const { return game.dataDir; }
    // Held by pointer in the game and dereferenced here, as is the data manager, so both must
    // exist before a test asks for them.
    Device::DesktopDeviceServices& GetDeviceServices() const { return *game.deviceServices; }
    Device::AlertsManager& GetAlertsManager() const { return game.alertsManager; }
    Device::AudioManager& GetAudioManager() const { return game.audioManager; }
    Device::VibrationManager& GetVibrationManager() const { return game.vibrationManager; }
    Device::CameraManager& GetCameraManager() const { return game.cameraManager; }
    Data::DataManager& GetDataManager() const { return *game.dataManager; }
    CloudServices::CloudServicesManager& GetCloudServicesManager() const { return game.cloudServicesManager; }
    Content::AssetsManager& GetAssetsManager() const { return game.assetsManager; }
    Ads::AdsManager& GetAdsManager() const { return game.adsManager; }
    Ads::SimulatedAdNetwork& GetAdNetwork() const { return game.adNetwork; }
    DialogsScreen::DialogsScreenManager& GetDialogsScreenManager() const { return game.dialogsScreenManager; }
    GameScreen::GameScreenManager& GetGameScreenManager() const { return game.gameScreenManager; }
    // The same object as GetNavScreenManager returns, seen through the interface that the game
    // screen uses.
    GameScreen::IGameScreenNav& GetGameScreenNav() const { return game.navScreenManager; }
    WebView::WebViewManager& GetWebViewManager() const { return game.webViewManager; }
    TermsScreenManager& GetTermsScreenManager() const { return game.termsScreenManager; }
    NavScreen::NavScreenManager& GetNavScreenManager() const { return game.navScreenManager; }
    WPSelectScreen::WPSelectScreenManager& GetWPSelectScreenManager() const { return game.wpSelectScreenManager; }
    LanguageScreenManager& GetLanguageScreenManager() const { return game.languageScreenManager; }
    SplashScreenManager& GetSplashScreenManager() const { return game.splashScreenManager; }
    MainManager& GetMainManager() const { return game.mainManager; }
    Data::WebReqManager& GetWebReqManager() const { return game.webReqManager; }
    Data::CloudSaveSync& GetCloudSaveSync() const { return game.cloudSaveSync; }
    Data::AuthManager& GetAuthManager() const { return game.authManager; }
    DialogsScreen::UtilityDialogs& GetUtilityDialogs() const { return game.utilityDialogs; }

private:
    // Not owned: the game must outlive the accessor and every reference taken from it.
    Game& game;
};

// Parts(game).GetDataManager(): found by the argument's namespace.
inline GameTestAccess Parts(Game& game) {
    return GameTestAccess(game);
}

}  // namespace Vandelorp::App
