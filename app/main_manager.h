// The root of the game: holds every manager and screen, initialises them in
// one fixed order, runs the start-up sequence behind the splash (cloud
// services, player data, assets, icon set, wallpaper, ads, social network,
// the cold-start app-open ad), the consent check, and opens the game screen.
// Afterwards it switches between the game and the language and wallpaper
// screens, keeps the screen awake while the player touches it, reacts to the
// app coming back from the background, reloads the wallpaper, forwards
// language changes and rebuilds the screens after a sign-in.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "app/record_sound_setting.h"
#include "content/assets_manager.h"
#include "core/constants.h"
#include "dialogs/dialogs_collaborators.h"
#include "engine/routine.h"
#include "engine/routine_owner.h"
#include "menus/canvas_button_input.h"
#include "menus/menus_host.h"
#include "menus/shell_art.h"

namespace Vandelorp::Engine {
class Engine;
}
namespace Vandelorp::Utils {
class Settings;
}
namespace Vandelorp::Data {
class DataManager;
}
namespace Vandelorp::CloudServices {
class CloudServicesManager;
}
namespace Vandelorp::Attribution {
class AttributionManager;
}
namespace Vandelorp::SocialSdk {
class SocialSdkManager;
}
namespace Vandelorp::Data {
class AuthManager;
}
namespace Vandelorp::Ads {
class AdsManager;
}
namespace Vandelorp::WebView {
class WebViewManager;
}
namespace Vandelorp::WPSelectScreen {
class WPSelectScreenManager;
}
namespace Vandelorp::NavScreen {
class NavScreenManager;
}
namespace Vandelorp::DialogsScreen {
class DialogsScreenManager;
}
namespace Vandelorp::GameScreen {
class GameScreenManager;
}

namespace Vandelorp::Device {
class AlertsManager;
class AudioManager;
class CameraManager;
class IDeviceServices;
class NotifManager;
class VibrationManager;
}  // namespace Vandelorp::Device

namespace Vandelorp::App {

class Game;
class CanvasUIManager;
class LanguageScreenManager;
class SplashScreenManager;
class TermsScreenManager;

class MainManager : public DialogsScreen::IMainManager, public NavScreen::IMenusHost {
public:
    using ScreenState = Utils::Constants::ScreenState;

    // Start-up (its steps are checked every frame): the time-outs after which
    // a slow step shows its one alert (real seconds since the previous step
    // ended), and the shortest time the splash is shown.
    static constexpr double CLOUD_SERVICES_TIMEOUT_SECONDS = 60.0;
    static constexpr double STEP_TIMEOUT_SECONDS = 25.0;
    static constexpr double SPLASH_MIN_SECONDS = 2.5;
    static constexpr float LOAD_INITIAL_ADS_DELAY_SECONDS = 3.5f;
    // The screen is kept awake until this many real seconds after the last touch.
    static constexpr double SLEEP_RELEASE_SECONDS = 240.0;
    // A save that failed (a full or read-only data folder) is tried again this often until one works.
    static constexpr double SAVE_RETRY_SECONDS = 10.0;
    static constexpr const char* COLD_AD_STATUS_TEXT = "watch an ad while the app loads...";
    // The cold-start app-open ad is waited for this many real seconds at most:
    // an ad that has not loaded (or an ad network that never answers) by then
    // is given up, and start-up goes on without it.
    static constexpr double COLD_AD_LOAD_TIMEOUT_SECONDS = 10.0;
    static constexpr const char* INIT_PROGRESS_EVENT = "init_prog";
    static constexpr const char* INIT_PROGRESS_PARAMETER = "phase";
    // settings.json: true puts the desktop in a region where the EU consent
    // rules apply (as does device.consentRegion "EEA", "EU" or "UK").
    static constexpr const char* SETTING_CONSENT_REGION = "consentRegion";
    // The splash's shortest showing in seconds (default SPLASH_MIN_SECONDS;
    // 0 lets start-up go on as soon as its steps are done, which is how the
    // start-up time is measured). Values that are not a number from 0 to
    // SPLASH_MAX_SECONDS keep the default, with a warning in the log.
    static constexpr const char* SETTING_SPLASH_MIN_SECONDS = "splash.minSeconds";
    // The device's language code ("fr"), the player's language on the first start when the game has it.
    static constexpr const char* SETTING_DEVICE_LANGUAGE = "device.language";
    static constexpr double SPLASH_MAX_SECONDS = 30.0;
    // The shell's --show names.
    static constexpr const char* SHOW_SPLASH = "splash";
    static constexpr const char* SHOW_TERMS = "terms";
    static constexpr const char* SHOW_AD_CONSENT = "adconsent";
    static constexpr const char* SHOW_LANGUAGE = "language";
    static constexpr const char* SHOW_SIDE_MENU = "sidemenu";
    // The alert after start-up that tells the player their saved record was
    // restored from the backup, or could not be restored (language keys).
    static constexpr const char* RECORD_RESTORED_TITLE_TEXT_KEY = "kProgressRestored";
    static constexpr const char* RECORD_RESTORED_MESSAGE_TEXT_KEY = "kProgressRestoredTxt";
    static constexpr const char* RECORD_LOST_TITLE_TEXT_KEY = "kProgressLost";
    static constexpr const char* RECORD_LOST_MESSAGE_TEXT_KEY = "kProgressLostTxt";
    // The close button every dialog with one has (the back key presses it).
    static constexpr const char* DIALOG_EXIT_BUTTON_NAME = "ExitButton";

    // The "taking unusually long" alert of a slow start-up step.
    static std::string SlowStepMessage(std::string_view label, bool isAboutConnection);

    // What the root works with, handed over once in Init: the managers and
    // screens it initialises in order and switches between, and the owner's
    // two steps it calls.
    struct Collaborators {
        Engine::Engine& engine;
        const Utils::Settings& settings;
        Device::IDeviceServices& deviceServices;
        Device::CameraManager& cameraManager;
        Content::AssetsManager& assetsManager;
        Data::DataManager& dataManager;
        CloudServices::CloudServicesManager& cloudServicesManager;
        Attribution::AttributionManager& attributionManager;
        SocialSdk::SocialSdkManager& socialSdkManager;
        Data::AuthManager& authManager;
        Device::AlertsManager& alertsManager;
        Device::NotifManager& notifManager;
        Device::AudioManager& audioManager;
        Device::VibrationManager& vibrationManager;
        Ads::AdsManager& adsManager;
        WebView::WebViewManager& webViewManager;
        CanvasUIManager& canvasUIManager;
        TermsScreenManager& termsScreenManager;
        NavScreen::NavScreenManager& navScreenManager;
        LanguageScreenManager& languageScreenManager;
        WPSelectScreen::WPSelectScreenManager& wpSelectScreenManager;
        SplashScreenManager& splashScreenManager;
        DialogsScreen::DialogsScreenManager& dialogsScreenManager;
        GameScreen::GameScreenManager& gameScreenManager;
        // --show NAME (empty: none).
        std::string showName;
        // Builds the game screen and then the dialog host (both hidden); true
        // when both were built (their artwork loaded). A second call does nothing.
        std::function<bool()> buildGameScreen;
        // The game's page in the store, in the system's browser.
        std::function<void()> openStorePage;
    };

    // When the scene starts: the screen is kept awake, dark mode is read once,
    // and every manager and screen is initialised in order.
    void Init(Collaborators collaborators);
    // Starts the start-up routine (shows the splash at once).
    void Start();
    // Every frame: the return from the background, the touch that keeps the
    // screen awake, the splash's gears, the dialogs and the game screen; and,
    // unless an alert or a full-screen ad took this frame's input
    // (isInputTaken), the back key and the touches of the dialogs and the shell's screens.
    void Update(bool isInputTaken);

    // The last steps of start-up and the consent flow (the terms screen calls the last two).
    void ContinueFromSplashScreen();
    void CheckConsentAndShowAppropriateScreen();
    void SetConsentRelatedClasses(bool isDataSharingAllowed);
    void OnConsentCheckDone();
    bool ShowCriticalUpdateDialogIfNeeded();
    // After start-up: the player is told once when their record was restored
    // from the backup or could not be restored.
    void ShowRecordRecoveryAlertIfNeeded();
    // Whether the EU consent rules apply to this device.
    bool IsInConsentRegion() const;

    // Screen transitions.
    void GameToLanguageSelectScreen() override;
    void LanguageToGameScreen() override;
    void GameToWPSelectScreen() override;
    void WPSelectToGameScreen() override;
    // The game's store page in the system's browser (after the critical update dialog).
    void OpenStorePage() override;

    // Loads wallpaper `index` (one the player may not use is replaced by 0),
    // stores it and hands it to the game screen. Done with false when the
    // picture failed to load (the previous wallpaper and index stay).
    Content::LoadResultPtr LoadAndSetWallpaper(int index);
    // The index LoadAndSetWallpaper would load for `index`.
    int GetAllowedWallpaperIndex(int index) const;

    void OnLanguageChanged(bool isUseUniFont);
    // A sign-in succeeded: the screens are rebuilt from the restored data.
    void OnAuthSuccess();

    void SuppressDeviceSleep();
    // The app goes to the background (isPaused) or comes back. Going: the
    // player's record is saved and the pending cloud changes are sent (the
    // system may end a background app without another word), and a level
    // being played is paused: its pause dialog opens when the app is back.
    // (Game time stands still meanwhile: the engine's clock.)
    void OnApplicationPause(bool isPaused);
    // The app is about to end (the window closed, a quit signal, the end of
    // the run): the player's record is saved before the process exits.
    void OnApplicationQuit();

    // Attribution events with their social-network twin (either name may be empty).
    void TrackEvent(Utils::Constants::AttributionEvent event, std::string_view socialEvent,
                    const nlohmann::ordered_json& params = nlohmann::ordered_json::object()) override;

    bool isDeviceSleepSuppressed = false;
    double saveRetrySeconds = 0;  // since the last try of a failed save
    double lastUserInputTimestamp = 0;
    bool isDarkMode = false;

    // Progress of start-up, for tests and the autoplay bot.
    const std::string& GetLastStartUpPhase() const { return lastStartUpPhase; }
    bool IsSplashDone() const { return isSplashDone; }
    bool IsConsentCheckDone() const { return isConsentCheckDone; }
    double GetSplashShowStartTime() const { return splashShowStartTime; }
    // The splash's shortest showing this run (SETTING_SPLASH_MIN_SECONDS).
    double GetSplashMinSeconds() const { return splashMinSeconds; }
    // The same splash picture was already on the screen this long before
    // start-up began (the web page shows it while the program downloads):
    // that time counts toward the splash's shortest showing. Set before Start.
    void SetSplashShownBefore(double seconds) { splashShownBeforeSeconds = seconds > 0 ? seconds : 0; }

private:
    Engine::Routine StartUp();
    // Polls `isReady` every frame; past `timeoutSeconds` since the
    // previous step shows the alert `message()` once and waits every frame.
    Engine::Routine PollWithSlowAlert(std::function<bool()> isReady, double timeoutSeconds,
                                      std::function<std::string()> message);
    Engine::Routine ColdStartAppOpenAd();
    Engine::Routine ReleaseDeviceSleep();
    Engine::Routine LoadInitialAds();
    Engine::Routine RebuildAfterAuthSuccess();
    // A start-up phase ended: the time-outs restart and the progress is logged.
    void OnPhase(const char* phase);
    double Now() const;
    void RetryFailedSave(float deltaSeconds, bool isEnteringBackground);
    // Writes the record when it holds changes the file lacks (never before
    // start-up has loaded it); with isSendingToCloud also sends the pending
    // cloud changes of a signed-in player.
    void KeepPlayerData(bool isSendingToCloud);
    // Opens the pause dialog over the level that was being played when the
    // app went to the background, once nothing else holds the level.
    void PauseLevelAfterReturn();
    void HandleBackKey();
    // Builds the wallpaper select screen and hands its taps and drags to the button input.
    void InitWPSelectScreen();

    std::function<void()> openStorePage;
    Engine::Engine* engine = nullptr;
    const Utils::Settings* settings = nullptr;
    Device::IDeviceServices* deviceServices = nullptr;
    Device::CameraManager* cameraManager = nullptr;
    Content::AssetsManager* assetsManager = nullptr;
    Data::DataManager* dataManager = nullptr;
    CloudServices::CloudServicesManager* cloudServicesManager = nullptr;
    Attribution::AttributionManager* attributionManager = nullptr;
    SocialSdk::SocialSdkManager* socialSdkManager = nullptr;
    Data::AuthManager* authManager = nullptr;
    Device::AlertsManager* alertsManager = nullptr;
    Device::NotifManager* notifManager = nullptr;
    Device::AudioManager* audioManager = nullptr;
    Device::VibrationManager* vibrationManager = nullptr;
    Ads::AdsManager* adsManager = nullptr;
    WebView::WebViewManager* webViewManager = nullptr;
    CanvasUIManager* canvasUIManager = nullptr;
    TermsScreenManager* termsScreenManager = nullptr;
    NavScreen::NavScreenManager* navScreenManager = nullptr;
    LanguageScreenManager* languageScreenManager = nullptr;
    WPSelectScreen::WPSelectScreenManager* wpSelectScreenManager = nullptr;
    SplashScreenManager* splashScreenManager = nullptr;
    DialogsScreen::DialogsScreenManager* dialogsScreenManager = nullptr;
    GameScreen::GameScreenManager* gameScreenManager = nullptr;

    NavScreen::ShellArt shellArt;
    // The sound setting as the player's record keeps it (made once the record is there).
    std::unique_ptr<RecordSoundSetting> soundSetting;
    NavScreen::CanvasButtonInput buttonInput;
    Engine::RoutineOwner startUpRoutines;
    Engine::RoutineOwner sleepRoutines;
    Engine::RoutineOwner routines;

    bool isDataInitDone = false;
    Content::LoadResultPtr pendingLoad;        // the start-up's current asset load
    Content::LoadResultPtr initialAssetsLoad;  // started with the splash, waited for at step 5
    Content::LoadResultPtr wallpaperLoad;      // started beside the icon set, waited for after it
    Content::LoadResultPtr rebuildLoad;        // the rebuild's current step
    double splashShowStartTime = 0;
    double splashShownBeforeSeconds = 0;
    double splashMinSeconds = SPLASH_MIN_SECONDS;
    double lastTaskCompletedTime = 0;
    double coldAdWaitStartTime = 0;  // real seconds when the app-open ad's load was asked for
    std::string lastStartUpPhase;
    std::string showName;            // --show NAME
    bool isGameScreenBuilt = false;  // the game screen and the dialog host have their artwork
    bool isSplashDone = false;
    bool isConsentCheckDone = false;
    bool isPauseOnReturnPending = false;  // a level was being played when the app went to the background
    bool isQuitSeen = false;              // the engine's quit request was answered
    bool isRecordRecoveryAlertShown = false;
};

}  // namespace Vandelorp::App
