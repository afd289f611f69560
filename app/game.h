// The whole game as one object: settings, the engine, the device services,
// the player data and the screens. main() runs it windowed or headless; the
// scenario tests build one on a temporary data folder and drive it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/alert_overlay.h"
#include "app/canvas_ui_manager.h"
#include "app/command_line.h"
#include "app/game_tools.h"
#include "app/language_screen_manager.h"
#include "app/main_manager.h"
#include "app/splash_screen_manager.h"
#include "app/terms_screen_manager.h"
#include "content/assets_manager.h"
#include "content/cloud_services_manager.h"
#include "content/event_log.h"
#include "core/random_source.h"
#include "core/settings.h"
#include "data/auth_manager.h"
#include "data/cloud_save_sync.h"
#include "data/data_manager.h"
#include "data/local_sign_in_provider.h"
#include "data/web_req_manager.h"
#include "device/alerts_manager.h"
#include "device/audio_manager.h"
#include "device/camera_manager.h"
#include "device/desktop_device_services.h"
#include "device/notif_manager.h"
#include "device/vibration_manager.h"
#include "dialogs/ads_manager_link.h"
#include "dialogs/board_link.h"
#include "dialogs/cloud_save_link.h"
#include "dialogs/dialogs_screen_manager.h"
#include "dialogs/store_services_link.h"
#include "dialogs/utility_dialogs.h"
#include "engine/engine.h"
#include "engine/file_access.h"
#include "engine/routine.h"
#include "engine/routine_owner.h"
#include "game_screen/game_screen_manager.h"
#include "game_screen/screen_state_holder.h"
#include "menus/nav_screen_manager.h"
#include "menus/wp_select_screen_manager.h"
#include "services/ads_manager.h"
#include "services/attribution_manager.h"
#include "services/event_log_attribution_events.h"
#include "services/event_log_social_events.h"
#include "services/local_in_app_review_client.h"
#include "services/simulated_ad_network.h"
#include "services/social_sdk_manager.h"
#include "services/store_services_manager.h"
#include "services/web_view_manager.h"

namespace Vandelorp::App {

class Game : public Engine::IGame {
public:
    explicit Game(CommandLine commandLine);
    ~Game() override;

    // Reads the settings, opens the engine and builds the game. False with a
    // message when the game cannot start (no window, no assets folder).
    bool Init(std::string& error);

    void Start(Engine::Engine& engine) override;
    void Update(Engine::Engine& engine) override;
    // The attached tools' work is done (e.g. the autoplay bot played its attempts).
    bool IsFinished() const override;
    // The run is over: the player's record is saved before the program exits.
    void Quit(Engine::Engine& engine) override;
    // The program's exit status once the loop ends: 1 when a tool (the
    // autoplay bot) could not go on, or when the data folder was in use by another copy.
    int GetExitCode() const;
    // Another copy of the game holds the data folder: this one only says so
    // (an alert in the player's language; headless it ends at once with
    // status 1) and touches no file of the folder.
    bool IsDataFolderInUse() const { return isDataFolderInUse; }
    // The text of that alert for a language code ("en" for an unknown one).
    static constexpr const char* DATA_FOLDER_IN_USE_KEY = "kDataFolderInUse";

    // The engine whose loop runs the game (the program's main loop drives it).
    Engine::Engine& GetEngine() { return engine; }
    // How long a platform had already shown the splash before the game
    // started (the web page paints it while the program downloads); the
    // splash's shortest showing counts from then. Called between Init and Start.
    void SetSplashShownBefore(double seconds) { mainManager.SetSplashShownBefore(seconds); }
    // How far start-up has come: the last start-up step begun, and whether
    // the splash has given way to the first screen.
    const std::string& GetStartUpPhase() const { return mainManager.GetLastStartUpPhase(); }
    bool IsSplashDone() const { return mainManager.IsSplashDone(); }
    // The game screen is laid out and its first level was started.
    bool IsGameScreenStarted() const { return mainManager.IsConsentCheckDone() && gameScreenManager.IsElementsInit(); }
    // The developer tools the program attached (none: the game as a player's).
    // Attached before Start; the game owns them.
    void AttachTools(std::unique_ptr<IGameTools> gameTools) { tools = std::move(gameTools); }
    IGameTools* GetTools() { return tools.get(); }
    // The text of the alert when the game has no store page to open.
    static constexpr const char* STORE_UNAVAILABLE_TEXT_KEY = "kStoreUnavailable";

private:
    // The scenario tests look at the parts of the game they check.
    friend class GameTestAccess;

    // Builds the dialog host and the game screen (both hidden); the game
    // screen first, since the host holds its dash bar and board. Called by
    // MainManager at the host's place in its initialisation order; the second
    // call does nothing.
    void InitGameScreenManager();
    void InitDialogsScreenManager();
    // The parts the attached tools read and drive.
    GameToolsAccess ToolsAccess();
    // The game's page in the store (settings store.shareLink, else store.iosLink):
    // after a rating the store review could not take, and for a critical update.
    // Without a link the player is told the store page cannot be opened.
    void OpenStorePage();

    CommandLine commandLine;
    std::string dataDir;
    // Held for the game's whole life (released last): one copy per data folder.
    Engine::FolderLock dataFolderLock;
    bool isDataFolderInUse = false;
    Utils::Settings settings;
    Engine::Engine engine;
    std::unique_ptr<Device::DesktopDeviceServices> deviceServices;
    Content::EventLog eventLog;
    CloudServices::CloudServicesManager cloudServicesManager;
    std::unique_ptr<Data::DataManager> dataManager;
    Content::AssetsManager assetsManager;
    Device::AlertsManager alertsManager;
    AlertOverlay alertOverlay;
    Device::AudioManager audioManager;
    Device::VibrationManager vibrationManager;
    Device::NotifManager notifManager;
    Device::CameraManager cameraManager;
    CanvasUIManager canvasUIManager;
    // The simulated ad network rolls its own seeded source, so ads never
    // shift the board's random draws.
    Utils::RandomSource adRandom;
    Ads::SimulatedAdNetwork adNetwork;
    Attribution::EventLogAttributionEvents attributionEvents{eventLog, settings};
    SocialSdk::EventLogSocialEvents socialEvents{eventLog};
    Ads::AdsManager adsManager;
    WebView::WebViewManager webViewManager;
    TermsScreenManager termsScreenManager;
    NavScreen::NavScreenManager navScreenManager;
    WPSelectScreen::WPSelectScreenManager wpSelectScreenManager;
    LanguageScreenManager languageScreenManager;
    SplashScreenManager splashScreenManager;
    GameScreen::GameScreenManager gameScreenManager;
    DialogsScreen::DialogsScreenManager dialogsScreenManager;
    std::unique_ptr<DialogsScreen::BoardLink> dialogsBoardLink;
    // The rewarded videos as the dialogs see them.
    DialogsScreen::AdsManagerLink adsManagerLink{adsManager};
    bool isGameScreenManagerInit = false;
    bool isGameScreenManagerOk = false;
    bool isDialogsScreenManagerInit = false;
    std::unique_ptr<IGameTools> tools;

    // The second copy's only screen: the alert that the folder is in use.
    void ShowDataFolderInUseAlert();
    // The player's language as the record in the folder has it, read without
    // writing anything ("en" when there is none).
    std::string ReadRecordedLanguage() const;

    // Hands a link to the system's mail client or browser (http, https and
    // mailto only; recorded; nothing is opened headless). The web view
    // manager takes this over once it is part of the game.
    bool OpenExternalLink(const std::string& url);
    Data::WebReqManager webReqManager;
    Data::CloudSaveSync cloudSaveSync{webReqManager};
    Data::LocalSignInProvider googleSignIn{settings, "signIn.google"};
    Data::LocalSignInProvider facebookLogin{settings, "signIn.facebook"};
    Data::AuthManager authManager;
    Attribution::AttributionManager attributionManager;
    SocialSdk::SocialSdkManager socialSdkManager;
    StoreServices::LocalInAppReviewClient inAppReviewClient{settings};
    StoreServices::StoreServicesManager storeServicesManager;
    DialogsScreen::StoreServicesLink storeServicesLink{storeServicesManager};
    std::unique_ptr<DialogsScreen::CloudSaveLink> cloudSaveLink;
    DialogsScreen::UtilityDialogs utilityDialogs;
    std::vector<std::string> openedExternalLinks;
    // Last: its routines stop before the managers they use go away.
    MainManager mainManager;
};

}  // namespace Vandelorp::App
