// The frame's input: touches with finger ids and phases, key presses, app
// lifecycle and window events, built from SDL events and from injected touches.
#include "engine/input.h"

#include <algorithm>
#include <optional>

namespace Vandelorp::Engine {

void Input::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Mouse events SDL makes up from a touch: the touch itself is counted.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
            Queue(MOUSE_FINGER_ID, event.type == SDL_MOUSEBUTTONDOWN ? RawKind::Down : RawKind::Up,
                  {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            return;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            Queue(MOUSE_FINGER_ID, RawKind::Move,
                  {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleTouchEvent(event.tfinger);
            return;
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
            float notches = event.wheel.preciseY;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            if (notches == 0) return;
            pendingWheelScrolls.push_back(
                {{static_cast<float>(event.wheel.mouseX), static_cast<float>(event.wheel.mouseY)}, notches});
            return;
        }
        case SDL_KEYDOWN:
            if (event.key.repeat == 0) pendingKeys.push_back({event.key.keysym.sym, event.key.keysym.mod});
            return;
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            isPendingQuit = true;
            return;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            ChangeBackground(true);
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            ChangeBackground(false);
            return;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event.window);
            return;
        default:
            return;
    }
}

void Input::HandleTouchEvent(const SDL_TouchFingerEvent& event) {
    // Touch events SDL makes up from the mouse: the mouse itself is counted.
    if (event.touchId == SDL_MOUSE_TOUCHID) return;
    const auto key = std::make_pair(event.touchId, event.fingerId);
    auto it = touchFingerIds.find(key);
    const Vec2 position = TouchToWindow(event);
    if (event.type == SDL_FINGERDOWN) {
        if (it != touchFingerIds.end()) {
            Queue(it->second, RawKind::Move, position);  // a repeated down of a held finger
            return;
        }
        const int id = AllocateTouchFingerId();
        touchFingerIds.emplace(key, id);
        Queue(id, RawKind::Down, position);
        return;
    }
    if (it == touchFingerIds.end()) return;  // a finger we never saw go down, or already cancelled
    if (event.type == SDL_FINGERMOTION) {
        Queue(it->second, RawKind::Move, position);
    } else {
        Queue(it->second, RawKind::Up, position);
        // SDL may reuse its finger id at once; our id stays taken until the Ended is reported.
        touchFingerIds.erase(it);
    }
}

Vec2 Input::TouchToWindow(const SDL_TouchFingerEvent& event) const {
    int w = windowWidth, h = windowHeight;
    if (event.windowID != 0) {
        if (SDL_Window* window = SDL_GetWindowFromID(event.windowID)) SDL_GetWindowSize(window, &w, &h);
    }
    return {event.x * static_cast<float>(w), event.y * static_cast<float>(h)};
}

void Input::HandleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        // A desktop window that is minimised or loses the keyboard focus is
        // out of the player's hands, as a phone's app is in the background.
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            ChangeBackground(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            ChangeBackground(false);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            SetWindowSize(event.data1, event.data2);
            isPendingResize = true;
            break;
        default:
            break;
    }
}

void Input::ChangeBackground(bool background) {
    // Minimise plus the focus loss and the app event, or a restore of a
    // window that was only maximised, must not report a change twice or a
    // change that did not happen.
    if (background == isPendingBackground) return;
    isPendingBackground = background;
    pendingAppEvents.push_back(background ? AppEvent::EnteredBackground : AppEvent::EnteredForeground);
    if (background) CancelAllFingers();
}

void Input::CancelAllFingers() {
    for (Finger& finger : fingers) {
        if (finger.isQueuedDown) Queue(finger.id, RawKind::Cancel, finger.position);
    }
    // Releases of these fingers that still arrive later belong to nothing.
    touchFingerIds.clear();
}

void Input::SetWindowSize(int width, int height) {
    windowWidth = width;
    windowHeight = height;
}

Input::Finger* Input::FindFinger(int id) {
    auto it = std::find_if(fingers.begin(), fingers.end(), [id](const Finger& f) { return f.id == id; });
    return it == fingers.end() ? nullptr : &*it;
}

Input::Finger& Input::GetOrCreateFinger(int id) {
    if (Finger* finger = FindFinger(id)) return *finger;
    Finger finger;
    finger.id = id;
    fingers.push_back(std::move(finger));
    return fingers.back();
}

void Input::Queue(int fingerId, RawKind kind, Vec2 position) {
    if (kind == RawKind::Down) {
        Finger& finger = GetOrCreateFinger(fingerId);
        finger.isQueuedDown = true;
        finger.queue.push_back({kind, position});
        return;
    }
    // Moves and releases of a finger that is not (going to be) down, such as
    // the mouse hovering, are not touches.
    Finger* finger = FindFinger(fingerId);
    if (finger == nullptr || !finger->isQueuedDown) return;
    finger->queue.push_back({kind, position});
    if (kind != RawKind::Move) finger->isQueuedDown = false;
}

int Input::AllocateTouchFingerId() {
    for (int id = MOUSE_FINGER_ID + 1;; ++id) {
        if (FindFinger(id) == nullptr) return id;
    }
}

bool Input::StepFinger(Finger& finger, Touch& out) {
    const bool wasDown = finger.isDown;
    Vec2 previous = finger.position;
    std::optional<TouchPhase> phase;
    while (!finger.queue.empty()) {
        // Began, Ended and Canceled close the finger's frame: what follows waits.
        if (phase && *phase != TouchPhase::Moved) break;
        const RawEvent event = finger.queue.front();
        switch (event.kind) {
            case RawKind::Down:
                if (!finger.isDown) {  // (no phase yet: Moved implies down)
                    finger.isDown = true;
                    finger.position = previous = event.position;
                    phase = TouchPhase::Began;
                } else {
                    finger.position = event.position;
                    if (!phase) phase = TouchPhase::Moved;
                }
                break;
            case RawKind::Move:
                if (finger.isDown) {
                    finger.position = event.position;
                    if (!phase) phase = TouchPhase::Moved;
                }
                break;
            case RawKind::Up:
            case RawKind::Cancel:
                if (finger.isDown) {
                    // A cancel keeps the last known point; a release reports where it happened.
                    if (event.kind == RawKind::Up) finger.position = event.position;
                    finger.isDown = false;
                    phase = event.kind == RawKind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
                }
                break;
        }
        finger.queue.pop_front();
    }
    if (!phase) {
        if (!wasDown) return false;
        phase = TouchPhase::Stationary;
    }
    if (*phase == TouchPhase::Moved && finger.position == previous) phase = TouchPhase::Stationary;
    out = {finger.id, *phase, finger.position, previous};
    return true;
}

void Input::BeginFrame() {
    touches.clear();
    for (Finger& finger : fingers) {
        Touch touch;
        if (StepFinger(finger, touch)) touches.push_back(touch);
    }
    // A finger that is up with nothing queued is done; its id is free again.
    std::erase_if(fingers, [](const Finger& f) { return !f.isDown && f.queue.empty(); });

    keyPresses = std::move(pendingKeys);
    pendingKeys.clear();
    wheelScrolls = std::move(pendingWheelScrolls);
    pendingWheelScrolls.clear();
    appEvents = std::move(pendingAppEvents);
    pendingAppEvents.clear();
    isQuitRequested = std::exchange(isPendingQuit, false);
    isWindowResized = std::exchange(isPendingResize, false);
    isInBackground = isPendingBackground;
}

const Touch* Input::FindTouch(int fingerId) const {
    auto it =
        std::find_if(touches.begin(), touches.end(), [fingerId](const Touch& t) { return t.fingerId == fingerId; });
    return it == touches.end() ? nullptr : &*it;
}

bool Input::WasKeyPressed(SDL_Keycode key) const {
    return std::any_of(keyPresses.begin(), keyPresses.end(), [key](const KeyPress& k) { return k.key == key; });
}

bool Input::IsEnteredBackground() const {
    return std::find(appEvents.begin(), appEvents.end(), AppEvent::EnteredBackground) != appEvents.end();
}

bool Input::IsEnteredForeground() const {
    return std::find(appEvents.begin(), appEvents.end(), AppEvent::EnteredForeground) != appEvents.end();
}

void Input::InjectTouch(int fingerId, TouchPhase phase, Vec2 screenPos) {
    switch (phase) {
        case TouchPhase::Began:
            Queue(fingerId, RawKind::Down, screenPos);
            break;
        case TouchPhase::Moved:
            Queue(fingerId, RawKind::Move, screenPos);
            break;
        case TouchPhase::Ended:
            Queue(fingerId, RawKind::Up, screenPos);
            break;
        case TouchPhase::Canceled:
            Queue(fingerId, RawKind::Cancel, screenPos);
            break;
        case TouchPhase::Stationary:
            break;
    }
}

void Input::InjectTap(Vec2 screenPos, int fingerId) {
    Queue(fingerId, RawKind::Down, screenPos);
    Queue(fingerId, RawKind::Up, screenPos);
}

void Input::InjectKey(SDL_Keycode key, Uint16 modifiers) {
    pendingKeys.push_back({key, modifiers});
}

void Input::InjectWheel(Vec2 screenPos, float notchesY) {
    pendingWheelScrolls.push_back({screenPos, notchesY});
}

void Input::InjectAppEvent(AppEvent event) {
    ChangeBackground(event == AppEvent::EnteredBackground);
}

void Input::InjectQuit() {
    isPendingQuit = true;
}

}  // namespace Vandelorp::Engine
