// vandelorp in the browser: the same game, driven by the page's frames.
//
// The page's script (shell/pre.js) has by now mounted the data folder from
// IndexedDB, set the assets folder and the device's language, and passed the
// window's size; this program builds the game and hands each browser frame
// to the engine. Page visibility is the app's background and return: the
// game pauses and saves when the page is hidden, and the save reaches
// IndexedDB before the browser may drop the page.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/game.h"
#include "devtools/game_dev_tools.h"
#include "web/frame_times.h"
#include "web/test_state.h"

namespace {

using Vandelorp::App::CommandLine;
using Vandelorp::App::Game;

// The page keeps the game for its whole life.
Game* game = nullptr;
bool isFinished = false;
Vandelorp::Web::FrameTimes frameTimes;

// A touch in the browser also arrives as the mouse events it stands for:
// they are dropped for a while after a touch, so one tap counts once, while
// a real mouse keeps working. Focus changes are not the background here
// (a page that merely lost the focus is still in sight): visibility is.
Uint32 lastTouchTicks = 0;
constexpr Uint32 TOUCH_MOUSE_QUIET_MS = 1000;

int FilterEvent(void*, SDL_Event* event) {
    switch (event->type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            lastTouchTicks = SDL_GetTicks();
            return 1;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            return lastTouchTicks != 0 && SDL_GetTicks() - lastTouchTicks < TOUCH_MOUSE_QUIET_MS ? 0 : 1;
        case SDL_WINDOWEVENT:
            return event->window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                           event->window.event == SDL_WINDOWEVENT_FOCUS_GAINED
                       ? 0
                       : 1;
        default:
            return 1;
    }
}

// The start-up's phases as the page saw them (Module.vandelorpPhases: name and
// page time in ms), for the browser test's timing report.
void NoteStartUpPhase() {
    static std::string lastPhase;
    static bool wasSplashDone = false;
    std::string phase = game->GetStartUpPhase();
    if (game->IsSplashDone() && !wasSplashDone) {
        wasSplashDone = true;
        phase = "splash_done";
    } else if (phase == lastPhase) {
        return;
    }
    lastPhase = game->GetStartUpPhase();
    // The formatter would break the JavaScript inside.
    // clang-format off
    EM_ASM({ (Module.vandelorpPhases = Module.vandelorpPhases || []).push([UTF8ToString($0), performance.now()]); },
           phase.c_str());
    // clang-format on
}

void Frame() {
    if (!game || isFinished) return;
    Vandelorp::Engine::Engine& engine = game->GetEngine();
    if (engine.IsQuitRequested() || game->IsFinished()) {
        isFinished = true;
        game->Quit(engine);  // saves the record
        emscripten_cancel_main_loop();
        EM_ASM({ Module.vandelorpFinished = true; });
        return;
    }
    const auto started = std::chrono::steady_clock::now();
    engine.RunFrame(*game);
    frameTimes.Add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    NoteStartUpPhase();
    // This frame drew the game's splash over the page's copy of it.
    static bool isPageSplashRemoved = false;
    if (!isPageSplashRemoved) {
        isPageSplashRemoved = true;
        EM_ASM({ Module.vandelorpRemovePageSplash(); });
    }
}

void PushAppEvent(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    SDL_PushEvent(&event);
}

}  // namespace

extern "C" {

// The page was hidden (another tab, the phone's home screen) or shown again.
// Hidden: the game goes to the background now, in this call, for the browser
// stops the page's frames at once: the level pauses and the record is saved;
// then the whole data folder (the record, the event log) goes to IndexedDB,
// as the page may be dropped while hidden.
EMSCRIPTEN_KEEPALIVE void vandelorp_page_visibility(int isVisible) {
    if (!game || isFinished) return;
    PushAppEvent(isVisible ? SDL_APP_DIDENTERFOREGROUND : SDL_APP_DIDENTERBACKGROUND);
    if (isVisible) return;
    game->GetEngine().RunFrame(*game);
    EM_ASM({ Module.vandelorpCommitStorage(); });
}

// Starts the frame-time figures afresh (the browser test measures play, not loading).
EMSCRIPTEN_KEEPALIVE void vandelorp_reset_frame_times() {
    frameTimes = Vandelorp::Web::FrameTimes();
}

// The game's state for the browser test, as JSON (see test_state.h).
EMSCRIPTEN_KEEPALIVE const char* vandelorp_test_state() {
    static std::string text;
    text = game ? Vandelorp::Web::DescribeForTest(*game, frameTimes, isFinished) : std::string("{\"loaded\":false}");
    return text.c_str();
}

// Line breaks of a text for the browser test (see test_state.h).
EMSCRIPTEN_KEEPALIVE const char* vandelorp_test_line_breaks(const char* text, const char* locale) {
    static std::string breaks;
    breaks = Vandelorp::Web::DescribeLineBreaks(text ? text : "", locale ? locale : "");
    return breaks.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    std::optional<CommandLine> commandLine = CommandLine::Parse(args, error);
    if (!commandLine) {
        std::fprintf(stderr, "vandelorp: %s\n", error.c_str());
        return 2;
    }
    static Game theGame(*commandLine);
    // The command line's developer tools (the bot the browser test plays with).
    theGame.AttachTools(std::make_unique<Vandelorp::DevTools::GameDevTools>());
    if (!theGame.Init(error)) {
        std::fprintf(stderr, "vandelorp: %s\n", error.c_str());
        EM_ASM({ Module.setStatus('The game could not start: ' + UTF8ToString($0)); }, error.c_str());
        return 1;
    }
    game = &theGame;
    EM_ASM({ Module.vandelorpMainAt = performance.now(); });
    // The page has shown the splash picture since it was first drawn: that time
    // counts toward the game's splash (its shortest showing is as the player sees it).
    // The formatter would break the JavaScript inside.
    // clang-format off
    theGame.SetSplashShownBefore(EM_ASM_DOUBLE({
        var shownAt = window.vandelorpSplashShownAt ? window.vandelorpSplashShownAt() : null;
        return typeof shownAt === 'number' ? (performance.now() - shownAt) / 1000 : 0;
    }));
    // clang-format on
    SDL_SetEventFilter(FilterEvent, nullptr);
    theGame.GetEngine().StartGame(theGame);
    // After SDL's own page listeners, so a hidden page's events are queued first.
    // The formatter would break the JavaScript inside.
    // clang-format off
    EM_ASM({
        document.addEventListener('visibilitychange', function() {
            Module._vandelorp_page_visibility(document.visibilityState === 'visible' ? 1 : 0);
        });
        window.addEventListener('pagehide', function() { Module._vandelorp_page_visibility(0); });
    });
    // clang-format on
    // The browser's frames pace the loop (0: its display rate).
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}
