#include "app/game.h"

#include <SDL.h>

#include "app/dark_mode_info.h"
#include "app/settings_file.h"
#include "board/board.h"
#include "core/log.h"
#include "core/random_source.h"
#include "data/local_data_file.h"
#include "data/local_paths.h"
#include "engine/platform_info.h"
#include "game_screen/dash.h"
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdio>
#include <exception>
#include <filesystem>

namespace Vandelorp::App {

using Utils::Log;

Game::Game(CommandLine cl) : commandLine(std::move(cl)) {}

Game::~Game() {
    DarkModeInfo::SetDevice(nullptr);
}

bool Game::Init(std::string& error) {
    if (commandLine.isVerbose) Log::SetMinimumLevel(Log::Level::Debug);
    if (commandLine.seed) Utils::RandomSource::Shared().Seed(*commandLine.seed);

    std::string dirError;
    dataDir =
        commandLine.dataDir.empty() ? Engine::PlatformInfo::GetDefaultDataDir(&dirError).string() : commandLine.dataDir;
    if (dataDir.empty()) {
        error = "no data folder: " + dirError + " (give one with --data-dir)";
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        error = "the data folder " + dataDir + " cannot be made: " + ec.message();
        return false;
    }
    // One copy of the game per data folder: two copies saving the same record
    // would each undo the other's progress.
    std::string lockError;
    switch (dataFolderLock.Acquire(dataDir, lockError)) {
        case Engine::FolderLock::Result::ACQUIRED:
            break;
        case Engine::FolderLock::Result::HELD_ELSEWHERE:
            isDataFolderInUse = true;
            Log::Error("the data folder " + dataDir +
                       " is in use by another copy of the game; this copy changes nothing in it and ends");
            break;
        case Engine::FolderLock::Result::FAILED:
            // A folder that takes no new files (read only) still plays; it cannot save either.
            Log::Warning("the data folder cannot be locked against a second copy of the game: " + lockError);
            break;
    }

    const std::string settingsProblem =
        LoadSettingsFile(settings, (std::filesystem::path(dataDir) / SETTINGS_FILE_NAME).string());
    if (!settingsProblem.empty()) Log::Warning(settingsProblem);
    settings.ApplyEnvironment();

    std::string assetsError;
    const std::filesystem::path assetsRoot =
        Engine::PlatformInfo::FindAssetsRoot(settings.GetString("assetsDir"), &assetsError);
    if (assetsRoot.empty()) {
        error = "the game's assets were not found: " + assetsError;
        return false;
    }

    Engine::EngineConfig config;
    config.isHeadless = commandLine.isHeadless;
    config.windowWidth = commandLine.windowWidth;
    config.windowHeight = commandLine.windowHeight;
    config.assetsRoot = assetsRoot;
    if (!engine.Init(config, error)) return false;
    engine.GetTweens().SetErrorHandler([](std::string_view m) { Log::Error(m); });
    engine.GetRoutines().SetErrorHandler([](std::string_view m) { Log::Error(m); });
    // The second copy builds nothing that could write into the folder (its
    // player data stays an unsaved default record).
    if (isDataFolderInUse) {
        dataManager = std::make_unique<Data::DataManager>();
        return true;
    }

    deviceServices = std::make_unique<Device::DesktopDeviceServices>(settings, dataDir);
    DarkModeInfo::SetDevice(deviceServices.get());
    eventLog.Open((std::filesystem::path(dataDir) / "events.jsonl").string());
    CloudServices::CloudServicesManager::Dependencies cloudDeps;
    cloudDeps.settings = &settings;
    cloudDeps.dataDir = dataDir;
    cloudDeps.eventLog = &eventLog;
    cloudDeps.outsideWork = &engine.GetOutsideWork();
    cloudDeps.showAlert = [this](const std::string& title, const std::string& message, const std::string& button) {
        alertsManager.ShowAlert(title.empty() ? std::nullopt : std::optional<std::string>(title), message,
                                button.empty() ? std::nullopt : std::optional<std::string>(button));
    };
    cloudDeps.onFreeShuffleLink = [this] {
        // The link's gift: one more shuffle, kept at once and shown on the
        // dash (a level already started shows the count it read then).
        dataManager->AddToShuffleCount(1);
        dataManager->SaveLocalData();
        dataManager->SaveCloudDataAsync();
        if (isGameScreenManagerOk) gameScreenManager.ShowCountsOnDash();
    };
    cloudServicesManager.Init(cloudDeps);

    dataManager = std::make_unique<Data::DataManager>();
    Data::DataManager::Dependencies deps;
    deps.dataDir = dataDir;
    deps.settings = &settings;
    deps.cloudServicesManager = &cloudServicesManager;
    // The state file's write, flush and rename never hold up a frame.
    deps.isSavingInBackground = true;
    dataManager->Init(deps);
    // Headless, every load asked for in a frame is delivered at the next one
    // and every save is on disk when the frame ends, however fast the frames
    // run: the virtual clock, not the disk, sets the pace, so a seeded run
    // always plays the same. The waits are not part of the frame's update.
    engine.SetHeadlessFrameWait([this] {
        engine.GetAssets().WaitForLoads();
        dataManager->FlushSaves();
    });

    // Cloud save, sign-in and the outside services.
    Data::WebReqManager::Dependencies webDeps;
    webDeps.settings = &settings;
    webDeps.dataDir = dataDir;
    webDeps.isNetworkReachable = [this] { return deviceServices->IsNetworkReachable(); };
    webDeps.getAdvertisingID = [this] { return attributionManager.GetAdvertisingID(); };
    webDeps.outsideWork = &engine.GetOutsideWork();
    webReqManager.Init(webDeps);
    dataManager->SetWebReqManager(&webReqManager);
    dataManager->SetCloudSync(&cloudSaveSync);
    Attribution::AttributionManager::Dependencies attributionDeps;
    attributionDeps.events = &attributionEvents;
    attributionDeps.eventLog = &eventLog;
    attributionDeps.settings = &settings;
    attributionDeps.dataDir = dataDir;
    attributionManager.Init(attributionDeps);
    socialSdkManager.Init({&socialEvents, &facebookLogin});
    storeServicesManager.Init({&inAppReviewClient, [this] { OpenStorePage(); }});
    Data::AuthManager::Dependencies authDeps;
    authDeps.dataManager = dataManager.get();
    authDeps.webReqManager = &webReqManager;
    authDeps.googleProvider = &googleSignIn;
    authDeps.socialSdkManager = &socialSdkManager;
    authDeps.hideSignInDialog = [this](bool isSignedIn) { dialogsScreenManager.HideSignInDialog(isSignedIn); };
    authDeps.showAlert = [this](const std::string& message) {
        alertsManager.ShowAlert(std::nullopt, message, std::string("OK"));
    };
    authDeps.addSessionCallbackParameter = [this](const std::string& key, const std::string& value) {
        attributionManager.AddSessionCallbackParameter(key, value);
    };
    authDeps.onAuthSuccess = [this] { mainManager.OnAuthSuccess(); };
    authManager.Init(authDeps);

    Content::AssetsManager::Dependencies assetDeps;
    assetDeps.catalogue = &engine.GetAssets();
    assetDeps.showAlert = cloudDeps.showAlert;
    assetDeps.boardSizesFile = dataManager->GetLocalPaths().boardSizesFile;
    assetDeps.getExclusiveAdWallpaperIndex = [this] { return dataManager->GetExclusiveAdWallpaperIndex(); };
    assetsManager.Init(assetDeps);

    if (commandLine.seed) adRandom.Seed(*commandLine.seed ^ 0xAD5EEDULL);
    Ads::AdsManager::Dependencies adsDeps;
    adsDeps.adNetwork = &adNetwork;
    adsDeps.routines = &engine.GetRoutines();
    adsDeps.settings = &settings;
    adsDeps.dataManager = dataManager.get();
    adsDeps.cloudServicesManager = &cloudServicesManager;
    adsDeps.attributionManager = &attributionEvents;
    adsDeps.socialSdkManager = &socialEvents;
    adsDeps.getIconSetNum = [this] { return assetsManager.GetIconSetNum(); };
    adsDeps.getBoardSize = [this] {
        return isGameScreenManagerOk ? gameScreenManager.GetBoard().GetBoardSize() : std::string("0x0");
    };
    adsManager.Init(adsDeps);
    return true;
}

void Game::Start(Engine::Engine& e) {
    using FontType = Utils::Constants::FontType;
    if (isDataFolderInUse) {
        Content::AssetsManager::Dependencies fontDeps;
        fontDeps.catalogue = &e.GetAssets();
        assetsManager.Init(fontDeps);
        assetsManager.LoadFonts();
        alertOverlay.Init(alertsManager, e.GetScene(), assetsManager.GetFontAsset(FontType::MUSEO_SANS_ROUNDED_300),
                          assetsManager.GetFontAsset(FontType::MUSEO_SANS_ROUNDED_900));
        ShowDataFolderInUseAlert();
        return;
    }
    assetsManager.LoadFonts();
    alertOverlay.Init(alertsManager, e.GetScene(), assetsManager.GetFontAsset(FontType::MUSEO_SANS_ROUNDED_300),
                      assetsManager.GetFontAsset(FontType::MUSEO_SANS_ROUNDED_900));
    for (const std::string& link : commandLine.links) cloudServicesManager.ReceiveLink(link);
    if (tools) tools->OnStart(ToolsAccess());
    adNetwork.Init(Ads::SimulatedAdNetwork::Config::FromSettings(settings), adRandom, &e.GetScene(),
                   assetsManager.GetFontAsset(FontType::MUSEO_SANS_ROUNDED_300),
                   assetsManager.GetFontAsset(FontType::MUSEO_SANS_ROUNDED_900));
    // Every manager and screen in the start-up order, then the start-up
    // sequence behind the splash (the game screen has replaced the start
    // screen, whose files stay for reference).
    mainManager.Init({engine,
                      settings,
                      *deviceServices,
                      cameraManager,
                      assetsManager,
                      *dataManager,
                      cloudServicesManager,
                      attributionManager,
                      socialSdkManager,
                      authManager,
                      alertsManager,
                      notifManager,
                      audioManager,
                      vibrationManager,
                      adsManager,
                      webViewManager,
                      canvasUIManager,
                      termsScreenManager,
                      navScreenManager,
                      languageScreenManager,
                      wpSelectScreenManager,
                      splashScreenManager,
                      dialogsScreenManager,
                      gameScreenManager,
                      commandLine.showName,
                      [this] {
                          InitDialogsScreenManager();
                          return isDialogsScreenManagerInit;
                      },
                      [this] { OpenStorePage(); }});
#if defined(__GLIBC__)
    // Building the screens painted and decoded pictures on worker threads;
    // the scratch they freed (tens of MB) would stay resident in those
    // threads' malloc arenas for the whole session.
    malloc_trim(0);
#endif
    mainManager.Start();
}

void Game::Update(Engine::Engine& e) {
    if (isDataFolderInUse) {
        alertOverlay.HandleTouches(e.GetInput());
        return;
    }
    dataManager->PollSaves();
    cloudServicesManager.Update();
    webReqManager.Update();
    googleSignIn.Update(e.GetClock().GetRealFrameTime());
    facebookLogin.Update(e.GetClock().GetRealFrameTime());
    attributionManager.Update();
    socialSdkManager.Update();
    inAppReviewClient.Update();
    adNetwork.Update(e.GetClock().GetRealFrameTime());
    bool isTouchInputTaken = alertOverlay.HandleTouches(e.GetInput());
    // A full-screen ad takes every touch.
    if (!isTouchInputTaken) isTouchInputTaken = adNetwork.HandleTouches(e.GetInput());
    // The shell, the dialogs and the game screen.
    mainManager.Update(isTouchInputTaken);
    if (tools) tools->Update(ToolsAccess());
}

bool Game::IsFinished() const {
    // Headless nobody reads the alert: the status says it. A player closes it.
    if (isDataFolderInUse) return engine.IsHeadless() || !alertsManager.IsShowingAlert();
    return tools && tools->IsFinished();
}

void Game::Quit(Engine::Engine&) {
    // A copy that found its data folder in use never started: it has no record to keep.
    if (isDataFolderInUse) return;
    mainManager.OnApplicationQuit();
    // Every save asked for is on disk before the process ends.
    dataManager->FlushSaves();
}

App::GameToolsAccess Game::ToolsAccess() {
    return {engine,
            commandLine,
            gameScreenManager,
            dialogsScreenManager,
            utilityDialogs,
            navScreenManager,
            mainManager,
            *dataManager,
            alertsManager,
            [this] { return IsGameScreenStarted(); }};
}

int Game::GetExitCode() const {
    if (isDataFolderInUse) return 1;
    return tools ? tools->GetExitCode() : 0;
}

void Game::InitGameScreenManager() {
    if (isGameScreenManagerInit) return;
    isGameScreenManagerInit = true;
    GameScreen::GameScreenManager::Dependencies deps;
    deps.engine = &engine;
    deps.dataManager = dataManager.get();
    deps.assetsManager = &assetsManager;
    deps.cloudServicesManager = &cloudServicesManager;
    deps.audioManager = &audioManager;
    deps.vibrationManager = &vibrationManager;
    deps.nav = &navScreenManager;
    deps.attributionEvents = &attributionEvents;
    deps.socialEvents = &socialEvents;
    deps.isRewardedAdReady = [this] { return adsManager.CheckIfRewardedAdReady(); };
    deps.isFullScreenAdShowing = [this] { return adsManager.IsShowingFullScreenAd(); };
    deps.isDarkMode = DarkModeInfo::IsDarkMode();
    // The bonus rooms' videos and cloud copy (the dialog host shares them).
    deps.adsManager = &adsManagerLink;
    if (!cloudSaveLink) cloudSaveLink = std::make_unique<DialogsScreen::CloudSaveLink>(*dataManager);
    deps.cloudSave = cloudSaveLink.get();
    std::string error;
    try {
        isGameScreenManagerOk = gameScreenManager.Init(deps, error);
    } catch (const std::exception& e) {
        // Damaged artwork whose reader throws (a picture index of the wrong
        // shape) is artwork that failed to load, not a reason to end the game.
        isGameScreenManagerOk = false;
        error = e.what();
    }
    if (!isGameScreenManagerOk) {
        // Without its artwork the game screen cannot be shown: the game stays
        // on the alert instead of opening a broken screen.
        Log::Error("the game screen cannot be built: " + error);
        alertsManager.ShowAlert(std::string("Error"), "Assets (game screen) failed to load.");
        return;
    }
    adsManager.SetGameScreenManager(&gameScreenManager);
}

void Game::InitDialogsScreenManager() {
    if (isDialogsScreenManagerInit) return;
    InitGameScreenManager();
    if (!isGameScreenManagerOk) return;  // the host holds the game screen's board and dash
    isDialogsScreenManagerInit = true;
    dialogsBoardLink = std::make_unique<DialogsScreen::BoardLink>(gameScreenManager.GetBoard());
    DialogsScreen::DialogsScreenManager::Dependencies deps;
    deps.scene = &engine.GetScene();
    deps.tweens = &engine.GetTweens();
    deps.routines = &engine.GetRoutines();
    deps.clock = &engine.GetClock();
    deps.catalogue = &engine.GetAssets();
    deps.audioManager = &audioManager;
    deps.vibrationManager = &vibrationManager;
    deps.notifManager = &notifManager;
    deps.dataManager = dataManager.get();
    deps.cloudServicesManager = &cloudServicesManager;
    deps.assetsManager = &assetsManager;
    deps.gameScreenManager = &gameScreenManager;
    deps.dash = &gameScreenManager.GetDash();
    deps.board = dialogsBoardLink.get();
    deps.attributionManager = &attributionManager;
    deps.socialSdkManager = &socialSdkManager;
    deps.storeServicesManager = &storeServicesLink;
    deps.adsManager = &adsManagerLink;
    deps.mainManager = &mainManager;
    deps.wpSelectScreenManager = &wpSelectScreenManager;
    if (!cloudSaveLink) cloudSaveLink = std::make_unique<DialogsScreen::CloudSaveLink>(*dataManager);
    deps.cloudSave = cloudSaveLink.get();
    deps.isSignInAvailable = [this] { return authManager.IsSignInAvailable(); };
    dialogsScreenManager.Init(deps);
    adsManager.SetDialogsScreenManager(&dialogsScreenManager);
    DialogsScreen::UtilityDialogs::Dependencies utilityDeps;
    utilityDeps.authManager = &authManager;
    utilityDeps.helpLinks.attributionManager = &attributionManager;
    utilityDeps.helpLinks.openExternalLink = [this](const std::string& url) { return OpenExternalLink(url); };
    utilityDeps.helpLinks.supportEmailAddress = settings.GetString("support.email");
    utilityDeps.helpLinks.dataRequestPageUrl = settings.GetString("support.dataRequestUrl");
    utilityDeps.helpLinks.showAlert = [this](const std::string& message) {
        alertsManager.ShowAlert(std::nullopt, message, std::string("OK"));
    };
    utilityDialogs.Attach(dialogsScreenManager, std::move(utilityDeps));
    gameScreenManager.SetDialogsScreenManager(dialogsScreenManager);
}

std::string Game::ReadRecordedLanguage() const {
    const std::string statePath = Data::LocalPaths::FromDataDir(dataDir).stateFile;
    const Engine::FileReadResult read = Engine::ReadRegularFile(statePath, Data::LocalDataFile::MAX_FILE_BYTES);
    if (!read.IsOk()) return "en";
    const nlohmann::json record = nlohmann::json::parse(read.bytes, nullptr, false);
    if (!record.is_object() || !record.contains("langCode") || !record["langCode"].is_string()) return "en";
    const std::string code = record["langCode"].get<std::string>();
    for (std::string_view known : Utils::Constants::LANG_CODES_ARRAY)
        if (code == known) return code;
    return "en";
}

void Game::ShowDataFolderInUseAlert() {
    const std::string code = ReadRecordedLanguage();
    std::string message;
    for (const std::string& tableCode : {code, std::string("en")}) {
        const Engine::TextAsset table = engine.GetAssets().LoadText("Languages/" + tableCode + ".json");
        if (!table.isOk) continue;
        const nlohmann::json texts = nlohmann::json::parse(table.value, nullptr, false);
        if (texts.is_object() && texts.contains(DATA_FOLDER_IN_USE_KEY) && texts[DATA_FOLDER_IN_USE_KEY].is_string()) {
            message = texts[DATA_FOLDER_IN_USE_KEY].get<std::string>();
            break;
        }
    }
    // The language tables are the game's own assets; should they be missing, the alert still says it.
    if (message.empty())
        message =
            "The game is already open with this data folder. Close the other copy of the game, then start it again.";
    alertsManager.ShowAlert(std::nullopt, message, std::string("OK"));
}

bool Game::OpenExternalLink(const std::string& url) {
    const std::size_t colon = url.find(':');
    const std::string scheme = colon == std::string::npos ? std::string() : url.substr(0, colon);
    if (scheme != "http" && scheme != "https" && scheme != "mailto") {
        Log::Warning("link not opened: only http, https and mailto links leave the game");
        return false;
    }
    std::string address;
    for (char c : url) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;  // never handed to the system
        address += c == ' ' ? std::string("%20") : std::string(1, c);
    }
    openedExternalLinks.push_back(address);
    // The web view stand-in hands it to the system (nothing is opened headless).
    return webViewManager.OpenExternalLink(address);
}

void Game::OpenStorePage() {
    const std::string link = settings.GetString("store.shareLink", settings.GetString("store.iosLink"));
    if (WebView::WebViewManager::CheckedAddress(link, {"http", "https"}).empty()) {
        Log::Warning("store page: no store link is configured (settings store.shareLink, store.iosLink)");
        alertsManager.ShowAlert(std::nullopt, assetsManager.GetLanguageString(STORE_UNAVAILABLE_TEXT_KEY),
                                std::string("OK"));
        return;
    }
    OpenExternalLink(link);
}

}  // namespace Vandelorp::App
