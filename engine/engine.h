// The frame loop and the services of one running game: window and renderer,
// clock, input, scene, tweens, routines, assets and audio. The game plugs in
// through IGame and is updated once per frame; the same loop runs windowed in
// real time or headless on a virtual clock.
#pragma once

#include "engine/asset_catalogue.h"
#include "engine/audio_backend.h"
#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/input.h"
#include "engine/renderer.h"
#include "engine/routine_scheduler.h"
#include "engine/scene.h"
#include "engine/tween_manager.h"

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
    // and real time.
    void RunFrame(IGame& game);
    // Runs frames until the window closes, the game finishes, or `maxFrames`
    // frames ran (-1: no limit). Starts the game first when it has not been.
    void Run(IGame& game, std::int64_t maxFrames = -1);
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
    Renderer* GetRenderer() { return renderer.get(); }
    SDL_Window* GetWindow() { return window; }

    // Microseconds the last frame spent in the game's own work (input, game
    // update, routines, tweens, particles) — rendering excluded.
    double GetLastUpdateMicros() const { return lastUpdateMicros; }

private:
    void PumpEvents();

    EngineConfig config;
    Clock clock;
    Input input;
    std::unique_ptr<Scene> scene;
    TweenManager tweens;
    std::unique_ptr<RoutineScheduler> routines;
    std::unique_ptr<AssetCatalogue> assets;
    std::unique_ptr<AudioBackend> audio;
    std::unique_ptr<Renderer> renderer;
    SDL_Window* window = nullptr;
    bool isSdlInitialised = false;
    bool isGameStarted = false;
    bool isQuitRequested = false;
    std::uint64_t lastCounter = 0;
    double lastUpdateMicros = 0;
};

}  // namespace Vandelorp::Engine
