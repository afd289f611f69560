#include "rooms/chest_room_chest.h"

#include "engine/sprite_node.h"
#include "engine/tween.h"
#include "engine/tween_manager.h"
#include "rooms/room_art.h"
#include "rooms/room_style.h"

namespace Vandelorp::GameScreen {

using namespace Engine;
using Utils::Constants;

ChestRoomChest::ChestRoomChest(TweenManager& tweens_, const RoomArt& art_, int number)
    : SceneNode(std::string(NODE_NAME) + std::to_string(number)), tweens(tweens_), art(art_) {
    chest = RoomStyle::AddSprite(*this, "Chest", art.chestClosed, CHEST_WIDTH);
    reward = CreateChild<SceneNode>("Reward");
    // The item rises out of the open chest, in front of it.
    reward->SetLocalPosition(Vec3{0, 0.55f, -0.1f});
    item = reward->CreateChild<SpriteNode>("Item");
    item->SetSize({ITEM_SIZE, ITEM_SIZE});
    item->SetPreserveAspect(true);
    const Vec2 size = chest->GetSize();
    SetHittable(true);
    SetHitArea({-size.x / 2, -size.y / 2, size.x, size.y});
    Clear();
}

void ChestRoomChest::Clear() {
    rewardAnim.Kill();
    chest->SetSprite(art.chestClosed);
    item->SetSprite({});
    reward->SetLocalScale(1.0f);
    reward->SetActive(false);
    rewardType = RewardType::NONE;
    isOpened = false;
}

void ChestRoomChest::Open(RewardType type) {
    chest->SetSprite(art.chestOpened);
    switch (type) {
        case RewardType::HINT:
            item->SetSprite(art.rewardHint);
            break;
        case RewardType::SHUFFLE:
            item->SetSprite(art.rewardShuffle);
            break;
        case RewardType::WALLPAPER:
            item->SetSprite(art.rewardWallpaper);
            break;
        case RewardType::NONE:
            item->SetSprite(art.rewardNone);
            break;
    }
    rewardType = type;
    reward->SetLocalScale(0.0f);
    reward->SetActive(true);
    rewardAnim.Kill();
    rewardAnim = tweens.Play(Tween::ScaleTo(*reward, 1.0f, REWARD_SHOW_DURATION)
                                 .SetEase(Ease::OutBack)
                                 .SetGroup(Constants::TWEEN_ID_BOARD_GENERIC));
    isOpened = true;
}

}  // namespace Vandelorp::GameScreen
