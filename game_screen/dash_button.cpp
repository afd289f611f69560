#include "game_screen/dash_button.h"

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
constexpr float BADGE_SIZE = 0.92f;

const Sprite& PictureOf(DashButton::DashButtonType type, const GameScreenArt& art) {
    using T = DashButton::DashButtonType;
    switch (type) {
        case T::PAUSE: return art.dashPause;
        case T::CUSTOMIZE: return art.dashCustomize;
        case T::CHEST: return art.dashChest;
        case T::SHUFFLE: return art.dashShuffle;
        case T::HINT: break;
    }
    return art.dashHint;
}
}  // namespace

std::string DashButton::NameOf(DashButtonType type) {
    switch (type) {
        case DashButtonType::PAUSE: return "DashButtonPause";
        case DashButtonType::CUSTOMIZE: return "DashButtonCustomize";
        case DashButtonType::CHEST: return "DashButtonChest";
        case DashButtonType::SHUFFLE: return "DashButtonShuffle";
        case DashButtonType::HINT: break;
    }
    return "DashButtonHint";
}

DashButton::DashButton(DashButtonType t, const GameScreenArt& art) : SceneNode(NameOf(t)), type(t) {
    SetHittable(true);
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
        key->SetLocalPosition(Vec2{(static_cast<float>(i) - 1.0f) * KEY_STEP, 0});
        chestKeyArray[static_cast<std::size_t>(i)] = key;
    }
    chestKeysContainer->SetActive(t == DashButtonType::CHEST);

    countBadge = CreateChild<SpriteNode>("CountBadge", art.countBadge);
    static_cast<SpriteNode*>(countBadge)->SetSize({BADGE_SIZE, BADGE_SIZE});
    static_cast<SpriteNode*>(countBadge)->SetBakeToDrawnSize(true);
    countBadge->SetLocalPosition(Vec3{BADGE_POS, 0.1f});
    countText = countBadge->CreateChild<TextNode>("CountText");
    countText->SetFontSize(0.5f);
    countText->SetBoxSize({0.78f, 0.6f});
    countText->SetBestFit(true, 0.22f);
    countText->SetColor(Color::White());
    countText->SetLocalPosition(Vec3{0, 0.02f, -0.1f});
    countBadge->SetActive(t == DashButtonType::SHUFFLE || t == DashButtonType::HINT);
}

void DashButton::SetDimmed(bool isDimmed) {
    background->SetColor(isDimmed ? Color::FromBytes(120, 120, 120) : Color::White());
}

void DashButton::SetFont(std::shared_ptr<FontFace> font) { countText->SetFont(std::move(font)); }

}  // namespace Vandelorp::GameScreen
