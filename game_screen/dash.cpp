/*
 * Runs the five-button bar: a touched scene node is matched to a button, and a click is dispatched
 * by the button's type to a handler that works on the game screen, the player data and the
 * dialogs. The player data holds the counts and keys; the badges and key slots are a separate
 * picture of them, which ShowSavedState brings into line. Init must come before nearly everything
 * else, since it creates the buttons and stores the collaborators, while the dialogs may be
 * attached later. A tooltip changes the bar's depth and dimming until OnHideTooltip puts them
 * back.
 */
#include "game_screen/dash.h"

#include "board/board.h"
#include "content/assets_manager.h"
#include "content/cloud_services_manager.h"
#include "data/data_manager.h"
#include "device/vibration_manager.h"
#include "engine/clock.h"
#include "engine/sequence.h"
#include "engine/text_node.h"
#include "engine/tween.h"
#include "engine/tween_manager.h"
#include "game_screen/dash_button.h"
#include "game_screen/dash_button_chest_key.h"
#include "game_screen/game_screen_art.h"
#include "game_screen/game_screen_manager.h"
#include "services/attribution_events.h"
#include "services/social_events.h"

namespace Vandelorp::GameScreen {

using namespace Engine;
using Utils::Constants;
using DashButtonType = Dash::DashButtonType;

namespace {
constexpr float BUTTON_Z = 0.5f;

// Used as an index into `buttons`, so the enum's values for the five types must be 0 to 4.
std::size_t IndexOf(DashButtonType type) {
    return static_cast<std::size_t>(type);
}
}  // namespace

Dash::Dash(TweenManager& tweens_) : SceneNode(NODE_NAME), tweens(tweens_) {}

// Meant to run once: another call would add five more children, while the array would point only
// at the new ones.
void Dash::Init(const Collaborators& collaborators, const GameScreenArt& art) {
    deps.emplace(collaborators);
    const DashButtonType order[] = {DashButtonType::PAUSE, DashButtonType::CUSTOMIZE, DashButtonType::CHEST,
                                    DashButtonType::SHUFFLE, DashButtonType::HINT};
    // Here i is the place from the left and picks the x, while the array slot comes from the type.
    // SHUFFLE, fourth in the order, stands at x 2.8 whatever its enum value.
    for (std::size_t i = 0; i < 5; ++i) {
        auto* button = CreateChild<DashButton>(order[i], art);
        button->SetLocalPosition(Vec3{BUTTON_X[i], 0, BUTTON_Z});
        buttons[IndexOf(order[i])] = button;
    }
    lastShuffleTimestamp = 0;
}

void Dash::SetFont(std::shared_ptr<FontFace> font) {
    for (DashButton* button : buttons) button->SetFont(font);
}

// Blanks only what is shown; the saved keys and counts stay, and ShowSavedState brings them back.
void Dash::Clear() {
    for (DashButtonChestKey* key : GetButton(DashButtonType::CHEST).GetChestKeyArray()) key->SetIsOccupied(false);
    GetButton(DashButtonType::SHUFFLE).SetCountText("");
    GetButton(DashButtonType::HINT).SetCountText("");
    lastShuffleTimestamp = 0;
}

void Dash::StartLevel() {
    ShowSavedState();
}

void Dash::ShowSavedState() {
    const Data::DataManager& data = deps->dataManager;
    const int keys = data.GetKeyCount();
    const auto& slots = GetButton(DashButtonType::CHEST).GetChestKeyArray();
    // Fills from the first slot on: with 2 keys, slots 0 and 1 are occupied and slot 2 is vacant.
    for (std::size_t i = 0; i < slots.size(); ++i) slots[i]->SetIsOccupied(static_cast<int>(i) < keys);
    SetShuffleCountText(data.GetShuffleCount());
    SetHintCountText(data.GetHintCount());
}

// True leaves shuffle and hint active, and also switches them on if they were hidden; false hides
// all five.
void Dash::HideAllElements(bool isExceptShuffleAndHint) {
    for (DashButtonType type : {DashButtonType::PAUSE, DashButtonType::CUSTOMIZE, DashButtonType::CHEST})
        GetButton(type).SetActive(false);
    GetButton(DashButtonType::SHUFFLE).SetActive(isExceptShuffleAndHint);
    GetButton(DashButtonType::HINT).SetActive(isExceptShuffleAndHint);
}

void Dash::ShowAllElements() {
    for (DashButton* button : buttons) button->SetActive(true);
}

// Compares addresses, so null or any node that is not itself one of the buttons gives nullptr, and
// the touch handlers then do nothing.
DashButton* Dash::ButtonOf(SceneNode* node) const {
    for (DashButton* button : buttons)
        if (button == node) return button;
    return nullptr;
}

void Dash::OnButtonPressed(SceneNode* buttonTransform) {
    if (DashButton* button = ButtonOf(buttonTransform)) button->SetLocalScale(DashButton::PRESSED_SCALE);
}

void Dash::OnButtonReleased(SceneNode* buttonTransform) {
    if (DashButton* button = ButtonOf(buttonTransform)) button->SetLocalScale(1.0f);
}

void Dash::OnButtonClicked(SceneNode* buttonTransform) {
    DashButton* button = ButtonOf(buttonTransform);
    if (!button) return;
    switch (button->GetType()) {
        case DashButtonType::PAUSE:
            OnPauseButtonClicked();
            break;
        case DashButtonType::CUSTOMIZE:
            OnCustomizeButtonClicked();
            break;
        case DashButtonType::CHEST:
            OnChestButtonClicked();
            break;
        case DashButtonType::SHUFFLE:
            OnShuffleButtonClicked();
            break;
        case DashButtonType::HINT:
            OnHintButtonClicked();
            break;
    }
}

void Dash::OnPauseButtonClicked() {
    // The dialogs are tested first, so that the UI is not asked to change when there is nothing to
    // open. A refusal by the game screen ends the click without vibration or dialog.
    if (!dialogs || !deps->gameScreen.OnShowOrHideUI(true)) return;
    deps->vibrationManager.Vibrate();
    dialogs->ShowPausedDialog();
}

void Dash::OnCustomizeButtonClicked() {
    if (!dialogs || !deps->gameScreen.OnShowOrHideUI(true)) return;
    Data::DataManager& data = deps->dataManager;
    if (data.CheckIfCanShowCustomizeTip()) {
        // The player found the button: the tip pointing at it is not needed any more.
        data.IncrementCustomizeTipShowCount();
        data.SaveLocalData();
    }
    deps->vibrationManager.Vibrate();
    dialogs->ShowCustomizeDialog();
}

void Dash::OnChestButtonClicked() {
    // Goes by the slots as shown, not the saved key count: after VacateChestKeySlots the button
    // does nothing, even while keys are still saved.
    if (GetOccupiedChestKeyCount() < Constants::KEY_COUNT_MAX) return;
    deps->vibrationManager.Vibrate();
    deps->gameScreen.GetBoard().OnChestDashButtonClicked();
}

void Dash::OnShuffleButtonClicked() {
    deps->vibrationManager.Vibrate();
    Data::DataManager& data = deps->dataManager;
    // With none left, the dialog opens only if a rewarded ad is ready, but the attempt is reported
    // either way.
    if (data.GetShuffleCount() <= 0) {
        if (deps->gameScreen.IsRewardedAdReady() && dialogs) dialogs->ShowShuffleDialog();
        if (auto* a = deps->attributionEvents)
            a->TrackEvent(Constants::ATTRIBUTION_EVENT_HINT_ATTEMPTED, {{"Hint-Name", "Shuffle"}});
        if (auto* s = deps->socialEvents) s->LogEvent("Hint Attempted", {{"Hint-Name", "Shuffle"}});
        return;
    }
    const float now = static_cast<float>(deps->clock.GetRealTime());
    // After a shuffle at 10.0 s, a tap at 10.1 s is dropped and one at 10.3 s counts. A dropped
    // tap does not move the timestamp, so quick tapping can't extend the wait.
    if (now - lastShuffleTimestamp <= SHUFFLE_GUARD_SECONDS) return;
    // Set before the shuffle is tried, so a refused one starts the wait as well.
    lastShuffleTimestamp = now;
    Board::Board& board = deps->gameScreen.GetBoard();
    // The count is spent only after the shuffle went through; a refused one costs nothing and is
    // not reported as used.
    if (!deps->gameScreen.PerformShuffle()) return;
    SetShuffleCountText(data.AddToShuffleCount(-1));
    data.SaveLocalData();
    data.SaveCloudDataAsync();
    CloudServices::CloudServicesManager& cloud = deps->cloudServicesManager;
    cloud.AnalyticsLogCustomEvent("shuffle_hint_used", {{"puzzle_number", std::int64_t{data.GetLevelNum()}},
                                                        {"icon_set", std::int64_t{deps->assetsManager.GetIconSetNum()}},
                                                        {"grid_size", board.GetBoardSize()},
                                                        {"icon_type_count", std::int64_t{board.GetIconTypeCount()}}});
    if (auto* a = deps->attributionEvents)
        a->TrackEvent(Constants::ATTRIBUTION_EVENT_HINT_USED, {{"Hint Name", "Shuffle"}});
    if (auto* s = deps->socialEvents) s->LogEvent("Hint Used", {{"Hint Name", "Shuffle"}});
}

// Follows the same steps as the shuffle button, but without the time guard: each tap that
// PerformHint accepts spends one hint.
void Dash::OnHintButtonClicked() {
    deps->vibrationManager.Vibrate();
    Data::DataManager& data = deps->dataManager;
    if (data.GetHintCount() <= 0) {
        if (deps->gameScreen.IsRewardedAdReady() && dialogs) dialogs->ShowHintDialog();
        if (auto* a = deps->attributionEvents)
            a->TrackEvent(Constants::ATTRIBUTION_EVENT_HINT_ATTEMPTED, {{"Hint Name", "Search"}});
        if (auto* s = deps->socialEvents) s->LogEvent("Hint Attempted", {{"Hint Name", "Search"}});
        return;
    }
    Board::Board& board = deps->gameScreen.GetBoard();
    if (!deps->gameScreen.PerformHint()) return;
    SetHintCountText(data.AddToHintCount(-1));
    data.SaveLocalData();
    data.SaveCloudDataAsync();
    CloudServices::CloudServicesManager& cloud = deps->cloudServicesManager;
    cloud.AnalyticsLogCustomEvent("search_hint_used", {{"puzzle_number", std::int64_t{data.GetLevelNum()}},
                                                       {"icon_set", std::int64_t{deps->assetsManager.GetIconSetNum()}},
                                                       {"grid_size", board.GetBoardSize()},
                                                       {"icon_type_count", std::int64_t{board.GetIconTypeCount()}}});
    if (auto* a = deps->attributionEvents)
        a->TrackEvent(Constants::ATTRIBUTION_EVENT_HINT_USED, {{"Hint-Name", "Search"}});
    if (auto* s = deps->socialEvents) s->LogEvent("Hint Used", {{"Hint-Name", "Search"}});
}

// Raises the saved count and fills one slot, then tells whether all slots are now occupied. Going
// from 2 keys to 3 returns true. With the saved count already at the maximum nothing changes, and
// the answer still comes from the slots shown.
bool Dash::OccupyVacantChestKey() {
    Data::DataManager& data = deps->dataManager;
    if (data.GetKeyCount() < Constants::KEY_COUNT_MAX) {
        data.IncrementKeyCount();
        data.SaveLocalData();
        for (DashButtonChestKey* key : GetButton(DashButtonType::CHEST).GetChestKeyArray()) {
            if (!key->IsOccupied()) {
                key->SetIsOccupied(true);
                break;
            }
        }
    }
    return GetOccupiedChestKeyCount() == Constants::KEY_COUNT_MAX;
}

// Gives the slot that OccupyVacantChestKey would fill next, so ask before calling that one. With
// no vacant slot the result is {0, 0}, which can't be told from a real position there.
Vec2 Dash::GetVacantChestKeyPos() const {
    for (DashButtonChestKey* key : GetButton(DashButtonType::CHEST).GetChestKeyArray())
        if (!key->IsOccupied()) return key->GetWorldPosition();
    return {0, 0};
}

void Dash::PlayButtonShakeAnim(DashButtonType buttonType) {
    DashButton& button = GetButton(buttonType);
    // A shake still running would turn the button against the new one; killing it can leave the
    // button tilted, hence the reset to 0. The new shake then goes 8, 0, -8, 0 degrees in four
    // steps of 0.07 s, 0.28 s in all.
    tweens.KillTweensOf(button);
    button.SetLocalRotation(0);
    tweens.Play(Sequence()
                    .Append(Tween::RotateTo(button, SHAKE_ANGLE, SHAKE_STEP).SetEase(Ease::Linear))
                    .Append(Tween::RotateTo(button, 0, SHAKE_STEP).SetEase(Ease::Linear))
                    .Append(Tween::RotateTo(button, -SHAKE_ANGLE, SHAKE_STEP).SetEase(Ease::Linear))
                    .Append(Tween::RotateTo(button, 0, SHAKE_STEP).SetEase(Ease::Linear)));
}

void Dash::ClearChestKeys() {
    Data::DataManager& data = deps->dataManager;
    data.ResetKeyCount();
    data.SaveLocalData();
    VacateChestKeySlots();
}

void Dash::VacateChestKeySlots() {
    for (DashButtonChestKey* key : GetButton(DashButtonType::CHEST).GetChestKeyArray()) key->SetIsOccupied(false);
}

std::string Dash::FreeText() const {
    // Before Init there is no language table to ask, and the empty text then falls back to
    // FREE_TEXT, just as a missing entry does.
    std::string text = deps ? deps->assetsManager.GetLanguageString(FREE_TEXT_KEY) : "";
    return text.empty() ? FREE_TEXT : text;
}

void Dash::SetShuffleCountText(int count) {
    GetButton(DashButtonType::SHUFFLE).SetCountText(count <= 0 ? FreeText() : std::to_string(count));
}

void Dash::SetHintCountText(int count) {
    GetButton(DashButtonType::HINT).SetCountText(count <= 0 ? FreeText() : std::to_string(count));
}

Vec2 Dash::GetButtonPos(DashButtonType buttonType) const {
    return GetButton(buttonType).GetWorldPosition();
}

// Every tip type other than OUT_OF_MOVES points at the customize button.
Vec2 Dash::OnShowTooltip(TooltipType tooltipType) {
    const DashButtonType focused =
        tooltipType == TooltipType::OUT_OF_MOVES ? DashButtonType::SHUFFLE : DashButtonType::CUSTOMIZE;
    // The bar comes in front of the tip's backdrop; the buttons the tip is
    // not about stay dimmed like everything behind it.
    if (!isTooltipFront) {
        // The normal depth is stored only on the first call. If a second tip came while one was
        // up, storing again would take FRONT_Z for the normal depth, and the bar would stay in
        // front after hiding.
        isTooltipFront = true;
        normalZ = GetLocalPosition().z;
    }
    const Vec3 p = GetLocalPosition();
    SetLocalPosition(Vec3{p.x, p.y, FRONT_Z});
    for (DashButton* button : buttons) button->SetDimmed(button->GetType() != focused);
    // Half the height, scaled to world units: a height of 2 at a bar scale of 0.5 puts the tail
    // 0.5 above the button's centre. The shuffle button's height serves for both targets.
    const float halfHeight = GetButton(DashButtonType::SHUFFLE).GetHeight() * 0.5f * GetWorldScale().y;
    return GetButton(focused).GetWorldPosition() + Vec2{0, halfHeight};
}

void Dash::OnHideTooltip() {
    // With no tip up the depth is left alone, as normalZ may never have been set; the dimming is
    // cleared in any case.
    if (isTooltipFront) {
        isTooltipFront = false;
        const Vec3 p = GetLocalPosition();
        SetLocalPosition(Vec3{p.x, p.y, normalZ});
    }
    for (DashButton* button : buttons) button->SetDimmed(false);
}

// Dereferences without a check, so Init must have created the buttons.
DashButton& Dash::GetButton(DashButtonType buttonType) const {
    return *buttons[IndexOf(buttonType)];
}

int Dash::GetOccupiedChestKeyCount() const {
    int count = 0;
    for (DashButtonChestKey* key : GetButton(DashButtonType::CHEST).GetChestKeyArray()) count += key->IsOccupied();
    return count;
}

}  // namespace Vandelorp::GameScreen
