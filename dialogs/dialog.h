// The base of every modal window: a node tree on the dialog host's safe area
// that pops in (scale 0 -> 1, slight overshoot) and shrinks away over
// DIALOG_ANIM_DURATION, with the flags the host and the buttons read, and the
// click guard all dialog buttons share.
#pragma once

#include <string>

#include "core/constants.h"
#include "engine/math.h"
#include "engine/mirror.h"
#include "engine/routine_owner.h"
#include "engine/tween_handle.h"

namespace Vandelorp::Engine {
class SceneNode;
class TextNode;
}  // namespace Vandelorp::Engine
namespace Vandelorp::Device {
class AudioManager;
class VibrationManager;
}  // namespace Vandelorp::Device

namespace Vandelorp::DialogsScreen {

class DialogsScreenManager;

class Dialog {
public:
    // Creates the dialog's node tree (named name) under parent, inactive;
    // size is its design rectangle in canvas units.
    Dialog(std::string name, Engine::Vec2 size, Engine::SceneNode& parent);
    virtual ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // Stores the host and its audio and vibration managers, fits the dialog
    // in the safe area, scale 0, inactive, both flags false.
    virtual void Init(DialogsScreenManager& host);
    // Never more than 99 % of the safe area in either direction: a larger
    // design rectangle shrinks (its content with it).
    virtual void FitInParent();
    virtual void Show();
    virtual void Hide();
    // Every frame while the dialog's node is active (called by the host).
    virtual void Update(float deltaSeconds);
    // Fonts (the Unicode face when isUseUniFont) and texts of the current language.
    virtual void OnLanguageChanged(bool isUseUniFont);
    // Mirrors the dialog's icon-and-label rows for a right-to-left language
    // (and back); called by the host with every language change.
    void SetRightToLeft(bool isRightToLeft) { mirroredRows.SetRightToLeft(isRightToLeft); }
    // Rewarded-video readiness changed (forwarded by the host while active).
    virtual void OnRAAvailabilityChanged(bool isAvailable);

    // True while the show or hide animation runs.
    bool isTransitioning = false;
    // True from the end of the show animation to the start of the hide animation.
    bool isShowing = false;

    // The dialog's rectangle (rectTransform): the node that pops in, placed
    // on the safe area, and its size after fitting.
    Engine::SceneNode& GetRoot() const { return *root; }
    Engine::Vec2 GetSize() const { return size; }
    Engine::Vec2 GetDesignSize() const { return designSize; }
    bool IsActive() const;

protected:
    // Where the dialog's content goes (scaled with the fitted size).
    Engine::SceneNode& GetBody() const { return *body; }
    // The buttons' guard: false while the show or hide animation runs;
    // otherwise vibrates first and returns true (the caller then acts).
    bool AcceptClick();
    void Vibrate();
    // Sets a label's font: the face of that type, or the Unicode face.
    void SetTextFont(Engine::TextNode* text, Utils::Constants::FontType type, bool isUseUniFont) const;
    // Sets a label's text to the language string of key, and its font as SetTextFont.
    void SetLanguageText(Engine::TextNode* text, const std::string& key, Utils::Constants::FontType type,
                         bool isUseUniFont) const;
    // Sets a body text's font: the dialogs' one body face (DialogStyle::BODY_FONT), or the Unicode face.
    void SetBodyTextFont(Engine::TextNode* text, bool isUseUniFont) const;

    DialogsScreenManager* dialogsScreenManager = nullptr;
    Device::AudioManager* audioManager = nullptr;
    Device::VibrationManager* vibrationManager = nullptr;
    Engine::RoutineOwner routines;
    // The nodes laid out left to right that a right-to-left language mirrors:
    // an icon beside a label (a video icon on a button, an icon before its
    // count), never the header, the exit button or the pictures.
    Engine::MirroredNodes mirroredRows;

private:
    Engine::SceneNode* root;
    Engine::SceneNode* body;
    Engine::Vec2 designSize;
    Engine::Vec2 size;
    Engine::TweenHandle scaleAnim;
};

}  // namespace Vandelorp::DialogsScreen
