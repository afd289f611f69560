#include "engine/engine.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "engine/mixer_audio_backend.h"
#include "engine/screenshot.h"
#include "engine/sdl_renderer.h"
#include "engine/silent_audio_recorder.h"
#include "engine/texture.h"

namespace Vandelorp::Engine {

namespace {

// Set by the signal handlers, read by the frame loop; nothing else is done in a handler.
volatile std::sig_atomic_t quitSignal = 0;

extern "C" void OnQuitSignal(int) {
    quitSignal = 1;
}

}  // namespace

void Engine::InstallQuitSignalHandlers() {
    // SDL's own handlers would turn the signals into SDL_QUIT as well; ours
    // are the only ones, so a signal is seen the same way on every path.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // The first signal asks the game to quit; a second one, should the game
    // not get there, ends the process as usual.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

Engine::Engine() : scene(std::make_unique<Scene>()), routines(std::make_unique<RoutineScheduler>(clock)) {}

Engine::~Engine() {
    // Game objects go before the services they use; the scene before the renderer.
    routines.reset();
    tweens.KillAll();
    scene.reset();
    renderer.reset();
    assets.reset();
    audio.reset();
    if (window) SDL_DestroyWindow(window);
    if (TTF_WasInit()) TTF_Quit();
    if (isSdlInitialised) SDL_Quit();
}

bool Engine::Init(const EngineConfig& c, std::string& error) {
    config = c;
    const Uint32 systems = config.isHeadless ? SDL_INIT_EVENTS : (SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (SDL_Init(systems) != 0) {
        error = std::string("SDL could not start: ") + SDL_GetError();
        return false;
    }
    isSdlInitialised = true;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        error = std::string("the font library could not start: ") + TTF_GetError();
        return false;
    }
    IMG_Init(IMG_INIT_PNG);

    assets = std::make_unique<AssetCatalogue>(config.assetsRoot, AssetCatalogue::DEFAULT_WORKERS, &outsideWork);
    if (config.isHeadless || config.isSilentAudio)
        audio = std::make_unique<SilentAudioRecorder>();
    else
        audio = std::make_unique<MixerAudioBackend>();

    input.SetWindowSize(config.windowWidth, config.windowHeight);
    scene->GetCamera().SetWindowSize(config.windowWidth, config.windowHeight);
    if (config.isHeadless) return true;

    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Touches arrive as touches; the mouse stays the mouse (finger 0).
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    window = SDL_CreateWindow(config.windowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              config.windowWidth, config.windowHeight, SDL_WINDOW_RESIZABLE);
    if (!window) {
        error = std::string("the window could not be opened: ") + SDL_GetError();
        return false;
    }
    std::string rendererError;
    renderer = SdlRenderer::CreateForWindow(window, true, &rendererError);
    if (!renderer) {
        error = "no renderer for the window: " + rendererError;
        return false;
    }
    scene->GetCamera().SetWindowSize(renderer->GetOutputWidth(), renderer->GetOutputHeight());
    lastCounter = SDL_GetPerformanceCounter();
    return true;
}

void Engine::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) input.HandleEvent(event);
    input.BeginFrame();
    if (input.IsQuitRequested() || quitSignal) isQuitRequested = true;
    if (renderer && input.IsWindowResized())
        scene->GetCamera().SetWindowSize(renderer->GetOutputWidth(), renderer->GetOutputHeight());
}

void Engine::StartGame(IGame& game) {
    if (isGameStarted) return;
    isGameStarted = true;
    game.Start(*this);
}

void Engine::RunFrame(IGame& game) {
    StartGame(game);
    // In the background (as of the last frame's input) no game time passes:
    // the countdown, the game's waits and its animations stand still until
    // the app is back, while real time goes on.
    const bool isInBackground = input.IsInBackground();
    if (config.isHeadless) {
        // A web request or a worker's load takes real time: while one is in
        // flight the virtual clock keeps pace with the real one.
        pacer.BeforeStep(clock.GetRealTime(), Clock::HEADLESS_FRAME_DELTA);
        clock.Advance(isInBackground ? 0.0f : Clock::HEADLESS_FRAME_DELTA, Clock::HEADLESS_FRAME_DELTA);
    } else {
        const std::uint64_t now = SDL_GetPerformanceCounter();
        const float delta = static_cast<float>(now - lastCounter) / static_cast<float>(SDL_GetPerformanceFrequency());
        lastCounter = now;
        clock.Advance(isInBackground ? 0.0f : delta, delta);
    }

    // Headless, a load asked for in one frame is delivered in the next one
    // whatever the workers' speed: the virtual clock must not run ahead of
    // the disk, or the same run would show different frames on a busy machine.
    if (config.isHeadless) assets->WaitForLoads();
    const auto started = std::chrono::steady_clock::now();
    PumpEvents();
    assets->Poll();
    game.Update(*this);
    routines->Update();
    tweens.Update(clock);
    scene->Update(clock.GetFrameTime());
    scene->EndFrame();
    lastUpdateMicros = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count();

    if (renderer) {
        renderer->ResetStats();
        scene->Draw(*renderer);
        renderer->Present();
    }
    // Pictures made on demand that no screen has drawn for a while give their pixels back.
    Texture::ReleaseIdlePictures(Texture::IDLE_FRAMES_BEFORE_RELEASE);
    if (config.isHeadless && headlessFrameWait) headlessFrameWait();
}

void Engine::Run(IGame& game, std::int64_t maxFrames) {
    StartGame(game);
    for (std::int64_t frame = 0; maxFrames < 0 || frame < maxFrames; ++frame) {
        if (isQuitRequested || game.IsFinished()) break;
        const auto frameStart = std::chrono::steady_clock::now();
        RunFrame(game);
        if (!config.isHeadless) {
            // Vsync paces the frames on most displays; without it, cap at 60 per second.
            const auto elapsed = std::chrono::steady_clock::now() - frameStart;
            const auto target = std::chrono::microseconds(16'666);
            if (elapsed < target - std::chrono::milliseconds(2))
                std::this_thread::sleep_for(target - elapsed - std::chrono::milliseconds(1));
        }
    }
    game.Quit(*this);
}

bool Engine::SaveScreenshot(const std::string& path, std::string& error) {
    const Camera& camera = scene->GetCamera();
    return Screenshot::Save(*scene, camera.GetWindowWidth(), camera.GetWindowHeight(), path, &error);
}

}  // namespace Vandelorp::Engine
