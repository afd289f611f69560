/*
 * Builds a dash button as a node with a background picture, a row of three key slots and a count
 * badge made of shadow, rim, fill and text. The constructor makes these parts for whatever type it
 * is given and then switches the slots and the badge on or off by type, so the setters work on a
 * button of any type without null checks. SetCountText holds the badge's whole layout and colours,
 * and SetDimmed goes through it again, with isBadgeDimmed as the state they share.
 */
#include "game_screen/dash_button.h"

#include <algorithm>

#include "engine/shape_node.h"
#include "engine/sprite_node.h"
#include "engine/text_node.h"
#include "game_screen/dash_button_chest_key.h"
#include "game_screen/game_screen_art.h"

namespace Vandelorp::GameScreen {

using namespace Engine;

namespace {
constexpr float KEY_SIZE = 0.66f;
constexpr float KEY_STEP = 0.7f;
constexpr Vec2 KEYS_POS{0, -1.02f};
constexpr Vec2 BADGE_POS{0.88f, 0.9f};
constexpr float BADGE_SIZE = 0.86f;
constexpr float BADGE_WIDE_WIDTH = 1.08f;
constexpr float BADGE_FREE_WIDTH = 1.5f;
// A longer word for "FREE" widens the pill up to this, its right end kept where the narrowest pill's is.
constexpr float BADGE_FREE_MAX_WIDTH = 2.3f;
constexpr float BADGE_TEXT_PAD = 0.16f;      // each side of the word inside the fill
constexpr float BADGE_MEASURE_PPU = 100.0f;  // pixels per unit the word is measured at
constexpr float BADGE_RIM = 0.09f;

// HINT leaves the switch and shares the final return, so a value outside the enum also gets the
// hint picture. NameOf falls back in the same way.
const Sprite& PictureOf(DashButton::DashButtonType type, const GameScreenArt& art) {
    using T = DashButton::DashButtonType;
    switch (type) {
        case T::PAUSE:
            return art.dashPause;
        case T::CUSTOMIZE:
            return art.dashCustomize;
        case T::CHEST:
            return art.dashChest;
        case T::SHUFFLE:
            return art.dashShuffle;
        case T::HINT:
            break;
    }
    return art.dashHint;
}
}  // namespace

std::string DashButton::NameOf(DashButtonType type) {
    switch (type) {
        case DashButtonType::PAUSE:
            return "DashButtonPause";
        case DashButtonType::CUSTOMIZE:
            return "DashButtonCustomize";
        case DashButtonType::CHEST:
            return "DashButtonChest";
        case DashButtonType::SHUFFLE:
            return "DashButtonShuffle";
        case DashButtonType::HINT:
            break;
    }
    return "DashButtonHint";
}

DashButton::DashButton(DashButtonType t, const GameScreenArt& art) : SceneNode(NameOf(t)), type(t) {
    SetHittable(true);
    // The area is centred on the node, from -1.225 to 1.225 on both axes, the same square as the
    // picture.
    SetHitArea({-SIZE * 0.5f, -SIZE * 0.5f, SIZE, SIZE});
    background = CreateChild<SpriteNode>("Background", PictureOf(t, art));
    background->SetSize({SIZE, SIZE});
    background->SetBakeToDrawnSize(true);
    background->SetLocalPosition(Vec3{0, 0, 0.2f});

    chestKeysContainer = CreateChild<SceneNode>("ChestKeys");
    chestKeysContainer->SetLocalPosition(Vec3{KEYS_POS, 0.1f});
    for (int i = 0; i < 3; ++i) {
        auto* key = chestKeysContainer->CreateChild<DashButtonChestKey>("DashButtonChestKey" + std::to_string(i + 1),
                                                                        art.keyVacant, art.keyOccupied);
        key->SetSize({KEY_SIZE, KEY_SIZE});
        // The centres fall at -0.7, 0 and 0.7; with keys 0.66 wide, neighbours are 0.04 apart.
        key->SetLocalPosition(Vec2{(static_cast<float>(i) - 1.0f) * KEY_STEP, 0});
        chestKeyArray[static_cast<std::size_t>(i)] = key;
    }
    chestKeysContainer->SetActive(t == DashButtonType::CHEST);

    // The count sits on a pill: a disc for a number, wider and green for "FREE".
    countBadge = CreateChild<SceneNode>("CountBadge");
    countBadge->SetLocalPosition(Vec3{BADGE_POS, 0.1f});
    badgeShadow = countBadge->CreateChild<ShapeNode>("Shadow", ShapeKind::RoundedRectangle);
    badgeShadow->SetColor(Color::FromBytes(0, 0, 0, 60));
    badgeShadow->SetLocalPosition(Vec3{0, -0.05f, 0.3f});
    badgeRim = countBadge->CreateChild<ShapeNode>("Rim", ShapeKind::RoundedRectangle);
    badgeRim->SetColor(Color::White());
    badgeRim->SetLocalPosition(Vec3{0, 0, 0.2f});
    badgeFill = countBadge->CreateChild<ShapeNode>("Fill", ShapeKind::RoundedRectangle);
    badgeFill->SetLocalPosition(Vec3{0, 0, 0.1f});
    countText = countBadge->CreateChild<TextNode>("CountText");
    countText->SetFontSize(0.48f);
    countText->SetBestFit(true, 0.22f);
    countText->SetColor(Color::White());
    countText->SetLocalPosition(Vec3{0, 0.02f, 0});
    SetCountText("");
    countBadge->SetActive(t == DashButtonType::SHUFFLE || t == DashButtonType::HINT);
}

void DashButton::SetDimmed(bool isDimmed) {
    const Color tint = isDimmed ? Color::FromBytes(120, 120, 120) : Color::White();
    background->SetColor(tint);
    for (DashButtonChestKey* key : chestKeyArray) key->SetColor(tint);
    // Stored before the call below, because SetCountText reads it to pick the badge's colours.
    isBadgeDimmed = isDimmed;
    SetCountText(countText->GetText());
}

void DashButton::SetCountText(const std::string& text) {
    countText->SetText(text);
    // Text that does not start with an ASCII digit counts as the free word, in whatever language
    // it is. Empty text is treated as a number. So "3" gives a width of 0.86, "120" gives 1.08.
    const bool isFree = !text.empty() && (text[0] < '0' || text[0] > '9');
    float width = isFree ? BADGE_FREE_WIDTH : text.size() >= 3 ? BADGE_WIDE_WIDTH : BADGE_SIZE;
    if (isFree && countText->GetFont()) {
        countText->SetBoxSize({});  // measured whole, unshrunk
        const float word = countText->Measure(BADGE_MEASURE_PPU).x;
        // A word 1.4 wide gives 1.4 + 2 * (0.09 + 0.16) = 1.9. Up to 1.0 the pill stays at 1.5;
        // above 1.8 it stops at 2.3, and the text box set at the end, with best fit on, has to
        // hold the word.
        width = std::clamp(word + 2 * (BADGE_RIM + BADGE_TEXT_PAD), BADGE_FREE_WIDTH, BADGE_FREE_MAX_WIDTH);
    }
    // The right end is 0.88 + 0.75 = 1.63. A pill 1.9 wide is centred at 1.63 - 0.95 = 0.68 and so
    // grows to the left, while for the narrower number pills min keeps the centre at 0.88.
    const float rightEnd = BADGE_POS.x + BADGE_FREE_WIDTH / 2;
    countBadge->SetLocalPosition(Vec3{std::min(BADGE_POS.x, rightEnd - width / 2), BADGE_POS.y, 0.1f});
    const Vec2 fill{width - 2 * BADGE_RIM, BADGE_SIZE - 2 * BADGE_RIM};
    badgeShadow->SetSize({width, BADGE_SIZE});
    badgeShadow->SetCornerRadius(BADGE_SIZE * 0.5f);
    badgeRim->SetSize({width, BADGE_SIZE});
    badgeRim->SetCornerRadius(BADGE_SIZE * 0.5f);
    badgeFill->SetSize(fill);
    badgeFill->SetCornerRadius(fill.y * 0.5f);
    Color color = isFree ? Color::FromBytes(46, 160, 67) : Color::FromBytes(232, 55, 74);
    // 0.47 is about 120 / 255, so the fill darkens as much as the rim and the picture do.
    if (isBadgeDimmed) color = Color{color.r * 0.47f, color.g * 0.47f, color.b * 0.47f, 1};
    badgeFill->SetColor(color);
    badgeRim->SetColor(isBadgeDimmed ? Color::FromBytes(120, 120, 120) : Color::White());
    countText->SetBoxSize({fill.x - 0.06f, fill.y});
}

// The badge is not laid out again here: set the count text after the font, so that a word is
// measured with the new one.
void DashButton::SetFont(std::shared_ptr<FontFace> font) {
    countText->SetFont(std::move(font));
}

}  // namespace Vandelorp::GameScreen
