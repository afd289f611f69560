// What the simulated ad network draws while it shows an ad: a full-screen
// stand-in on top of every screen and dialog (below the alerts), clearly
// labelled as a sample. A rewarded "video" shows an animated scene, a
// countdown, a progress bar and a close button; an app-open ad shows a sample
// advertiser's card and a button that closes it. While shown it takes every
// touch; a finger that goes down and up on the close button closes it.
#pragma once

#include <memory>

namespace Vandelorp::Engine {
class FontFace;
class Input;
class Scene;
class SceneNode;
class ShapeNode;
class TextNode;
}  // namespace Vandelorp::Engine

namespace Vandelorp::Ads {

class SimulatedAdOverlay {
public:
    // Node names (the autoplay bot and the tests find the overlay by them).
    static constexpr const char* ROOT_NAME = "AdOverlay";
    static constexpr const char* CLOSE_BUTTON_NAME = "AdCloseButton";
    static constexpr const char* COUNTDOWN_NAME = "AdCountdown";  // the seconds left of a video
    static constexpr const char* TITLE_NAME = "AdTitle";
    static constexpr const char* STATUS_NAME = "AdStatus";  // "Reward in 3 s" / "Reward earned"
    // Canvas depth: in front of every screen and dialog, behind the alerts (-1000).
    static constexpr float OVERLAY_Z = -900;

    void Init(Engine::Scene* scene, std::shared_ptr<Engine::FontFace> regularFont,
              std::shared_ptr<Engine::FontFace> boldFont);

    void ShowRewardedVideo(float videoSeconds);
    void ShowAppOpenAd();
    // The video's seconds left and whether it has played to its end.
    void SetVideoProgress(float secondsLeft, bool isComplete);
    // Moves the sample video's scene (real seconds).
    void Animate(float deltaSeconds);
    void Hide();
    bool IsShown() const { return isShown; }

    // While shown, consumes this frame's touches (true) and tells whether the
    // close button was clicked.
    bool HandleTouches(const Engine::Input& input, bool& isCloseClicked);

private:
    Engine::SceneNode* BuildRoot(const char* backdropName, int r, int g, int b);
    Engine::TextNode* AddText(Engine::SceneNode& parent, const char* name, const char* text, bool isBold, float size,
                              int r, int g, int b);
    void AddAdBadge(Engine::SceneNode& parent);

    Engine::Scene* scene = nullptr;
    std::shared_ptr<Engine::FontFace> regularFont;
    std::shared_ptr<Engine::FontFace> boldFont;
    Engine::SceneNode* root = nullptr;
    bool isShown = false;
    bool isCloseDown = false;

    // The video's moving parts.
    float videoSeconds = 0;
    float animationTime = 0;
    Engine::ShapeNode* sun = nullptr;
    Engine::ShapeNode* cloud = nullptr;
    Engine::ShapeNode* tiles[4] = {};
    Engine::ShapeNode* progressFill = nullptr;
    Engine::ShapeNode* videoCloseButton = nullptr;
    Engine::SceneNode* countdownGroup = nullptr;
    Engine::TextNode* countdownText = nullptr;
    Engine::TextNode* statusText = nullptr;
    Engine::TextNode* hintText = nullptr;
    int shownSeconds = -1;
    bool isShownComplete = false;
};

}  // namespace Vandelorp::Ads
