/*
 * Builds the nodes the rooms have in common and answers questions about the node tree. The Add
 * functions create a child of the given parent, which owns it, and hand back a plain pointer for
 * further set-up. Sizes are in world units except for buttons, which are laid out in canvas units
 * and scaled down as a whole.
 */
#include "rooms/room_style.h"

#include <algorithm>

#include "dialogs/dialog_button.h"
#include "engine/camera.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/sprite_node.h"
#include "engine/text_node.h"
#include "engine/view_fit.h"

namespace Vandelorp::GameScreen {

using namespace Engine;

TextNode* RoomStyle::AddText(SceneNode& parent, const std::string& name, float fontSize, Vec2 box, Color color) {
    auto* text = parent.CreateChild<TextNode>(name);
    text->SetFontSize(fontSize);
    text->SetBoxSize(box);
    text->SetBestFit(true, fontSize * 0.45f);
    text->SetColor(color);
    return text;
}

DialogsScreen::DialogButton* RoomStyle::AddButton(SceneNode& parent, const std::string& name, Vec2 canvasSize,
                                                  Color color) {
    auto* button = parent.CreateChild<DialogsScreen::DialogButton>(name, canvasSize, color, 48);
    // The label is a child of the button and shrinks with it, so its numbers below stay in canvas
    // units. A 400 x 160 button covers 5 x 2 world units under an unscaled parent, with a label of
    // size 64 in a 320 x 96 box.
    button->SetLocalScale(1.0f / CANVAS_PER_WORLD);
    auto* label = button->CreateChild<TextNode>(LABEL);
    label->SetFontSize(canvasSize.y * 0.4f);
    label->SetBoxSize({canvasSize.x - 80, canvasSize.y * 0.6f});
    label->SetBestFit(true, canvasSize.y * 0.18f);
    label->SetColor(Color::White());
    label->SetShadow({0, -5}, Color{0, 0, 0, 0.22f});
    label->SetLocalPosition(button->GetFaceCenter());
    return button;
}

TextNode* RoomStyle::GetLabel(SceneNode& button) {
    // Looks at direct children, and the name must match along with the type, so another text on
    // the button is not taken for its label.
    for (const auto& child : button.GetChildren())
        if (child->GetName() == LABEL)
            if (auto* text = dynamic_cast<TextNode*>(child.get())) return text;
    return nullptr;
}

SpriteNode* RoomStyle::AddSprite(SceneNode& parent, const std::string& name, const Sprite& sprite, float width) {
    auto* node = parent.CreateChild<SpriteNode>(name, sprite);
    // The cast keeps the division from being done in whole numbers: a 200 x 100 picture has aspect
    // 0.5, and at width 4 is 2 high. An invalid sprite becomes a square.
    const float aspect = sprite.IsValid() ? static_cast<float>(sprite.GetHeight()) / sprite.GetWidth() : 1.0f;
    node->SetSize({width, width * aspect});
    return node;
}

SpriteNode* RoomStyle::AddBackground(SceneNode& parent, const std::string& name, const Sprite& sprite, Scene& scene) {
    auto* node = parent.CreateChild<SpriteNode>(name, sprite);
    const float aspect = sprite.IsValid() ? static_cast<float>(sprite.GetHeight()) / sprite.GetWidth() : 0.0f;
    // Cover the window: the picture's shorter side (relative to the window) fills it.
    scene.FitToView(*node, [node, aspect](const Camera& view) {
        ViewFit::Stretch(*node, view.GetVisibleRectWorld());
        // CoverSize works from the size Stretch has just left, so the order matters. The aspect
        // was taken once above and does not follow a later change of picture.
        node->SetSize(ViewFit::CoverSize(node->GetSize(), aspect));
    });
    // Drawn once at its screen size, then blitted unscaled every frame.
    node->SetBakeToDrawnSize(true);
    return node;
}

void RoomStyle::PlaceAtScreenDepth(SceneNode& part, const SceneNode& room) {
    SceneNode* screen = room.GetParent();
    // A part that is already the room's sibling is left alone, so a second call does not add the
    // room's position twice.
    if (!screen || part.GetParent() == screen) return;
    const Vec3 r = room.GetLocalPosition();
    const Vec3 p = part.GetLocalPosition();
    part.SetParent(screen);
    // Positions are simply added: a part at z 2 in a room at z 3 ends at z 5. The room's scale is
    // not carried over, and later moves of the room do not reach the part.
    part.SetLocalPosition(Vec3{r.x + p.x, r.y + p.y, r.z + p.z});
    part.SetName(room.GetName() + part.GetName());
}

bool RoomStyle::IsInside(const SceneNode* node, const SceneNode& root) {
    for (; node; node = node->GetParent())
        if (node == &root) return true;
    return false;
}

SceneNode* RoomStyle::FindNamed(SceneNode* node, const std::string& part) {
    for (; node; node = node->GetParent())
        if (node->GetName().find(part) != std::string::npos) return node;
    return nullptr;
}

}  // namespace Vandelorp::GameScreen
