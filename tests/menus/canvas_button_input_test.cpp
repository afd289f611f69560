// The shell's button input on a bare scene: taps, slides, drags, roots, and
// buttons that go away while held.
#include "menus/canvas_button_input.h"

#include <gtest/gtest.h>

#include "engine/button_node.h"
#include "engine/input.h"
#include "engine/scene.h"

namespace Vandelorp::NavScreen {
namespace {

using Engine::ButtonNode;
using Engine::SceneNode;
using Engine::TouchPhase;
using Engine::Vec2;

// Drives CanvasButtonInput with made-up touches on a scene that holds one button under one
// registered root. Step sends a touch through the engine's input and hands that frame to Update,
// so a test reads as a finger's path, and clicks counts what reached the button. Camera and input
// must get the same window size: 540 x 960 pixels show 1080 x 1920 canvas units, so one pixel is
// two units.
class CanvasButtonInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.GetCamera().SetWindowSize(540, 960);
        input.SetWindowSize(540, 960);
        root = scene.GetCanvasRoot().CreateChild<SceneNode>("ShellRoot");
        button = root->CreateChild<ButtonNode>("Button");
        button->SetSize({200, 100});  // canvas units: 100 x 50 window pixels at the centre
        button->SetOnClick([this] { ++clicks; });
        buttons.AddRoot(*root);
    }
    // Queues a touch and runs the frame that delivers it.
    bool Step(TouchPhase phase, Vec2 at, int finger = 0) {
        input.InjectTouch(finger, phase, at);
        input.BeginFrame();
        // The result tells whether the shell's buttons took the touch; false leaves it to others.
        return buttons.Update(input, scene);
    }

    Engine::Scene scene;
    Engine::Input input;
    CanvasButtonInput buttons;
    SceneNode* root = nullptr;
    ButtonNode* button = nullptr;
    int clicks = 0;
    const Vec2 centre{270, 480};
};

TEST_F(CanvasButtonInputTest, DownAndUpOnTheButtonClicksItOnce) {
    EXPECT_TRUE(Step(TouchPhase::Began, centre));
    EXPECT_TRUE(button->IsPressed());
    EXPECT_TRUE(Step(TouchPhase::Ended, centre + Vec2{5, 5}));
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(clicks, 1);
}

TEST_F(CanvasButtonInputTest, AFingerThatSlidesOffAndLiftsElsewhereClicksNothing) {
    Step(TouchPhase::Began, centre);
    // Short moves stay within the tap's tolerance and keep the press.
    Step(TouchPhase::Moved, centre + Vec2{10, 0});
    EXPECT_TRUE(button->IsPressed());
    // 200 pixels is far past the button's edge, 50 pixels from its centre, so the press ends here.
    Step(TouchPhase::Moved, centre + Vec2{200, 0});
    EXPECT_FALSE(button->IsPressed());
    Step(TouchPhase::Ended, centre);
    EXPECT_EQ(clicks, 0) << "a finger that dragged is not a tap, even when it comes back";
}

TEST_F(CanvasButtonInputTest, ADragInsideAnAreaScrollsItAndClicksNothing) {
    root->SetHitArea({-540, -960, 1080, 1920});
    float scrolled = 0;
    buttons.AddDragArea(*root, [&](float up) { scrolled += up; });
    Step(TouchPhase::Began, centre);
    // Positions are absolute, so each step adds 10 pixels. The expected total leaves no room for
    // losing the first moves, made while the finger could still be a tap.
    for (int k = 1; k <= 5; ++k) Step(TouchPhase::Moved, centre - Vec2{0, 10.0f * k});
    Step(TouchPhase::Ended, centre - Vec2{0, 50});
    EXPECT_NEAR(scrolled, 100, 1e-3) << "50 window pixels up are 100 canvas units";
    EXPECT_EQ(clicks, 0);
}

TEST_F(CanvasButtonInputTest, OnlyButtonsUnderARootAndInteractableTakePart) {
    auto* outside = scene.GetCanvasRoot().CreateChild<ButtonNode>("Outside");
    outside->SetSize({200, 100});
    outside->SetLocalPosition(Vec2{0, 600});
    int outsideClicks = 0;
    outside->SetOnClick([&] { ++outsideClicks; });
    // Canvas y grows upwards and window y downwards: 600 units up are 300 pixels, so the touch is
    // at y 180.
    const Vec2 outsideAt{270, 480 - 300};
    EXPECT_FALSE(Step(TouchPhase::Began, outsideAt)) << "the touch is left to whoever owns that button";
    Step(TouchPhase::Ended, outsideAt);
    EXPECT_EQ(outsideClicks, 0);

    button->SetInteractable(false);
    Step(TouchPhase::Began, centre);
    Step(TouchPhase::Ended, centre);
    EXPECT_EQ(clicks, 0);
}

TEST_F(CanvasButtonInputTest, AButtonDeletedWhileHeldIsForgotten) {
    Step(TouchPhase::Began, centre);
    // The button goes between the finger's down and up, so the input must not reach for the node
    // it pressed.
    button->Destroy();
    scene.EndFrame();
    button = nullptr;
    Step(TouchPhase::Ended, centre);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(buttons.IsAnyFingerHeld());
}

TEST_F(CanvasButtonInputTest, ACancelledFingerClicksNothing) {
    Step(TouchPhase::Began, centre);
    Step(TouchPhase::Canceled, centre);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(clicks, 0);
    Step(TouchPhase::Began, centre);
    // After CancelAll the finger is still down as far as the engine knows, and its later Ended
    // must not click.
    buttons.CancelAll();
    Step(TouchPhase::Ended, centre);
    EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace Vandelorp::NavScreen
