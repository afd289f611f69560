// Button clicks from touches: down and up on the same button clicks it;
// sliding off, a cancelled finger, a disabled button or a button outside the
// routed subtree does not.
#include "engine/button_input.h"

#include <gtest/gtest.h>

#include "engine/button_node.h"
#include "engine/scene.h"

namespace Vandelorp::Engine {
namespace {

class ButtonInputTest : public testing::Test {
protected:
    // Canvas units put Button at the origin under Panel, while Other hangs directly from the
    // canvas root at y 400, beside the panel and so outside the subtree that Step routes. The
    // click handlers capture the fixture and count in its fields.
    void SetUp() override {
        panel = scene.GetCanvasRoot().CreateChild<SceneNode>("Panel");
        button = panel->CreateChild<ButtonNode>("Button");
        button->SetSize({200, 100});
        button->SetOnClick([this] { ++clicks; });
        other = scene.GetCanvasRoot().CreateChild<ButtonNode>("Other");
        other->SetSize({200, 100});
        other->SetLocalPosition(Vec2{0, 400});
        other->SetOnClick([this] { ++otherClicks; });
    }
    // One frame of input routed to the panel's buttons.
    void Step() {
        // The touches injected since the last step become this frame's touches here, so this has
        // to run before HandleTouches reads them.
        input.BeginFrame();
        routed.HandleTouches(input, scene, panel);
    }
    // Tests name points in canvas units, but injected touches are in screen pixels.
    Vec2 At(Vec2 canvas) const { return scene.GetCamera().CanvasToScreen(canvas); }

    Scene scene;
    Input input;
    ButtonInput routed;
    SceneNode* panel = nullptr;
    ButtonNode* button = nullptr;
    ButtonNode* other = nullptr;
    int clicks = 0;
    int otherClicks = 0;
};

TEST_F(ButtonInputTest, DownAndUpOnTheButtonClicksOnce) {
    input.InjectTap(At({0, 0}));
    // A tap is a down and an up, handed out in separate frames: this step presses, the next one
    // clicks, and the third shows that the click does not repeat.
    Step();
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(clicks, 0);
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsPressed());
    Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonInputTest, SlidingOffReleasesWithoutAClick) {
    input.InjectTouch(0, TouchPhase::Began, At({0, 0}));
    Step();
    // Canvas y 300 is well off a button 100 units high that covers the origin.
    input.InjectTouch(0, TouchPhase::Moved, At({0, 300}));
    Step();
    EXPECT_FALSE(button->IsPressed());
    input.InjectTouch(0, TouchPhase::Ended, At({0, 300}));
    Step();
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonInputTest, CancelledFingerClicksNothing) {
    input.InjectTouch(0, TouchPhase::Began, At({0, 0}));
    Step();
    input.InjectTouch(0, TouchPhase::Canceled, At({0, 0}));
    Step();
    // One more frame after the cancel, to catch a click that comes late.
    Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(routed.GetPressCount(), 0);
}

TEST_F(ButtonInputTest, DisabledAndOutsideButtonsAreNotClicked) {
    button->SetInteractable(false);
    input.InjectTap(At({0, 0}));
    Step();
    Step();
    EXPECT_EQ(clicks, 0);
    input.InjectTap(At({0, 400}));
    Step();
    Step();
    EXPECT_EQ(otherClicks, 0);  // not inside the routed panel
}

TEST_F(ButtonInputTest, ButtonDeletedWhileHeldIsForgotten) {
    input.InjectTouch(0, TouchPhase::Began, At({0, 0}));
    Step();
    // The button goes away between the down and the up, so the release belongs to a press whose
    // target is gone. The fixture's button pointer is not to be used after this.
    scene.GetCanvasRoot().FindByName("Button")->Destroy();
    scene.EndFrame();
    input.InjectTouch(0, TouchPhase::Ended, At({0, 0}));
    Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(routed.GetPressCount(), 0);
}

}  // namespace
}  // namespace Vandelorp::Engine
