/*
 * Builds the parts that dialogs share, such as panels, header bands, texts, buttons and framed
 * previews, as child nodes of a given parent. The parent's tree owns the nodes, and the returned
 * pointers only let the caller adjust them. Within a function the order of creation is the
 * stacking order, so shadows and frames come before what lies on them. Positions count from the
 * parent's centre with y up. Texts get size, box and colour here but no font or wording, which
 * Dialog's text methods can supply.
 */
#include "dialogs/dialog_style.h"

#include "dialogs/dialog_art.h"
#include "dialogs/dialog_button.h"
#include "engine/mirror.h"
#include "engine/shape_node.h"
#include "engine/sprite_node.h"
#include "engine/text_node.h"

namespace Vandelorp::DialogsScreen {

using namespace Engine;

ShapeNode* DialogStyle::AddPanel(SceneNode& parent, Vec2 size, Color color) {
    // Three widening, fainter layers below the panel read as a soft shadow.
    const struct { float grow, drop, alpha; } layers[] = {{36, 34, 0.06f}, {20, 24, 0.08f}, {6, 14, 0.12f}};
    int i = 0;
    for (const auto& l : layers) {
        auto* shadow = parent.CreateChild<ShapeNode>("PanelShadow" + std::to_string(i++), ShapeKind::RoundedRectangle,
                                                     Vec2{size.x + l.grow, size.y + l.grow});
        // Half the growth is what sticks out on each side, so adding it to the radius keeps the
        // corners concentric with the panel's.
        shadow->SetCornerRadius(PANEL_RADIUS + l.grow / 2);
        shadow->SetColor(Color{0.04f, 0.07f, 0.2f, l.alpha});
        // The layers are siblings of the panel, not its children, so moving the returned panel
        // later would leave its shadow behind.
        shadow->SetLocalPosition(Vec3{0, -l.drop, 0});
    }
    auto* panel = parent.CreateChild<ShapeNode>("Panel", ShapeKind::RoundedRectangle, size);
    panel->SetCornerRadius(PANEL_RADIUS);
    panel->SetColor(color);
    return panel;
}

SceneNode* DialogStyle::AddHeaderBand(SceneNode& parent, Vec2 panelSize, float height, Color color) {
    auto* band = parent.CreateChild<SceneNode>("HeaderBand");
    // Puts the band's top edge on that of a panel centred in parent: a panel 1000 high with a band
    // of 160 gives y = 420, and 420 + 80 = 500.
    band->SetLocalPosition(Vec2{0, panelSize.y / 2 - height / 2});
    auto* top = band->CreateChild<ShapeNode>("HeaderBandTop", ShapeKind::RoundedRectangle, Vec2{panelSize.x, height});
    top->SetCornerRadius(PANEL_RADIUS);
    top->SetColor(color);
    // Squares off the rounded lower corners, so that the band ends in a straight edge across the
    // panel. It overlaps the top shape, so a translucent colour would show a darker strip there.
    auto* lower =
        band->CreateChild<ShapeNode>("HeaderBandLower", ShapeKind::Rectangle, Vec2{panelSize.x, PANEL_RADIUS});
    lower->SetColor(color);
    lower->SetLocalPosition(Vec2{0, -height / 2 + PANEL_RADIUS / 2});
    // A lighter sheen across the band's upper part.
    auto* sheen = band->CreateChild<ShapeNode>("HeaderBandSheen", ShapeKind::RoundedRectangle,
                                               Vec2{panelSize.x - 90, height * 0.34f});
    // Half the sheen's height of 0.34, which makes its ends fully round.
    sheen->SetCornerRadius(height * 0.17f);
    sheen->SetColor(Color{1, 1, 1, 0.1f});
    sheen->SetLocalPosition(Vec2{0, height * 0.24f});
    return band;
}

TextNode* DialogStyle::AddText(SceneNode& parent, const std::string& name, float fontSize, Vec2 box, Color color) {
    auto* text = parent.CreateChild<TextNode>(name);
    text->SetFontSize(fontSize);
    text->SetBoxSize(box);
    // Lets a long translation shrink to fit its box, down to 45 % of the size: 100 may become 45.
    text->SetBestFit(true, fontSize * 0.45f);
    text->SetColor(color);
    return text;
}

TextNode* DialogStyle::AddBodyText(SceneNode& parent, const std::string& name, Vec2 box) {
    TextNode* text = AddText(parent, name, BODY_FONT_SIZE, box, BODY_COLOR);
    text->SetWrapping(true);
    return text;
}

DialogButton* DialogStyle::AddButton(SceneNode& parent, const std::string& name, Vec2 size, Color color,
                                     const std::string& labelName) {
    auto* button = parent.CreateChild<DialogButton>(name, size, color, 48);
    // An empty name gives a button without a label. Otherwise the name matters later, because
    // FindLabel finds the label by it.
    if (!labelName.empty()) {
        // A button of 400 x 120 gets a label of size 50.4 in a box of 320 x 86.4.
        TextNode* label = AddText(*button, labelName, size.y * 0.42f, {size.x - 80, size.y * 0.72f}, Color::White());
        label->SetShadow({0, -5}, Color{0, 0, 0, 0.22f});
        label->SetLocalPosition(button->GetFaceCenter());
    }
    return button;
}

DialogButton* DialogStyle::AddExitButton(SceneNode& parent, const DialogArt& art, Vec2 position) {
    auto* button = parent.CreateChild<DialogButton>("ExitButton", Vec2{EXIT_BUTTON_SIZE, EXIT_BUTTON_SIZE}, RED,
                                                    EXIT_BUTTON_SIZE / 2);
    // Must precede the placing of the cross, since GetFaceCenter is half the depth: 8 puts the
    // cross 4 units above the middle.
    button->SetDepth(8);
    button->SetBorder(EXIT_BORDER, Color::White());
    button->SetLocalPosition(position);
    SpriteNode* cross = AddIcon(*button, "Icon", art.closeIcon, EXIT_BUTTON_SIZE * 0.5f);
    cross->SetLocalPosition(button->GetFaceCenter());
    return button;
}

SpriteNode* DialogStyle::AddIcon(SceneNode& parent, const std::string& name, const Sprite& sprite, float size) {
    auto* icon = parent.CreateChild<SpriteNode>(name, sprite);
    icon->SetSize({size, size});
    icon->SetPreserveAspect(true);
    icon->SetBakeToDrawnSize(true);
    return icon;
}

// Turns a plain button into one with an icon beside its label. When no label has that name the
// icon is still added and null is returned, so callers must be ready for null.
TextNode* DialogStyle::DressVideoButton(DialogButton& button, const Sprite& videoIcon, const VideoButtonLayout& layout,
                                        MirroredNodes& rows, const std::string& labelName) {
    ButtonTints tints = button.GetTints();
    // White leaves the colours as they are, so the button looks the same while it is not
    // interactable.
    tints.disabled = Color::White();
    button.SetTints(tints);
    const float faceY = button.GetFaceCenter().y;
    TextNode* label = FindLabel(button, labelName);
    if (label) {
        label->SetBoxSize(layout.labelBox);
        label->SetLocalPosition(Vec2{50, faceY});
    }
    SpriteNode* video = AddIcon(button, "VideoIcon", videoIcon, layout.iconSize);
    video->SetLocalPosition(Vec2{layout.iconX, faceY});
    // Icon and label are both registered, because mirroring only one would lay it over the other.
    rows.Add(*video);
    if (label) rows.Add(*label);
    return label;
}

// Looks at direct children only. A child with the right name that is not a text is passed over and
// the search goes on.
TextNode* DialogStyle::FindLabel(SceneNode& button, const std::string& labelName) {
    for (const auto& child : button.GetChildren())
        if (child->GetName() == labelName)
            if (auto* text = dynamic_cast<TextNode*>(child.get())) return text;
    return nullptr;
}

// Stacks shadow, white frame and picture round the same x. For a 400 x 600 picture with frameWidth
// 10 and shadowGrow 20 the frame is 420 x 620 and the shadow 440 x 640, lowered by 20, so it shows
// 10 units at each side and 30 below.
SpriteNode* DialogStyle::AddFramedPreview(SceneNode& parent, Vec2 size, float y, float frameWidth, float shadowGrow,
                                          float cornerRadius) {
    auto* frameShadow =
        parent.CreateChild<ShapeNode>("PreviewShadow", ShapeKind::RoundedRectangle,
                                      Vec2{size.x + 2 * frameWidth + shadowGrow, size.y + 2 * frameWidth + shadowGrow});
    frameShadow->SetCornerRadius(cornerRadius + 6);
    frameShadow->SetColor(Color{0.04f, 0.07f, 0.2f, 0.16f});
    frameShadow->SetLocalPosition(Vec2{0, y - shadowGrow});
    auto* frame = parent.CreateChild<ShapeNode>("PreviewFrame", ShapeKind::RoundedRectangle,
                                                Vec2{size.x + 2 * frameWidth, size.y + 2 * frameWidth});
    frame->SetCornerRadius(cornerRadius);
    frame->SetColor(Color::White());
    frame->SetLocalPosition(Vec2{0, y});
    // Created without a sprite; the caller sets the picture on the returned node.
    auto* preview = parent.CreateChild<SpriteNode>("WPPreview");
    preview->SetSize(size);
    preview->SetLocalPosition(Vec2{0, y});
    return preview;
}

}  // namespace Vandelorp::DialogsScreen
