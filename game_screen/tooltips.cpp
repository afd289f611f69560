/*
 * Shows one of two tips in a single shared bubble whose tail points at a dash button. Show tells
 * the header and the dash, gets the point to aim at from the dash, then fills, sizes and places
 * the bubble; Hide tells both that the tip is gone. Each showing is counted in the player data and
 * saved. Until Init supplies the collaborators, Show and OnLanguageChanged do nothing.
 */
#include "game_screen/tooltips.h"

#include <algorithm>

#include "content/assets_manager.h"
#include "data/data_manager.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/shape_node.h"
#include "engine/sprite_node.h"
#include "engine/text_node.h"
#include "engine/view_fit.h"
#include "game_screen/dash.h"
#include "game_screen/game_screen_art.h"
#include "game_screen/game_screen_nav.h"

namespace Vandelorp::GameScreen {

using namespace Engine;
using Utils::Constants;

namespace {
constexpr Vec2 TAIL_SIZE{0.8f, 0.5f};
constexpr float TAIL_LIFT = 0.2f;
// The bubble's lower edge lies 0.43 above the tail's point while the tail is 0.5 tall, so they
// overlap by 0.07 and no gap shows. The lifts and the margin are in tip units and are multiplied
// by the scale.
constexpr float BUBBLE_LIFT = 0.43f;
constexpr float EDGE_MARGIN = 0.5f;
constexpr float TEXT_PAD = 0.3f;
}  // namespace

Tooltips::Tooltips() : SceneNode(NODE_NAME) {
    background = CreateChild<ShapeNode>("Background", ShapeKind::Rectangle, Vec2{1, 1});
    background->SetColor(Color::FromBytes(0, 0, 0, 110));
    background->SetLocalPosition(Vec3{0, 0, 1});
    tip = CreateChild<ShapeNode>("Tip", ShapeKind::RoundedRectangle, OUT_OF_MOVES_SIZE);
    tip->SetCornerRadius(0.55f);
    tip->SetColor(Color::White());
    // A child of the bubble, so it moves and scales with it. The tail is a sibling and has to be
    // scaled and placed separately.
    text = tip->CreateChild<TextNode>("Text");
    text->SetFontSize(0.72f);
    text->SetWrapping(true);
    text->SetBestFit(true, 0.3f);
    text->SetColor(Color::FromBytes(30, 42, 60));
    text->SetLocalPosition(Vec3{0, 0, -0.1f});
    tail = CreateChild<SpriteNode>("Tail");
    tail->SetSize(TAIL_SIZE);
    tail->SetPivot({0.5f, 0.0f});  // the point of the pointer is the node's position
    SetActive(false);
}

void Tooltips::Init(const Collaborators& collaborators, float scale) {
    // Collaborators holds references and so cannot be assigned; emplace builds it anew. Everything
    // it refers to must outlive this node.
    deps.emplace(collaborators);
    scaleValue = scale;
    tail->SetSprite(deps->art.tooltipTail);
    tip->SetLocalScale(scale);
    tail->SetLocalScale(scale);
    // The backdrop darkens the whole window.
    deps->engine.GetScene().FitToView(*background, [backdrop = background](const Camera& view) {
        ViewFit::Stretch(*backdrop, view.GetVisibleRectWorld());
    });
    // Set directly instead of through Hide, so the dash and the header are not told of a tip that
    // ended.
    isShowing = false;
    SetActive(false);
}

void Tooltips::Show(TooltipType type) {
    if (!deps) return;
    isShowing = true;
    shownType = type;
    deps->nav.OnShowTooltip();
    const Vec2 tailPoint = deps->dash.OnShowTooltip(type);
    // The tooltips node sits at the world origin, so world points are local ones.
    const Vec2 tailPos = tailPoint + Vec2{0, TAIL_LIFT * scaleValue};
    tail->SetLocalPosition(Vec3{tailPos, 0});
    Data::DataManager& data = deps->dataManager;
    // Any type other than OUT_OF_MOVES is treated as the customize tip, here and in
    // OnLanguageChanged.
    const Vec2 size = type == TooltipType::OUT_OF_MOVES ? OUT_OF_MOVES_SIZE : CUSTOMIZE_SIZE;
    if (type == TooltipType::OUT_OF_MOVES) {
        text->SetText(deps->assetsManager.GetLanguageString(OUT_OF_MOVES_TEXT_KEY));
        data.IncrementOutOfMovesTipShowCount();
    } else {
        text->SetText(deps->assetsManager.GetLanguageString(CUSTOMIZE_TEXT_KEY));
        isShownCustomizeTooltip = true;
        data.IncrementCustomizeTipShowCount();
    }
    data.SaveLocalData();
    tip->SetSize(size);
    // The padding is 0.3 on the left and right but 0.15 above and below: the 7 by 1.9 bubble
    // leaves 6.4 by 1.6 for text.
    text->SetBoxSize({size.x - 2 * TEXT_PAD, size.y - TEXT_PAD});
    const float halfWidth = deps->engine.GetCamera().GetHalfWidth();
    const float bubbleHalf = size.x * 0.5f * scaleValue;
    const float limit = halfWidth - EDGE_MARGIN * scaleValue;
    // The bubble follows the tail but stops at the margin. With a half width of 5, scale 1 and a
    // 7-wide bubble, x stays within -1 and 1, so a tail at 3 gets a bubble at 1 reaching to 4.5.
    // std::clamp needs its lower bound not above its upper one, which here takes a half width of
    // at least 4.
    const float x = std::clamp(tailPos.x, -limit + bubbleHalf, limit - bubbleHalf);
    const float y = tailPos.y + (size.y * 0.5f + BUBBLE_LIFT) * scaleValue;
    tip->SetLocalPosition(Vec3{x, y, 0});
    SetActive(true);
}

// The early return keeps the dash and the header from hearing of a hide without a show, so callers
// such as Clear need not check first.
void Tooltips::Hide() {
    if (!isShowing) return;
    if (deps) {
        deps->dash.OnHideTooltip();
        deps->nav.OnHideTooltip();
    }
    isShowing = false;
    SetActive(false);
}

// Hide leaves the customize flag set; only Clear resets it.
void Tooltips::Clear() {
    isShownCustomizeTooltip = false;
    Hide();
}

// Show sets the words but not the font, direction or alignment, and relies on this method for
// them. They are therefore applied even while no tip is up.
void Tooltips::OnLanguageChanged(bool isUseUniFont) {
    if (!deps) return;
    text->SetFont(deps->assetsManager.GetFontAsset(isUseUniFont ? Constants::FontType::ARIAL_UNICODE
                                                                : Constants::FontType::MUSEO_SANS_ROUNDED_900));
    // A right-to-left language's tip reads from the right: its lines are
    // set right to left and aligned there.
    const bool isRightToLeft = deps->assetsManager.GetIsCurrentLanguageRightToLeft();
    text->SetDirection(isRightToLeft ? Vandelorp::Engine::TextDirection::RightToLeft
                                     : Vandelorp::Engine::TextDirection::Auto);
    text->SetAlignment(
        isRightToLeft ? Vandelorp::Engine::HorizontalAlign::Right : Vandelorp::Engine::HorizontalAlign::Center,
        Vandelorp::Engine::VerticalAlign::Middle);
    // A hidden tip needs no new words, as Show fetches them each time.
    if (isShowing)
        text->SetText(deps->assetsManager.GetLanguageString(
            shownType == TooltipType::OUT_OF_MOVES ? OUT_OF_MOVES_TEXT_KEY : CUSTOMIZE_TEXT_KEY));
}

}  // namespace Vandelorp::GameScreen
