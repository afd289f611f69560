/*
 * Builds the newest visible alert as a tree of scene nodes under the canvas root and turns a click
 * on its button into a close request. A change reported by the alerts manager runs Refresh, which
 * destroys the old tree and builds a new one from the last entry of the visible alerts.
 * HandleTouches finds the button in that tree through the scene's hit test, and closing an alert
 * leads back into Refresh. Until Init has run, both return without doing anything.
 */
#include "app/alert_overlay.h"

#include "device/alerts_manager.h"
#include "engine/button_node.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/shape_node.h"
#include "engine/text_node.h"
#include "engine/view_fit.h"

namespace Vandelorp::App {

using namespace Engine;

namespace {
constexpr float PANEL_WIDTH = 860;
constexpr float PADDING = 56;
// Always above every screen and dialog of the game.
constexpr float OVERLAY_Z = -1000;
}  // namespace

void AlertOverlay::Init(Device::AlertsManager& a, Scene& s, std::shared_ptr<FontFace> regular,
                        std::shared_ptr<FontFace> bold) {
    alerts = &a;
    scene = &s;
    regularFont = std::move(regular);
    boldFont = std::move(bold);
    // The callback holds this object's address, so the overlay must stay alive and in place for as
    // long as the manager may call it.
    alerts->SetOnChanged([this] { Refresh(); });
    // An alert may already be up before the callback is set, so draw it now.
    Refresh();
}

void AlertOverlay::Refresh() {
    if (!scene || !alerts) return;
    if (root) {
        root->Destroy();
        root = nullptr;
    }
    // A press that began on the old button must not count towards a click on the next alert's
    // button.
    isButtonDown = false;
    if (!alerts->IsShowingAlert()) return;
    const Device::Alert& alert = alerts->GetVisibleAlerts().back();

    root = scene->GetCanvasRoot().CreateChild<SceneNode>(ROOT_NAME);
    root->SetLocalPosition(Vec3{0, 0, OVERLAY_Z});

    auto* dim = root->CreateChild<ShapeNode>("AlertDim", ShapeKind::Rectangle);
    dim->SetColor(Color::FromBytes(0, 0, 0, 110));
    dim->SetHittable(true);  // a native alert is modal: nothing under it is touched
    scene->FitToView(*dim, [dim](const Camera& view) { ViewFit::Stretch(*dim, view.GetVisibleRectCanvas()); });

    // Lay the texts out first to size the panel round them.
    const float textWidth = PANEL_WIDTH - 2 * PADDING;
    const float ppu = scene->GetCamera().GetCanvasPixelsPerUnit();
    std::unique_ptr<TextNode> title;
    float titleHeight = 0;
    if (alert.title && !alert.title->empty()) {
        title = std::make_unique<TextNode>("AlertTitle", *alert.title);
        title->SetFont(boldFont);
        title->SetFontSize(50);
        // The height is not known yet: the text is measured at this width, then the box is set to
        // the result.
        title->SetBoxSize({textWidth, 0});
        title->SetWrapping(true);
        title->SetColor(Color::FromBytes(20, 20, 24));
        titleHeight = title->Measure(ppu).y;
        title->SetBoxSize({textWidth, titleHeight});
    }
    auto message = std::make_unique<TextNode>("AlertMessage", alert.message);
    message->SetFont(regularFont);
    message->SetFontSize(40);
    message->SetBoxSize({textWidth, 0});
    message->SetWrapping(true);
    message->SetColor(Color::FromBytes(60, 60, 67));
    const float messageHeight = message->Measure(ppu).y;
    message->SetBoxSize({textWidth, messageHeight});

    const bool hasButton = alert.buttonTitle.has_value();
    const float buttonHeight = hasButton ? 130.0f : 0.0f;
    const float gap = title ? 28.0f : 0.0f;
    // With a title 60 high, a message 100 high and a button: 56 + 60 + 28 + 100 + 56 + 130 = 430.
    const float panelHeight = PADDING + titleHeight + gap + messageHeight + PADDING + buttonHeight;

    auto* panel =
        root->CreateChild<ShapeNode>("AlertPanel", ShapeKind::RoundedRectangle, Vec2{PANEL_WIDTH, panelHeight});
    panel->SetCornerRadius(44);
    panel->SetColor(Color::FromBytes(246, 246, 248, 250));
    panel->SetHittable(true);

    // Positions are relative to the panel's centre, with y upwards. For the 430 panel y starts at
    // 159, the title's centre is at 129, y drops to 71 and the message's centre is at 21.
    float y = panelHeight / 2 - PADDING;
    if (title) {
        title->SetLocalPosition(Vec2{0, y - titleHeight / 2});
        y -= titleHeight + gap;
        panel->AddChild(std::move(title));
    }
    message->SetLocalPosition(Vec2{0, y - messageHeight / 2});
    panel->AddChild(std::move(message));

    if (hasButton) {
        auto* divider = panel->CreateChild<ShapeNode>("AlertDivider", ShapeKind::Rectangle, Vec2{PANEL_WIDTH, 2});
        divider->SetColor(Color::FromBytes(200, 200, 206));
        divider->SetLocalPosition(Vec2{0, -panelHeight / 2 + buttonHeight});
        auto* button = panel->CreateChild<SceneNode>(BUTTON_NAME);
        button->SetHitArea(Rect{-PANEL_WIDTH / 2, -buttonHeight / 2, PANEL_WIDTH, buttonHeight});
        button->SetLocalPosition(Vec2{0, -panelHeight / 2 + buttonHeight / 2});
        button->SetHittable(true);
        auto* label = button->CreateChild<TextNode>("AlertButtonLabel", *alert.buttonTitle);
        label->SetFont(boldFont);
        label->SetFontSize(46);
        label->SetColor(Color::FromBytes(10, 122, 255));
    }
}

bool AlertOverlay::HandleTouches(const Input& input) {
    if (!alerts || !alerts->IsShowingAlert() || !root) return false;
    for (const Touch& touch : input.GetTouches()) {
        if (touch.fingerId != Input::MOUSE_FINGER_ID && input.GetTouches().front().fingerId != touch.fingerId)
            continue;  // the alert follows the first finger only
        SceneNode* hit = scene->HitTest(touch.position);
        const bool isOnButton = hit && hit->GetName() == BUTTON_NAME;
        // A finger that lands elsewhere and slides onto the button leaves this false, so lifting
        // it there closes nothing.
        if (touch.phase == TouchPhase::Began) isButtonDown = isOnButton;
        if (touch.phase == TouchPhase::Canceled) isButtonDown = false;
        if (touch.phase == TouchPhase::Ended) {
            const bool isClick = isButtonDown && isOnButton;
            isButtonDown = false;
            if (isClick) {
                alerts->CloseTopAlert();  // refreshes through the change callback
                // The close has rebuilt or removed the tree, so this frame's remaining touches
                // must not act on the alert beneath.
                break;
            }
        }
    }
    return true;
}

}  // namespace Vandelorp::App
