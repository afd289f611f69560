// The scenario harness: a whole headless game on a temporary data folder,
// seeded, on the virtual clock. A test advances time, taps nodes or points,
// finds nodes, and reads the sounds played, vibrations, alerts and
// notifications recorded by the device services.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/game.h"
#include "engine/math.h"
#include "harness/game_test_access.h"

namespace Vandelorp::Engine {
class SceneNode;
class SilentAudioRecorder;
}  // namespace Vandelorp::Engine

namespace Vandelorp::Testing {

struct ScenarioOptions {
    std::uint64_t seed = 1;
    int windowWidth = 540;
    int windowHeight = 960;
    // Written to DATA_DIR/settings.json before the game starts.
    nlohmann::json settings = nlohmann::json::object();
    // Empty: a fresh temporary folder, removed at the end. Given: kept.
    std::filesystem::path dataDir;
    // Empty: the game's own assets.
    std::filesystem::path assetsDir;
    // App links delivered at start (as `--link URL`).
    std::vector<std::string> links;
    // As `--autoplay N --autoplay-delay SECONDS` (0: no bot) and `--show NAME`.
    int autoplayAttempts = 0;
    double autoplayDelay = 0.4;
    bool isAutoplayHints = false;  // `--autoplay-hints`
    std::string showName;
    // Written to DATA_DIR/sdata/state.json before the game starts (fields of
    // the saved player record over a new player's record; empty: whatever the
    // folder holds, a new player in a fresh one).
    nlohmann::json state = nlohmann::json::object();
    // Seconds the platform showed the splash picture before the game started
    // (MainManager::SetSplashShownBefore).
    double splashShownBefore = 0;
};

// A player who has been through the tutorial (so it does not open at start-up).
inline ScenarioOptions TutorialDone(ScenarioOptions options = {}) {
    options.state["isTutorialDone"] = true;
    return options;
}

class Scenario {
public:
    explicit Scenario(ScenarioOptions options = {});
    ~Scenario();
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;

    App::Game& GetGame() { return *game; }
    // The game's parts the tests look at.
    App::GameTestAccess Parts() { return App::GameTestAccess(*game); }
    Engine::Engine& GetEngine() { return game->GetEngine(); }
    const std::filesystem::path& GetDataDir() const { return dataDir; }

    // Runs frames of 1/60 s of game and real time (of real time only while
    // the game is in the background).
    void Frames(int count = 1);
    // Runs frames for `seconds` of the virtual clock's real time.
    void Advance(double seconds);
    // Runs frames until the predicate holds; false if it did not within maxSeconds (real time, as Advance).
    bool RunUntil(const std::function<bool()>& predicate, double maxSeconds = 10);

    // The first node with that name (canvas tree first, then world), or null.
    Engine::SceneNode* Find(const std::string& name);
    // Where a node is on the window (its world position on screen).
    Engine::Vec2 ScreenPositionOf(const Engine::SceneNode& node);
    // A finger goes down on the node's position and up again, then the frames
    // that deliver both phases run. False when no such node exists.
    bool TapNode(const std::string& name, int fingerId = 0);
    void TapNode(const Engine::SceneNode& node, int fingerId = 0);
    void TapScreen(Engine::Vec2 screenPoint, int fingerId = 0);
    void TapWorld(Engine::Vec2 worldPoint, int fingerId = 0);
    // Waits up to 5 s for the simulated video to show, watches it until its
    // reward is earned and taps its close button (the frames that deliver
    // the tap run, nothing more). False when no video shows or none pays.
    bool WatchVideoAndTapClose();

    // What the device services recorded.
    Engine::SilentAudioRecorder& GetSounds();
    std::vector<std::string> GetPlayedClips();
    int GetVibrationCount();
    const std::vector<Device::Alert>& GetShownAlerts();

private:
    std::filesystem::path dataDir;
    bool isTemporary = false;
    std::unique_ptr<App::Game> game;
};

}  // namespace Vandelorp::Testing
