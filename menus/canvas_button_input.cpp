/*
 * Turns each frame's touches into button presses, clicks and scroll movement. A finger that goes
 * down on a button or drag area gets a Press record, and its later phases are judged against that
 * record until it lifts. Nodes are kept as plain pointers beside a lifetime token, which is
 * checked before the node is used, because a screen may vanish while a finger is down. A Press
 * names its drag area by index, so expired areas are skipped and not erased, which would shift the
 * others.
 */
#include "menus/canvas_button_input.h"

#include <algorithm>
#include <cmath>

#include "engine/button_node.h"
#include "engine/input.h"
#include "engine/scene.h"

namespace Vandelorp::NavScreen {

using Engine::ButtonNode;
using Engine::SceneNode;
using Engine::TouchPhase;
using Engine::Vec2;

void CanvasButtonInput::AddRoot(SceneNode& root) {
    roots.emplace_back(&root, root.GetLifetime());
}

void CanvasButtonInput::AddDragArea(SceneNode& area, std::function<void(float)> onDrag) {
    dragAreas.push_back({&area, area.GetLifetime(), std::move(onDrag)});
}

// The node itself may be the root. The lifetime check also rules out a new node that happens to
// have the address of a destroyed root.
bool CanvasButtonInput::IsUnderRoot(const SceneNode& node) const {
    for (const SceneNode* n = &node; n; n = n->GetParent())
        for (const auto& [root, lifetime] : roots)
            if (n == root && !lifetime.expired()) return true;
    return false;
}

// Only the node that HitTest returns counts: if that is not a button, the result is null and no
// button beneath it is tried.
ButtonNode* CanvasButtonInput::ButtonAt(const Engine::Scene& scene, Vec2 screenPoint) const {
    SceneNode* hit = scene.HitTest(screenPoint);
    auto* button = dynamic_cast<ButtonNode*>(hit);
    if (!button || !button->IsInteractable() || !IsUnderRoot(*button)) return nullptr;
    return button;
}

// Areas are tried in the order they were added, so the first one wins where two overlap.
int CanvasButtonInput::DragAreaAt(const Engine::Scene& scene, Vec2 screenPoint) const {
    const Vec2 canvasPoint = scene.GetCamera().ScreenToCanvas(screenPoint);
    for (std::size_t i = 0; i < dragAreas.size(); ++i) {
        const DragArea& area = dragAreas[i];
        if (area.lifetime.expired() || !area.node->IsActiveInHierarchy()) continue;
        // The inverse transform brings the point into the area's own coordinates, so a moved or
        // scaled area is still hit correctly.
        const Vec2 local = area.node->GetWorldTransform().Inverse().Apply(canvasPoint);
        if (area.node->ContainsLocalPoint(local)) return static_cast<int>(i);
    }
    return -1;
}

// Lets go of the button but keeps the record, so a drag can go on. Calling it again does nothing,
// since the pointer is null by then.
void CanvasButtonInput::Release(Press& press) {
    if (press.button && !press.buttonLifetime.expired()) press.button->SetPressed(false);
    press.button = nullptr;
}

bool CanvasButtonInput::Update(const Engine::Input& input, const Engine::Scene& scene) {
    bool isUsed = false;
    for (const Engine::Touch& touch : input.GetTouches()) {
        auto it =
            std::find_if(presses.begin(), presses.end(), [&](const Press& p) { return p.fingerId == touch.fingerId; });
        if (touch.phase == TouchPhase::Began) {
            // The finger goes down again although its last press never ended: the old button is
            // released without a click.
            if (it != presses.end()) {
                Release(*it);
                presses.erase(it);
            }
            Press press;
            press.fingerId = touch.fingerId;
            press.start = press.last = touch.position;
            press.button = ButtonAt(scene, touch.position);
            if (press.button) {
                press.buttonLifetime = press.button->GetLifetime();
                press.button->SetPressed(true);
            }
            // Looked up apart from the button, so a finger on a button inside a scroll area can
            // still become either a click or a scroll.
            press.dragArea = DragAreaAt(scene, touch.position);
            if (press.button || press.dragArea >= 0) {
                presses.push_back(press);
                isUsed = true;
            }
            continue;
        }
        // A finger that went down on neither a button nor an area has no record, so sliding onto a
        // button later does not press it.
        if (it == presses.end()) continue;
        Press& press = *it;
        isUsed = true;
        if (press.button && press.buttonLifetime.expired()) press.button = nullptr;
        const Vec2 moved = touch.position - press.start;
        // Straight-line distance from the start: 10 by 10 pixels is about 14.1 and still a tap, 12
        // by 12 is about 17 and a drag. The flag stays set even if the finger returns.
        if (!press.isDragging && std::hypot(moved.x, moved.y) > DRAG_THRESHOLD_PIXELS) {
            press.isDragging = true;
            Release(press);
        }
        if (press.isDragging && press.dragArea >= 0 && press.dragArea < static_cast<int>(dragAreas.size())) {
            DragArea& area = dragAreas[press.dragArea];
            if (!area.lifetime.expired() && area.onDrag) {
                const Engine::Camera& camera = scene.GetCamera();
                const float up = camera.ScreenToCanvas(touch.position).y - camera.ScreenToCanvas(press.last).y;
                if (up != 0) area.onDrag(up);
            }
        }
        // Until the drag begins the finger's start is the reference, so the
        // scroll follows the whole movement.
        if (press.isDragging) press.last = touch.position;
        if (touch.phase == TouchPhase::Moved || touch.phase == TouchPhase::Stationary) {
            // A finger that slides off the button and back on presses it again, as a phone's button does.
            if (!press.isDragging && press.button)
                press.button->SetPressed(ButtonAt(scene, touch.position) == press.button);
            continue;
        }
        // Only Ended can click; any other phase that gets here just releases the button. A last
        // movement beyond the threshold was already turned into a drag above, so it does not click
        // either.
        ButtonNode* clicked = nullptr;
        if (touch.phase == TouchPhase::Ended && !press.isDragging && press.button &&
            ButtonAt(scene, touch.position) == press.button)
            clicked = press.button;
        // Erasing the record invalidates the press reference, which is why the clicked button was
        // copied out beforehand.
        Release(press);
        presses.erase(it);
        // The click runs last: its handler may rebuild the very screen that holds the button.
        if (clicked) clicked->Click();
    }
    return isUsed;
}

// Releases the held buttons without clicking them; fingers still down are ignored until they touch
// down again.
void CanvasButtonInput::CancelAll() {
    for (Press& press : presses) Release(press);
    presses.clear();
}

}  // namespace Vandelorp::NavScreen
