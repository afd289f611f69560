// The frame's input: touches with finger ids and phases, key presses, app
// lifecycle and window events, built from SDL events and from injected touches.
#pragma once

#include <SDL.h>

#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "engine/math.h"

namespace Vandelorp::Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger in this frame's touch list. Positions are window pixels, y down.
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;
    Vec2 previousPosition;  // where the finger was in the previous frame (the down point for Began)
};

// A key that went down this frame (auto-repeats are not reported).
struct KeyPress {
    SDL_Keycode key = SDLK_UNKNOWN;
    Uint16 modifiers = KMOD_NONE;
};

// A turn of the mouse wheel (or a two-finger scroll on a touchpad) in this
// frame: notches turned up, away from the user (fractions from precise
// devices; the system's "natural" direction flip undone), and where the
// pointer was, in window pixels.
struct WheelScroll {
    Vec2 position;
    float notchesY = 0;
};

enum class AppEvent { EnteredBackground, EnteredForeground };

// Frame protocol, on the frame thread:
//   while (SDL_PollEvent(&e)) input.HandleEvent(e);
//   input.BeginFrame();       // closes what arrived into this frame's lists
//   ... the game reads GetTouches(), GetKeyPresses(), the flags ...
//
// Every finger reports at most one phase per frame, and no event is lost: a
// finger that goes down and up before the frame closes reports Began (at the
// down point) in one frame and Ended (at the up point) in the next, so a quick
// tap is always seen as down and up. Events after a Began wait for the next
// frame too, so Began always carries the exact down point; several moves in one
// frame merge into one Moved, and an up after moves in the same frame gives
// Ended at the up point. A finger that is held without moving reports
// Stationary. Ended and Canceled fingers are listed for one frame.
//
// Finger ids: the mouse's left button is finger 0. Each SDL touch finger gets
// the smallest free id >= 1 when it goes down, kept until its Ended has been
// reported, so ids stay small and stable while a finger is held. SDL's mouse
// events synthesised from touches and touch events synthesised from the mouse
// are ignored, so one contact is never counted twice. Touch positions, which SDL
// gives normalised, are scaled by the size of the event's window (or the size
// set with SetWindowSize when the window is unknown, e.g. headless).
//
// The app is in the background after an app event saying so, or while its
// window is minimised or has lost the focus; it is back with the matching
// event (foreground, restored, focus gained). Entering the background cancels
// every held finger: its release may never arrive, and a cancelled finger
// clicks nothing.
class Input {
public:
    static constexpr int MOUSE_FINGER_ID = 0;

    Input() = default;

    // Feeds one SDL event; events of no interest are ignored.
    void HandleEvent(const SDL_Event& event);
    // Closes everything received since the previous call into this frame's input.
    void BeginFrame();

    // This frame's touches, in the order their fingers went down.
    const std::vector<Touch>& GetTouches() const { return touches; }
    const Touch* FindTouch(int fingerId) const;
    // Key presses of this frame, in order.
    const std::vector<KeyPress>& GetKeyPresses() const { return keyPresses; }
    bool WasKeyPressed(SDL_Keycode key) const;
    // Wheel turns of this frame, in order (wheels SDL makes up from touches are ignored).
    const std::vector<WheelScroll>& GetWheelScrolls() const { return wheelScrolls; }
    // Background/foreground changes of this frame, in order; each is reported
    // once per change (a restore that follows no minimise reports nothing).
    const std::vector<AppEvent>& GetAppEvents() const { return appEvents; }
    bool IsEnteredBackground() const;
    bool IsEnteredForeground() const;
    bool IsInBackground() const { return isInBackground; }
    // The window was closed or the system asked the app to quit, this frame.
    bool IsQuitRequested() const { return isQuitRequested; }
    // The window's size changed this frame; GetWindowSize gives the new size.
    bool IsWindowResized() const { return isWindowResized; }
    std::pair<int, int> GetWindowSize() const { return {windowWidth, windowHeight}; }
    // The size used for touches whose window is unknown (set by the engine at start).
    void SetWindowSize(int width, int height);

    // Test and scenario injection, queued like real events for the next
    // BeginFrame. Began puts the finger down, Moved moves it, Ended lifts it,
    // Canceled cancels it; Stationary adds nothing (a held finger reports it anyway).
    void InjectTouch(int fingerId, TouchPhase phase, Vec2 screenPos);
    // Down and up at one point: Began next frame, Ended the frame after.
    void InjectTap(Vec2 screenPos, int fingerId = MOUSE_FINGER_ID);
    void InjectKey(SDL_Keycode key, Uint16 modifiers = KMOD_NONE);
    void InjectWheel(Vec2 screenPos, float notchesY);
    void InjectAppEvent(AppEvent event);
    void InjectQuit();

private:
    enum class RawKind { Down, Move, Up, Cancel };
    struct RawEvent {
        RawKind kind;
        Vec2 position;
    };
    struct Finger {
        int id = 0;
        bool isDown = false;        // as of the last closed frame
        bool isQueuedDown = false;  // once every queued event is applied
        Vec2 position;
        std::deque<RawEvent> queue;
    };

    Finger& GetOrCreateFinger(int id);
    Finger* FindFinger(int id);
    void Queue(int fingerId, RawKind kind, Vec2 position);
    int AllocateTouchFingerId();
    void HandleTouchEvent(const SDL_TouchFingerEvent& event);
    Vec2 TouchToWindow(const SDL_TouchFingerEvent& event) const;
    void HandleWindowEvent(const SDL_WindowEvent& event);
    void ChangeBackground(bool background);
    void CancelAllFingers();
    // Applies the finger's queued events for one frame into out; false when
    // the finger reports nothing this frame (it is up and nothing arrived).
    bool StepFinger(Finger& finger, Touch& out);

    std::vector<Finger> fingers;  // in the order they went down
    // SDL (touch device, finger) -> our finger id, while SDL's finger is down.
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> touchFingerIds;

    std::vector<KeyPress> pendingKeys;
    std::vector<WheelScroll> pendingWheelScrolls;
    std::vector<AppEvent> pendingAppEvents;
    bool isPendingQuit = false;
    bool isPendingResize = false;
    bool isPendingBackground = false;

    std::vector<Touch> touches;
    std::vector<KeyPress> keyPresses;
    std::vector<WheelScroll> wheelScrolls;
    std::vector<AppEvent> appEvents;
    bool isQuitRequested = false;
    bool isWindowResized = false;
    bool isInBackground = false;
    int windowWidth = 0;
    int windowHeight = 0;
};

}  // namespace Vandelorp::Engine
