#include "rooms/free_gift_room_chest.h"

#include "engine/sprite_node.h"
#include "engine/tween.h"
#include "engine/tween_manager.h"
#include "rooms/room_art.h"
#include "rooms/room_style.h"

namespace Vandelorp::GameScreen {

using namespace Engine;
using Utils::Constants;

FreeGiftRoomChest::FreeGiftRoomChest(TweenManager& tweens_, const RoomArt& art_)
    : SceneNode(NODE_NAME), tweens(tweens_), art(art_) {
    chest = RoomStyle::AddSprite(*this, "Chest", art.chestClosed, CHEST_WIDTH);
    reward = CreateChild<SceneNode>("Reward");
    reward->SetLocalPosition(Vec3{0, 1.5f, -0.1f});
    icon = reward->CreateChild<SpriteNode>("Icon");
    icon->SetSize({ICON_SIZE, ICON_SIZE});
    icon->SetPreserveAspect(true);
    Clear();
}

void FreeGiftRoomChest::Clear() {
    rewardAnim.Kill();
    chest->SetSprite(art.chestClosed);
    icon->SetSprite({});
    reward->SetLocalScale(1.0f);
    reward->SetActive(false);
    isOpened = false;
}

void FreeGiftRoomChest::Open(RewardType rewardType, std::function<void()> onComplete) {
    chest->SetSprite(art.chestOpened);
    switch (rewardType) {
        case RewardType::HINT:
            icon->SetSprite(art.rewardHint);
            break;
        case RewardType::SHUFFLE:
            icon->SetSprite(art.rewardShuffle);
            break;
        case RewardType::WALLPAPER:
            icon->SetSprite(art.rewardWallpaper);
            break;
        case RewardType::NONE:
            icon->SetSprite({});
            break;
    }
    reward->SetLocalScale(0.0f);
    reward->SetActive(true);
    isOpened = true;
    rewardAnim.Kill();
    rewardAnim = tweens.Play(Tween::ScaleTo(*reward, 1.0f, REWARD_SHOW_DURATION)
                                 .SetEase(Ease::OutBack)
                                 .SetGroup(Constants::TWEEN_ID_BOARD_GENERIC)
                                 .OnComplete([onComplete = std::move(onComplete)] {
                                     if (onComplete) onComplete();
                                 }));
}

}  // namespace Vandelorp::GameScreen
