/*
 * Carries a dialog through its life: built inactive under a parent node, tied to its host by Init,
 * then grown and shrunk by Show and Hide. Two nodes split the scaling, root for the pop-in and
 * body for the fit to the safe area, so neither overwrites the other. Init has to come before Show
 * and Hide, which play their tweens through the host. The tweens' completion callbacks settle the
 * flags, and AcceptClick turns clicks away until then.
 */
#include "dialogs/dialog.h"

#include <algorithm>

#include "content/assets_manager.h"
#include "device/vibration_manager.h"
#include "dialogs/dialog_style.h"
#include "dialogs/dialogs_screen_manager.h"
#include "engine/text_node.h"
#include "engine/tween_manager.h"

namespace Vandelorp::DialogsScreen {

using namespace Engine;
using Utils::Constants;

Dialog::Dialog(std::string name, Vec2 s, SceneNode& parent) : designSize(s), size(s) {
    root = parent.CreateChild<SceneNode>(std::move(name));
    body = root->CreateChild<SceneNode>("Body");
    root->SetActive(false);
}

Dialog::~Dialog() {
    // The completion callbacks capture this, so the tween must not outlive the dialog.
    scaleAnim.Kill();
}

void Dialog::Init(DialogsScreenManager& host) {
    dialogsScreenManager = &host;
    audioManager = host.GetAudioManager();
    vibrationManager = host.GetVibrationManager();
    routines.SetScheduler(host.GetRoutineScheduler());
    // Needs the host stored above, since it asks it for the safe area.
    FitInParent();
    root->SetLocalScale(0.0f);
    root->SetActive(false);
    isTransitioning = false;
    isShowing = false;
}

void Dialog::FitInParent() {
    const Vec2 parentSize = dialogsScreenManager ? dialogsScreenManager->GetSafeAreaSize() : Vec2{};
    // Restarting from the design size keeps repeated fits from compounding.
    size = designSize;
    if (parentSize.x <= 0 || parentSize.y <= 0) return;
    // The tighter direction decides. A 1000 x 1200 design in a 1000 x 2000 area gives r = 1, so it
    // shrinks to 990 x 1188 and the body to 0.99.
    const float r = std::max(size.x / parentSize.x, size.y / parentSize.y);
    if (r > 0.99f) size = size * (0.99f / r);
    body->SetLocalScale(size.x / designSize.x);
}

void Dialog::Show() {
    isTransitioning = true;
    root->SetActive(true);
    // Ends a hide still under way, whose callback would otherwise deactivate the root that is now
    // being shown.
    scaleAnim.Kill();
    scaleAnim = dialogsScreenManager->GetTweens().Play(
        Tween::ScaleTo(*root, 1.0f, Constants::DIALOG_ANIM_DURATION).SetEase(Ease::OutBack).OnComplete([this] {
            isTransitioning = false;
            isShowing = true;
        }));
}

void Dialog::Hide() {
    isTransitioning = true;
    // Cleared at once, while the node stays active until the shrink ends so that the animation can
    // be seen.
    isShowing = false;
    scaleAnim.Kill();
    scaleAnim = dialogsScreenManager->GetTweens().Play(
        Tween::ScaleTo(*root, 0.0f, Constants::DIALOG_ANIM_DURATION).SetEase(Ease::Linear).OnComplete([this] {
            root->SetActive(false);
            isTransitioning = false;
        }));
}

void Dialog::Update(float) {}

void Dialog::OnLanguageChanged(bool) {}

void Dialog::OnRAAvailabilityChanged(bool) {}

bool Dialog::IsActive() const {
    return root->IsActive();
}

bool Dialog::AcceptClick() {
    if (isTransitioning) return false;
    Vibrate();
    return true;
}

void Dialog::Vibrate() {
    if (vibrationManager) vibrationManager->Vibrate();
}

// The Unicode face overrides type. Without a text, host or assets manager the label keeps its
// font.
void Dialog::SetTextFont(TextNode* text, Constants::FontType type, bool isUseUniFont) const {
    if (!text || !dialogsScreenManager) return;
    const Content::AssetsManager* assets = dialogsScreenManager->GetAssetsManager();
    if (!assets) return;
    text->SetFont(assets->GetFontAsset(isUseUniFont ? Constants::FontType::ARIAL_UNICODE : type));
}

void Dialog::SetLanguageText(TextNode* text, const std::string& key, Constants::FontType type,
                             bool isUseUniFont) const {
    if (!text || !dialogsScreenManager) return;
    const Content::AssetsManager* assets = dialogsScreenManager->GetAssetsManager();
    if (!assets) return;
    text->SetText(assets->GetLanguageString(key));
    SetTextFont(text, type, isUseUniFont);
}

void Dialog::SetBodyTextFont(TextNode* text, bool isUseUniFont) const {
    SetTextFont(text, DialogStyle::BODY_FONT, isUseUniFont);
}

}  // namespace Vandelorp::DialogsScreen
