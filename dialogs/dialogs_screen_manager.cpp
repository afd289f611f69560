/*
 * Shows the game's dialogs and its shuffle toast over a shared dimmer, and carries out what each
 * choice in them means for the game. Init builds the nodes and dialogs; InitElements must follow
 * it, since it hands the dialogs this host. A Show method fades the dimmer in and opens its
 * dialog; the matching Hide closes it and fades the dimmer out. When that fade ends,
 * OnFadeOutComplete runs the follow-up action and then opens the next queued dialog or, with none
 * waiting, the next queued toast. Whatever should appear after a dialog is therefore queued before
 * its fade-out ends.
 */
#include "dialogs/dialogs_screen_manager.h"

#include <algorithm>

#include "content/assets_manager.h"
#include "content/cloud_services_manager.h"
#include "core/log.h"
#include "data/data_manager.h"
#include "device/audio_manager.h"
#include "device/notif_manager.h"
#include "dialogs/customize_dialog.h"
#include "dialogs/daily_reward_dialog.h"
#include "dialogs/dialog.h"
#include "dialogs/hint_dialog.h"
#include "dialogs/hint_multi_dialog.h"
#include "dialogs/level_lose_dialog.h"
#include "dialogs/level_win_dialog.h"
#include "dialogs/pack_dialog.h"
#include "dialogs/paused_dialog.h"
#include "dialogs/paused_temp_dialog.h"
#include "dialogs/shuffle_dialog.h"
#include "dialogs/shuffle_multi_dialog.h"
#include "dialogs/shuffle_toast.h"
#include "dialogs/surprise_unlock_dialog.h"
#include "dialogs/times_up_continue_dialog.h"
#include "dialogs/wp_unlock_dialog.h"
#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/platform_info.h"
#include "engine/routine_scheduler.h"
#include "engine/scene.h"
#include "engine/shape_node.h"
#include "engine/tween_manager.h"
#include "engine/view_fit.h"
#include "engine/worker_threads.h"

namespace Vandelorp::DialogsScreen {

using namespace Engine;
using Utils::Constants;
using Utils::Log;

namespace {
// The highest level a jump from the temporary pause dialog can reach; HidePausedTempDialog cuts
// larger targets down to it.
constexpr int LEVEL_NUM_MAX = 10'000'000;
// Inclusive: level 31 gets no shuffle toast, level 32 may.
constexpr int SHUFFLE_TOAST_MIN_LEVEL = 32;
// Exclusive: the offer needs a level number of at least 8.
constexpr int EXCLUSIVE_AD_MIN_LEVEL_EXCLUSIVE = 7;
// Compared for equality, so the offer can come up at a win count of 3 but not at 4 or later.
constexpr int EXCLUSIVE_AD_WIN_COUNT = 3;
// Compared with <=, so a total show count of 20 still lets the offer through and 21 stops it.
constexpr int EXCLUSIVE_AD_MAX_SHOW_COUNT = 20;

// Adds an entry unless the list holds it already. A duplicate keeps its old place, even when the
// caller asks for the start of the list.
template <class E>
void AddUnique(std::vector<E>& list, E entry, bool isAddToStartOfList) {
    if (std::find(list.begin(), list.end(), entry) != list.end()) return;
    if (isAddToStartOfList)
        list.insert(list.begin(), entry);
    else
        list.push_back(entry);
}
}  // namespace

DialogsScreenManager::DialogsScreenManager() = default;

// The running fade and the confetti routine both refer to this object, so they are stopped before
// its members go.
DialogsScreenManager::~DialogsScreenManager() {
    fadeAnim.Kill();
    routines.StopAll();
    // A host that was never built (the game screen's artwork failed, or the
    // game never started) has no tweens to stop.
    if (deps.tweens) deps.tweens->KillGroup(Constants::TWEEN_ID_LEVEL_WIN_DIALOG_GENERIC);
}

// Builds the whole host once and leaves it hidden. The order matters: the scheduler and art come
// first, then the root and safe area that parent the dialogs, then the dialogs themselves.
// InitElements must run before a dialog is shown.
void DialogsScreenManager::Init(Dependencies dependencies) {
    deps = dependencies;
    routines.SetScheduler(*deps.routines);
    art = DialogArt::Load(deps.catalogue);

    SceneNode& canvas = deps.scene->GetCanvasRoot();
    root = canvas.CreateChild<SceneNode>(NODE_NAME);
    root->SetLocalPosition(Vec3{0, 0, HOST_Z});

    // The dimmer and the overlay cover the whole window.
    backgroundCoverImage = root->CreateChild<ShapeNode>("Background", ShapeKind::Rectangle);
    // Alpha starts at 0; FadeInBackground raises it to DIMMER_ALPHA.
    backgroundCoverImage->SetColor(Color{0.02f, 0.04f, 0.1f, 0});
    // The safe area that holds the dialogs is at z 0, between the dimmer at 10 and the overlay at
    // -100.
    backgroundCoverImage->SetLocalPosition(Vec3{0, 0, 10});
    // The dimmer takes every touch that misses a dialog's button, so nothing
    // behind the dialog is touched.
    backgroundCoverImage->SetHittable(true);
    // The fit is a callback that takes the view, so the size comes from the visible rectangle it
    // is given and not from one measured here.
    deps.scene->FitToView(*backgroundCoverImage, [dimmer = backgroundCoverImage](const Camera& view) {
        ViewFit::Stretch(*dimmer, view.GetVisibleRectCanvas());
    });

    // A plain node with a hit area and no picture: while active it covers the window for touches
    // without being seen. SetOverlayVisibility switches it.
    overlayTransform = root->CreateChild<SceneNode>("Overlay");
    overlayTransform->SetLocalPosition(Vec3{0, 0, -100});
    overlayTransform->SetHittable(true);
    deps.scene->FitToView(*overlayTransform, [overlay = overlayTransform](const Camera& view) {
        ViewFit::HitAreaOver(*overlay, view.GetVisibleRectCanvas());
    });

    // The safe area of the device (the whole canvas on the desktop).
    const Rect safe = deps.scene->GetCamera().GetSafeRectCanvas();
    safeAreaSize = {safe.w, safe.h};
    safeArea = root->CreateChild<SceneNode>("SafeArea");
    safeArea->SetLocalPosition(Vec3{safe.x + safe.w / 2, safe.y + safe.h / 2, 0});

    // The shuffle toast sits below the bottom edge of the host (the whole
    // window), lower still when the safe area leaves a margin.
    const float hostHeight = deps.scene->GetCamera().GetVisibleRectCanvas().h;
    // The safe area's lower and upper edges as fractions of the host's height. With a height of
    // 2000 and a safe area from -1000 to 900, they are 0 and 0.95.
    const float anchorMinY = (safe.y + hostHeight / 2) / hostHeight;
    const float anchorMaxY = (safe.y + safe.h + hostHeight / 2) / hostHeight;
    toastBaseHiddenYPos = -0.5f * hostHeight;
    // Positive when the inset at the top is larger than the one at the bottom. In the example
    // above it is 1 - 0.95 = 0.05, which turns -1000 into -950. Measured from the safe area's
    // centre at -50, that is the host's bottom edge again.
    const float margin = 1 - (anchorMinY + anchorMaxY);
    if (margin > 0) toastBaseHiddenYPos -= margin * toastBaseHiddenYPos;

    // Moves the dialog into ownedDialogs, which keeps it alive, and returns a plain pointer of the
    // dialog's own type for the named member. Those members therefore own nothing.
    auto own = [this](auto dialog) {
        auto* raw = dialog.get();
        ownedDialogs.push_back(std::move(dialog));
        return raw;
    };
    levelLoseDialog = own(std::make_unique<LevelLoseDialog>(*safeArea, art));
    levelWinDialog = own(std::make_unique<LevelWinDialog>(*safeArea, art));
    pausedDialog = own(std::make_unique<PausedDialog>(*safeArea, art));
    pausedTempDialog = own(std::make_unique<PausedTempDialog>(*safeArea, art));
    timesUpContinueDialog = own(std::make_unique<TimesUpContinueDialog>(*safeArea, art));
    offerArt = OfferArt::Make();
    // Nothing is painted yet: a worker paints the dialogs' pictures ahead,
    // so start-up does not wait for them and no dialog's first frame paints
    // them (without threads each is painted when first drawn).
    if constexpr (Vandelorp::Engine::ARE_WORKER_THREADS_AVAILABLE)
        picturePainting = std::async(std::launch::async, [icons = art, offers = offerArt] {
            offers.PaintAll();
            icons.PaintAll();
        });
    customizeDialog = own(std::make_unique<CustomizeDialog>(*safeArea, art, offerArt));
    hintDialog = own(std::make_unique<HintDialog>(*safeArea, art, offerArt));
    hintMultiDialog = own(std::make_unique<HintMultiDialog>(*safeArea, art, offerArt));
    packDialog = own(std::make_unique<PackDialog>(*safeArea, art, offerArt));
    shuffleDialog = own(std::make_unique<ShuffleDialog>(*safeArea, art, offerArt));
    shuffleMultiDialog = own(std::make_unique<ShuffleMultiDialog>(*safeArea, art, offerArt));
    wpUnlockDialog = own(std::make_unique<WPUnlockDialog>(*safeArea, art, offerArt));
    dailyRewardDialog = own(std::make_unique<DailyRewardDialog>(*safeArea, art, deps.catalogue));
    surpriseUnlockDialog = own(std::make_unique<SurpriseUnlockDialog>(*safeArea, art, deps.catalogue));
    ownedShuffleToast = std::make_unique<ShuffleToast>(*safeArea, art);
    shuffleToast = ownedShuffleToast.get();
    confetti.Build(*safeArea, safeAreaSize, art);

    isShowing = false;
    shuffleDialogShowCount = 0;
    hintDialogShowCount = 0;
    pendingDialogList.clear();
    pendingToastList.clear();
    // Counting from now means the first shuffle toast also has to wait out the configured
    // interval.
    shuffleToastShownTimestamp = RealNow();
    overlayTransform->SetActive(false);
    confetti.SetEnabled(false);
    // The inactive root switches off Update and HandleTouches until FadeInBackground activates it.
    root->SetActive(false);
}

// Gathers the dialogs that exist. Null members are left out, so callers can use each pointer
// without a check.
std::vector<Dialog*> DialogsScreenManager::AllDialogs() const {
    std::vector<Dialog*> all;
    for (Dialog* d : std::initializer_list<Dialog*>{
             criticalUpdateDialog, customizeDialog, dailyRewardDialog, helpDialog, hintDialog, hintMultiDialog,
             levelLoseDialog, levelWinDialog, pausedDialog, pausedTempDialog, packDialog, rateAppDialog, shuffleDialog,
             shuffleMultiDialog, signInDialog, surpriseUnlockDialog, timesUpContinueDialog, wpUnlockDialog})
        if (d) all.push_back(d);
    return all;
}

// Second stage of the set-up: gives each dialog this host, then applies the font and text
// direction. It needs the dialogs that Init creates.
void DialogsScreenManager::InitElements() {
    for (Dialog* d : AllDialogs()) d->Init(*this);
    if (shuffleToast) shuffleToast->Init(*this, PlatformInfo::GetDisplayDpi());
    // Uses the font choice kept from the last OnLanguageChanged, which may have come before the
    // dialogs were ready.
    OnLanguageChanged(isUseUniFont);
}

// Advances the active dialogs while the host is shown. AllDialogs returns a fresh list, so a
// dialog that shows or hides another one during its update does not disturb the loop.
void DialogsScreenManager::Update(float deltaSeconds) {
    if (!root || !root->IsActive()) return;
    for (Dialog* d : AllDialogs())
        if (d->IsActive()) d->Update(deltaSeconds);
}

// Returns true whenever the host is active, even if the touch hit no button, so the caller can
// tell that the dialogs have the input.
bool DialogsScreenManager::HandleTouches(const Input& input) {
    if (!root || !root->IsActiveInHierarchy()) {
        // A press that began before the host was hidden would otherwise stay held and could finish
        // when the host is next shown.
        if (buttonInput.GetPressCount() > 0) buttonInput.CancelAll();
        return false;
    }
    buttonInput.HandleTouches(input, *deps.scene, root);
    return true;
}

// ------------------------------------------------------------ dimmer, queues

void DialogsScreenManager::FadeInBackground() {
    root->SetActive(true);
    isShowing = true;
    // A fade-out may still be running when a new dialog opens. It is stopped so that two tweens do
    // not pull the dimmer's alpha in opposite directions.
    fadeAnim.Kill();
    backgroundCoverImage->SetAlpha(0);
    fadeAnim = deps.tweens->Play(Tween::FadeTo(*backgroundCoverImage, DIMMER_ALPHA, Constants::DIALOG_ANIM_DURATION));
}

// Starts the fade and returns at once. The root stays active until the fade ends, so the closing
// dialog can still be seen; the action given here runs from OnFadeOutComplete.
void DialogsScreenManager::FadeOutBackground(std::function<void()> onFadeComplete) {
    fadeAnim.Kill();
    fadeAnim = deps.tweens->Play(
        Tween::FadeTo(*backgroundCoverImage, 0, Constants::DIALOG_ANIM_DURATION)
            .OnComplete([this, onFadeComplete = std::move(onFadeComplete)] { OnFadeOutComplete(onFadeComplete); }));
}

// The end of each hide. The host is switched off before the action runs, so the action finds the
// dialogs closed, and the queues are read after it, so an entry the action adds counts at once.
// One entry is opened per fade-out: with LEVEL_LOSE, WP_UNLOCK and a toast waiting, the toast
// comes up after both dialogs have been closed.
void DialogsScreenManager::OnFadeOutComplete(const std::function<void()>& onFadeComplete) {
    root->SetActive(false);
    isShowing = false;
    buttonInput.CancelAll();
    if (onFadeComplete) onFadeComplete();
    if (!pendingDialogList.empty()) {
        const DialogType next = pendingDialogList.front();
        // Removed before it is shown; while it was still listed, AddUnique would refuse a new
        // request for the same type.
        pendingDialogList.erase(pendingDialogList.begin());
        ShowDequeuedDialog(next);
        return;
    }
    if (!pendingToastList.empty()) {
        const ToastType next = pendingToastList.front();
        pendingToastList.erase(pendingToastList.begin());
        if (next == ToastType::SHUFFLE) ShowShuffleToast();
    }
}

// Maps a queued type to its Show method. The queue holds bare types, so further details, such as
// the wallpaper index or the win dialog's progress, must have been stored beforehand.
void DialogsScreenManager::ShowDequeuedDialog(DialogType dialogType) {
    switch (dialogType) {
        case DialogType::CRITICAL_UPDATE:
            ShowCriticalUpdateDialog();
            break;
        case DialogType::DAILY_REWARD:
            ShowDailyRewardDialog();
            break;
        case DialogType::LEVEL_LOSE:
            ShowLevelLoseDialog();
            break;
        case DialogType::LEVEL_WIN:
            ShowLevelWinDialog();
            break;
        case DialogType::PACK_EXCLUSIVE_AD:
            ShowPackDialog(Constants::PackDialogType::EXCLUSIVE_AD);
            break;
        case DialogType::SURPRISE_UNLOCK:
            ShowSurpriseUnlockDialog();
            break;
        case DialogType::WP_UNLOCK:
            ShowWPUnlockDialog();
            break;
    }
}

// Records the request and shows nothing itself; the entry waits for the end of the next fade-out.
void DialogsScreenManager::AddToPendingDialogList(DialogType dialogType, bool isAddToStartOfList) {
    AddUnique(pendingDialogList, dialogType, isAddToStartOfList);
}

void DialogsScreenManager::AddToPendingToastList(ToastType toastType, bool isAddToStartOfList) {
    AddUnique(pendingToastList, toastType, isAddToStartOfList);
}

void DialogsScreenManager::SetOverlayVisibility(bool isVisible) {
    overlayTransform->SetActive(isVisible);
}

// The null check makes this answer false before Init has created the overlay.
bool DialogsScreenManager::IsOverlayVisible() const {
    return overlayTransform && overlayTransform->IsActive();
}

// The index is read when the unlock dialog opens, not when it is queued, so a later call made
// before then replaces it.
void DialogsScreenManager::SetWPUnlockDialogIndex(int wpIndex) {
    wpUnlockDialogIndex = wpIndex;
}

// Passes the change of rewarded-video availability to the listed dialogs and the toast, and only
// to those on screen.
void DialogsScreenManager::OnRAAvailabilityChanged(bool isAvailable) {
    for (Dialog* d :
         std::initializer_list<Dialog*>{customizeDialog, dailyRewardDialog, hintDialog, hintMultiDialog, packDialog,
                                        shuffleDialog, shuffleMultiDialog, surpriseUnlockDialog, timesUpContinueDialog})
        if (d && d->IsActive()) d->OnRAAvailabilityChanged(isAvailable);
    if (shuffleToast && shuffleToast->IsActive()) shuffleToast->OnRAAvailabilityChanged(isAvailable);
}

// Keeps the font choice for InitElements and passes it on together with the text direction. The
// list is the one in AllDialogs without pausedTempDialog, which gets neither call.
void DialogsScreenManager::OnLanguageChanged(bool isUniFont) {
    isUseUniFont = isUniFont;
    // Without an assets manager the text direction falls back to left-to-right.
    const bool isRightToLeft = GetAssetsManager() && GetAssetsManager()->GetIsCurrentLanguageRightToLeft();
    for (Dialog* d : std::initializer_list<Dialog*>{
             criticalUpdateDialog, customizeDialog, dailyRewardDialog, helpDialog, hintDialog, hintMultiDialog,
             levelLoseDialog, levelWinDialog, packDialog, pausedDialog, rateAppDialog, shuffleDialog,
             shuffleMultiDialog, signInDialog, surpriseUnlockDialog, timesUpContinueDialog, wpUnlockDialog})
        if (d) {
            d->OnLanguageChanged(isUniFont);
            d->SetRightToLeft(isRightToLeft);
        }
    if (shuffleToast) shuffleToast->OnLanguageChanged(isUniFont);
}

void DialogsScreenManager::ReleaseConfetti() {
    routines.Start(ReleaseConfettiRoutine());
}

// The routine is suspended during the wait, so play and drawing go on while the confetti falls.
Routine DialogsScreenManager::ReleaseConfettiRoutine() {
    confetti.SetEnabled(true);
    co_await WaitSeconds(CONFETTI_SECONDS);
    confetti.SetEnabled(false);
}

bool DialogsScreenManager::CheckIfConfettiIsEnabled() const {
    return confetti.IsEnabled();
}

// Queues the shuffle toast if every condition holds. It must be called before the fade-out that
// should bring the toast up.
void DialogsScreenManager::AddShuffleToastToPendingListIfNeeded() {
    // The remote value is the least number of seconds between two toasts, and a negative one turns
    // the toast off. With 300 and a last toast at 1000, a call at 1299 is refused and one at 1300
    // goes on to the next check.
    const std::int64_t s =
        deps.cloudServicesManager->RemoteConfigGetLongValue(Constants::REMOTE_CONFIG_KEY_SHOW_HIGHLIGHTER_MESSAGE);
    if (s < 0) return;
    if (RealNow() - shuffleToastShownTimestamp < static_cast<double>(s)) return;
    if (deps.dataManager->GetLevelNum() < SHUFFLE_TOAST_MIN_LEVEL) return;
    // The toast offers a video, so it is not queued when none is ready.
    if (!IsRewardedAdReady()) return;
    AddToPendingToastList(ToastType::SHUFFLE, false);
}

// ------------------------------------------------------------------ helpers

double DialogsScreenManager::RealNow() const {
    return deps.clock->GetRealTime();
}

bool DialogsScreenManager::IsRewardedAdReady() const {
    return deps.adsManager && deps.adsManager->CheckIfRewardedAdReady();
}

// The local save comes first and does not depend on the cloud, which may be absent.
void DialogsScreenManager::SaveLocalAndCloud() {
    deps.dataManager->SaveLocalData();
    if (deps.cloudSave) deps.cloudSave->SaveCloudDataAsync();
}

void DialogsScreenManager::ShowHintCount(int count) {
    deps.dash->SetHintCountText(count);
}

void DialogsScreenManager::ShowShuffleCount(int count) {
    deps.dash->SetShuffleCountText(count);
}

// Adds to the stored count, saves, then updates the dash button. The saving comes before the
// display, so a count the player sees has already been handed to the save.
int DialogsScreenManager::CreditHints(int amount) {
    const int count = deps.dataManager->AddToHintCount(amount);
    SaveLocalAndCloud();
    ShowHintCount(count);
    return count;
}

int DialogsScreenManager::CreditShuffles(int amount) {
    const int count = deps.dataManager->AddToShuffleCount(amount);
    SaveLocalAndCloud();
    ShowShuffleCount(count);
    return count;
}

void DialogsScreenManager::GrantFreeHint() {
    CreditHints(1);
}

// Unlike GrantFreeHint, this also reports the watched video to attribution and social.
void DialogsScreenManager::GrantFreeShuffle() {
    CreditShuffles(1);
    TrackAttribution(Constants::ATTRIBUTION_EVENT_SHUFFLE_VIDEO);
    LogSocial("Shuffle Video");
}

// Attribution is optional: without a manager the event is noted in the debug log and the caller
// carries on.
void DialogsScreenManager::TrackAttribution(Constants::AttributionEvent event, const nlohmann::ordered_json& params) {
    if (deps.attributionManager)
        deps.attributionManager->TrackEvent(event, params);
    else
        Log::Debug(std::string("attribution event ") + std::string(Constants::ATTRIBUTION_EVENT_NAMES[event]) +
                   " not sent: no attribution manager");
}

void DialogsScreenManager::LogSocial(std::string_view eventName, const nlohmann::ordered_json& params) {
    if (deps.socialSdkManager)
        deps.socialSdkManager->LogEvent(eventName, params);
    else
        Log::Debug("social event \"" + std::string(eventName) + "\" not sent: no social SDK manager");
}

// Runs the action at once on the game screen. To act after the dimmer is gone, call this from
// inside a fade-complete action.
void DialogsScreenManager::WithGameScreen(const std::function<void(IGameScreen&)>& action) {
    action(*deps.gameScreenManager);
}

// The dimmer goes first because it activates the root, without which the dialog would not be
// visible. The queue is not consulted here; the dialog opens immediately.
void DialogsScreenManager::ShowOverDimmer(Dialog& dialog) {
    FadeInBackground();
    dialog.Show();
}

// Common end of the Hide methods. The action runs when the fade is over, while code after this
// call runs as the fade starts. A null dialog is allowed, which the toast uses, and the sound can
// be left out.
void DialogsScreenManager::HideAndFade(Dialog* dialog, std::function<void()> onFadeComplete, bool isPlayHideSound) {
    if (dialog && dialog->IsActive()) dialog->Hide();
    FadeOutBackground(std::move(onFadeComplete));
    if (isPlayHideSound) deps.audioManager->PlayUIHide();
}

// -------------------------------------------------------- show and hide

void DialogsScreenManager::ShowCriticalUpdateDialog() {
    ShowOverDimmer(*criticalUpdateDialog);
    deps.audioManager->PlayClick();
}

// The store page opens after the fade, and only if the player chose to update.
void DialogsScreenManager::HideCriticalUpdateDialog(bool isUpdate) {
    HideAndFade(
        criticalUpdateDialog,
        [this, isUpdate] {
            if (!isUpdate) return;
            deps.mainManager->OpenStorePage();
        },
        false);
}

void DialogsScreenManager::ShowCustomizeDialog() {
    ShowOverDimmer(*customizeDialog);
    deps.audioManager->PlayClick();
}

// Going to the wallpaper screen waits for the fade. The other two choices bring board and dash
// back at once, while the dimmer is still fading.
void DialogsScreenManager::HideCustomizeDialog(Constants::CustomizeDialogOnHideAction onHideAction) {
    using Action = Constants::CustomizeDialogOnHideAction;
    switch (onHideAction) {
        case Action::CHANGE_ICONS:
            deps.audioManager->PlayEarn();
            HideAndFade(customizeDialog, nullptr);
            WithGameScreen([](IGameScreen& g) { g.OnShowOrHideUI(false); });
            return;
        case Action::WALLPAPER_SELECT:
            HideAndFade(customizeDialog, [this] { deps.mainManager->GameToWPSelectScreen(); });
            return;
        case Action::NONE:
            HideAndFade(customizeDialog, nullptr);
            WithGameScreen([](IGameScreen& g) { g.OnShowOrHideUI(false); });
            return;
    }
    // Reached only by a value outside the cases above: the dialog closes and nothing else happens.
    HideAndFade(customizeDialog, nullptr);
}

void DialogsScreenManager::ShowDailyRewardDialog() {
    // The date is saved before the dialog opens, so the day counts as received even if the
    // application ends while the dialog is up.
    deps.dataManager->SetDailyRewardReceivedDate();
    deps.dataManager->SaveLocalData();
    ShowOverDimmer(*dailyRewardDialog);
    deps.audioManager->PlayClick();
    deps.notifManager->CreateDailyRewardNotification();
}

void DialogsScreenManager::HideDailyRewardDialog(int rewardAmount) {
    // The gift (and its doubling) was credited and saved when it was won;
    // closing only celebrates it.
    HideAndFade(dailyRewardDialog, [this, rewardAmount] {
        if (rewardAmount > 0) {
            ShowShuffleCount(deps.dataManager->GetShuffleCount());
            deps.audioManager->PlayEarn();
        }
        // Cleared after the fade, so the contents do not vanish while the dialog is still closing.
        if (auto* daily = dynamic_cast<DailyRewardDialog*>(dailyRewardDialog)) daily->Clear();
        deps.board->OnHideDailyRewardDialog();
    });
}

void DialogsScreenManager::ShowHelpDialog() {
    ShowOverDimmer(*helpDialog);
    deps.audioManager->PlayClick();
}

void DialogsScreenManager::HideHelpDialog() {
    HideAndFade(helpDialog, nullptr);
}

// Opens the single offer twice and the multi offer the third time: the counter goes 1, 2, 3, and
// at 3 it returns to 0, so the cycle repeats.
void DialogsScreenManager::ShowHintDialog() {
    ++hintDialogShowCount;
    Dialog* dialog = hintDialog;
    if (hintDialogShowCount >= 3) {
        hintDialogShowCount = 0;
        dialog = hintMultiDialog;
    }
    ShowOverDimmer(*dialog);
    deps.audioManager->PlayClick();
}

void DialogsScreenManager::HideHintDialog(Constants::HintDialogOnHideAction onHideAction) {
    // Both hint dialogs close through here. The active one has to be found before HideAndFade,
    // which makes it inactive.
    Dialog* shown = hintDialog && hintDialog->IsActive() ? static_cast<Dialog*>(hintDialog) : hintMultiDialog;
    if (onHideAction == Constants::HintDialogOnHideAction::FREE_HINT) GrantFreeHint();
    HideAndFade(shown, nullptr);
}

void DialogsScreenManager::ShowLevelLoseDialog() {
    ShowOverDimmer(*levelLoseDialog);
    deps.cloudServicesManager->AnalyticsLogCustomEvent(
        "puzzle_failed",
        std::vector<CloudServices::AnalyticsParameter>{{"puzzle_number", std::int64_t{deps.dataManager->GetLevelNum()}},
                                                       {"icon_set", std::int64_t{deps.assetsManager->GetIconSetNum()}},
                                                       {"grid_size", deps.board->GetBoardSize()}});
    TrackAttribution(Constants::ATTRIBUTION_EVENT_PUZZLE_FAILED);
    LogSocial("Puzzle Failed");
    deps.audioManager->PlayNope();
}

void DialogsScreenManager::HideLevelLoseDialog() {
    // Queued before the fade, so the toast follows once the restarted level is in place.
    AddShuffleToastToPendingListIfNeeded();
    HideAndFade(levelLoseDialog, [this] { WithGameScreen([](IGameScreen& g) { g.ClearAndStartLevel(); }); });
}

// The progress values are set before Show, so the dialog opens with this win's figures.
void DialogsScreenManager::ShowLevelWinDialog(int levelNum, float progStarPerc,
                                              const std::vector<std::array<float, 2>>& progRawRewardsPropList) {
    FadeInBackground();
    levelWinDialog->SetProgAndAchIndicator(levelNum, progStarPerc, progRawRewardsPropList);
    levelWinDialog->Show();
    deps.audioManager->PlayWin();
}

// The form used by the queue, which carries no values: it shows the progress the dialog already
// holds.
void DialogsScreenManager::ShowLevelWinDialog() {
    FadeInBackground();
    levelWinDialog->Show();
    deps.audioManager->PlayWin();
}

// With a wallpaper reward the next level is not started here. The unlock dialog is queued, and
// HideWPUnlockDialog goes on from there. Otherwise either the exclusive offer or the shuffle toast
// is considered, and the next level starts after the fade.
void DialogsScreenManager::HideLevelWinDialog(bool isRewardWP) {
    if (isRewardWP) {
        isWPUnlockDialogFromLevelWin = true;
        SetWPUnlockDialogIndex(deps.dataManager->GetBasicWallpaperUnlockedIndex());
        AddToPendingDialogList(DialogType::WP_UNLOCK, false);
    } else {
        const int nextLevel = deps.dataManager->GetLevelNum();
        const bool isOfferOn =
            deps.cloudServicesManager && deps.cloudServicesManager->RemoteConfigGetLongValue(
                                             Constants::REMOTE_CONFIG_KEY_SHOW_EXCLUSIVE_AD_DIALOG) == 1;
        const int winCount = deps.gameScreenManager->GetWinCount();
        // The offer and the toast exclude each other. With 3 wins, level 8, a show count of 20,
        // the wallpaper still locked and a video ready, the offer is queued. If one condition
        // fails, the toast gets its own checks instead.
        if (isOfferOn && nextLevel > EXCLUSIVE_AD_MIN_LEVEL_EXCLUSIVE &&
            !deps.dataManager->GetIsExclusiveAdWallpaperUnlocked() && winCount == EXCLUSIVE_AD_WIN_COUNT &&
            deps.dataManager->GetExclusiveAdTotalShowCount() <= EXCLUSIVE_AD_MAX_SHOW_COUNT && IsRewardedAdReady())
            AddToPendingDialogList(DialogType::PACK_EXCLUSIVE_AD, false);
        else
            AddShuffleToastToPendingListIfNeeded();
    }
    HideAndFade(levelWinDialog, [this, isRewardWP] {
        levelWinDialog->Clear();
        if (!isRewardWP) WithGameScreen([](IGameScreen& g) { g.ClearAndStartLevel(); });
    });
}

void DialogsScreenManager::ShowPausedDialog() {
    ShowOverDimmer(*pausedDialog);
    deps.audioManager->PlayClick();
}

// Starting over resets the level after the fade; resuming brings board and dash back at once.
void DialogsScreenManager::HidePausedDialog(bool isStartOver) {
    if (isStartOver) {
        AddShuffleToastToPendingListIfNeeded();
        HideAndFade(pausedDialog, [this] { WithGameScreen([](IGameScreen& g) { g.ClearAndStartLevel(); }); });
        return;
    }
    HideAndFade(pausedDialog, nullptr);
    WithGameScreen([](IGameScreen& g) { g.OnShowOrHideUI(false); });
}

void DialogsScreenManager::ShowPausedTempDialog() {
    ShowOverDimmer(*pausedTempDialog);
    deps.audioManager->PlayClick();
}

// A skipCount of 0 resumes the current level. Other values jump by that many levels, backwards
// when negative, and the dialog stays open until the target's icon set has loaded.
void DialogsScreenManager::HidePausedTempDialog(int skipCount) {
    if (skipCount == 0) {
        HideAndFade(pausedTempDialog, nullptr);
        WithGameScreen([](IGameScreen& g) { g.OnShowOrHideUI(false); });
        return;
    }
    // A second jump while the first one's icon set loads would start a
    // second load over the first: the buttons wait for the first.
    if (isLevelJumpLoading) return;
    Data::DataManager& data = *deps.dataManager;
    const int current = data.GetLevelNum();
    // Added in 64 bits, so a large skipCount cannot overflow before the range check. From level 5,
    // a skip of -10 gives -5 and lands on 1; from 9,999,995, a skip of 10 gives 10,000,005 and
    // lands on 10,000,000.
    const long long sum = static_cast<long long>(current) + skipCount;
    int target = 0;
    if (sum <= 0) {
        target = 1;
    } else if (sum >= LEVEL_NUM_MAX + 1) {
        target = LEVEL_NUM_MAX;
    } else {
        target = static_cast<int>(sum);
        // The test looks at the level being left, not at the target, and a target cut to either
        // limit does not get here.
        if (current > deps.assetsManager->GetTotalFirstLevels()) deps.assetsManager->RemoveBoardSize();
    }
    // The target is stored before the load, because StartLevel later plays the saved level.
    data.SetLevelNum(target);
    data.SetProgRewardShowLevel(true);
    data.SetSpecialTilesShowLevels(true);
    data.SaveLocalData();

    deps.assetsManager->ClearIconSetSprites();
    isLevelJumpLoading = true;
    // The load may finish after this manager is gone. The weak pointer expires with lifetime, and
    // the callback then returns before it touches a member.
    std::weak_ptr<int> alive = lifetime;
    deps.assetsManager->LoadIconSetSprites(target, [this, alive](bool isOk) {
        if (alive.expired()) return;
        // Released on failure as well; the dialog is then still open, and its buttons can try
        // another jump.
        isLevelJumpLoading = false;
        if (isOk) {
            HideAndFade(
                pausedTempDialog,
                [this] {
                    WithGameScreen([](IGameScreen& g) {
                        g.ClearLevel();
                        g.StartLevel();
                    });
                },
                false);
        }
        deps.audioManager->PlayUIHide();
    });
}

// The type is set before the dialog opens, so it appears with the right offer.
void DialogsScreenManager::ShowPackDialog(Constants::PackDialogType dialogType) {
    packDialogType = dialogType;
    if (packDialog) packDialog->SetDialogType(dialogType);
    ShowOverDimmer(*packDialog);
    deps.audioManager->PlayClick();
}

void DialogsScreenManager::HidePackDialog() {
    HideAndFade(packDialog, nullptr);
}

void DialogsScreenManager::ShowRateAppDialog() {
    ShowOverDimmer(*rateAppDialog);
    deps.audioManager->PlayClick();
}

void DialogsScreenManager::HideRateAppDialog(bool isRateApp) {
    if (!isRateApp) {
        HideAndFade(rateAppDialog, nullptr);
        return;
    }
    // The store's review dialog waits until ours has faded out, while the two events below are
    // sent at once.
    HideAndFade(rateAppDialog, [this] {
        if (deps.storeServicesManager)
            deps.storeServicesManager->ShowAndroidInAppReviewDialog();
        else
            Log::Warning("dialogs: no store services manager for the in-app review");
    });
    TrackAttribution(Constants::ATTRIBUTION_EVENT_RATE_THE_APP);
    LogSocial("Rate the App");
}

// Same cycle as the hint dialogs, with its own counter: each third opening shows the multi offer.
void DialogsScreenManager::ShowShuffleDialog() {
    ++shuffleDialogShowCount;
    Dialog* dialog = shuffleDialog;
    if (shuffleDialogShowCount >= 3) {
        shuffleDialogShowCount = 0;
        dialog = shuffleMultiDialog;
    }
    ShowOverDimmer(*dialog);
    deps.audioManager->PlayClick();
}

// The reward is credited before the fade starts, so it does not depend on the fade being
// completed.
void DialogsScreenManager::HideShuffleDialog(Constants::ShuffleDialogOnHideAction onHideAction) {
    Dialog* shown =
        shuffleDialog && shuffleDialog->IsActive() ? static_cast<Dialog*>(shuffleDialog) : shuffleMultiDialog;
    if (onHideAction == Constants::ShuffleDialogOnHideAction::FREE_SHUFFLE) GrantFreeShuffle();
    HideAndFade(shown, nullptr);
}

void DialogsScreenManager::ShowSignInDialog() {
    // Sign-in is not offered where it cannot work; nothing opens its dialog then.
    if (!IsSignInAvailable()) {
        Log::Warning(
            "the sign-in dialog is not shown: sign-in needs a cloud-save service "
            "(settings cloud.saveHost, cloud.user, cloud.password)");
        return;
    }
    ShowOverDimmer(*signInDialog);
    deps.audioManager->PlayClick();
}

// A successful sign-in queues the unlock dialog for the sign-in wallpaper ahead of the fade, so it
// opens as soon as this one is gone.
void DialogsScreenManager::HideSignInDialog(bool isSignedIn) {
    if (isSignedIn) {
        SetWPUnlockDialogIndex(Constants::WALLPAPER_SIGN_IN_INDEX);
        AddToPendingDialogList(DialogType::WP_UNLOCK, false);
        const std::string& authP = deps.dataManager->GetAuthP();
        std::string platform;
        // Facebook also gets a login event of its own. For the other two only the platform name
        // differs in the common sign-in event, for example "Google".
        if (authP == Constants::AUTH_P_FACEBOOK) {
            TrackAttribution(Constants::ATTRIBUTION_EVENT_FACEBOOK_LOGIN);
            LogSocial("Facebook Login");
            platform = "Facebook";
        } else if (authP == Constants::AUTH_P_GOOGLE) {
            platform = "Google";
        } else if (authP == Constants::AUTH_P_APPLE) {
            platform = "Apple";
        }
        const nlohmann::ordered_json params{{"Platform", platform}};
        TrackAttribution(Constants::ATTRIBUTION_EVENT_SIGN_IN, params);
        LogSocial("Sign In", params);
    }
    HideAndFade(signInDialog, nullptr);
}

void DialogsScreenManager::ShowSurpriseUnlockDialog() {
    ShowOverDimmer(*surpriseUnlockDialog);
    deps.audioManager->PlayClick();
}

// The game screen hears of the choice after the fade, so the surprise room does not open
// underneath the dimmer.
void DialogsScreenManager::HideSurpriseUnlockDialog(bool isShowSurpriseRoom) {
    HideAndFade(surpriseUnlockDialog, [this, isShowSurpriseRoom] {
        WithGameScreen([isShowSurpriseRoom](IGameScreen& g) { g.OnHideSurpriseUnlockDialog(isShowSurpriseRoom); });
    });
}

void DialogsScreenManager::ShowTimesUpContinueDialog() {
    ShowOverDimmer(*timesUpContinueDialog);
    deps.audioManager->PlayNope();
}

void DialogsScreenManager::HideTimesUpContinueDialog(Constants::TimesUpContinueOnHideAction onHideAction) {
    switch (onHideAction) {
        case Constants::TimesUpContinueOnHideAction::LEVEL_LOSE:
            // The lose dialog follows straight after the fade-out, ahead of anything queued.
            AddToPendingDialogList(DialogType::LEVEL_LOSE, true);
            // No action is passed, since the level is not restarted yet: that happens when the
            // lose dialog is closed.
            HideAndFade(timesUpContinueDialog, nullptr);
            return;
        case Constants::TimesUpContinueOnHideAction::EXTEND_LEVEL:
            HideAndFade(timesUpContinueDialog,
                        [this] { WithGameScreen([](IGameScreen& g) { g.ExtendTimeAndContinueLevel(); }); });
            return;
    }
    HideAndFade(timesUpContinueDialog, nullptr);
}

// Index and origin are handed over before Show, because they may have been stored long before the
// dialog's turn came.
void DialogsScreenManager::ShowWPUnlockDialog() {
    if (wpUnlockDialog) {
        wpUnlockDialog->SetWPIndex(wpUnlockDialogIndex);
        wpUnlockDialog->SetIsFromLevelWin(isWPUnlockDialogFromLevelWin);
    }
    ShowOverDimmer(*wpUnlockDialog);
}

// After a win this dialog has to lead on to the next level. Keeping the wallpaper starts that
// level here; changing it leaves the start to the wallpaper screen. When opened for another
// reason, keeping the wallpaper simply closes the dialog.
void DialogsScreenManager::HideWPUnlockDialog(bool isChangeWP) {
    // Copied before the reset, so the action below still knows the origin while the next unlock
    // dialog starts with a clean flag.
    const bool isFromLevelWin = isWPUnlockDialogFromLevelWin;
    isWPUnlockDialogFromLevelWin = false;
    if (isFromLevelWin && isChangeWP) {
        if (deps.wpSelectScreenManager)
            deps.wpSelectScreenManager->SetIsFromLevelWin(true);
        else
            Log::Warning("dialogs: no wallpaper screen to start the next level from");
    }
    HideAndFade(wpUnlockDialog, [this, isFromLevelWin, isChangeWP] {
        if (isChangeWP) {
            deps.mainManager->GameToWPSelectScreen();
        } else if (isFromLevelWin) {
            WithGameScreen([](IGameScreen& g) { g.ClearAndStartLevel(); });
        }
    });
}

void DialogsScreenManager::ShowShuffleToast() {
    // The shuffle toast is not a Dialog: it slides up instead of popping in.
    FadeInBackground();
    shuffleToast->Show();
    deps.audioManager->PlayClick();
}

void DialogsScreenManager::HideShuffleToast(int rewardAmount) {
    if (shuffleToast && shuffleToast->IsActive()) shuffleToast->Hide();
    // The interval to the next toast runs from the closing, not from the opening.
    shuffleToastShownTimestamp = RealNow();
    // The toast's reward was credited and saved when its video paid it.
    HideAndFade(nullptr, [this, rewardAmount] {
        if (rewardAmount <= 0) return;
        deps.audioManager->PlayEarn();
        ShowShuffleCount(deps.dataManager->GetShuffleCount());
    });
}

}  // namespace Vandelorp::DialogsScreen
