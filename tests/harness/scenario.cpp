/*
 * Runs a whole headless game inside a test. The constructor prepares a data folder with settings
 * and a saved state, then builds, initialises and starts the game on it. After that, time passes
 * only through Frames, which Advance and RunUntil call in a loop and which the taps use to let the
 * game see their touches. Taps on nodes are turned into screen points first, so they travel the
 * same input path as a touch on the screen. Sounds, vibrations and alerts are read back from what
 * the game's services recorded.
 */
#include "harness/scenario.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <stdexcept>

#include "data/local_data.h"
#include "devtools/game_dev_tools.h"
#include "engine/scene.h"
#include "engine/scene_node.h"
#include "engine/silent_audio_recorder.h"
#include "engine/text_node.h"
#include "services/simulated_ad_overlay.h"

namespace Vandelorp::Testing {

namespace {
// The process id separates test programs running side by side and the counter separates scenarios
// within one, as in vandelorp_scenario_4242_0_SomeTest. Process ids come round again, so a
// leftover folder of the same name is emptied first.
std::filesystem::path MakeTempDir() {
    static std::atomic<int> counter{0};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "vandelorp_scenario_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    if (info) name += std::string("_") + info->name();
    auto dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}
}  // namespace

Scenario::Scenario(ScenarioOptions options) {
    if (options.dataDir.empty()) {
        dataDir = MakeTempDir();
        isTemporary = true;
    } else {
        dataDir = options.dataDir;
        std::filesystem::create_directories(dataDir);
    }
    nlohmann::json settings = options.settings;
    // Wins over an assetsDir given in the settings.
    if (!options.assetsDir.empty()) settings["assetsDir"] = options.assetsDir.string();
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // game is built.
    if (!settings.empty()) std::ofstream(dataDir / "settings.json") << settings.dump(2);
    if (!options.state.empty()) {
        // A whole record, as the game writes one: the given fields over a new player's.
        nlohmann::json record = nlohmann::json(Data::LocalData().ToJson());
        // Top-level keys are replaced whole: a nested object given here does not merge with the
        // default one.
        for (const auto& [key, value] : options.state.items()) record[key] = value;
        std::filesystem::create_directories(dataDir / "sdata");
        std::ofstream(dataDir / "sdata" / "state.json") << record.dump();
    }

    App::CommandLine cl;
    cl.isHeadless = true;
    cl.dataDir = dataDir.string();
    cl.seed = options.seed;
    cl.windowWidth = options.windowWidth;
    cl.windowHeight = options.windowHeight;
    cl.links = options.links;
    cl.autoplayAttempts = options.autoplayAttempts;
    cl.autoplayDelay = options.autoplayDelay;
    cl.isAutoplayHints = options.isAutoplayHints;
    cl.showName = options.showName;
    game = std::make_unique<App::Game>(cl);
    game->AttachTools(std::make_unique<DevTools::GameDevTools>());
    std::string error;
    if (!game->Init(error)) throw std::runtime_error("the game did not start: " + error);
    game->SetSplashShownBefore(options.splashShownBefore);
    game->GetEngine().StartGame(*game);
    // One frame has run before the test gets control.
    Frames(1);
}

Scenario::~Scenario() {
    // The game goes first, so that nothing uses the folder while it is removed. The error code
    // overload keeps a failed removal from throwing out of the destructor.
    game.reset();
    if (isTemporary) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
}

void Scenario::Frames(int count) {
    for (int i = 0; i < count; ++i) game->GetEngine().RunFrame(*game);
}

// Both count the virtual clock's real time: it is the game time too, except
// while the game is in the background, where game time stands still.
void Scenario::Advance(double seconds) {
    // The small margin absorbs rounding in the summed frame times: ten steps of 0.1 add up to
    // slightly less than 1, and without it an eleventh frame would run.
    const double end = GetEngine().GetClock().GetRealTime() + seconds - 1e-9;
    while (GetEngine().GetClock().GetRealTime() < end) Frames(1);
}

bool Scenario::RunUntil(const std::function<bool()>& predicate, double maxSeconds) {
    const double end = GetEngine().GetClock().GetRealTime() + maxSeconds;
    // The predicate is asked before the time, so a condition that already holds runs no frame, and
    // one met in the last frame still counts.
    while (!predicate()) {
        if (GetEngine().GetClock().GetRealTime() >= end) return false;
        Frames(1);
    }
    return true;
}

Engine::SceneNode* Scenario::Find(const std::string& name) {
    Engine::Scene& scene = GetEngine().GetScene();
    // The canvas is searched first and so wins when both trees have a node of that name.
    if (auto* node = scene.GetCanvasRoot().FindByName(name)) return node;
    return scene.GetWorldRoot().FindByName(name);
}

Engine::Vec2 Scenario::ScreenPositionOf(const Engine::SceneNode& node) {
    Engine::Scene& scene = GetEngine().GetScene();
    // The topmost ancestor tells which tree the node is in, and so which camera conversion applies
    // to its position.
    const Engine::SceneNode* top = &node;
    while (top->GetParent()) top = top->GetParent();
    const Engine::Vec2 p = node.GetWorldPosition();
    return top == &scene.GetCanvasRoot() ? scene.GetCamera().CanvasToScreen(p) : scene.GetCamera().WorldToScreen(p);
}

bool Scenario::TapNode(const std::string& name, int fingerId) {
    Engine::SceneNode* node = Find(name);
    if (!node) return false;
    TapNode(*node, fingerId);
    return true;
}

void Scenario::TapNode(const Engine::SceneNode& node, int fingerId) {
    TapScreen(ScreenPositionOf(node), fingerId);
}

bool Scenario::WatchVideoAndTapClose() {
    Engine::SceneNode* overlay = nullptr;
    // Up to 5 s for the overlay to appear, then up to 60 s for its status to say the reward is
    // earned. Closing comes after that, so the video counts as watched.
    if (!RunUntil(
            [&] {
                overlay = GetEngine().GetScene().GetCanvasRoot().FindByName(Ads::SimulatedAdOverlay::ROOT_NAME);
                return overlay && overlay->IsActiveInHierarchy();
            },
            5))
        return false;
    auto* status = dynamic_cast<Engine::TextNode*>(overlay->FindByName(Ads::SimulatedAdOverlay::STATUS_NAME));
    if (!RunUntil([&] { return status && status->GetText().find("earned") != std::string::npos; }, 60)) return false;
    TapNode(*overlay->FindByName(Ads::SimulatedAdOverlay::CLOSE_BUTTON_NAME));
    return true;
}

void Scenario::TapScreen(Engine::Vec2 screenPoint, int fingerId) {
    GetEngine().GetInput().InjectTap(screenPoint, fingerId);
    Frames(2);  // Began in one frame, Ended in the next
}

void Scenario::TapWorld(Engine::Vec2 worldPoint, int fingerId) {
    // Converted with the camera as it stands now, before the tap's own frames run.
    TapScreen(GetEngine().GetScene().GetCamera().WorldToScreen(worldPoint), fingerId);
}

Engine::SilentAudioRecorder& Scenario::GetSounds() {
    // The sounds can be read back only when the engine's audio is the silent recorder; anything
    // else is a setup error and throws.
    auto* recorder = dynamic_cast<Engine::SilentAudioRecorder*>(&GetEngine().GetAudio());
    if (!recorder) throw std::logic_error("the headless game records its sounds");
    return *recorder;
}

std::vector<std::string> Scenario::GetPlayedClips() {
    return GetSounds().GetPlayedClips();
}

int Scenario::GetVibrationCount() {
    return Parts().GetDeviceServices().GetHapticCount();
}

const std::vector<Device::Alert>& Scenario::GetShownAlerts() {
    return Parts().GetAlertsManager().GetShownAlerts();
}

}  // namespace Vandelorp::Testing
