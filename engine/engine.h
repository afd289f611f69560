// The frame loop and the services of one running game: window and renderer,
// clock, input, scene, tweens, routines, assets and audio. The game plugs in
// through IGame and is updated once per frame; the same loop runs windowed in
// real time or headless on a virtual clock.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/asset_catalogue.h"
#include "engine/audio_backend.h"
#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/headless_pacer.h"
#include "engine/input.h"
#include "engine/outside_work.h"
#include "engine/renderer.h"
#include "engine/routine_scheduler.h"
#include "engine/scene.h"
#include "engine/tween_manager.h"

namespace Vandelorp::Engine {

class Engine;

class IGame {
public:
    virtual ~IGame() = default;
    // Once, before the first frame.
    virtual void Start(Engine& engine) = 0;
    // Every frame, after input and asset completions, before routines and tweens.
    virtual void Update(Engine& engine) = 0;
    // The game wants the loop to end (e.g. the autoplay bot is done).
    virtual bool IsFinished() const { return false; }
    // Once, when Run's loop has ended (a quit request, the game finished, the
    // frame limit) and before the program goes on to exit: what must outlive
    // the run is kept here.
    virtual void Quit(Engine& /*engine*/) {}
};

struct EngineConfig {
    bool isHeadless = false;
    int windowWidth = 540;
    int windowHeight = 960;
    std::string windowTitle = "Vandelorp";
    std::filesystem::path assetsRoot;
    // Headless: use the recording audio back end (always true headless).
    bool isSilentAudio = false;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Opens the window (unless headless), the renderer and the audio back end.
    // False with a message when the window or renderer cannot be made.
    bool Init(const EngineConfig& config, std::string& error);

    // One frame: events and input, the clock, asset completions, the game's
    // update, routines, tweens, particles, the removal of destroyed nodes and,
    // when a renderer exists, drawing. Headless frames advance 1/60 s of game
    // and real time, as fast as the machine allows except while outside work
    // is in flight (GetOutsideWork): then no faster than real time. While the
    // app is in the background (Input::IsInBackground) game time stands still
    // and only real time passes, as on a phone, where the app is suspended.
    void RunFrame(IGame& game);
    // Runs frames until the window closes, a quit is requested, the game
    // finishes, or `maxFrames` frames ran (-1: no limit), then calls the
    // game's Quit. Starts the game first when it has not been.
    void Run(IGame& game, std::int64_t maxFrames = -1);

    // SIGINT and SIGTERM become a quit request seen by the next frame (the
    // handlers only set a flag), so the game ends through its own quit path.
    // A second signal ends the process at once. For the program's main: a
    // process-wide setting, made before the first Engine is initialised.
    static void InstallQuitSignalHandlers();
    void StartGame(IGame& game);

    // Renders the current scene with the software renderer into a picture of
    // the window's size and writes it as PNG.
    bool SaveScreenshot(const std::string& path, std::string& error);

    bool IsHeadless() const { return config.isHeadless; }
    bool IsQuitRequested() const { return isQuitRequested; }
    void RequestQuit() { isQuitRequested = true; }

    Clock& GetClock() { return clock; }
    Input& GetInput() { return input; }
    Camera& GetCamera() { return scene->GetCamera(); }
    Scene& GetScene() { return *scene; }
    TweenManager& GetTweens() { return tweens; }
    RoutineScheduler& GetRoutines() { return *routines; }
    AssetCatalogue& GetAssets() { return *assets; }
    AudioBackend& GetAudio() { return *audio; }
    // Web requests and worker-thread loads report here while they run.
    OutsideWork& GetOutsideWork() { return outsideWork; }
    HeadlessPacer& GetHeadlessPacer() { return pacer; }
    Renderer* GetRenderer() { return renderer.get(); }
    SDL_Window* GetWindow() { return window; }

    // Headless, each frame ends by waiting for this, outside the timed
    // update: work the frame handed to a worker (a save being written) is
    // done when the frame is, however fast the frames run.
    void SetHeadlessFrameWait(std::function<void()> wait) { headlessFrameWait = std::move(wait); }

    // Microseconds the last frame spent in the game's own work (input, game
    // update, routines, tweens, particles) — rendering excluded.
    double GetLastUpdateMicros() const { return lastUpdateMicros; }

private:
    void PumpEvents();

    EngineConfig config;
    // Before the services that report to it, so it outlives them.
    OutsideWork outsideWork;
    HeadlessPacer pacer{outsideWork};
    Clock clock;
    Input input;
    std::unique_ptr<Scene> scene;
    TweenManager tweens;
    std::unique_ptr<RoutineScheduler> routines;
    std::unique_ptr<AssetCatalogue> assets;
    std::unique_ptr<AudioBackend> audio;
    std::unique_ptr<Renderer> renderer;
    SDL_Window* window = nullptr;
    std::function<void()> headlessFrameWait;
    bool isSdlInitialised = false;
    bool isGameStarted = false;
    bool isQuitRequested = false;
    std::uint64_t lastCounter = 0;
    double lastUpdateMicros = 0;
};

}  // namespace Vandelorp::Engine
