/*
 * Shared behaviour of the rooms' chests: a chest picture plus a reward node that carries the item.
 * Clear puts everything in the closed state, and ShowOpened swaps the pictures, then grows the
 * reward node from nothing. The chest counts as opened from the start of that animation, not from
 * its end.
 */
#include "rooms/room_chest.h"

#include "engine/sprite_node.h"
#include "engine/tween.h"
#include "engine/tween_manager.h"
#include "rooms/room_art.h"
#include "rooms/room_style.h"

namespace Vandelorp::GameScreen {

using namespace Engine;
using Utils::Constants;

RoomChest::RoomChest(std::string name, TweenManager& tweens_, const RoomArt& art_, const Look& look)
    : SceneNode(std::move(name)), art(art_), tweens(tweens_) {
    chest = RoomStyle::AddSprite(*this, "Chest", art.chestClosed, look.chestWidth);
    reward = CreateChild<SceneNode>("Reward");
    reward->SetLocalPosition(look.itemPosition);
    item = reward->CreateChild<SpriteNode>(look.itemName);
    item->SetSize({look.itemSize, look.itemSize});
    item->SetPreserveAspect(true);
    // Clear uses chest, reward and item without checks, so it comes after all three exist.
    RoomChest::Clear();
}

void RoomChest::Clear() {
    // Stopped first, or a running animation would go on changing the scale that is reset below.
    rewardAnim.Kill();
    chest->SetSprite(art.chestClosed);
    item->SetSprite({});
    reward->SetLocalScale(1.0f);
    reward->SetActive(false);
    isOpened = false;
}

void RoomChest::ShowOpened(RewardType rewardType, const Sprite& none, std::function<void()> onComplete) {
    chest->SetSprite(art.chestOpened);
    switch (rewardType) {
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
            item->SetSprite(none);
            break;
    }
    isOpened = true;
    // Set to zero before the node becomes active, so the item is not seen at full size first.
    reward->SetLocalScale(0.0f);
    reward->SetActive(true);
    rewardAnim.Kill();
    // OutBack carries the scale a little past 1 before it settles there, which makes the item pop.
    rewardAnim = tweens.Play(Tween::ScaleTo(*reward, 1.0f, REWARD_SHOW_DURATION)
                                 .SetEase(Ease::OutBack)
                                 .SetGroup(Constants::TWEEN_ID_BOARD_GENERIC)
                                 .OnComplete([onComplete = std::move(onComplete)] {
                                     // The callback may be empty, as it is for the chest room's
                                     // chests.
                                     if (onComplete) onComplete();
                                 }));
}

}  // namespace Vandelorp::GameScreen
