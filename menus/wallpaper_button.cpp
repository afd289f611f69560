/*
 * Builds one thumbnail as a small tree of nodes and switches its look. The constructor creates the
 * shadow, frame, picture, check mark and badge once; later calls change only colours, sprites, the
 * font and active flags on them. Init ties the frame's click to the owning manager. A tap changes
 * nothing here: it hands the stored index to the manager, which answers through SetIsSelected. The
 * nodes hang in the panel's tree, so Destroy takes them out, not the destructor.
 */
#include "menus/wallpaper_button.h"

#include "core/constants.h"
#include "engine/button_node.h"
#include "engine/polyline_node.h"
#include "engine/shape_node.h"
#include "engine/sprite_node.h"
#include "engine/text_node.h"
#include "menus/wp_select_screen_manager.h"

namespace Vandelorp::WPSelectScreen {

using namespace Engine;
using Utils::Constants;

namespace {
constexpr float CORNER_RADIUS = 30;
constexpr Color SHADOW = Color{0.05f, 0.09f, 0.22f, 0.16f};
constexpr Color CHECK_COLOR = Color::FromBytes(84, 190, 70);

Color FromColor32(Utils::Color32 c) {
    return Color::FromBytes(c.r, c.g, c.b, c.a);
}
}  // namespace

WallpaperButton::WallpaperButton(SceneNode& panel) {
    root = panel.CreateChild<SceneNode>("WallpaperButton");
    // Eight units larger than the frame and 10 lower, so it shows 4 units at each side and 14
    // below (264 + 10 - 260), and nothing above. The positive z keeps it behind the frame.
    auto* shadow = root->CreateChild<ShapeNode>("Shadow", ShapeKind::RoundedRectangle, Vec2{SIZE.x + 8, SIZE.y + 8});
    shadow->SetCornerRadius(CORNER_RADIUS + 4);
    shadow->SetColor(SHADOW);
    shadow->SetLocalPosition(Vec3{0, -10, 1});

    outlineImage = root->CreateChild<ButtonNode>("Outline");
    outlineImage->SetSize(SIZE);
    outlineImage->SetCornerRadius(CORNER_RADIUS);
    outlineImage->SetColor(OUTLINE_NORMAL_COLOR);
    ButtonTints tints;
    tints.pressed = Color::FromBytes(214, 220, 232);
    outlineImage->SetTints(tints);

    iconImage = outlineImage->CreateChild<SpriteNode>("Icon");
    // Leaves 15 units of the frame visible left and right and 20 above and below; that border is
    // what shows the selection colour.
    iconImage->SetSize(ICON_SIZE);
    iconImage->SetBakeToDrawnSize(true);

    // The check mark of the selected wallpaper, on the frame's lower right corner.
    check = outlineImage->CreateChild<SceneNode>("Check");
    check->SetLocalPosition(Vec2{SIZE.x / 2 - 34, -SIZE.y / 2 + 34});
    check->CreateChild<ShapeNode>("Rim", ShapeKind::Circle, Vec2{96, 96})->SetColor(OUTLINE_SELECTED_COLOR);
    check->CreateChild<ShapeNode>("Disc", ShapeKind::Circle, Vec2{74, 74})->SetColor(CHECK_COLOR);
    auto* mark = check->CreateChild<PolylineNode>("Mark");
    mark->SetPoints({{-17, 1}, {-5, -12}, {18, 13}});
    mark->SetWidth(11);
    mark->SetColor(Color::White());

    // The "New" badge across the frame's upper right corner.
    newRT = outlineImage->CreateChild<SceneNode>("New");
    // The centre is at (94, 238), so the 150 by 70 badge sticks out 19 units to the right of the
    // frame and 13 above it. ApplyScroll's margins allow for this.
    newRT->SetLocalPosition(Vec2{SIZE.x / 2 - 56, SIZE.y / 2 - 22});
    auto* badgeShadow = newRT->CreateChild<ShapeNode>("Shadow", ShapeKind::RoundedRectangle, Vec2{150, 70});
    badgeShadow->SetCornerRadius(35);
    badgeShadow->SetColor(Color{0.05f, 0.09f, 0.22f, 0.14f});
    badgeShadow->SetLocalPosition(Vec2{0, -5});
    auto* badgeRim = newRT->CreateChild<ShapeNode>("Rim", ShapeKind::RoundedRectangle, Vec2{150, 70});
    badgeRim->SetCornerRadius(35);
    badgeRim->SetColor(Color::White());
    auto* badgeFace = newRT->CreateChild<ShapeNode>("Face", ShapeKind::RoundedRectangle, Vec2{136, 56});
    badgeFace->SetCornerRadius(28);
    badgeFace->SetColor(NEW_BADGE_COLOR);
    newText = newRT->CreateChild<TextNode>("Text");
    newText->SetFontSize(40);
    newText->SetBoxSize({124, 50});
    newText->SetBestFit(true, 20);
    newText->SetColor(Color::White());
    newText->SetText(NEW_BADGE_TEXT);

    check->SetActive(false);
    newRT->SetActive(false);
}

WallpaperButton::~WallpaperButton() = default;

void WallpaperButton::Init(WPSelectScreenManager& manager, int wallpaperIndex) {
    wpSelectScreenManager = &manager;
    outlineImage->SetOnClick([this] { OnClicked(); });
    // Only the flags are reset, not the nodes; this matches the unselected look the constructor
    // leaves behind.
    isUnlocked = false;
    isSelected = false;
    index = wallpaperIndex;
    root->SetName("WallpaperButton" + std::to_string(index));
}

void WallpaperButton::SetIsUnlockedAndIconSprite(bool unlocked, const Sprite& iconSprite, int buttonWPIndex, bool isNew,
                                                 bool isDarkMode) {
    isUnlocked = unlocked;
    // The tint is set on each call, so a thumbnail that had the mode's colour goes back to white
    // for other pictures.
    if (buttonWPIndex == Constants::WALLPAPER_BASIC_MIN_INDEX)
        iconImage->SetColor(
            FromColor32(isDarkMode ? Constants::WALLPAPER_COLOR_DARK : Constants::WALLPAPER_COLOR_LIGHT));
    else
        iconImage->SetColor(Color::White());
    iconImage->SetSprite(iconSprite);
    newRT->SetActive(isNew);
}

void WallpaperButton::SetIsSelected(bool selected) {
    // The early return also protects the badge: a refresh that passes false to an unselected
    // thumbnail leaves its badge up, and only a real change of selection, either way, takes it
    // down.
    if (selected == isSelected) return;
    isSelected = selected;
    outlineImage->SetColor(isSelected ? OUTLINE_SELECTED_COLOR : OUTLINE_NORMAL_COLOR);
    check->SetActive(isSelected);
    if (newRT->IsActive()) newRT->SetActive(false);
}

void WallpaperButton::OnClicked() {
    // The busy test keeps a second selection from starting while the manager's routine still waits
    // for a wallpaper to load.
    if (!isUnlocked || isSelected || !wpSelectScreenManager || wpSelectScreenManager->isBusy) return;
    wpSelectScreenManager->OnButtonClicked(index);
}

void WallpaperButton::SetBadgeFont(std::shared_ptr<FontFace> font) {
    newText->SetFont(std::move(font));
}

bool WallpaperButton::IsNewBadgeShown() const {
    return newRT->IsActive();
}

bool WallpaperButton::IsCheckShown() const {
    return check->IsActive();
}

void WallpaperButton::Destroy() {
    // The click handler captures this, and the owner may free the object right after this call
    // while the nodes live on until the frame ends, so the handler is cleared first.
    outlineImage->SetOnClick(nullptr);
    root->SetActive(false);
    root->Destroy();
}

}  // namespace Vandelorp::WPSelectScreen
