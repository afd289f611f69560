/*
 * Runs a visit to a single gift chest. Init builds the nodes once and leaves them hidden, Show
 * picks the look of the open button and reveals the room, and Hide resets it through Clear. A
 * click on the open button either pays at once or goes through a rewarded video, and both ways end
 * in GrantGift, which credits and saves the gift. The lose and continue buttons only ask the host
 * to close the room. Callbacks that finish late are matched to their visit by number.
 */
#include "rooms/free_gift_room.h"

#include <algorithm>
#include <cmath>

#include "core/log.h"
#include "data/data_manager.h"
#include "device/audio_manager.h"
#include "dialogs/dialog_art.h"
#include "dialogs/dialog_button.h"
#include "dialogs/dialogs_collaborators.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/sprite_node.h"
#include "engine/text_node.h"
#include "rooms/free_gift_room_chest.h"
#include "rooms/room_art.h"
#include "rooms/room_host.h"
#include "rooms/room_style.h"

namespace Vandelorp::GameScreen {

using namespace Engine;
using Utils::Constants;
using Utils::Log;
using FontType = Constants::FontType;

namespace {
constexpr Vec2 OPEN_SIZE{640, 160};
constexpr Vec2 LOSE_SIZE{440, 112};
constexpr Vec2 CONTINUE_SIZE{560, 150};
constexpr float LOSE_BUTTON_DROP = 2.0f;
}  // namespace

FreeGiftRoom::FreeGiftRoom(Utils::RandomSource& rng_) : SceneNode(NODE_NAME), rng(rng_) {
    // The draw reads rng, which is held by reference, so the random source must live as long as
    // the room uses this default roll.
    percentRoll = [this] { return rng.Percent(); };
    SetActive(false);
}

FreeGiftRoom::~FreeGiftRoom() {
    // The destructor body runs before the members are destroyed, so routines stop while the fields
    // they may use still exist.
    routines.StopAll();
}

bool FreeGiftRoom::Init(const RoomContext& context_, float scaleValue, float maxWidth, float maxHeight) {
    std::string error;
    if (!context_.Check(error)) {
        Log::Error("free gift room: " + error);
        return false;
    }
    // A repeated call with a valid context succeeds but changes nothing: the first context, scale
    // and size stay in force.
    if (isInitialized) return true;
    context = context_;
    Vandelorp::Engine::Engine& engine = *context.engine;
    routines.SetScheduler(engine.GetRoutines());
    const RoomArt& art = *context.art;
    const float s = scaleValue;
    const float H = maxHeight / 2;
    // Centre of a play area that begins at the header's lower edge and reaches down by maxHeight.
    // With the header ending at 8 and a height of 12, Y is 8 - 6 = 2.
    const float Y = context.layout.headerEndYPos - H;

    background = RoomStyle::AddBackground(*this, "Background", art.freeGiftRoomBackground, engine.GetScene());
    // Depth 2 for the backdrop, 1 for the sunburst and 0 for the rest stacks them from back to
    // front.
    background->SetLocalPosition(Vec3{0, 0, 2});

    sunray = CreateChild<SpriteNode>("Sunray", art.sunray);
    sunray->SetLocalPosition(Vec3{0, Y, 1});
    if (art.sunray.IsValid()) {
        // A sunburst smaller than the play area grows to cover it.
        const float rw = maxWidth / (art.sunray.GetWidth() / 100.0f);
        // Sizes are converted at 100 pixels to a unit. A picture of 1000 by 1000 pixels is 10 by
        // 10 units; in an area of 12 by 15 the ratios are 1.2 and 1.5, and the larger one covers
        // both directions.
        const float rh = maxHeight / (art.sunray.GetHeight() / 100.0f);
        if (rw > 1 || rh > 1) sunray->SetLocalScale(std::max(rw, rh));
    }

    titleText = RoomStyle::AddText(*this, "TitleText", 1.5f, {12.0f, 2.0f}, Color::White());
    titleText->SetShadow({0, -0.1f}, Color::FromBytes(80, 20, 90, 170));
    titleText->SetOutline(0.06f, Color::FromBytes(120, 40, 140));
    titleText->SetLocalPosition(Vec3{0, Y + 6.0f * s, 0});
    titleText->SetLocalScale(s);

    chest = CreateChild<FreeGiftRoomChest>(engine.GetTweens(), art);
    chest->SetLocalPosition(Vec3{0, Y, 0});
    chest->SetLocalScale(s);

    openChestButton = RoomStyle::AddButton(*this, OPEN_CHEST_BUTTON, OPEN_SIZE, RoomStyle::GREEN);
    openChestButton->SetLocalPosition(Vec3{0, Y - 5.5f * s, 0});
    openChestVideoIcon = openChestButton->CreateChild<SpriteNode>(
        "VideoIcon", DialogsScreen::DialogArt::PaintIcon(DialogsScreen::DialogIcon::VIDEO, 96));
    openChestVideoIcon->SetSize({84, 84});
    // The icon's centre is 90 in from the left edge of the face: -640 / 2 + 90 = -230 from the
    // middle.
    openChestVideoIcon->SetLocalPosition(openChestButton->GetFaceCenter() + Vec2{-OPEN_SIZE.x / 2 + 90, 0});
    loseChestButton = RoomStyle::AddButton(*this, LOSE_CHEST_BUTTON, LOSE_SIZE, RoomStyle::GREY);
    // The drop is not multiplied by s, so the centres of the two buttons stay 2 units apart on a
    // play area of any scale.
    loseChestButton->SetLocalPosition(Vec3{0, Y - 5.5f * s - LOSE_BUTTON_DROP, 0});
    continueButton = RoomStyle::AddButton(*this, CONTINUE_BUTTON, CONTINUE_SIZE, RoomStyle::ORANGE);
    // At scale 1 this is halfway between the other two buttons (5.5 and 7.5 below Y), whose place
    // it takes once the chest is open.
    continueButton->SetLocalPosition(Vec3{0, Y - 6.5f * s, 0});
    continueButton->SetActive(false);

    // Backdrop and sunburst lie behind the header band (the room's depth plus their own).
    RoomStyle::PlaceAtScreenDepth(*background, *this);
    RoomStyle::PlaceAtScreenDepth(*sunray, *this);
    // Set before the calls below, because Clear, the button mode and the language change skip
    // their work on the nodes while this is false.
    isInitialized = true;
    Clear();
    SetOpenChestButtonIsWatchVideoMode(true);
    OnLanguageChanged(isUseUniFont);
    SetShown(false);
    return true;
}

void FreeGiftRoom::Update(float deltaSeconds) {
    SceneNode::Update(deltaSeconds);
    if (!isInitialized) return;
    // fmod keeps the sign, so the angle runs from 0 down towards -360 and starts over instead of
    // growing without limit. A frame of 0.02 s turns it by -1 degree.
    sunray->SetLocalRotation(std::fmod(sunray->GetLocalRotation() + SUNRAY_DEGREES_PER_SECOND * deltaSeconds, 360.0f));
}

void FreeGiftRoom::Show() {
    if (!isInitialized) return;
    // This decides only how the button looks. The click asks again whether a video is ready, so
    // the two answers may differ.
    SetOpenChestButtonIsWatchVideoMode(context.IsRewardedAdReady());
    SetShown(true);
}

void FreeGiftRoom::Hide() {
    Clear();
    SetShown(false);
}

void FreeGiftRoom::SetShown(bool isShown) {
    SetActive(isShown);
    // Both pointers are null until Init has succeeded, and Hide may be called before that.
    if (background) background->SetActive(isShown);
    if (sunray) sunray->SetActive(isShown);
}

void FreeGiftRoom::Clear() {
    routines.StopAll();
    // Starts a new visit for the offer; EarnReward compares this visit's number before it shows
    // the continue button.
    videoOffer.NewVisit();
    rewardType = RewardType::NONE;
    if (!isInitialized) return;
    chest->Clear();
    ShowOpenAndLoseButtons(true);
    continueButton->SetActive(false);
    // A press left over from the last visit must not show when the buttons appear again.
    for (auto* button : {openChestButton, loseChestButton, continueButton}) button->SetPressed(false);
}

void FreeGiftRoom::SetOpenChestButtonIsWatchVideoMode(bool isWatchVideoMode) {
    isOpenChestButtonWatchVideoMode = isWatchVideoMode;
    if (!isInitialized) return;
    // The video picture leads the label: on its left, or on its right in a right-to-left language.
    const float side = context.IsRightToLeft() ? -1.0f : 1.0f;
    if (TextNode* label = RoomStyle::GetLabel(*openChestButton)) {
        context.SetText(*label, isWatchVideoMode ? "kWatchVideoAd" : "kOpen", FontType::MUSEO_SANS_ROUNDED_900,
                        isUseUniFont);
        // The video picture goes with the watch-video text only.
        label->SetBoxSize({OPEN_SIZE.x - (isWatchVideoMode ? 220.0f : 80.0f), OPEN_SIZE.y * 0.6f});
        // Beside the icon the box is 640 - 220 = 420 wide and its centre moves 55 away from the
        // icon. Without the icon it is 560 wide and centred.
        label->SetLocalPosition(openChestButton->GetFaceCenter() + Vec2{isWatchVideoMode ? 55.0f * side : 0.0f, 0});
        label->SetDirection(context.IsRightToLeft() ? Vandelorp::Engine::TextDirection::RightToLeft
                                                    : Vandelorp::Engine::TextDirection::Auto);
    }
    // Placed again on each call because the side can change with the language: -230 from the
    // middle when reading left to right, +230 otherwise.
    openChestVideoIcon->SetLocalPosition(openChestButton->GetFaceCenter() + Vec2{(-OPEN_SIZE.x / 2 + 90) * side, 0});
    openChestVideoIcon->SetActive(isWatchVideoMode);
}

void FreeGiftRoom::OnLanguageChanged(bool isUni) {
    // Kept even before Init, which later passes the stored value back in here to fill the texts.
    isUseUniFont = isUni;
    if (!isInitialized) return;
    context.SetText(*titleText, "kOpenFreeGift", FontType::MUSEO_SANS_ROUNDED_1000, isUni);
    // The open label follows readiness at this moment.
    SetOpenChestButtonIsWatchVideoMode(context.IsRewardedAdReady());
    if (TextNode* label = RoomStyle::GetLabel(*loseChestButton))
        context.SetText(*label, "kLoseChest", FontType::MUSEO_SANS_ROUNDED_900, isUni);
    if (TextNode* label = RoomStyle::GetLabel(*continueButton))
        context.SetText(*label, "kContinue", FontType::MUSEO_SANS_ROUNDED_900, isUni);
}

void FreeGiftRoom::ShowOpenAndLoseButtons(bool isShown) {
    openChestButton->SetActive(isShown);
    loseChestButton->SetActive(isShown);
}

// --- Touches ------------------------------------------------------------------

bool FreeGiftRoom::IsTouchable(const SceneNode& node) const {
    // Having a button's name is not enough: the node must also lie inside this room, so a node
    // with the same name elsewhere is refused.
    if (!isInitialized || !RoomStyle::IsInside(&node, *this)) return false;
    const std::string& name = node.GetName();
    for (const char* part : {OPEN_CHEST_BUTTON, LOSE_CHEST_BUTTON, CONTINUE_BUTTON})
        if (name.find(part) != std::string::npos) return true;
    return false;
}

void FreeGiftRoom::OnElementPressed(SceneNode* node) {
    // A null node is fine here, since dynamic_cast then yields null. Only the look changes; the
    // action waits for the click.
    if (auto* button = dynamic_cast<DialogsScreen::DialogButton*>(node); button && IsTouchable(*node))
        button->SetPressed(true);
}

void FreeGiftRoom::OnElementReleased(SceneNode* node) {
    if (auto* button = dynamic_cast<DialogsScreen::DialogButton*>(node); button && IsTouchable(*node))
        button->SetPressed(false);
}

void FreeGiftRoom::OnElementClicked(SceneNode* node) {
    if (!node || !IsTouchable(*node)) return;
    const std::string& name = node->GetName();
    if (name.find(OPEN_CHEST_BUTTON) != std::string::npos) {
        OnOpenChestButtonClicked();
    } else if (name.find(LOSE_CHEST_BUTTON) != std::string::npos) {
        OnLoseChestButtonClicked();
    } else if (name.find(CONTINUE_BUTTON) != std::string::npos) {
        OnContinueButtonClicked();
    }
}

// --- Opening ------------------------------------------------------------------

void FreeGiftRoom::OnOpenChestButtonClicked() {
    // The button is hidden while its video runs: one video per press.
    if (!isInitialized || chest->IsOpened() || context.IsShowingRewardedAd() || !openChestButton->IsActiveInHierarchy())
        return;
    context.Vibrate();
    // Hidden before either path starts, so a second click fails the hierarchy test above.
    ShowOpenAndLoseButtons(false);
    if (!context.IsRewardedAdReady()) {
        EarnReward();  // no video to watch: the gift is free
        return;
    }
    // The gift this video opens is the one of this visit, even if it is paid later.
    const int showCount = context.dataManager->GetFreeGiftShowCount();
    RoomVideoOffer::Answers answers;
    answers.onReward = [this] { EarnReward(); };
    // The count is captured by value. If it was 3 at the click, the late reward is the shuffle of
    // visit 3, even if the stored count has moved on.
    answers.onRewardAfterLeaving = [this, showCount] {
        // The watched video's gift is credited all the same.
        const RewardType gift = GrantGift(showCount);
        // Only the host is told. The chest and rewardType are left alone, because the visit they
        // belonged to is over.
        context.host->OnRoomRewardAfterLeaving(gift);
    };
    answers.onFail = [this] { ShowOpenAndLoseButtons(true); };
    answers.onNoReward = [this] {
        // With the chest already open the gift has been paid, so the buttons must not come back
        // and offer it again.
        if (!chest->IsOpened()) ShowOpenAndLoseButtons(true);
    };
    videoOffer.Show(*context.adsManager, Constants::ADS_RWD_PLACEMENT_FREE_CHEST, GetLifetime(), std::move(answers));
}

FreeGiftRoom::RewardType FreeGiftRoom::ChooseReward(int c, int w, const std::function<int()>& roll) {
    // The limit itself still counts: with w at 64 visit 4 gives a wallpaper, with w at 65 it gives
    // a hint.
    const bool isWallpaperLeft = w <= WALLPAPER_REWARD_MAX_UNLOCKED_INDEX;
    switch (c) {
        case 1:
        case 2:
        case 4:
        case 6:
            return isWallpaperLeft ? RewardType::WALLPAPER : RewardType::HINT;
        case 3:
            return RewardType::SHUFFLE;
        case 5:
            return RewardType::HINT;
        default:
            break;
    }
    if (c < FIRST_DRAWN_VISIT) return RewardType::HINT;  // 0 and negative counts
    // Rolls 1 to 20 give a wallpaper, 21 to 40 a shuffle and 41 to 100 a hint. Once the wallpapers
    // have run out, 1 to 20 falls through to the hint as well, which then has 80 of the 100
    // values.
    const int r = roll();
    if (r <= 20 && isWallpaperLeft) return RewardType::WALLPAPER;
    if (r >= 21 && r <= 40) return RewardType::SHUFFLE;
    return RewardType::HINT;
}

FreeGiftRoom::RewardType FreeGiftRoom::GrantGift(int showCount) {
    Data::DataManager& data = *context.dataManager;
    const RewardType gift = ChooseReward(showCount, data.GetBasicWallpaperUnlockedIndex(), percentRoll);
    switch (gift) {
        case RewardType::WALLPAPER:
            // The raised index is what the next choice tests: a gift at index 64 moves it to 65,
            // and from then on hints replace wallpapers.
            data.AddToBasicWallpaperUnlockedIndex(1);
            break;
        case RewardType::SHUFFLE:
            data.AddToShuffleCount(1);
            break;
        // Stands for the hint, the one other result ChooseReward returns.
        default:
            data.AddToHintCount(1);
            break;
    }
    // Each branch above changed a counter, so a single save after the switch covers whichever gift
    // was chosen.
    data.SaveLocalData();
    context.SaveCloudDataAsync();
    return gift;
}

void FreeGiftRoom::EarnReward() {
    // An open chest means this visit's gift is already credited, so a repeated call pays nothing.
    if (!isInitialized || chest->IsOpened()) return;
    // Saved before the chest opens: leaving during the animation keeps the gift.
    rewardType = GrantGift(context.dataManager->GetFreeGiftShowCount());
    context.audioManager->PlayEarn();
    const int thisVisit = videoOffer.GetVisit();
    // The callback runs when the icon has finished growing. If the visit number has changed by
    // then, the continue button stays hidden, as it belongs to the visit that ended.
    chest->Open(rewardType, [this, thisVisit] {
        if (videoOffer.GetVisit() == thisVisit) continueButton->SetActive(true);
    });
}

void FreeGiftRoom::OnLoseChestButtonClicked() {
    if (!isInitialized) return;
    // Giving up credits nothing, since gifts are granted only through GrantGift.
    context.host->HideFreeGiftRoom();
    context.Vibrate();
}

void FreeGiftRoom::OnContinueButtonClicked() {
    if (!isInitialized) return;
    // The gift was saved when the chest opened, so nothing is left to do but close the room.
    context.host->HideFreeGiftRoom();
    context.Vibrate();
}

}  // namespace Vandelorp::GameScreen
