/*
 * Follows each finger from touch down to release and turns a release over the same button into a
 * click. HandleTouches looks up the finger's held press, then acts on the touch phase, asking the
 * scene again what lies under the finger. The list of presses carries over between calls, and each
 * entry pairs a raw button pointer with a weak lifetime that must be checked before the pointer is
 * used.
 */
#include "engine/button_input.h"

#include <algorithm>

#include "engine/button_node.h"
#include "engine/scene.h"

namespace Vandelorp::Engine {

namespace {
// A node counts as inside itself, and a null root accepts every node.
bool IsInside(const SceneNode* node, const SceneNode* root) {
    if (!root) return true;
    for (const SceneNode* n = node; n; n = n->GetParent())
        if (n == root) return true;
    return false;
}
}  // namespace

// The climb ends at root after testing root itself, so a button above root never takes the touch.
ButtonNode* ButtonInput::FindButton(const Scene& scene, Vec2 screenPoint, const SceneNode* root) const {
    SceneNode* hit = scene.HitTest(screenPoint);
    if (!hit || !IsInside(hit, root)) return nullptr;
    for (SceneNode* n = hit; n; n = n->GetParent()) {
        if (auto* button = dynamic_cast<ButtonNode*>(n)) return button;
        if (n == root) break;
    }
    return nullptr;
}

// The pointer refers into the vector, so any erase or insertion invalidates it.
ButtonInput::Press* ButtonInput::FindPress(int fingerId) {
    auto it =
        std::find_if(presses.begin(), presses.end(), [fingerId](const Press& p) { return p.fingerId == fingerId; });
    return it == presses.end() ? nullptr : &*it;
}

bool ButtonInput::HandleTouches(const Input& input, const Scene& scene, const SceneNode* root) {
    bool isHandled = false;
    for (const Touch& touch : input.GetTouches()) {
        Press* press = FindPress(touch.fingerId);
        // The button was destroyed while held: drop the entry without touching the button.
        if (press && press->lifetime.expired()) {
            presses.erase(presses.begin() + (press - presses.data()));
            press = nullptr;
        }
        switch (touch.phase) {
            case TouchPhase::Began: {
                // A finger that begins again while still held gives up its old press, which keeps
                // one press per finger.
                if (press) {
                    press->button->SetPressed(false);
                    presses.erase(presses.begin() + (press - presses.data()));
                }
                ButtonNode* button = FindButton(scene, touch.position, root);
                // No press is recorded here, so sliding onto a button later neither presses nor
                // clicks it.
                if (!button || !button->IsInteractable()) break;
                button->SetPressed(true);
                presses.push_back({touch.fingerId, button, button->GetLifetime()});
                isHandled = true;
                break;
            }
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (!press) break;
                // Sliding off releases the look but keeps the press, so sliding back shows it
                // pressed again.
                press->button->SetPressed(press->button->IsInteractable() &&
                                          FindButton(scene, touch.position, root) == press->button);
                isHandled = true;
                break;
            case TouchPhase::Ended: {
                if (!press) break;
                ButtonNode* button = press->button;
                // The button is copied out first because erasing invalidates press; the list is
                // also settled before the handler can call back into this object.
                presses.erase(presses.begin() + (press - presses.data()));
                button->SetPressed(false);
                isHandled = true;
                // The click handler may close the button's dialog or destroy
                // it: nothing of the press is touched after it.
                if (FindButton(scene, touch.position, root) == button) button->Click();
                break;
            }
            case TouchPhase::Canceled:
                if (!press) break;
                press->button->SetPressed(false);
                presses.erase(presses.begin() + (press - presses.data()));
                isHandled = true;
                break;
        }
    }
    return isHandled;
}

// Destroyed buttons are skipped, since their pointers dangle.
void ButtonInput::CancelAll() {
    for (Press& p : presses)
        if (!p.lifetime.expired()) p.button->SetPressed(false);
    presses.clear();
}

}  // namespace Vandelorp::Engine
