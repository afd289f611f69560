#include "app/game.h"

#include "app/dark_mode_info.h"
#include "core/log.h"
#include "core/random_source.h"
#include "engine/font_face.h"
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
    return true;
}

void Game::LoadFonts() {
    // The interface faces: the game's own fonts when shipped, else the
    // system's Noto faces that the set-up installs.
    struct Face { const char* id; std::vector<std::string> candidates; };
    const std::filesystem::path fontsDir = engine.GetAssets().GetRoot() / "Fonts";
    const std::vector<Face> faces{
        {"bold", {(fontsDir / "NotoSans-Bold.ttf").string(), "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf"}},
        {"regular",
         {(fontsDir / "NotoSans-Regular.ttf").string(), "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"}},
    };
    for (const Face& face : faces) {
        bool isLoaded = false;
        for (const std::string& path : face.candidates) {
            if (!std::filesystem::exists(path)) continue;
            std::string error;
            if (fonts.LoadFile(face.id, path, 0, &error)) {
                isLoaded = true;
                break;
            }
            Log::Warning("font " + path + ": " + error);
        }
        if (!isLoaded) Log::Error(std::string("no font for ") + face.id);
    }
}

void Game::Start(Engine::Engine& e) {
    cameraManager.Init(e.GetCamera().GetHalfHeight(), Engine::Camera::ASPECT);
    canvasUIManager.Init(*this, e.GetScene().GetCanvasRoot());
    vibrationManager.Init(*deviceServices, [&e] { return e.GetClock().GetRealTime(); });
    notifManager.Init(*deviceServices);
    audioManager.Init(e.GetAudio(), e.GetAssets(), *dataManager);
    LoadFonts();
    alertOverlay.Init(alertsManager, e.GetScene(), fonts.Get("regular"), fonts.Get("bold"));
    cloudServicesManager.InitCloudServices();
    for (const std::string& link : commandLine.links) cloudServicesManager.ReceiveLink(link);
    dataManager->InitLocalAndCloudDataAsync([this] { isDataReady = true; });
    startScreen.Init(e, audioManager, vibrationManager, fonts.Get("bold"), fonts.Get("regular"));
}

void Game::Update(Engine::Engine& e) {
    if (isDataReady) {
        isDataReady = false;
        audioManager.InitProperties();
        vibrationManager.InitProperties();
        cloudServicesManager.InitDynamicLinks();
    }
    cloudServicesManager.Update();
    if (alertOverlay.HandleTouches(e.GetInput())) return;
    startScreen.HandleTouches();
}

}  // namespace Vandelorp::App
