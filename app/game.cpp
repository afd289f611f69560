#include "app/game.h"

#include "app/dark_mode_info.h"
#include "core/log.h"
#include "core/random_source.h"
#include "engine/platform_info.h"

#include <filesystem>

namespace Vandelorp::App {

using Utils::Log;

Game::Game(CommandLine cl) : commandLine(std::move(cl)) {}

Game::~Game() { DarkModeInfo::SetDevice(nullptr); }

bool Game::Init(std::string& error) {
    if (commandLine.isVerbose) Log::SetMinimumLevel(Log::Level::Debug);
    if (commandLine.seed) Utils::RandomSource::Shared().Seed(*commandLine.seed);

    std::string dirError;
    dataDir = commandLine.dataDir.empty() ? Engine::PlatformInfo::GetDefaultDataDir(&dirError).string()
                                          : commandLine.dataDir;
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

    const std::string settingsProblem = settings.LoadFile((std::filesystem::path(dataDir) / "settings.json").string());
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

    deviceServices = std::make_unique<DesktopDeviceServices>(settings, dataDir);
    DarkModeInfo::SetDevice(deviceServices.get());
    eventLog.Open((std::filesystem::path(dataDir) / "events.jsonl").string());
    CloudServices::CloudServicesManager::Dependencies cloudDeps;
    cloudDeps.settings = &settings;
    cloudDeps.dataDir = dataDir;
    cloudDeps.eventLog = &eventLog;
    cloudDeps.showAlert = [this](const std::string& title, const std::string& message, const std::string& button) {
        alertsManager.ShowAlert(title.empty() ? std::nullopt : std::optional<std::string>(title), message,
                                button.empty() ? std::nullopt : std::optional<std::string>(button));
    };
    cloudDeps.onFreeShuffleLink = [this] {
        // The link's gift: one more shuffle, kept at once.
        dataManager->AddToShuffleCount(1);
        dataManager->SaveLocalData();
    };
    cloudServicesManager.Init(cloudDeps);

    dataManager = std::make_unique<Data::DataManager>();
    Data::DataManager::Dependencies deps;
    deps.dataDir = dataDir;
    deps.settings = &settings;
    deps.cloudServicesManager = &cloudServicesManager;
    dataManager->Init(deps);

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
    adsManager.Init(adsDeps);
    return true;
}

void Game::Start(Engine::Engine& e) {
    cameraManager.Init(e.GetCamera().GetHalfHeight(), Engine::Camera::ASPECT);
    canvasUIManager.Init(*this, e.GetScene().GetCanvasRoot());
    vibrationManager.Init(*deviceServices, [&e] { return e.GetClock().GetRealTime(); });
    notifManager.Init(*deviceServices);
    audioManager.Init(e.GetAudio(), e.GetAssets(), *dataManager);
    assetsManager.LoadFonts();
    using FontType = Utils::Constants::FontType;
    alertOverlay.Init(alertsManager, e.GetScene(), assetsManager.GetFontAsset(FontType::MUSEO_SANS_ROUNDED_300),
                      assetsManager.GetFontAsset(FontType::MUSEO_SANS_ROUNDED_900));
    cloudServicesManager.InitCloudServices();
    for (const std::string& link : commandLine.links) cloudServicesManager.ReceiveLink(link);
    dataManager->InitLocalAndCloudDataAsync([this] { isDataReady = true; });
    startScreen.Init(e, audioManager, vibrationManager, assetsManager.GetFontAsset(FontType::MUSEO_SANS_ROUNDED_1000),
                     assetsManager.GetFontAsset(FontType::MUSEO_SANS_ROUNDED_300));
    adNetwork.Init(Ads::SimulatedAdNetwork::Config::FromSettings(settings), adRandom, &e.GetScene(),
                   assetsManager.GetFontAsset(FontType::MUSEO_SANS_ROUNDED_300),
                   assetsManager.GetFontAsset(FontType::MUSEO_SANS_ROUNDED_900));
    adsStartRoutines.SetScheduler(e.GetRoutines());
}

Engine::Routine Game::StartAds() {
    adsManager.InitAdSdk("");
    co_await Engine::WaitUntil([this] { return adsManager.GetIsAdSdkInitialized(); });
    // Preload only: showing a cold-start ad is the start-up sequence's decision.
    adsManager.InitAppOpenAds(false);
    adsManager.SetHasUserConsent(dataManager->GetIsDataSharingAllowed());
    co_await Engine::WaitSeconds(3.5f);
    adsManager.InitAndLoadRewardedAds();
}

void Game::Update(Engine::Engine& e) {
    if (isDataReady) {
        isDataReady = false;
        audioManager.InitProperties();
        vibrationManager.InitProperties();
        cloudServicesManager.InitDynamicLinks();
        adsStartRoutines.Start(StartAds());
    }
    cloudServicesManager.Update();
    adNetwork.Update(e.GetClock().GetRealFrameTime());
    if (alertOverlay.HandleTouches(e.GetInput())) return;
    if (adNetwork.HandleTouches(e.GetInput())) return;  // a full-screen ad takes every touch
    startScreen.HandleTouches();
}

}  // namespace Vandelorp::App
