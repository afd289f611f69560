/*
 * Builds and drives a full-screen ad on the scene's canvas out of shape and text nodes. Each show
 * call clears the previous ad, creates a new root with a touch-catching backdrop and hangs the
 * parts below it; pointers to the parts that move or change are kept until the ad is hidden.
 * During a video the caller passes in the time left and the frame time, and the nodes are updated
 * in place. Touch handling only reports a click on the close button, so the caller must hide the
 * ad itself.
 */
#include "services/simulated_ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/input.h"
#include "engine/scene.h"
#include "engine/shape_node.h"
#include "engine/text_node.h"
#include "engine/view_fit.h"

namespace Vandelorp::Ads {

using namespace Engine;

namespace {
constexpr float FRAME_WIDTH = 1000;
constexpr float FRAME_HEIGHT = 562;  // 16:9
constexpr float FRAME_Y = 60;
constexpr float GROUND_HEIGHT = 150;
constexpr float TILE_SIZE = 110;
constexpr float PROGRESS_HEIGHT = 20;
constexpr float PI = 3.14159265f;
}  // namespace

// The scene is a plain pointer that the overlay does not own, so it must outlive its use here.
// Null is accepted: then no nodes are built.
void SimulatedAdOverlay::Init(Scene* s, std::shared_ptr<FontFace> regular, std::shared_ptr<FontFace> bold) {
    scene = s;
    regularFont = std::move(regular);
    boldFont = std::move(bold);
}

// Goes through Hide first, so a second ad replaces the one on screen. Without a scene it returns
// null but leaves isShown true, and HandleTouches still takes the touches. Callers must test the
// result before they create nodes or call AddAdBadge, which reads the scene unchecked.
SceneNode* SimulatedAdOverlay::BuildRoot(const char* backdropName, int r, int g, int b) {
    Hide();
    isShown = true;
    isCloseDown = false;
    if (!scene) return nullptr;
    root = scene->GetCanvasRoot().CreateChild<SceneNode>(ROOT_NAME);
    root->SetLocalPosition(Vec3{0, 0, OVERLAY_Z});
    auto* backdrop = root->CreateChild<ShapeNode>(backdropName, ShapeKind::Rectangle);
    backdrop->SetColor(Color::FromBytes(r, g, b));
    backdrop->SetHittable(true);  // full screen: nothing under the ad is touched
    // Sized from the visible rectangle, not the safe one that places the badge and footer, so the
    // margins outside the safe area are covered too.
    scene->FitToView(*backdrop,
                     [backdrop](const Camera& view) { ViewFit::Stretch(*backdrop, view.GetVisibleRectCanvas()); });
    return root;
}

TextNode* SimulatedAdOverlay::AddText(SceneNode& parent, const char* name, const char* text, bool isBold, float size,
                                      int r, int g, int b) {
    auto* label = parent.CreateChild<TextNode>(name, text);
    label->SetFont(isBold ? boldFont : regularFont);
    label->SetFontSize(size);
    label->SetColor(Color::FromBytes(r, g, b));
    return label;
}

void SimulatedAdOverlay::AddAdBadge(SceneNode& parent) {
    const Rect safe = scene->GetCamera().GetSafeRectCanvas();
    auto* badge = parent.CreateChild<ShapeNode>("AdBadge", ShapeKind::RoundedRectangle, Vec2{110, 64});
    badge->SetCornerRadius(14);
    badge->SetColor(Color::FromBytes(255, 196, 0));
    // 50 is the margin to the safe area's edge and 55 is half the badge's width: with safe.x at
    // -540 the centre lies at -435.
    badge->SetLocalPosition(Vec2{safe.x + 50 + 55, safe.y + safe.h - 90});
    AddText(*badge, "AdBadgeLabel", "Ad", true, 40, 20, 20, 20);
}

void SimulatedAdOverlay::ShowRewardedVideo(float seconds) {
    SceneNode* r = BuildRoot("AdBackdrop", 8, 10, 14);
    // A negative length counts as 0, and a video of 0 seconds opens already complete.
    videoSeconds = std::max(0.0f, seconds);
    animationTime = 0;
    // No real count is negative, so -1 makes the first SetVideoProgress write the countdown and
    // status, which are created empty.
    shownSeconds = -1;
    isShownComplete = false;
    if (!r) return;
    const Rect safe = scene->GetCamera().GetSafeRectCanvas();
    const float topY = safe.y + safe.h - 90;
    AddAdBadge(*r);

    // The close button, top right; the countdown ring beside it.
    auto* close = r->CreateChild<ShapeNode>(CLOSE_BUTTON_NAME, ShapeKind::Circle, Vec2{110, 110});
    close->SetColor(Color::FromBytes(255, 255, 255, 46));
    videoCloseButton = close;
    close->SetLocalPosition(Vec2{safe.x + safe.w - 50 - 55, topY});
    // A 150 square around the 110 circle, so near misses count. It reaches 75 to the left, while
    // the countdown ring, centred 150 away with radius 52, begins at 98: the two do not overlap.
    close->SetHitArea(Rect{-75, -75, 150, 150});
    close->SetHittable(true);
    AddText(*close, "AdCloseLabel", "\xC3\x97", true, 80, 255, 255, 255);  // U+00D7 multiplication sign

    countdownGroup = r->CreateChild<SceneNode>("AdCountdownRing");
    countdownGroup->SetLocalPosition(Vec2{safe.x + safe.w - 50 - 55 - 150, topY});
    auto* ring = countdownGroup->CreateChild<ShapeNode>("AdCountdownRingShape", ShapeKind::Ring, Vec2{104, 104});
    ring->SetRingThickness(0.12f);
    ring->SetColor(Color::FromBytes(255, 196, 0));
    countdownText = AddText(*countdownGroup, COUNTDOWN_NAME, "", true, 50, 255, 255, 255);

    AddText(*r, TITLE_NAME, "Sample video", true, 88, 255, 255, 255)->SetLocalPosition(Vec2{0, 540});
    AddText(*r, "AdSubtitle", "from the simulated ad network", false, 42, 170, 176, 190)
        ->SetLocalPosition(Vec2{0, 445});

    // The "video": a small animated scene in a 16:9 frame.
    auto* frame =
        r->CreateChild<ShapeNode>("AdVideoFrame", ShapeKind::RoundedRectangle, Vec2{FRAME_WIDTH, FRAME_HEIGHT});
    frame->SetCornerRadius(28);
    frame->SetColor(Color::FromBytes(58, 132, 214));
    frame->SetLocalPosition(Vec2{0, FRAME_Y});
    sun = frame->CreateChild<ShapeNode>("AdVideoSun", ShapeKind::Circle, Vec2{130, 130});
    sun->SetColor(Color::FromBytes(255, 214, 80));
    cloud = frame->CreateChild<ShapeNode>("AdVideoCloud", ShapeKind::RoundedRectangle, Vec2{220, 70});
    cloud->SetCornerRadius(35);
    cloud->SetColor(Color::FromBytes(240, 246, 255, 230));
    auto* ground =
        frame->CreateChild<ShapeNode>("AdVideoGround", ShapeKind::RoundedRectangle, Vec2{FRAME_WIDTH, GROUND_HEIGHT});
    ground->SetCornerRadius(28);
    ground->SetColor(Color::FromBytes(64, 168, 96));
    ground->SetLocalPosition(Vec2{0, -FRAME_HEIGHT / 2 + GROUND_HEIGHT / 2});
    // The first and last tile share a colour, which makes the pair that the caption speaks of.
    const Color tileColors[4] = {Color::FromBytes(239, 83, 80), Color::FromBytes(255, 167, 38),
                                 Color::FromBytes(171, 71, 188), Color::FromBytes(239, 83, 80)};
    for (int i = 0; i < 4; ++i) {
        tiles[i] =
            frame->CreateChild<ShapeNode>("AdVideoTile", ShapeKind::RoundedRectangle, Vec2{TILE_SIZE, TILE_SIZE});
        tiles[i]->SetCornerRadius(20);
        tiles[i]->SetColor(tileColors[i]);
    }
    auto* caption = AddText(*frame, "AdVideoCaption", "Match the pairs!", true, 60, 255, 255, 255);
    caption->SetOutline(4, Color::FromBytes(20, 40, 80));
    caption->SetLocalPosition(Vec2{0, -FRAME_HEIGHT / 2 + GROUND_HEIGHT / 2 - 8});

    auto* bar =
        r->CreateChild<ShapeNode>("AdProgressBar", ShapeKind::RoundedRectangle, Vec2{FRAME_WIDTH, PROGRESS_HEIGHT});
    bar->SetCornerRadius(PROGRESS_HEIGHT / 2);
    bar->SetColor(Color::FromBytes(60, 64, 72));
    bar->SetLocalPosition(Vec2{0, FRAME_Y - FRAME_HEIGHT / 2 - 44});
    progressFill = bar->CreateChild<ShapeNode>("AdProgressFill", ShapeKind::RoundedRectangle, Vec2{0, PROGRESS_HEIGHT});
    progressFill->SetCornerRadius(PROGRESS_HEIGHT / 2);
    // With the pivot on the left edge, that edge stays at -500 in the bar while SetSize widens the
    // fill to the right.
    progressFill->SetPivot(Vec2{0, 0.5f});
    progressFill->SetColor(Color::FromBytes(255, 196, 0));
    progressFill->SetLocalPosition(Vec2{-FRAME_WIDTH / 2, 0});

    statusText = AddText(*r, STATUS_NAME, "", true, 58, 255, 255, 255);
    statusText->SetLocalPosition(Vec2{0, -370});
    hintText = AddText(*r, "AdHint", "Closing the video early gives no reward", false, 40, 170, 176, 190);
    hintText->SetLocalPosition(Vec2{0, -450});
    hintText->SetBoxSize({960, 60});
    hintText->SetBestFit(true, 24);
    AddText(*r, "AdFooter", "Simulated ad network \xC2\xB7 no real advertising", false, 34, 120, 126, 140)
        ->SetLocalPosition(Vec2{0, safe.y + 90});

    // Must follow the creation of all parts: SetVideoProgress checks only countdownText before it
    // uses the fill, status, hint and close button, and Animate gives the sun, cloud and tiles
    // their first positions.
    SetVideoProgress(videoSeconds, videoSeconds <= 0);
    Animate(0);
}

// This ad has no timed parts: the sun and countdown pointers stay null, so Animate and
// SetVideoProgress return at once while it shows, and it can be closed from the start.
void SimulatedAdOverlay::ShowAppOpenAd() {
    SceneNode* r = BuildRoot("AdBackdrop", 20, 26, 48);
    sun = cloud = progressFill = nullptr;
    std::fill(std::begin(tiles), std::end(tiles), nullptr);
    countdownGroup = nullptr;
    countdownText = statusText = hintText = nullptr;
    videoCloseButton = nullptr;
    if (!r) return;
    AddAdBadge(*r);
    AddText(*r, TITLE_NAME, "Sample app-open ad", true, 76, 255, 255, 255)->SetLocalPosition(Vec2{0, 660});

    auto* card = r->CreateChild<ShapeNode>("AdCard", ShapeKind::RoundedRectangle, Vec2{860, 900});
    card->SetCornerRadius(48);
    card->SetColor(Color::FromBytes(250, 250, 252));
    card->SetLocalPosition(Vec2{0, 80});
    auto* logo = card->CreateChild<ShapeNode>("AdLogo", ShapeKind::Circle, Vec2{280, 280});
    logo->SetColor(Color::FromBytes(255, 140, 60));
    logo->SetLocalPosition(Vec2{0, 220});
    AddText(*logo, "AdLogoLetter", "S", true, 170, 255, 255, 255);
    AddText(*card, "AdAdvertiser", "Sample advertiser", true, 64, 30, 34, 48)->SetLocalPosition(Vec2{0, -10});
    auto* body = AddText(*card, "AdBody", "A stand-in ad from the simulated ad network, shown while the game opens.",
                         false, 42, 90, 96, 110);
    body->SetBoxSize({720, 200});
    body->SetWrapping(true);
    body->SetLocalPosition(Vec2{0, -190});

    auto* close = r->CreateChild<ShapeNode>(CLOSE_BUTTON_NAME, ShapeKind::RoundedRectangle, Vec2{760, 150});
    close->SetCornerRadius(75);
    close->SetColor(Color::FromBytes(34, 139, 230));
    close->SetLocalPosition(Vec2{0, -600});
    close->SetHittable(true);
    AddText(*close, "AdCloseLabel", "Continue to the game", true, 54, 255, 255, 255);
    const Rect safe = scene->GetCamera().GetSafeRectCanvas();
    AddText(*r, "AdFooter", "Simulated ad network \xC2\xB7 no real advertising", false, 34, 130, 136, 160)
        ->SetLocalPosition(Vec2{0, safe.y + 90});
}

void SimulatedAdOverlay::SetVideoProgress(float secondsLeft, bool isComplete) {
    if (!root || !countdownText) return;
    // Rounded up, so an unfinished video shows 0 only when no time is left: 3.2 s gives 4 and 0.1
    // s gives 1.
    const int seconds = isComplete ? 0 : static_cast<int>(std::ceil(std::max(0.0f, secondsLeft)));
    // Texts and colours are set only when the whole second or the completion flag changes, so a
    // call on every frame costs little; the bar below is resized on each call.
    if (seconds != shownSeconds || isComplete != isShownComplete) {
        shownSeconds = seconds;
        isShownComplete = isComplete;
        countdownText->SetText(std::to_string(seconds));
        countdownGroup->SetActive(!isComplete);
        if (isComplete) {
            statusText->SetText("Reward earned!");
            statusText->SetColor(Color::FromBytes(120, 224, 130));
            hintText->SetText("Close the video to continue");
            hintText->SetColor(Color::FromBytes(230, 232, 238));
            videoCloseButton->SetColor(Color::FromBytes(255, 255, 255, 110));
        } else {
            statusText->SetText("Reward in " + std::to_string(seconds) + " s");
        }
    }
    // In a 5 s video with 3.2 s left this is 1 - 0.64 = 0.36, a fill 360 wide. A zero length skips
    // the division, and completion fills the bar whatever time is passed in.
    const float progress = videoSeconds > 0 ? std::clamp(1.0f - secondsLeft / videoSeconds, 0.0f, 1.0f) : 1.0f;
    progressFill->SetSize(Vec2{FRAME_WIDTH * (isComplete ? 1.0f : progress), PROGRESS_HEIGHT});
}

void SimulatedAdOverlay::Animate(float deltaSeconds) {
    if (!root || !sun) return;
    animationTime += std::max(0.0f, deltaSeconds);
    const float t = animationTime;
    // The sun crosses the sky every 6 s; the cloud drifts the other way; the tiles hop.
    const float sunPhase = std::fmod(t / 6.0f, 1.0f);
    // At t = 3 the phase is 0.5, which puts the sun at x 0 and its highest y, 190. After a full
    // pass it jumps from 380 back to -380.
    sun->SetLocalPosition(Vec2{-380 + 760 * sunPhase, 150 + 40 * std::sin(sunPhase * PI)});
    const float cloudPhase = std::fmod(0.3f + t / 9.0f, 1.0f);
    cloud->SetLocalPosition(Vec2{380 - 760 * cloudPhase, 200});
    const float groundTop = -FRAME_HEIGHT / 2 + GROUND_HEIGHT;
    for (int i = 0; i < 4; ++i) {
        const float hop = std::fabs(std::sin(t * PI * 1.4f + i * 0.8f));
        // groundTop is -131, so a tile rests at y -86, 10 below standing exactly on the ground
        // line, and peaks at 4. The 0.8 per tile shifts the phase so that they do not hop in step.
        tiles[i]->SetLocalPosition(Vec2{-300 + 200.0f * i, groundTop + TILE_SIZE / 2 - 10 + 90 * hop});
    }
}

// The part pointers refer to nodes under the root, so they are cleared with it; being null is also
// what stops Animate and SetVideoProgress. With no ad shown this only resets fields.
void SimulatedAdOverlay::Hide() {
    if (root) root->Destroy();
    root = nullptr;
    sun = cloud = progressFill = nullptr;
    std::fill(std::begin(tiles), std::end(tiles), nullptr);
    countdownGroup = nullptr;
    countdownText = statusText = hintText = nullptr;
    videoCloseButton = nullptr;
    isShown = false;
    isCloseDown = false;
}

// isCloseDown carries the press across frames. A finger that slides off the button and back before
// lifting still clicks; one that went down elsewhere, or before the ad was shown, does not.
bool SimulatedAdOverlay::HandleTouches(const Input& input, bool& isCloseClicked) {
    isCloseClicked = false;
    if (!isShown) return false;
    if (!scene || !root) return true;
    for (const Touch& touch : input.GetTouches()) {
        if (touch.fingerId != input.GetTouches().front().fingerId) continue;  // the first finger only
        const SceneNode* hit = scene->HitTest(touch.position);
        const bool isOnClose = hit && hit->GetName() == CLOSE_BUTTON_NAME;
        if (touch.phase == TouchPhase::Began) isCloseDown = isOnClose;
        if (touch.phase == TouchPhase::Canceled) isCloseDown = false;
        if (touch.phase == TouchPhase::Ended) {
            isCloseClicked = isCloseDown && isOnClose;
            isCloseDown = false;
            // Without the break, a later entry for the same finger could overwrite the click with
            // false.
            if (isCloseClicked) break;
        }
    }
    return true;
}

}  // namespace Vandelorp::Ads
