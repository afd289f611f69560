/*
 * Drives the input code with hand-built SDL events and injected ones, then checks what each frame
 * reports. Events pass through HandleEvent or an Inject call and show up only after BeginFrame,
 * which closes a frame and replaces the lists and flags of the one before. The touch tests are a
 * table of frames, each a list of actions and the text expected for its touches; keys, the wheel,
 * background changes, quit and resize have tests of their own.
 */
#include "engine/input.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace Vandelorp::Engine;

namespace {

using Action = std::function<void(Input&)>;

// Captures the event by value, since the action runs long after the helper that built it has
// returned.
Action Feed(SDL_Event e) {
    return [e](Input& input) { input.HandleEvent(e); };
}

// The default which of 0 stands for a real mouse; SDL_TOUCH_MOUSEID marks an event that SDL made
// up from a touch.
Action Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, and motion and button events keep their position in different members,
    // so the fields filled in must match the type.
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
    }
    return Feed(e);
}
Action MouseDown(int x, int y) {
    return Mouse(SDL_MOUSEBUTTONDOWN, x, y);
}
Action MouseMove(int x, int y) {
    return Mouse(SDL_MOUSEMOTION, x, y);
}
Action MouseUp(int x, int y) {
    return Mouse(SDL_MOUSEBUTTONUP, x, y);
}

// Positions are normalised as SDL gives them; the window is 100 x 200.
Action Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    // The default device of 1 is a real touch device; SDL_MOUSE_TOUCHID marks a finger that SDL
    // made up from the mouse.
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return Feed(e);
}

// For a size change data1 and data2 are the new width and height; the other window events here
// leave them at 0.
Action Window(Uint8 event, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return Feed(e);
}

// For events that are told apart by their type alone, such as SDL_QUIT.
Action Type(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return Feed(e);
}

const char* PhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Canceled:
            return "Canceled";
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a phase is added without a name.
    return "?";
}

// "id Phase x,y<-px,py" for every touch of the frame, joined with "; ".
std::string Describe(const Input& input) {
    std::string out;
    for (const Touch& t : input.GetTouches()) {
        char line[96];
        // %g drops trailing zeros, so a position of 10.0f prints as "10" and the expected texts
        // stay short.
        std::snprintf(line, sizeof line, "%d %s %g,%g<-%g,%g", t.fingerId, PhaseName(t.phase), t.position.x,
                      t.position.y, t.previousPosition.x, t.previousPosition.y);
        out += (out.empty() ? "" : "; ") + std::string(line);
    }
    return out;
}

// An empty action list is still a frame: it shows what was held over from earlier events, or that
// a finger now stands still.
struct Frame {
    std::vector<Action> actions;  // fed before the frame closes
    std::string expected;
};

struct SequenceCase {
    const char* name;
    std::vector<Frame> frames;
};

}  // namespace

TEST(InputTest, TouchSequencesGiveOnePhasePerFingerAndFrame) {
    // In the expected texts the mouse and InjectTap are finger 0, and touch fingers take the
    // lowest free id from 1 up. Each finger gets one phase a frame, and events that do not fit
    // wait: down, up, down, up in a single frame take four frames to report. Touches are listed in
    // the order they went down, not by id, so a reused 1 can follow a 2.
    const std::vector<SequenceCase> cases = {
        {"mouse down, move, hold, up",
         {{{MouseDown(10, 20)}, "0 Began 10,20<-10,20"},
          {{MouseMove(15, 25)}, "0 Moved 15,25<-10,20"},
          {{}, "0 Stationary 15,25<-15,25"},
          {{MouseUp(16, 26)}, "0 Ended 16,26<-15,25"},
          {{}, ""}}},
        {"a quick tap inside one frame is still down then up",
         {{{MouseDown(5, 5), MouseUp(6, 6)}, "0 Began 5,5<-5,5"}, {{}, "0 Ended 6,6<-5,5"}, {{}, ""}}},
        {"moves after the down wait, so Began keeps the down point",
         {{{MouseDown(1, 1), MouseMove(2, 2), MouseMove(3, 3)}, "0 Began 1,1<-1,1"},
          {{MouseUp(4, 4)}, "0 Ended 4,4<-1,1"},
          {{}, ""}}},
        {"moves and up in one frame merge into Ended at the up point",
         {{{MouseDown(1, 1)}, "0 Began 1,1<-1,1"},
          {{MouseMove(2, 2), MouseMove(3, 3), MouseUp(4, 4)}, "0 Ended 4,4<-1,1"}}},
        {"a double tap inside one frame gives two taps",
         {{{MouseDown(1, 1), MouseUp(1, 1), MouseDown(2, 2), MouseUp(2, 2)}, "0 Began 1,1<-1,1"},
          {{}, "0 Ended 1,1<-1,1"},
          {{}, "0 Began 2,2<-2,2"},
          {{}, "0 Ended 2,2<-2,2"},
          {{}, ""}}},
        {"hovering and other buttons are not touches",
         {{{MouseMove(3, 3), Mouse(SDL_MOUSEBUTTONDOWN, 3, 3, SDL_BUTTON_RIGHT), MouseUp(3, 3)}, ""}}},
        {"a move to the same point is Stationary",
         {{{MouseDown(1, 1)}, "0 Began 1,1<-1,1"}, {{MouseMove(1, 1)}, "0 Stationary 1,1<-1,1"}}},
        {"two touch fingers keep their own ids, scaled to the window",
         {{{Finger(SDL_FINGERDOWN, 900, 0.5f, 0.5f), Finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f)},
           "1 Began 50,100<-50,100; 2 Began 10,20<-10,20"},
          {{Finger(SDL_FINGERMOTION, 7, 0.2f, 0.1f)}, "1 Stationary 50,100<-50,100; 2 Moved 20,20<-10,20"},
          {{Finger(SDL_FINGERUP, 900, 0.5f, 0.6f)}, "1 Ended 50,120<-50,100; 2 Stationary 20,20<-20,20"},
          // id 1 is free again, and SDL may reuse its own finger id
          {{Finger(SDL_FINGERDOWN, 900, 0.3f, 0.3f)}, "2 Stationary 20,20<-20,20; 1 Began 30,60<-30,60"}}},
        {"an id stays taken until its Ended is reported",
         {{{Finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f)}, "1 Began 10,20<-10,20"},
          {{Finger(SDL_FINGERUP, 5, 0.1f, 0.1f), Finger(SDL_FINGERDOWN, 5, 0.9f, 0.9f)},
           "1 Ended 10,20<-10,20; 2 Began 90,180<-90,180"}}},
        {"mouse events made up from a touch are not counted twice",
         {{{Finger(SDL_FINGERDOWN, 3, 0.1f, 0.1f),
            Mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)},
           "1 Began 10,20<-10,20"},
          {{Finger(SDL_FINGERUP, 3, 0.1f, 0.1f), Mouse(SDL_MOUSEBUTTONUP, 10, 20, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)},
           "1 Ended 10,20<-10,20"}}},
        {"touch events made up from the mouse are not counted twice",
         {{{MouseDown(10, 20), Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f, SDL_MOUSE_TOUCHID)}, "0 Began 10,20<-10,20"}}},
        {"releases of a finger never seen down are ignored",
         {{{Finger(SDL_FINGERUP, 42, 0.1f, 0.1f), MouseUp(1, 1)}, ""}}},
        {"minimising cancels held fingers; their late release is ignored",
         {{{MouseDown(1, 1), Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f)}, "0 Began 1,1<-1,1; 1 Began 10,20<-10,20"},
          {{MouseMove(2, 2), Window(SDL_WINDOWEVENT_MINIMIZED)}, "0 Canceled 2,2<-1,1; 1 Canceled 10,20<-10,20"},
          {{MouseUp(3, 3), Finger(SDL_FINGERUP, 8, 0.1f, 0.1f)}, ""}}},
        {"injected touches go through the same rules",
         {{{[](Input& in) {
                // The caller picks the id of an injected touch and gives its position in window
                // pixels, not in the 0 to 1 range of SDL's fingers.
                in.InjectTouch(4, TouchPhase::Began, {5, 6});
            },
            [](Input& in) {
                // Queues both the down and the up; the up comes out in the next frame as "0
                // Ended".
                in.InjectTap({7, 8});
            }},
           "4 Began 5,6<-5,6; 0 Began 7,8<-7,8"},
          {{[](Input& in) {
                in.InjectTouch(4, TouchPhase::Moved, {9, 9});
            },
            [](Input& in) {
                // A Stationary adds nothing to the move fed before it: the frame still reports
                // Moved at 9,9, not 0,0.
                in.InjectTouch(4, TouchPhase::Stationary, {0, 0});
            }},
           "4 Moved 9,9<-5,6; 0 Ended 7,8<-7,8"},
          {{[](Input& in) {
               // The position given with a cancel is not used. The finger ends where it last was,
               // at 9,9.
               in.InjectTouch(4, TouchPhase::Canceled, {1, 1});
           }},
           "4 Canceled 9,9<-9,9"},
          {{}, ""}}},
        {"a touch id skips an injected finger's id",
         {{{[](Input& in) {
                // The injected finger holds id 1, so SDL's finger 77 is given 2.
                in.InjectTouch(1, TouchPhase::Began, {5, 5});
            },
            Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f)},
           "1 Began 5,5<-5,5; 2 Began 50,100<-50,100"}}},
    };
    for (const SequenceCase& c : cases) {
        Input input;
        // Set before any event, because finger positions are scaled by it: 0.5, 0.5 in a window of
        // 100 x 200 is 50, 100.
        input.SetWindowSize(100, 200);
        for (std::size_t f = 0; f < c.frames.size(); ++f) {
            for (const Action& action : c.frames[f].actions) action(input);
            // Called after the frame's actions, so the touches described next come from those
            // events and from any still waiting.
            input.BeginFrame();
            EXPECT_EQ(Describe(input), c.frames[f].expected) << c.name << ", frame " << f + 1;
        }
    }
}

TEST(InputTest, KeyPressesAreListedForOneFrameWithoutRepeats) {
    Input input;
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_h;
    input.HandleEvent(key);
    key.key.repeat = 1;  // held down: not another press
    input.HandleEvent(key);
    // Cleared again because the same event is reused; otherwise Escape would count as a repeat and
    // be dropped.
    key.key.repeat = 0;
    key.key.keysym.sym = SDLK_ESCAPE;
    input.HandleEvent(key);
    input.InjectKey(SDLK_s);
    input.BeginFrame();
    // Four key events and one injected key went in...
    ASSERT_EQ(input.GetKeyPresses().size(), 3u);
    EXPECT_EQ(input.GetKeyPresses()[0].key, SDLK_h);
    EXPECT_EQ(input.GetKeyPresses()[1].key, SDLK_ESCAPE);
    EXPECT_TRUE(input.WasKeyPressed(SDLK_s));
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyPresses().empty());
    EXPECT_FALSE(input.WasKeyPressed(SDLK_h));
}

TEST(InputTest, WheelTurnsAreListedForOneFrameInNotchesUp) {
    Input input;
    const auto wheel = [&input](float preciseY, Uint32 direction, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.which = which;
        // The cast cuts -0.5 to 0, so the second turn is seen only if the precise value is read
        // and not the whole one.
        e.wheel.y = static_cast<Sint32>(preciseY);
        e.wheel.preciseY = preciseY;
        e.wheel.direction = direction;
        e.wheel.mouseX = 120;
        e.wheel.mouseY = 300;
        input.HandleEvent(e);
    };
    wheel(1, SDL_MOUSEWHEEL_NORMAL);
    wheel(-0.5f, SDL_MOUSEWHEEL_NORMAL);
    wheel(2, SDL_MOUSEWHEEL_FLIPPED);                    // "natural" scrolling: the same turn reads the other way
    wheel(3, SDL_MOUSEWHEEL_NORMAL, SDL_TOUCH_MOUSEID);  // made up from a touch: the touch counts
    wheel(0, SDL_MOUSEWHEEL_NORMAL);                     // a horizontal-only turn
    input.InjectWheel({10, 20}, 1.5f);
    EXPECT_TRUE(input.GetWheelScrolls().empty()) << "nothing before the frame closes";
    input.BeginFrame();
    const auto& scrolls = input.GetWheelScrolls();
    // Six turns went in; the one made up from a touch and the one of 0 are left out.
    ASSERT_EQ(scrolls.size(), 4u);
    EXPECT_FLOAT_EQ(scrolls[0].notchesY, 1);
    EXPECT_FLOAT_EQ(scrolls[1].notchesY, -0.5f);
    EXPECT_FLOAT_EQ(scrolls[2].notchesY, -2);
    EXPECT_FLOAT_EQ(scrolls[3].notchesY, 1.5f);
    EXPECT_FLOAT_EQ(scrolls[0].position.x, 120);
    EXPECT_FLOAT_EQ(scrolls[0].position.y, 300);
    EXPECT_FLOAT_EQ(scrolls[3].position.y, 20);
    input.BeginFrame();
    EXPECT_TRUE(input.GetWheelScrolls().empty());
}

TEST(InputTest, BackgroundAndForegroundAreReportedOncePerChange) {
    Input input;
    // A minimise together with the app event is one change.
    Window(SDL_WINDOWEVENT_MINIMIZED)(input);
    // The minimise has already put the game in the background, so this second signal changes
    // nothing and adds no event.
    Type(SDL_APP_WILLENTERBACKGROUND)(input);
    input.BeginFrame();
    EXPECT_EQ(input.GetAppEvents(), std::vector<AppEvent>{AppEvent::EnteredBackground});
    EXPECT_TRUE(input.IsEnteredBackground());
    EXPECT_TRUE(input.IsInBackground());
    input.BeginFrame();
    EXPECT_TRUE(input.GetAppEvents().empty());
    // Entering was an event of the last frame only, while being in the background is a state that
    // lasts.
    EXPECT_TRUE(input.IsInBackground());

    // Back and away again within one frame: both, in order.
    Type(SDL_APP_DIDENTERFOREGROUND)(input);
    input.InjectAppEvent(AppEvent::EnteredBackground);
    input.BeginFrame();
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(input.GetAppEvents(), (std::vector<AppEvent>{AppEvent::EnteredForeground, AppEvent::EnteredBackground}));

    Window(SDL_WINDOWEVENT_RESTORED)(input);
    input.BeginFrame();
    EXPECT_TRUE(input.IsEnteredForeground());
    EXPECT_FALSE(input.IsInBackground());
    // Restoring a window that was only maximised is no change.
    Window(SDL_WINDOWEVENT_RESTORED)(input);
    // The game is in the foreground already, so a restore has nothing to report.
    input.BeginFrame();
    EXPECT_TRUE(input.GetAppEvents().empty());
}

TEST(InputTest, AWindowThatLosesTheFocusIsInTheBackgroundUntilItHasItAgain) {
    Input input;
    // Minimising also takes the focus: one change. So does the way back.
    Window(SDL_WINDOWEVENT_FOCUS_LOST)(input);
    Window(SDL_WINDOWEVENT_MINIMIZED)(input);
    input.BeginFrame();
    EXPECT_EQ(input.GetAppEvents(), std::vector<AppEvent>{AppEvent::EnteredBackground});
    // Either of these two could mean the return, but the pair must give a single
    // EnteredForeground.
    Window(SDL_WINDOWEVENT_RESTORED)(input);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED)(input);
    input.BeginFrame();
    EXPECT_EQ(input.GetAppEvents(), std::vector<AppEvent>{AppEvent::EnteredForeground});
    // Another window in front (the game's still visible): away all the same.
    Window(SDL_WINDOWEVENT_FOCUS_LOST)(input);
    input.BeginFrame();
    EXPECT_TRUE(input.IsEnteredBackground());
    // No event is fed for this frame; the state has to hold by itself until the focus comes back.
    input.BeginFrame();
    EXPECT_TRUE(input.IsInBackground());
    Window(SDL_WINDOWEVENT_FOCUS_GAINED)(input);
    input.BeginFrame();
    EXPECT_TRUE(input.IsEnteredForeground());
    EXPECT_FALSE(input.IsInBackground());
}

TEST(InputTest, QuitAndResizeAreFlagsOfTheirFrame) {
    Input input;
    input.SetWindowSize(100, 200);
    Type(SDL_QUIT)(input);
    // Events are handled in the order they arrive. The finger that follows is scaled by 300 x 400
    // and lands at 150, 200; by the old size it would be at 50, 100.
    Window(SDL_WINDOWEVENT_SIZE_CHANGED, 300, 400)(input);
    Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f)(input);  // scaled by the new size
    input.BeginFrame();
    EXPECT_TRUE(input.IsQuitRequested());
    EXPECT_TRUE(input.IsWindowResized());
    EXPECT_EQ(input.GetWindowSize(), std::make_pair(300, 400));
    // An assertion, not an expectation, because the next line reads through the pointer.
    ASSERT_NE(input.FindTouch(1), nullptr);
    EXPECT_EQ(input.FindTouch(1)->position, Vec2(150, 200));
    EXPECT_EQ(input.FindTouch(0), nullptr);
    input.BeginFrame();
    EXPECT_FALSE(input.IsQuitRequested());
    EXPECT_FALSE(input.IsWindowResized());
    // An injected quit raises the same flag as SDL_QUIT, and it too shows only once the frame
    // closes.
    input.InjectQuit();
    input.BeginFrame();
    EXPECT_TRUE(input.IsQuitRequested());
}
