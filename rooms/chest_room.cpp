/*
 * Runs one visit to a room where the player opens chests with keys, from layout and touch dispatch
 * to the rewards themselves. Init builds the node tree once and ends in the state that Clear
 * restores at each Hide, so Show only has to refresh the video button and activate the room. Taps
 * come in through OnElementClicked, and chest taps are judged by two counters: chestsOpenedCount
 * may rise only while it is below maxChestsOpenedCount, which a watched video raises by one.
 * Rewards and the key count go straight into the player data, while the per-visit counters only
 * steer the odds and the display.
 */
#include "rooms/chest_room.h"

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
#include "rooms/chest_room_chest.h"
#include "rooms/room_art.h"
#include "rooms/room_host.h"
#include "rooms/room_style.h"

namespace Vandelorp::GameScreen {

using namespace Engine;
using Utils::Constants;
using Utils::Log;
using FontType = Constants::FontType;

namespace {
// Pitches and key sizes are before scaling: the parent nodes carry the scale, so with scaleValue
// 0.5 two chest columns lie 1.925 apart.
constexpr float CHEST_PITCH_X = 3.85f;
constexpr float CHEST_PITCH_Y = 3.5f;
constexpr float KEY_PITCH = 2.2f;
constexpr float KEY_SIZE = 1.7f;
// Button sizes, and offsets inside a button, use a much finer unit than the pitches above; the
// buttons themselves are still placed in the room's units.
constexpr Vec2 WATCH_VIDEO_SIZE{620, 150};
constexpr Vec2 NO_THANKS_SIZE{440, 112};
constexpr Vec2 CONTINUE_SIZE{560, 150};

// The saved key count set to count (the player data adds or clears keys only).
void SetSavedKeyCount(Data::DataManager& data, int count) {
    // Going from 3 keys to 2 is a reset followed by two increments. A count of zero or less leaves
    // just the reset. Nothing is saved here, so the caller has to call SaveLocalData.
    data.ResetKeyCount();
    for (int k = 0; k < count; ++k) data.IncrementKeyCount();
}
}  // namespace

// The default roll goes through the member percentRoll, so SetPercentRoll can swap it without
// touching RollReward. The room keeps a reference to rng_, which must outlive it.
ChestRoom::ChestRoom(Utils::RandomSource& rng_) : SceneNode(NODE_NAME), rng(rng_) {
    percentRoll = [this] { return rng.Percent(); };
    SetActive(false);
}

ChestRoom::~ChestRoom() {
    routines.StopAll();
}

// The context is checked on each call, but a second successful call returns before building
// anything, as it would otherwise add a second set of nodes. A repeated Init therefore ignores a
// new scale or height.
bool ChestRoom::Init(const RoomContext& context_, float scaleValue, float maxHeight) {
    std::string error;
    if (!context_.Check(error)) {
        Log::Error("chest room: " + error);
        return false;
    }
    if (isInit) return true;
    context = context_;
    Vandelorp::Engine::Engine& engine = *context.engine;
    routines.SetScheduler(engine.GetRoutines());
    const RoomArt& art = *context.art;
    const float s = scaleValue;
    const float H = maxHeight / 2;
    // Y is the vertical middle of the play area, which hangs down from the header's end: with
    // headerEndYPos 8 and maxHeight 20 it is 8 - 10 = -2. The room's parts are placed relative to
    // it, with their offsets multiplied by the scale.
    const float Y = context.layout.headerEndYPos - H;

    background = RoomStyle::AddBackground(*this, "Background", art.chestRoomBackground, engine.GetScene());
    // A larger z lies further back: backdrop 0.3, title ribbon 0.2, title text and chests 0.
    background->SetLocalPosition(Vec3{0, 0, 0.3f});

    titleBackground = RoomStyle::AddSprite(*this, "TitleBackground", art.titleRibbon, 10.0f);
    titleBackground->SetLocalPosition(Vec3{0, Y + 8.5f * s, 0.2f});
    titleBackground->SetLocalScale(s);
    titleText = RoomStyle::AddText(*this, "TitleText", 1.05f, {6.6f, 1.3f}, Color::White());
    titleText->SetShadow({0, -0.08f}, Color::FromBytes(120, 20, 10, 150));
    titleText->SetLocalPosition(Vec3{0, Y + 8.5f * s + 0.12f * s, 0});
    titleText->SetLocalScale(s);

    chests = CreateChild<SceneNode>("Chests");
    chests->SetLocalPosition(Vec3{0, Y + 0.6f * s, 0});
    chests->SetLocalScale(s);
    int index = 0;
    // Rows run from the bottom up, so index 0 (chest number 1) sits at (-3.85, -3.5) and index 8
    // (number 9) at (3.85, 3.5).
    for (int r = -1; r <= 1; ++r) {
        for (int c = -1; c <= 1; ++c) {
            auto* chest = chests->CreateChild<ChestRoomChest>(engine.GetTweens(), art, index + 1);
            chest->SetLocalPosition(Vec3{c * CHEST_PITCH_X, r * CHEST_PITCH_Y, 0});
            chestList[static_cast<std::size_t>(index++)] = chest;
        }
    }

    subText = RoomStyle::AddText(*this, "SubText", 0.72f, {12.0f, 1.7f}, Color::White());
    subText->SetWrapping(true);
    subText->SetShadow({0, -0.06f}, RoomStyle::TEXT_SHADOW);
    subText->SetLocalPosition(Vec3{0, Y - 6.2f * s, 0});

    keysRemainingElements = CreateChild<SceneNode>("KeysRemainingElements");
    keysRemainingElements->SetLocalPosition(Vec3{0, Y - 8.2f * s, 0});
    keysRemainingElements->SetLocalScale(s);
    for (int k = 0; k < KEY_COUNT; ++k) {
        auto* key = keysRemainingElements->CreateChild<SpriteNode>("Key" + std::to_string(k + 1), art.key);
        key->SetSize({KEY_SIZE, KEY_SIZE});
        key->SetLocalPosition(Vec2{(k - 1) * KEY_PITCH, 0});
        keySRList[static_cast<std::size_t>(k)] = key;
    }

    moreKeysElements = CreateChild<SceneNode>("MoreKeysElements");
    moreKeysElements->SetLocalPosition(Vec3{0, Y - 8.2f * s, 0});
    moreKeysElements->SetLocalScale(s);
    watchVideoButton = RoomStyle::AddButton(*moreKeysElements, WATCH_VIDEO_BUTTON, WATCH_VIDEO_SIZE, WATCH_VIDEO_COLOR);
    watchVideoButton->SetLocalPosition(Vec2{0, 0.25f});
    if (TextNode* label = RoomStyle::GetLabel(*watchVideoButton)) {
        // Leaves room for the icon: the label box is 620 - 220 = 400 wide and centred 55 right of
        // the face centre, so it starts at -145. The 84-wide icon is centred at -310 + 90 = -220
        // and ends at -178.
        label->SetBoxSize({WATCH_VIDEO_SIZE.x - 220, WATCH_VIDEO_SIZE.y * 0.6f});
        label->SetLocalPosition(watchVideoButton->GetFaceCenter() + Vec2{55, 0});
    }
    auto* video = watchVideoButton->CreateChild<SpriteNode>(
        "VideoIcon", DialogsScreen::DialogArt::PaintIcon(DialogsScreen::DialogIcon::VIDEO, 96));
    video->SetSize({84, 84});
    video->SetLocalPosition(watchVideoButton->GetFaceCenter() + Vec2{-WATCH_VIDEO_SIZE.x / 2 + 90, 0});
    // Icon and label are registered as one row, so that OnLanguageChanged can mirror them together
    // for right-to-left languages.
    mirroredRows.Add(*video);
    if (TextNode* label = RoomStyle::GetLabel(*watchVideoButton)) mirroredRows.Add(*label);
    noThanksButton = RoomStyle::AddButton(*moreKeysElements, NO_THANKS_BUTTON, NO_THANKS_SIZE, RoomStyle::GREY);
    noThanksButton->SetLocalPosition(Vec2{0, -1.85f});
    // Shares the video button's position, so the two must not be active together; Clear and
    // OnChestClicked switch them in opposite directions.
    continueButton = RoomStyle::AddButton(*moreKeysElements, CONTINUE_BUTTON, CONTINUE_SIZE, RoomStyle::ORANGE);
    continueButton->SetLocalPosition(Vec2{0, 0.25f});

    // The backdrop lies behind the header band (the room's depth plus its own).
    RoomStyle::PlaceAtScreenDepth(*background, *this);
    // Must be set before the calls below: Clear, SetWatchVideoButtonIsClickable and
    // OnLanguageChanged skip their work on the nodes while it is false.
    isInit = true;
    Clear();
    isWatchVideoButtonClickable = true;
    SetWatchVideoButtonIsClickable(true);
    OnLanguageChanged(isUseUniFont);
    SetShown(false);
    return true;
}

// Does not reset the visit; it relies on the Clear done by Init or by the last Hide.
void ChestRoom::Show() {
    if (!isInit) return;
    SetWatchVideoButtonIsClickable(context.IsRewardedAdReady());
    SetShown(true);
}

// The reward counters are zero afterwards, so whoever wants the visit's totals has to read them
// before this call.
void ChestRoom::Hide() {
    Clear();
    SetShown(false);
}

// The backdrop is switched along with the room itself. It is still null if Hide is called before
// Init.
void ChestRoom::SetShown(bool isShown) {
    SetActive(isShown);
    if (background) background->SetActive(isShown);
}

// Counters are reset even before Init; the nodes are touched only once they exist.
void ChestRoom::Clear() {
    routines.StopAll();
    // A video begun in the visit that ends here must not change the next one; a key that comes
    // late has its own answer, onRewardAfterLeaving.
    videoOffer.NewVisit();
    emptyRewardsCount = 0;
    chestsOpenedCount = 0;
    maxChestsOpenedCount = KEY_COUNT;
    hintRewardCount = 0;
    shuffleRewardCount = 0;
    wallpaperRewardCount = 0;
    if (!isInit) return;
    for (ChestRoomChest* chest : chestList) chest->Clear();
    SetSubText("kChoose3Chest");
    for (SpriteNode* key : keySRList) {
        // Undoes the fading of used keys, and the next line brings back the outer two keys that
        // OnMoreKeyReceived hides.
        key->SetColor(Color::White());
        key->SetActive(true);
    }
    keysRemainingElements->SetActive(true);
    moreKeysElements->SetActive(false);
    watchVideoButton->SetActive(true);
    noThanksButton->SetActive(true);
    continueButton->SetActive(false);
    // A button held down while the room closes would otherwise still look pressed at the next
    // visit.
    for (auto* button : {watchVideoButton, noThanksButton, continueButton}) button->SetPressed(false);
}

// Fades just the button's face, to 50/255 or about 0.2, and keeps the label white. The button
// stays touchable; OnWatchVideoButtonClicked is what turns the tap down.
void ChestRoom::SetWatchVideoButtonIsClickable(bool isClickable) {
    isWatchVideoButtonClickable = isClickable;
    if (!isInit) return;
    const float a = isClickable ? 1.0f : NOT_CLICKABLE_ALPHA;
    Color face = WATCH_VIDEO_COLOR;
    face.a = a;
    watchVideoButton->SetFaceColor(face);
    if (TextNode* label = RoomStyle::GetLabel(*watchVideoButton)) label->SetColor(Color::White());
}

void ChestRoom::OnRAAvailabilityChanged(bool isAvailable) {
    if (isAvailable != isWatchVideoButtonClickable) SetWatchVideoButtonIsClickable(isAvailable);
}

// The font choice is remembered even before Init, which then applies it by calling this method
// with the stored value.
void ChestRoom::OnLanguageChanged(bool isUni) {
    isUseUniFont = isUni;
    if (!isInit) return;
    mirroredRows.SetRightToLeft(context.IsRightToLeft());
    context.SetText(*titleText, "kChestRoom", FontType::MUSEO_SANS_ROUNDED_900, isUni);
    SetSubText(subTextKey);
    if (TextNode* label = RoomStyle::GetLabel(*watchVideoButton))
        context.SetText(*label, "kWatchVideoAd", FontType::MUSEO_SANS_ROUNDED_900, isUni);
    if (TextNode* label = RoomStyle::GetLabel(*noThanksButton))
        context.SetText(*label, "no_thanks", FontType::MUSEO_SANS_ROUNDED_900, isUni);
    if (TextNode* label = RoomStyle::GetLabel(*continueButton))
        context.SetText(*label, "kContinue", FontType::MUSEO_SANS_ROUNDED_900, isUni);
}

// The key is kept, not only its text, so that a language change can look the current line up
// again. That call passes subTextKey itself, a self-assignment that std::string allows.
void ChestRoom::SetSubText(const std::string& key) {
    subTextKey = key;
    subText->SetText(key.empty() ? std::string() : context.Text(key));
    subText->SetFont(context.Font(FontType::MUSEO_SANS_ROUNDED_900, isUseUniFont));
}

// --- Touches ------------------------------------------------------------------

bool ChestRoom::IsTouchable(const SceneNode& node) const {
    // Names are matched by substring, so a node in this room whose name merely contains one of the
    // four parts counts as touchable.
    if (!isInit || !RoomStyle::IsInside(&node, *this)) return false;
    const std::string& name = node.GetName();
    for (const char* part : {CHEST_ELEMENT, WATCH_VIDEO_BUTTON, NO_THANKS_BUTTON, CONTINUE_BUTTON})
        if (name.find(part) != std::string::npos) return true;
    return false;
}

// Only buttons show a pressed state; chests fail the cast. A null node fails it too, before it
// could be dereferenced.
void ChestRoom::OnElementPressed(SceneNode* node) {
    if (auto* button = dynamic_cast<DialogsScreen::DialogButton*>(node); button && IsTouchable(*node))
        button->SetPressed(true);
}

void ChestRoom::OnElementReleased(SceneNode* node) {
    if (auto* button = dynamic_cast<DialogsScreen::DialogButton*>(node); button && IsTouchable(*node))
        button->SetPressed(false);
}

void ChestRoom::OnElementClicked(SceneNode* node) {
    if (!node || !IsTouchable(*node)) return;
    const std::string& name = node->GetName();
    if (name.find(CHEST_ELEMENT) != std::string::npos) {
        OnChestClicked(node);
    } else if (name.find(WATCH_VIDEO_BUTTON) != std::string::npos) {
        OnWatchVideoButtonClicked();
    } else if (name.find(NO_THANKS_BUTTON) != std::string::npos) {
        OnNoThanksButtonClicked();
    } else if (name.find(CONTINUE_BUTTON) != std::string::npos) {
        OnContinueButtonClicked();
    }
}

// --- Chests -------------------------------------------------------------------

ChestRoom::RewardType ChestRoom::RollReward() {
    Data::DataManager& data = *context.dataManager;
    // Rolls up to 30 try for a wallpaper, 31 to 60 for an empty chest, 61 to 75 give a shuffle and
    // the rest a hint. A wallpaper or empty roll whose condition fails drops through to the hint:
    // a roll of 45 on the fourth chest gives a hint, because chestsOpenedCount is already 3. The
    // reward is added to the player data here but saved by the caller.
    const int r = percentRoll();
    if (r <= 30) {
        if (wallpaperRewardCount == 0 && data.GetBasicWallpaperUnlockedIndex() <= WALLPAPER_REWARD_MAX_UNLOCKED_INDEX) {
            data.AddToBasicWallpaperUnlockedIndex(1);
            ++wallpaperRewardCount;
            return RewardType::WALLPAPER;
        }
    } else if (r <= 60) {
        if (emptyRewardsCount < EMPTY_REWARDS_MAX && chestsOpenedCount < KEY_COUNT) {
            ++emptyRewardsCount;
            return RewardType::NONE;
        }
    } else if (r <= 75) {
        data.AddToShuffleCount(1);
        ++shuffleRewardCount;
        return RewardType::SHUFFLE;
    }
    data.AddToHintCount(1);
    ++hintRewardCount;
    return RewardType::HINT;
}

void ChestRoom::OnChestClicked(SceneNode* chestTransform) {
    if (!isInit) return;
    auto* chest = dynamic_cast<ChestRoomChest*>(RoomStyle::FindNamed(chestTransform, CHEST_ELEMENT));
    if (!chest || !RoomStyle::IsInside(chest, *chests)) return;
    // Also makes the remaining chests inert while the video offer is up, since both counts are
    // then equal.
    if (chestsOpenedCount >= maxChestsOpenedCount || chest->IsOpened()) return;

    // Rolled before chestsOpenedCount goes up, because the rule for empty chests counts the chests
    // opened earlier. The single save below then stores the reward and the spent key together.
    const RewardType reward = RollReward();
    // The key is spent with the chest; saved chest by chest, so leaving the
    // room by any path, or the game being closed, keeps what was won and the
    // keys not yet used.
    Data::DataManager& data = *context.dataManager;
    if (data.GetKeyCount() > 0) SetSavedKeyCount(data, data.GetKeyCount() - 1);
    data.SaveLocalData();
    // The three keys are used up left to right.
    if (chestsOpenedCount < KEY_COUNT) keySRList[static_cast<std::size_t>(chestsOpenedCount)]->SetAlpha(USED_KEY_ALPHA);
    chest->Open(reward);
    context.audioManager->PlayChestReward();
    context.Vibrate();
    ++chestsOpenedCount;

    // Tested first, because after two bought keys both limits are 5 and the branch below would
    // offer a third video. Without videos the offer comes after chest 3, and after one video it
    // comes again after chest 4.
    if (chestsOpenedCount == MAX_CHESTS_OPENED) {
        SetSubText("");
        keysRemainingElements->SetActive(false);
        watchVideoButton->SetActive(false);
        noThanksButton->SetActive(false);
        continueButton->SetActive(true);
        moreKeysElements->SetActive(true);
    } else if (chestsOpenedCount == maxChestsOpenedCount) {
        SetSubText("kGetMoreKey");
        keysRemainingElements->SetActive(false);
        watchVideoButton->SetActive(true);
        noThanksButton->SetActive(true);
        continueButton->SetActive(false);
        moreKeysElements->SetActive(true);
    }
}

// --- More keys ----------------------------------------------------------------

void ChestRoom::OnWatchVideoButtonClicked() {
    // Only while the offer is on screen: not after the fifth chest, nor twice for one key.
    if (!isInit || !watchVideoButton->IsActiveInHierarchy() || chestsOpenedCount >= MAX_CHESTS_OPENED ||
        !isWatchVideoButtonClickable || !context.adsManager || context.IsShowingRewardedAd() ||
        !context.IsRewardedAdReady())
        return;
    context.Vibrate();
    // Hidden before the video is requested, so that a second tap fails the visibility test above
    // and an answer that shows the offer again is not undone.
    moreKeysElements->SetActive(false);
    RoomVideoOffer::Answers answers;
    answers.onReward = [this] { OnMoreKeyReceived(); };
    answers.onRewardAfterLeaving = [this] {
        // The watched video's key is kept in the chest button's slots.
        Data::DataManager& data = *context.dataManager;
        // At KEY_COUNT_MAX the saved count stays as it is.
        if (data.GetKeyCount() < Constants::KEY_COUNT_MAX) data.IncrementKeyCount();
        data.SaveLocalData();
        context.host->OnRoomRewardAfterLeaving(RewardType::NONE);
    };
    answers.onFail = [this] { moreKeysElements->SetActive(true); };
    answers.onNoReward = [this] {
        // Active keys here mean OnMoreKeyReceived has already run, as they were hidden when the
        // offer appeared; showing the offer then would put it over the bought key.
        if (!keysRemainingElements->IsActive()) moreKeysElements->SetActive(true);
    };
    // The answers hold a bare this, so the room's lifetime is handed over with them.
    videoOffer.Show(*context.adsManager, Constants::ADS_RWD_PLACEMENT_MORE_KEY, GetLifetime(), std::move(answers));
}

void ChestRoom::OnMoreKeyReceived() {
    // The key is the player's at once: kept with the unused keys in the
    // player data until its chest is opened.
    Data::DataManager& data = *context.dataManager;
    if (data.GetKeyCount() < Constants::KEY_COUNT_MAX) data.IncrementKeyCount();
    data.SaveLocalData();
    moreKeysElements->SetActive(false);
    SetSubText("kChoose1Chest");
    for (int k = 0; k < KEY_COUNT; ++k) {
        SpriteNode* key = keySRList[static_cast<std::size_t>(k)];
        // Only the middle key, at x = 0, stands for the bought one; white removes the fading it
        // got when the second chest was opened.
        key->SetActive(k == 1);
        key->SetColor(Color::White());
    }
    keysRemainingElements->SetActive(true);
    // Lets exactly one more chest open: 3 opened against a limit of 4, and 4 against 5 after the
    // second video.
    ++maxChestsOpenedCount;
}

// Leaving goes through the host rather than through Hide directly. The context is still read after
// the host's call, so HideChestRoom must not destroy this room.
void ChestRoom::OnNoThanksButtonClicked() {
    if (!isInit) return;
    context.host->HideChestRoom();
    context.Vibrate();
}

void ChestRoom::OnContinueButtonClicked() {
    if (!isInit) return;
    context.host->HideChestRoom();
    context.Vibrate();
}

}  // namespace Vandelorp::GameScreen
