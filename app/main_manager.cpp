#include "app/main_manager.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/canvas_ui_manager.h"
#include "app/dark_mode_info.h"
#include "app/language_screen_manager.h"
#include "app/splash_screen_manager.h"
#include "app/terms_screen_manager.h"
#include "content/cloud_services_manager.h"
#include "core/log.h"
#include "core/settings.h"
#include "data/auth_manager.h"
#include "data/data_manager.h"
#include "device/alerts_manager.h"
#include "device/audio_manager.h"
#include "device/camera_manager.h"
#include "device/device_services.h"
#include "device/notif_manager.h"
#include "device/vibration_manager.h"
#include "dialogs/dialogs_screen_manager.h"
#include "engine/button_node.h"
#include "engine/engine.h"
#include "game_screen/game_screen_manager.h"
#include "menus/nav_screen_manager.h"
#include "menus/wp_select_screen_manager.h"
#include "services/ads_manager.h"
#include "services/attribution_manager.h"
#include "services/social_sdk_manager.h"
#include "services/web_view_manager.h"

namespace Vandelorp::App {

using Engine::Routine;
using Engine::WaitRealSeconds;
using Engine::WaitSeconds;
using Engine::WaitUntil;
using Utils::Constants;
using Utils::Log;

std::string MainManager::SlowStepMessage(std::string_view label, bool isAboutConnection) {
    return "Process (" + std::string(label) + ") is taking unusually long. If game never loads, " +
           (isAboutConnection ? "check your internet connection and try restarting the app."
                              : "try restarting the app.") +
           " If issue persists, contact support.";
}

double MainManager::Now() const {
    return engine->GetClock().GetRealTime();
}

// ---- creation and initialisation ------------------------------------------------------------

void MainManager::Init(Collaborators c) {
    openStorePage = std::move(c.openStorePage);
    engine = &c.engine;
    settings = &c.settings;
    deviceServices = &c.deviceServices;
    cameraManager = &c.cameraManager;
    assetsManager = &c.assetsManager;
    dataManager = &c.dataManager;
    cloudServicesManager = &c.cloudServicesManager;
    attributionManager = &c.attributionManager;
    socialSdkManager = &c.socialSdkManager;
    authManager = &c.authManager;
    alertsManager = &c.alertsManager;
    notifManager = &c.notifManager;
    audioManager = &c.audioManager;
    vibrationManager = &c.vibrationManager;
    adsManager = &c.adsManager;
    webViewManager = &c.webViewManager;
    canvasUIManager = &c.canvasUIManager;
    termsScreenManager = &c.termsScreenManager;
    dialogsScreenManager = &c.dialogsScreenManager;
    navScreenManager = &c.navScreenManager;
    languageScreenManager = &c.languageScreenManager;
    splashScreenManager = &c.splashScreenManager;
    gameScreenManager = &c.gameScreenManager;
    wpSelectScreenManager = &c.wpSelectScreenManager;
    startUpRoutines.SetScheduler(engine->GetRoutines());
    sleepRoutines.SetScheduler(engine->GetRoutines());
    routines.SetScheduler(engine->GetRoutines());

    // 1. The frame rate: the engine's loop paces the frames at 60 per second
    //    (vsync, or a cap without it; headless frames are 1/60 s each).
    // 2. The screen stays awake from the start.
    isDeviceSleepSuppressed = false;
    SuppressDeviceSleep();
    // 3. Dark mode is asked once; it is never refreshed while the game runs.
    isDarkMode = DarkModeInfo::IsDarkMode();

    // 4. Every manager and screen, in this order. The owner has already given
    //    the assets, data, web requests, cloud services, attribution, social
    //    SDK, store services, sign-in and ads their settings and services (they
    //    need them before the engine starts); the others start here in their
    //    place in the order.
    const Engine::Camera& camera = engine->GetCamera();
    cameraManager->Init(camera.GetHalfHeight(), Engine::Camera::ASPECT);
    // The device's safe area (the desktop's comes from settings) applies to the world and the canvas.
    const Device::SafeAreaRect safe = deviceServices->GetSafeArea(camera.GetWindowWidth(), camera.GetWindowHeight());
    engine->GetCamera().SetSafeAreaInsets(
        {safe.x, static_cast<float>(camera.GetWindowHeight()) - (safe.y + safe.height),
         static_cast<float>(camera.GetWindowWidth()) - (safe.x + safe.width), safe.y});
    // The screens lay themselves out once, in the layout area this window's
    // shape gives; a window resized later shows that area fitted inside it,
    // the backgrounds filling the rest.
    engine->GetCamera().FixLayoutArea();
    // The splash writes its status line at once: the faces load synchronously.
    if (!assetsManager->GetFontAsset(Constants::FontType::MUSEO_SANS_ROUNDED_900)) assetsManager->LoadFonts();
    std::string artError;
    if (!shellArt.Load(engine->GetAssets(), &artError)) Log::Warning("the shell's pictures are missing: " + artError);
    notifManager->Init(*deviceServices);
    soundSetting = std::make_unique<RecordSoundSetting>(*dataManager);
    audioManager->Init(engine->GetAudio(), engine->GetAssets(), *soundSetting);
    vibrationManager->Init(*deviceServices, [this] { return Now(); });
    webViewManager->Init(!engine->IsHeadless());
    canvasUIManager->Init(engine->GetScene().GetCanvasRoot());
    termsScreenManager->Init({*this, *engine, *settings, *deviceServices, *assetsManager, *dataManager, *webViewManager,
                              *alertsManager, buttonInput});
    // The host holds the game screen's board and dash bar: building it builds
    // the game screen first. Without the game screen's artwork neither is built
    // (the loader's alert is up) and start-up stops before the game opens.
    isGameScreenBuilt = c.buildGameScreen();
    navScreenManager->Init({*this, *engine, *settings, *deviceServices, *alertsManager, *audioManager,
                            *vibrationManager, *assetsManager, *dataManager, *authManager, *webViewManager,
                            *dialogsScreenManager, *gameScreenManager, shellArt, buttonInput});
    InitWPSelectScreen();
    languageScreenManager->Init({*this, *engine, *deviceServices, shellArt, *assetsManager, *dataManager, *audioManager,
                                 *vibrationManager, buttonInput});
    splashScreenManager->Init({*engine, shellArt, *cameraManager, *assetsManager, navScreenManager->safeAreaEndYPos});

    // --show NAME: the splash and the two terms pages are shown by the start-up
    // itself (it stops at the splash, or asks for consent whatever the region);
    // every other name is opened by the showcase (devtools) over the game screen.
    showName = std::move(c.showName);
    splashMinSeconds =
        settings->GetDoubleInRange(SETTING_SPLASH_MIN_SECONDS, SPLASH_MIN_SECONDS, 0, SPLASH_MAX_SECONDS);
}

void MainManager::Start() {
    startUpRoutines.Start(StartUp());
}

// ---- the start-up routine -------------------------------------------------------------------
// The waits' conditions capture only `this`: what a step waits for lives in the
// manager, so nothing with a destructor rides inside a suspended co_await.

void MainManager::OnPhase(const char* phase) {
    lastTaskCompletedTime = Now();
    lastStartUpPhase = phase;
    cloudServicesManager->AnalyticsLogCustomEvent(INIT_PROGRESS_EVENT, INIT_PROGRESS_PARAMETER,
                                                  std::string_view(phase));
}

Routine MainManager::PollWithSlowAlert(std::function<bool()> isReady, double timeoutSeconds,
                                       std::function<std::string()> message) {
    while (!isReady()) {
        if (Now() - lastTaskCompletedTime > timeoutSeconds) {
            // One alert; from then on the step is only waited for.
            alertsManager->ShowAlert(std::nullopt, message(), std::string("OK"));
            co_await WaitUntil(isReady);
            co_return;
        }
        // Checked every frame: a step that is ready goes on at once.
        co_await Engine::NextFrame();
    }
}

Routine MainManager::StartUp() {
    // 1. The splash, and the cloud services start.
    splashScreenManager->Show();
    lastTaskCompletedTime = Now();
    splashShowStartTime = lastTaskCompletedTime - splashShownBeforeSeconds;
    cloudServicesManager->InitCloudServices();
    // The level configuration, languages and board sizes need neither the
    // cloud services nor the player's record: their files load on the
    // workers while those start (step 5 waits for them).
    initialAssetsLoad = assetsManager->LoadInitialAssets();

    // 2. Cloud services.
    co_await PollWithSlowAlert([this] { return cloudServicesManager->GetIsCloudServicesReady(); },
                               CLOUD_SERVICES_TIMEOUT_SECONDS,
                               [this] {
                                   return SlowStepMessage(cloudServicesManager->GetIsRemoteConfigReady()
                                                              ? "cloud services messaging initialization"
                                                              : "cloud services remoteconfig initialization",
                                                          true);
                               });

    // 3. - 4. The player's data: the local record, the earlier edition's values, the cloud copy.
    OnPhase("cloudservices");
    isDataInitDone = false;
    dataManager->InitLocalAndCloudDataAsync([this] { isDataInitDone = true; });
    co_await PollWithSlowAlert([this] { return isDataInitDone; }, STEP_TIMEOUT_SECONDS,
                               [] { return SlowStepMessage("retrieve cloud progress", true); });
    // The attribution and ad SDKs need only the player's record (its consent
    // and age flags): they start now, while the assets load, and step 8
    // waits for them.
    attributionManager->InitAttribution();
    adsManager->InitAdSdk(attributionManager->GetAdId());

    // 5. Level configuration, surprise icons, languages, board sizes. A failed
    //    load has shown the loader's alert; the game then stays on the splash.
    OnPhase("datamanager");
    pendingLoad = std::move(initialAssetsLoad);
    co_await WaitUntil([this] { return pendingLoad->isDone; });
    if (!pendingLoad->isOk) co_return;

    // 6. - 7. The icon set of the saved level and the stored wallpaper, both
    //    of them from the record: they load side by side, and are waited for
    //    (and their phases logged) in this order.
    OnPhase("loadinitialassets");
    pendingLoad = assetsManager->LoadIconSetSprites(dataManager->GetLevelNum());
    wallpaperLoad = LoadAndSetWallpaper(dataManager->GetWallpaperIndex());
    co_await WaitUntil([this] { return pendingLoad->isDone; });
    if (!pendingLoad->isOk) co_return;

    OnPhase("loadiconsetsprites");
    pendingLoad = std::move(wallpaperLoad);
    co_await WaitUntil([this] { return pendingLoad->isDone; });
    if (!pendingLoad->isOk) co_return;

    // 8. Attribution, then the ad SDK with the attribution service's device
    //    id (both started after step 4).
    OnPhase("setwallpaper");
    co_await PollWithSlowAlert([this] { return adsManager->GetIsAdSdkInitialized(); }, STEP_TIMEOUT_SECONDS,
                               [] { return SlowStepMessage("ads sdk initialization", false); });

    // 9. The social network's SDK.
    OnPhase("init_attribution_ads");
    socialSdkManager->InitSocialSdk();
    co_await PollWithSlowAlert([this] { return socialSdkManager->GetIsSocialSdkInitialized(); }, STEP_TIMEOUT_SECONDS,
                               [] { return SlowStepMessage("social sdk initialization", true); });

    // 10. The first session's start time.
    OnPhase("socialsdk");
    if (dataManager->GetFirstSessionTime() <= 0) {
        dataManager->SetFirstSessionTime();
        dataManager->SaveLocalData();
    }

    // 11. The cold-start app-open ad, when the pacing rule allows one and there is a network.
    co_await ColdStartAppOpenAd();

    // 12. The splash stays at least 2.5 s (splash.minSeconds).
    OnPhase("appopenad");
    co_await WaitUntil([this] { return Now() - splashShowStartTime > splashMinSeconds; });

    // 13.
    if (showName == SHOW_SPLASH) co_return;  // the splash stays for review
    if (!isGameScreenBuilt) co_return;       // the game screen's artwork is missing: its alert stays
    splashScreenManager->HideAndDestroy();
    isSplashDone = true;
    ContinueFromSplashScreen();
}

Routine MainManager::ColdStartAppOpenAd() {
    coldAdWaitStartTime = Now();
    if (dataManager->CheckIfCanShowAppOpenAd() && deviceServices->IsNetworkReachable()) {
        splashScreenManager->UpdateStatusText(COLD_AD_STATUS_TEXT);
        adsManager->InitAppOpenAds(true);
        // Shown as soon as it has loaded; a failed load, or none within the time-out, ends the step.
        co_await WaitUntil([this] {
            return adsManager->GetIsShowingAppOpenAd() || !adsManager->GetIsLoadingAppOpenAd() ||
                   Now() - coldAdWaitStartTime > COLD_AD_LOAD_TIMEOUT_SECONDS;
        });
        if (!adsManager->GetIsShowingAppOpenAd() && adsManager->GetIsLoadingAppOpenAd()) {
            // Too late for the splash: should it load after all, it is only kept ready.
            adsManager->CancelColdStartAppOpenAd();
            Log::Info("the app-open ad did not load in time; start-up goes on without it");
        }
        splashScreenManager->UpdateStatusText("");
        co_await WaitUntil([this] {
            return !adsManager->GetIsLoadingAppOpenAd() || Now() - coldAdWaitStartTime > COLD_AD_LOAD_TIMEOUT_SECONDS;
        });
        co_await WaitUntil([this] { return !adsManager->GetIsShowingAppOpenAd(); });
    } else {
        adsManager->InitAppOpenAds(false);
        // The preload goes on in the background past the time-out.
        co_await WaitUntil([this] {
            return !adsManager->GetIsLoadingAppOpenAd() || Now() - coldAdWaitStartTime > COLD_AD_LOAD_TIMEOUT_SECONDS;
        });
    }
}

void MainManager::ContinueFromSplashScreen() {
    OnPhase("continue_from_splash");
    CheckConsentAndShowAppropriateScreen();
}

// ---- consent --------------------------------------------------------------------------------

bool MainManager::IsInConsentRegion() const {
    // settings.json may say so directly ({"consentRegion": true}); otherwise
    // the device's region decides.
    const nlohmann::json direct = settings->GetJson(SETTING_CONSENT_REGION);
    if (direct.is_boolean()) return direct.get<bool>();
    std::string region = direct.is_string() ? direct.get<std::string>() : deviceServices->GetConsentRegion();
    std::transform(region.begin(), region.end(), region.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return region == "EEA" || region == "EU" || region == "UK" || region == "GB" || region == "CH";
}

void MainManager::CheckConsentAndShowAppropriateScreen() {
    if (showName == SHOW_TERMS || showName == SHOW_AD_CONSENT) {
        navScreenManager->SetScreenState(ScreenState::TERMS_OR_CONSENT);
        termsScreenManager->Show(showName == SHOW_TERMS ? Constants::TermsPage::TERMS_AND_CONDITIONS
                                                        : Constants::TermsPage::AD_CONSENT);
    } else if (dataManager->GetIsConsentDone()) {
        SetConsentRelatedClasses(dataManager->GetIsDataSharingAllowed());
        OnConsentCheckDone();
    } else if (IsInConsentRegion()) {
        // The terms screen answers through SetConsentRelatedClasses and OnConsentCheckDone.
        navScreenManager->SetScreenState(ScreenState::TERMS_OR_CONSENT);
        termsScreenManager->Show(Constants::TermsPage::TERMS_AND_CONDITIONS);
    } else {
        SetConsentRelatedClasses(true);
        OnConsentCheckDone();
    }
}

void MainManager::SetConsentRelatedClasses(bool isDataSharingAllowed) {
    attributionManager->UpdateAdvertisingID();
    adsManager->SetHasUserConsent(isDataSharingAllowed);
    if (!dataManager->GetIsConsentDone() || dataManager->GetIsDataSharingAllowed() != isDataSharingAllowed) {
        dataManager->SetIsDataSharingAllowed(isDataSharingAllowed);
        dataManager->SetConsentAsDone();
        dataManager->SaveLocalData();
    }
}

void MainManager::OnConsentCheckDone() {
    if (isConsentCheckDone) return;  // the game screen opens once
    isConsentCheckDone = true;
    OnPhase("OnConsentCheckDone_start");

    // The elements that need the player's data.
    audioManager->InitProperties();
    vibrationManager->InitProperties();
    navScreenManager->InitSideMenuButtons();
    wpSelectScreenManager->InitButtons();
    dialogsScreenManager->InitElements();
    gameScreenManager->InitElements();
    // On the very first start the device's language is the player's, when
    // the game has texts for it (the browser's page language on the web).
    if (dataManager->GetSessionCount() == 0) {
        const std::string deviceLanguage = settings->GetString(SETTING_DEVICE_LANGUAGE);
        if (LanguageScreenManager::IsKnownLanguage(deviceLanguage)) dataManager->SetLangCode(deviceLanguage);
    }
    languageScreenManager->InitNonDefaultLanguage();
    // The screens are built without texts; with English stored nothing above
    // changed the language, so they take their English texts here once.
    if (dataManager->GetLangCode() == Constants::LANG_CODE_DEFAULT) OnLanguageChanged(false);

    navScreenManager->Show();
    navScreenManager->SetScreenState(ScreenState::GAME);
    gameScreenManager->StartLevel();
    cloudServicesManager->InitDynamicLinks();
    if (!ShowCriticalUpdateDialogIfNeeded() && !dataManager->GetIsTutorialDone()) gameScreenManager->ShowTutorialRoom();
    ShowRecordRecoveryAlertIfNeeded();

    dataManager->IncrementSessionCount();
    dataManager->SaveLocalData();
    const std::int64_t sessions = dataManager->GetSessionCount();
    if (sessions == 1) {
        TrackEvent(Constants::ATTRIBUTION_EVENT_NEW_PLAYER, "New Player");
    } else if (dataManager->CheckIfRecentInstall()) {
        if (sessions == 20) TrackEvent(Constants::ATTRIBUTION_EVENT_20_SESSIONS_IN_7_DAYS, "20 Sessions In 7 Days");
        if (sessions == 10) TrackEvent(Constants::ATTRIBUTION_EVENT_10_SESSIONS_IN_7_DAYS, "10 Sessions In 7 Days");
    }

    routines.Start(LoadInitialAds());
    OnPhase("OnConsentCheckDone_end");
}

void MainManager::ShowRecordRecoveryAlertIfNeeded() {
    // Once, when the game screen first opens (the player's language is set by
    // then): the saved record was damaged and the backup loaded, or both were
    // damaged and the game starts afresh.
    using Recovery = Data::DataManager::RecordRecovery;
    const Recovery recovery = dataManager->GetRecordRecovery();
    if (recovery == Recovery::NONE || isRecordRecoveryAlertShown) return;
    isRecordRecoveryAlertShown = true;
    const bool isRestored = recovery == Recovery::FROM_BACKUP;
    alertsManager->ShowAlert(
        assetsManager->GetLanguageString(isRestored ? RECORD_RESTORED_TITLE_TEXT_KEY : RECORD_LOST_TITLE_TEXT_KEY),
        assetsManager->GetLanguageString(isRestored ? RECORD_RESTORED_MESSAGE_TEXT_KEY : RECORD_LOST_MESSAGE_TEXT_KEY),
        std::string("OK"));
}

bool MainManager::ShowCriticalUpdateDialogIfNeeded() {
    if (cloudServicesManager->RemoteConfigGetLongValue(Constants::REMOTE_CONFIG_KEY_CRITICAL_UPDATE) != 1) return false;
    if (dialogsScreenManager->isShowing)
        dialogsScreenManager->AddToPendingDialogList(Constants::DialogType::CRITICAL_UPDATE, false);
    else
        dialogsScreenManager->ShowCriticalUpdateDialog();
    return true;
}

Routine MainManager::LoadInitialAds() {
    co_await WaitSeconds(LOAD_INITIAL_ADS_DELAY_SECONDS);
    adsManager->InitAndLoadRewardedAds();
}

void MainManager::TrackEvent(Constants::AttributionEvent event, std::string_view socialEvent,
                             const nlohmann::ordered_json& params) {
    attributionManager->TrackEvent(event, params);
    if (!socialEvent.empty()) socialSdkManager->LogEvent(socialEvent, params);
}

// ---- screens --------------------------------------------------------------------------------

void MainManager::GameToLanguageSelectScreen() {
    navScreenManager->SetScreenState(ScreenState::LANGUAGE_SELECT);
    gameScreenManager->OnChangeScreenState();
    languageScreenManager->Show();
}

void MainManager::LanguageToGameScreen() {
    languageScreenManager->Hide();
    navScreenManager->SetScreenState(ScreenState::GAME);
    gameScreenManager->OnChangeScreenState();
}

void MainManager::GameToWPSelectScreen() {
    navScreenManager->SetScreenState(ScreenState::WALLPAPER_SELECT);
    gameScreenManager->OnChangeScreenState();
    wpSelectScreenManager->Show();
}

void MainManager::WPSelectToGameScreen() {
    // Opened for a wallpaper won at a level win: leaving it starts the next level.
    const bool isFromLevelWin = wpSelectScreenManager->isFromLevelWin;
    wpSelectScreenManager->Hide();
    navScreenManager->SetScreenState(ScreenState::GAME);
    gameScreenManager->OnChangeScreenState();
    if (isFromLevelWin) gameScreenManager->ClearAndStartLevel();
}

void MainManager::InitWPSelectScreen() {
    wpSelectScreenManager->Init({.scene = engine->GetScene(),
                                 .routines = engine->GetRoutines(),
                                 .catalogue = engine->GetAssets(),
                                 .dataManager = *dataManager,
                                 .assetsManager = *assetsManager,
                                 .audioManager = *audioManager,
                                 .vibrationManager = *vibrationManager,
                                 .loadAndSetWallpaper = [this](int index) { return LoadAndSetWallpaper(index); },
                                 .isDarkMode = [this] { return isDarkMode; },
                                 .headerHeight = NavScreen::NavScreenManager::HEADER_HEIGHT});
    // Its thumbnails are the shell's canvas buttons; its grid scrolls by dragging.
    buttonInput.AddRoot(*wpSelectScreenManager->GetRoot());
    buttonInput.AddDragArea(*wpSelectScreenManager->GetScrollArea(),
                            [this](float deltaUp) { wpSelectScreenManager->OnDrag(deltaUp); });
}

void MainManager::OpenStorePage() {
    // One store page for the whole game: the owner's, which tells the player when there is none.
    openStorePage();
}

// ---- wallpaper ------------------------------------------------------------------------------

int MainManager::GetAllowedWallpaperIndex(int index) const {
    // A wallpaper the game has no picture for (a damaged or hand-edited
    // record) would stop the game on its load's alert: wallpaper 0 instead.
    if (!Constants::IsWallpaperIndexWithPicture(index)) return 0;
    if (index >= Constants::WALLPAPER_BASIC_MIN_INDEX && index <= Constants::WALLPAPER_BASIC_MAX_INDEX &&
        index > dataManager->GetBasicWallpaperUnlockedIndex())
        return 0;
    if (index == Constants::WALLPAPER_SIGN_IN_INDEX && !dataManager->CheckIfAuthPropsSet()) return 0;
    if (index == Constants::WALLPAPER_EXCLUSIVE_AD_INDEX && !dataManager->GetIsExclusiveAdWallpaperUnlocked()) return 0;
    return index;
}

Content::LoadResultPtr MainManager::LoadAndSetWallpaper(int requestedIndex) {
    const int index = GetAllowedWallpaperIndex(requestedIndex);
    auto result = std::make_shared<Content::LoadResult>();
    assetsManager->LoadWallpaperSprite(index, [this, result, index](bool isOk) {
        if (isOk) {
            if (dataManager->GetWallpaperIndex() != index) {
                dataManager->SetWallpaperIndex(index);
                dataManager->SaveLocalData();
            }
            // Without its artwork the game screen was never built (its alert is up): nothing to show it on.
            if (isGameScreenBuilt)
                gameScreenManager->SetWallpaper(assetsManager->GetWallpaperSprite(), index, isDarkMode);
        }
        result->isOk = isOk;
        result->isDone = true;
    });
    return result;
}

// ---- language and sign-in -------------------------------------------------------------------

void MainManager::OnLanguageChanged(bool isUseUniFont) {
    navScreenManager->OnLanguageChanged(isUseUniFont);  // the side menu
    wpSelectScreenManager->OnLanguageChanged(isUseUniFont);
    dialogsScreenManager->OnLanguageChanged(isUseUniFont);
    languageScreenManager->OnLanguageChanged(isUseUniFont);
    gameScreenManager->OnLanguageChanged(isUseUniFont);
}

void MainManager::OnAuthSuccess() {
    routines.Start(RebuildAfterAuthSuccess());
}

Routine MainManager::RebuildAfterAuthSuccess() {
    // The account is stored and saved by now: the player is signed in whatever
    // fails below. The sign-in wallpaper's new mark is saved at once, so a game
    // closed during the rebuild still shows it.
    dataManager->AddToNewWallpaperIndexList(Constants::WALLPAPER_SIGN_IN_INDEX);
    dataManager->SaveLocalData();
    auto rebuilt = std::make_shared<Content::LoadResult>();
    rebuildLoad = rebuilt;
    gameScreenManager->Rebuild([rebuilt](bool isOk) {
        rebuilt->isOk = isOk;
        rebuilt->isDone = true;
    });
    co_await WaitUntil([this] { return rebuildLoad->isDone; });
    // A failed load has shown its loader's alert; the level goes on as it was.
    if (!rebuildLoad->isOk) Log::Warning("sign-in: the game screen was not rebuilt with the account's progress");
    // The cloud copy may hold less wallpaper progress than the local record had.
    const int stored = dataManager->GetWallpaperIndex();
    if (GetAllowedWallpaperIndex(stored) != stored) {
        rebuildLoad = LoadAndSetWallpaper(0);
        co_await WaitUntil([this] { return rebuildLoad->isDone; });
        // Failed: its alert is up and the previous wallpaper stays.
        if (!rebuildLoad->isOk) Log::Warning("sign-in: the first wallpaper did not load; the previous one stays");
    }
    // Every way out closes the dialog, which ends its busy state and the
    // host's overlay, and the menus show the signed-in player.
    wpSelectScreenManager->RebuildButtons();
    navScreenManager->RebuildSideMenuButtons();
    dialogsScreenManager->HideSignInDialog(true);
}

// ---- keeping the screen awake ---------------------------------------------------------------

void MainManager::SuppressDeviceSleep() {
    lastUserInputTimestamp = Now();
    if (isDeviceSleepSuppressed) return;
    isDeviceSleepSuppressed = true;
    deviceServices->SetScreenSleepSuppressed(true);
    sleepRoutines.Start(ReleaseDeviceSleep());
}

Routine MainManager::ReleaseDeviceSleep() {
    co_await WaitRealSeconds(static_cast<float>(SLEEP_RELEASE_SECONDS));
    // A touch during the wait only moved the time stamp: wait out the rest.
    double remaining = SLEEP_RELEASE_SECONDS - (Now() - lastUserInputTimestamp);
    while (remaining >= 1.0) {
        co_await WaitRealSeconds(static_cast<float>(remaining));
        remaining = SLEEP_RELEASE_SECONDS - (Now() - lastUserInputTimestamp);
    }
    deviceServices->SetScreenSleepSuppressed(false);
    isDeviceSleepSuppressed = false;
}

// ---- the return from the background ---------------------------------------------------------

void MainManager::OnApplicationPause(bool isPaused) {
    if (isPaused) {
        KeepPlayerData(true);
        if (isConsentCheckDone && isGameScreenBuilt && gameScreenManager->IsPlayable() &&
            gameScreenManager->GetScreenState() == ScreenState::GAME && !gameScreenManager->IsPendingWinGame())
            isPauseOnReturnPending = true;
        return;
    }
    const ScreenState state = navScreenManager->GetScreenState();
    const bool isOnGameScreen = state == ScreenState::GAME || state == ScreenState::GAME_CHEST_ROOM ||
                                state == ScreenState::GAME_FREE_GIFT_ROOM;
    if (isOnGameScreen && dataManager->CheckIfCanShowAppOpenAd() && !adsManager->GetIsShowingRewardedAd() &&
        !dialogsScreenManager->isShowing && !navScreenManager->CheckIfSideMenuIsShown() &&
        !gameScreenManager->IsPendingWinGame() && !assetsManager->GetIsLoadingIconSetSprites())
        adsManager->ShowSoftAppOpenAd(nullptr);
}

void MainManager::PauseLevelAfterReturn() {
    // The level may have ended meanwhile, or another dialog holds it already.
    if (!gameScreenManager->IsGameActive() || gameScreenManager->IsPendingWinGame() ||
        gameScreenManager->GetScreenState() != ScreenState::GAME || dialogsScreenManager->isShowing) {
        isPauseOnReturnPending = false;
        return;
    }
    // An app-open ad shown on the return (or the side menu) goes first.
    if (!gameScreenManager->IsPlayable()) return;
    // As the pause button opens it; refused while the board checks a match, then tried next frame.
    if (!gameScreenManager->OnShowOrHideUI(true)) return;
    isPauseOnReturnPending = false;
    dialogsScreenManager->ShowPausedDialog();
}

// ---- leaving --------------------------------------------------------------------------------

void MainManager::KeepPlayerData(bool isSendingToCloud) {
    // Until start-up has the record (and has merged the cloud copy) the file
    // holds the player's progress and memory does not.
    if (!dataManager || !dataManager->GetIsInitDone()) return;
    dataManager->SaveLocalDataIfChanged();
    // In the background the app may be ended without notice: what was queued
    // is written now, not when the writer gets to it.
    dataManager->FlushSaves();
    if (isSendingToCloud && dataManager->CheckIfAuthPropsSet() && !dataManager->GetPendingCloudChanges().empty())
        dataManager->SaveCloudDataAsync();
}

void MainManager::OnApplicationQuit() {
    // The cloud changes are not waited for: the next start sends them (the
    // local save is newer than the cloud copy then).
    KeepPlayerData(false);
}

// ---- every frame ----------------------------------------------------------------------------

void MainManager::RetryFailedSave(float deltaSeconds, bool isEnteringBackground) {
    // The record changed since the last save that worked: the data folder was
    // full or read-only. It is written again every few seconds, and at once
    // when the app goes to the background (where it may be ended), so what was
    // played meanwhile is on disk as soon as the folder takes writes again.
    if (!dataManager->IsSaveOutstanding()) {
        saveRetrySeconds = 0;
        return;
    }
    saveRetrySeconds += deltaSeconds;
    if (saveRetrySeconds < SAVE_RETRY_SECONDS && !isEnteringBackground) return;
    saveRetrySeconds = 0;
    dataManager->SaveLocalData();
}

namespace {

// The first button of that name under root that a finger could press now.
Engine::ButtonNode* FindActiveButton(Engine::SceneNode* root, const std::string& name) {
    if (!root || !root->IsActive()) return nullptr;
    if (auto* button = dynamic_cast<Engine::ButtonNode*>(root);
        button && root->GetName() == name && button->IsInteractable() && root->IsActiveInHierarchy())
        return button;
    for (const auto& child : root->GetChildren())
        if (Engine::ButtonNode* found = FindActiveButton(child.get(), name)) return found;
    return nullptr;
}

}  // namespace

void MainManager::HandleBackKey() {
    const Engine::Input& input = engine->GetInput();
    if (!input.WasKeyPressed(SDLK_ESCAPE) && !input.WasKeyPressed(SDLK_AC_BACK)) return;
    // The top alert closes as its button would.
    if (alertsManager->IsShowingAlert()) {
        alertsManager->CloseTopAlert();
        return;
    }
    if (adsManager->IsShowingFullScreenAd()) return;  // an ad closes with its own button
    if (dialogsScreenManager->isShowing) {
        // The shown dialog's exit button, as a tap on it (a dialog without one stays).
        if (Engine::ButtonNode* exit = FindActiveButton(dialogsScreenManager->GetRootNode(), DIALOG_EXIT_BUTTON_NAME))
            exit->Click();
        return;
    }
    // The side menu closes, or the header's exit button acts; on the game
    // screen itself the key has already opened the pause dialog.
    navScreenManager->OnBackKey();
}

void MainManager::Update(bool isInputTaken) {
    const Engine::Input& input = engine->GetInput();
    if (engine->IsQuitRequested() && !isQuitSeen) {
        isQuitSeen = true;
        OnApplicationQuit();
    }
    for (Engine::AppEvent event : input.GetAppEvents())
        OnApplicationPause(event == Engine::AppEvent::EnteredBackground);
    if (input.IsEnteredBackground()) buttonInput.CancelAll();

    // Any finger on the screen keeps it awake.
    for (const Engine::Touch& touch : input.GetTouches()) {
        if (touch.phase == Engine::TouchPhase::Began || touch.phase == Engine::TouchPhase::Moved ||
            touch.phase == Engine::TouchPhase::Stationary) {
            SuppressDeviceSleep();
            break;
        }
    }

    const float deltaSeconds = engine->GetClock().GetFrameTime();
    RetryFailedSave(deltaSeconds, input.IsEnteredBackground());
    splashScreenManager->Update(deltaSeconds);
    if (!isGameScreenBuilt) {
        if (!isInputTaken) buttonInput.Update(input, engine->GetScene());
        HandleBackKey();
        return;
    }
    dialogsScreenManager->Update(deltaSeconds);
    // A dialog takes every touch; then the shell's screens take theirs; the
    // game screen gets what is left.
    bool isTouchTaken = isInputTaken;
    if (!isTouchTaken) isTouchTaken = dialogsScreenManager->HandleTouches(input);
    if (!isTouchTaken) isTouchTaken = buttonInput.Update(input, engine->GetScene());
    navScreenManager->Update();
    // The wallpaper screen's wheel and fling (its taps and drags came through the button input).
    if (!isInputTaken) wpSelectScreenManager->Update(input, deltaSeconds, buttonInput.IsAnyFingerHeld());
    if (isPauseOnReturnPending && !input.IsInBackground()) PauseLevelAfterReturn();
    gameScreenManager->Update(isTouchTaken);
    // The keys after the game screen: a back key that leaves a screen in this
    // frame must not also pause the game it returns to.
    HandleBackKey();
    if (!isInputTaken) languageScreenManager->Update();
}

}  // namespace Vandelorp::App
