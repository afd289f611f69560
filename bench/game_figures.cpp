// game_figures: figures of the whole headless game, printed as
// "NAME VALUE UNIT" lines for bench/report.
//   game_figures play LEVEL SECONDS DELAY LABEL [ATTEMPTS]
//       frame update p50/p99/p999/max while the bot plays from LEVEL for SECONDS
//       of game time (or for ATTEMPTS level attempts, when given)
//   game_figures startup RUNS
//       start-up to the first playable frame, splash minimum off (median of RUNS)
//   game_figures render LEVEL FRAMES [soft]
//       a frame of LEVEL in play drawn at 1080 x 1920 (soft: the software renderer only);
//       VANDELORP_FIGURES_FRAME_PNG=FILE also saves the software frame there
//   game_figures rss ATTEMPTS DELAY
//       resident memory after 10 and after ATTEMPTS bot-played level attempts, and its peak
// Each run plays on a fresh temporary data folder holding settings.json and
// a state.json that puts the player on LEVEL with the tutorial done.
#include <SDL.h>
#include <SDL_image.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/game.h"
#include "board/board.h"
#include "board/board_helper.h"
#include "data/local_data.h"
#include "devtools/duration_histogram.h"
#include "devtools/game_dev_tools.h"
#include "engine/sdl_renderer.h"
#include "engine/silent_audio_recorder.h"

namespace {

using namespace Vandelorp;
using Clock = std::chrono::steady_clock;

double MillisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void Figure(const std::string& name, double value, const char* unit) {
    std::printf("%s %.*f %s\n", name.c_str(), value >= 100 ? 0 : (value >= 10 ? 1 : 2), value, unit);
    std::fflush(stdout);
}

void Note(const std::string& text) {
    std::printf("# %s\n", text.c_str());
    std::fflush(stdout);
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size())));
    return values[std::min(index == 0 ? 0 : index - 1, values.size() - 1)];
}

// A field of /proc/self/status in MB: VmRSS (resident now) or VmHWM (the
// most ever resident); 0 when /proc is not there.
double StatusMegabytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == field) {
            double kilobytes = 0;
            status >> kilobytes;
            return kilobytes / 1024.0;
        }
        status.ignore(1 << 16, '\n');
    }
    return 0;
}

double ResidentMegabytes() {
    return StatusMegabytes("VmRSS:");
}

// A temporary data folder with the player on `levelNum`, removed at the end.
class DataDir {
public:
    DataDir(int levelNum, const nlohmann::json& settings) {
        std::string pattern = (std::filesystem::temp_directory_path() / "vandelorp_figures_XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
        path = pattern;
        std::filesystem::create_directories(path / "sdata");
        Vandelorp::Data::LocalData player;
        player.levelIndex = levelNum - 1;
        player.isTutorialDone = true;
        std::ofstream(path / "sdata" / "state.json") << player.ToJsonText();
        std::ofstream(path / "settings.json") << settings.dump(2);
    }
    ~DataDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string Get() const { return path.string(); }

private:
    std::filesystem::path path;
};

struct RunOptions {
    int levelNum = 1;
    int attempts = 0;
    double tapDelay = 0.4;
    int windowWidth = 540;
    int windowHeight = 960;
    nlohmann::json settings = nlohmann::json::object();
};

// The headless game on its own data folder, built as main() builds it.
class HeadlessGame {
public:
    explicit HeadlessGame(const RunOptions& options) : dataDir(options.levelNum, Settings(options.settings)) {
        App::CommandLine cl;
        cl.isHeadless = true;
        cl.dataDir = dataDir.Get();
        cl.seed = 1;
        cl.windowWidth = options.windowWidth;
        cl.windowHeight = options.windowHeight;
        cl.autoplayAttempts = options.attempts;
        cl.isAutoplayGiven = options.attempts > 0;
        cl.autoplayDelay = options.tapDelay;
        game = std::make_unique<App::Game>(cl);
        game->AttachTools(std::make_unique<DevTools::GameDevTools>());
        std::string error;
        if (!game->Init(error)) throw std::runtime_error("the game did not start: " + error);
        game->GetEngine().StartGame(*game);
    }

    App::Game& Get() { return *game; }
    // The screens and the player data, as the attached tools were handed them.
    const App::GameToolsAccess& Parts() { return *DevTools::GameDevTools::Of(*game)->GetGame(); }
    void Frame() { game->GetEngine().RunFrame(*game); }
    double GameTime() { return game->GetEngine().GetClock().GetGameTime(); }

    // The game screen is up, a level is in play and its board is dealt.
    bool IsPlayable() {
        if (!game->IsGameScreenStarted()) return false;
        GameScreen::GameScreenManager& screen = Parts().gameScreen;
        return screen.IsGameActive() && Board::BoardHelper::GetRemainingTilesCount(screen.GetBoard().GetTileMap()) > 0;
    }

    // Frames until the level is playable; false after `maxSeconds` of game time.
    bool RunUntilPlayable(double maxSeconds) {
        while (!IsPlayable()) {
            if (GameTime() > maxSeconds) return false;
            Frame();
        }
        return true;
    }

private:
    static nlohmann::json Settings(nlohmann::json settings) {
        settings["splash"]["minSeconds"] = 0;
        return settings;
    }

    DataDir dataDir;
    std::unique_ptr<App::Game> game;
};

// The frame update (input, game, routines, tweens; drawing excluded) of every
// frame in which a level is in play, over `seconds` of game time, or, with
// `attempts` above 0, over that many level attempts of the bot.
int Play(int levelNum, double seconds, double tapDelay, const std::string& label, int attempts) {
    RunOptions options;
    options.levelNum = levelNum;
    // Without attempts the bot keeps playing and the time limit ends the run.
    options.attempts = attempts > 0 ? attempts : 1000000;
    if (attempts > 0) seconds = 1e12;
    options.tapDelay = tapDelay;
    HeadlessGame game(options);
    if (!game.RunUntilPlayable(30)) throw std::runtime_error("level " + std::to_string(levelNum) + " never started");
    const Board::TileMap& map = game.Parts().gameScreen.GetBoard().GetTileMap();
    char board[120];
    std::snprintf(board, sizeof board, "%s: the bot plays on from level %d (a %zux%zu board), taps %.2f s apart",
                  label.c_str(), levelNum, map.size() - 2, map[0].size() - 2, tapDelay);
    std::vector<double> micros;
    const double end = game.GameTime() + seconds;
    while (game.GameTime() < end && !game.Get().IsFinished()) {
        game.Frame();
        if (game.Parts().gameScreen.IsGameActive()) micros.push_back(game.Get().GetEngine().GetLastUpdateMicros());
    }
    Figure("frame_update_p50_" + label, Percentile(micros, 0.50), "us");
    Figure("frame_update_p99_" + label, Percentile(micros, 0.99), "us");
    Figure("frame_update_p999_" + label, Percentile(micros, 0.999), "us");
    Figure("frame_update_max_" + label, micros.empty() ? 0 : *std::max_element(micros.begin(), micros.end()), "us");
    std::string note = std::string(board) + "; " + std::to_string(micros.size()) + " frames in play";
    if (DevTools::GameDevTools* tools = DevTools::GameDevTools::Of(game.Get()); tools && attempts > 0)
        if (const DevTools::AutoplayBot* bot = tools->GetAutoplayBot())
            note += ", " + std::to_string(bot->GetStats().levels) + " attempts (" +
                    std::to_string(bot->GetStats().won) + " won)";
    Note(note);
    return 0;
}

// Wall-clock time from building the game to its first playable frame, as a
// window paced at 60 frames per second would show it: every frame lasts at
// least 1/60 s, longer when its own work takes longer. The splash minimum is
// off; every other start-up step (data, assets, wallpaper, the SDKs, the
// consent check) runs as usual. `settings` add to the data folder's settings.
void StartupOn(int runs, const nlohmann::json& settings, const std::string& name) {
    std::vector<double> paced;
    std::vector<double> work;
    std::vector<double> frames;
    for (int run = 0; run < runs; ++run) {
        RunOptions options;
        options.levelNum = 10;
        options.settings = settings;
        const auto start = Clock::now();
        HeadlessGame game(options);
        double pacedMillis = MillisSince(start);
        int frameCount = 0;
        while (!game.IsPlayable()) {
            if (game.GameTime() > 30) throw std::runtime_error("the game screen never opened");
            const auto frameStart = Clock::now();
            game.Frame();
            pacedMillis += std::max(MillisSince(frameStart), 1000.0 / 60.0);
            ++frameCount;
        }
        work.push_back(MillisSince(start));
        paced.push_back(pacedMillis);
        frames.push_back(frameCount);
    }
    Figure(name, Percentile(paced, 0.5), "ms");
    Figure(name + "_work", Percentile(work, 0.5), "ms");
    Figure(name + "_frames", Percentile(frames, 0.5), "frames");
}

// The game's own start-up with an ad network that answers at once, then the
// same with the desktop ad network's simulated latencies (SDK start 0.5 s,
// the app-open ad's load 1 s, which start-up waits for).
int Startup(int runs) {
    StartupOn(runs, {{"ads", {{"initSeconds", 0}, {"loadSeconds", 0}}}}, "startup_no_splash");
    StartupOn(runs, nlohmann::json::object(), "startup_no_splash_ad_latency");
    return 0;
}

// Time per frame of drawing the game's scene into a 1080 x 1920 target.
double TimeDraws(Engine::Scene& scene, Engine::Renderer& renderer, int frames) {
    scene.Draw(renderer);  // warm: pictures baked to their drawn size, glyphs cached
    renderer.Present();
    renderer.ResetStats();
    const auto start = Clock::now();
    for (int i = 0; i < frames; ++i) {
        scene.Draw(renderer);
        renderer.Present();
    }
    return MillisSince(start) / frames;
}

// A frame of a level in play (the bot has made some matches: tiles gone,
// stars and effects in flight) drawn by the software renderer, then by the
// accelerated one when SDL has one on this machine.
int Render(int levelNum, int frames, bool isSoftwareOnly) {
    RunOptions options;
    options.levelNum = levelNum;
    options.attempts = 1;
    options.tapDelay = 0.3;
    options.windowWidth = 1080;
    options.windowHeight = 1920;
    HeadlessGame game(options);
    if (!game.RunUntilPlayable(30)) throw std::runtime_error("level " + std::to_string(levelNum) + " never started");
    const double end = game.GameTime() + 8;
    while (game.GameTime() < end && game.Parts().gameScreen.IsGameActive()) game.Frame();
    Engine::Scene& scene = game.Get().GetEngine().GetScene();

    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_RGB888);
    std::string error;
    auto software = Engine::SdlRenderer::CreateForSurface(target, &error);
    if (!software) throw std::runtime_error("no software renderer: " + error);
    Figure("soft_frame_1080x1920", TimeDraws(scene, *software, frames), "ms");
    // The frame itself, for a look or a comparison with another build.
    if (const char* png = std::getenv("VANDELORP_FIGURES_FRAME_PNG"); png && *png) {
        if (IMG_SavePNG(target, png) != 0) Note(std::string("cannot save the frame: ") + IMG_GetError());
    }
    const Engine::RenderStats& stats = software->GetStats();
    Note("a frame: " + std::to_string(stats.textureDraws / frames) + " pictures (" +
         std::to_string(stats.unscaledTextureDraws / frames) + " plain blits), " +
         std::to_string(stats.fills / frames) + " fills, " + std::to_string(stats.geometryDraws / frames) +
         " geometry draws of " + std::to_string(stats.triangles / frames) + " triangles");
    software.reset();
    SDL_FreeSurface(target);
    if (isSoftwareOnly) return 0;

    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Note(std::string("accel_frame_1080x1920 skipped: no video device (") + SDL_GetError() + ")");
        return 0;
    }
    SDL_Window* window =
        SDL_CreateWindow("figures", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1080, 1920, SDL_WINDOW_HIDDEN);
    SDL_Renderer* probe = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    SDL_RendererInfo info{};
    if (!probe || SDL_GetRendererInfo(probe, &info) != 0 || !(info.flags & SDL_RENDERER_ACCELERATED)) {
        Note(std::string("accel_frame_1080x1920 skipped: SDL has no accelerated renderer here (") +
             (probe ? info.name : SDL_GetError()) + ")");
    } else {
        SDL_DestroyRenderer(probe);
        probe = nullptr;
        auto accelerated = Engine::SdlRenderer::CreateForWindow(window, false, &error);
        // An OpenGL renderer may sit on a driver that rasterises on the CPU
        // (Mesa's llvmpipe on a machine without a GPU): not an accelerated frame.
        using GetStringFunction = const unsigned char* (*)(unsigned int);
        const auto getString = reinterpret_cast<GetStringFunction>(SDL_GL_GetProcAddress("glGetString"));
        const unsigned char* glName = accelerated && getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
        const std::string driver = glName ? reinterpret_cast<const char*>(glName) : "";
        const bool isCpuDriver = driver.find("llvmpipe") != std::string::npos ||
                                 driver.find("softpipe") != std::string::npos ||
                                 driver.find("SWR") != std::string::npos;
        if (accelerated && isCpuDriver) {
            const double millis = TimeDraws(scene, *accelerated, frames);
            char text[200];
            std::snprintf(text, sizeof text,
                          "accel_frame_1080x1920 skipped: SDL's %s renderer runs on %s, which draws on the CPU "
                          "(%.1f ms a frame there)",
                          info.name, driver.c_str(), millis);
            Note(text);
        } else if (accelerated) {
            Figure("accel_frame_1080x1920", TimeDraws(scene, *accelerated, frames), "ms");
            Note(std::string("accelerated renderer: ") + info.name + (driver.empty() ? "" : " on " + driver));
        } else {
            Note("accel_frame_1080x1920 skipped: " + error);
        }
    }
    if (probe) SDL_DestroyRenderer(probe);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return 0;
}

// Bytes the allocator has handed out and not had back (small blocks and
// mapped large ones), in MB.
double HeapInUseMegabytes() {
    const struct mallinfo2 heap = ::mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd) / (1 << 20);
}

// Resident memory (VmRSS) once the bot has finished 10 level attempts and
// once it has finished `attempts`, with the heap in use beside it.
int Rss(int attempts, double tapDelay) {
    RunOptions options;
    options.levelNum = 1;
    options.attempts = attempts;
    options.tapDelay = tapDelay;
    HeadlessGame game(options);
    const auto start = Clock::now();
    double rssAtTen = 0;
    double heapAtTen = 0;
    std::string curve;
    int nextSample = 10;
    auto* recorder = dynamic_cast<Engine::SilentAudioRecorder*>(&game.Get().GetEngine().GetAudio());
    std::size_t soundEvents = 0;
    const DevTools::AutoplayBot& bot = *DevTools::GameDevTools::Of(game.Get())->GetAutoplayBot();
    while (!game.Get().IsFinished()) {
        game.Frame();
        // The headless audio back end records every sound for the tests to
        // read; a device's mixer keeps none, so the record is emptied here.
        if (recorder) {
            soundEvents += recorder->GetEvents().size();
            recorder->ClearEvents();
        }
        if (bot.GetStats().levels >= nextSample) {
            const double rss = ResidentMegabytes();
            const double heap = HeapInUseMegabytes();
            if (nextSample == 10) {
                rssAtTen = rss;
                heapAtTen = heap;
            }
            char sample[48];
            std::snprintf(sample, sizeof sample, " %d:%.0f/%.0f", nextSample, rss, heap);
            curve += sample;
            nextSample = nextSample < 50 ? 50 : nextSample + 50;
        }
    }
    const DevTools::AutoplayStats& stats = bot.GetStats();
    if (!bot.IsSucceeded())
        throw std::runtime_error("the bot stopped after " + std::to_string(stats.levels) + " attempts");
    const double rssAtEnd = ResidentMegabytes();
    const double heapAtEnd = HeapInUseMegabytes();
    const std::string span = "10_" + std::to_string(attempts);
    Figure("rss_level10", rssAtTen, "MB");
    Figure("rss_level" + std::to_string(attempts), rssAtEnd, "MB");
    Figure("rss_growth_" + span, rssAtEnd - rssAtTen, "MB");
    Figure("rss_peak", StatusMegabytes("VmHWM:"), "MB");
    Figure("heap_growth_" + span, heapAtEnd - heapAtTen, "MB");
    Note("after attempts, resident/heap in use (MB):" + curve);
    std::string soundNote = "sound events the headless recorder took (and dropped): ";
    soundNote += std::to_string(soundEvents);
    Note(soundNote);
    Note("the bot's per-frame update record: a histogram of " +
         std::to_string(sizeof(DevTools::DurationHistogram) / 1024) + " KB for " + std::to_string(stats.frames) +
         " frames");
    Note(std::to_string(stats.levels) + " attempts (" + std::to_string(stats.won) + " won, reached level " +
         std::to_string(game.Parts().data.GetLevelNum()) + ") in " +
         std::to_string(static_cast<int>(MillisSince(start) / 1000)) + " s");
    return 0;
}

int Usage() {
    std::fputs(
        "usage: game_figures play LEVEL SECONDS DELAY LABEL [ATTEMPTS] | startup RUNS | render LEVEL FRAMES [soft] | "
        "rss ATTEMPTS DELAY\n",
        stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if ((args.size() == 5 || args.size() == 6) && args[0] == "play")
            return Play(std::stoi(args[1]), std::stod(args[2]), std::stod(args[3]), args[4],
                        args.size() == 6 ? std::stoi(args[5]) : 0);
        if (args.size() == 2 && args[0] == "startup") return Startup(std::max(1, std::stoi(args[1])));
        if ((args.size() == 3 || (args.size() == 4 && args[3] == "soft")) && args[0] == "render")
            return Render(std::stoi(args[1]), std::max(1, std::stoi(args[2])), args.size() == 4);
        if (args.size() == 3 && args[0] == "rss") return Rss(std::max(10, std::stoi(args[1])), std::stod(args[2]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "game_figures: %s\n", e.what());
        return 1;
    }
    return Usage();
}
