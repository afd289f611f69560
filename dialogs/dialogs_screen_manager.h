// The dialog host: lies over the current screen with a dimmer, an
// input-blocking overlay and the safe area that holds every dialog and the
// confetti. It shows one dialog at a time, fades the dimmer in and out, runs
// the action a dialog's result asks for once the fade-out has finished, then
// shows the next queued dialog or toast. Its isShowing flag is the game's one
// signal that a dialog is up.
//
// The host builds its dialogs in Init; the critical update, help, rate and
// sign-in dialogs need outside services and are built by UtilityDialogs,
// which puts them into their slots here (the host shows and hides them, with
// their queueing and continuations, like the others).
#pragma once

#include <array>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "board/board_collaborators.h"
#include "core/constants.h"
#include "dialogs/confetti.h"
#include "dialogs/dialog_art.h"
#include "dialogs/dialogs_collaborators.h"
#include "dialogs/offer_art.h"
#include "engine/button_input.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "engine/routine_owner.h"
#include "engine/tween_handle.h"
#include "services/attribution_events.h"
#include "services/rewarded_ad_availability_listener.h"
#include "services/social_events.h"

namespace Vandelorp::Engine {
class AssetCatalogue;
class Clock;
class Input;
class RoutineScheduler;
class Scene;
class SceneNode;
class ShapeNode;
class TweenManager;
}  // namespace Vandelorp::Engine
namespace Vandelorp::Device {
class AudioManager;
class NotifManager;
class VibrationManager;
}  // namespace Vandelorp::Device
namespace Vandelorp::CloudServices {
class CloudServicesManager;
}
namespace Vandelorp::Content {
class AssetsManager;
}
namespace Vandelorp::Data {
class DataManager;
}

namespace Vandelorp::DialogsScreen {

class Dialog;
class LevelLoseDialog;
class LevelWinDialog;
class PausedDialog;
class PausedTempDialog;
class TimesUpContinueDialog;
class CustomizeDialog;
class HintDialog;
class HintMultiDialog;
class PackDialog;
class ShuffleDialog;
class ShuffleMultiDialog;
class ShuffleToast;
class WPUnlockDialog;

class DialogsScreenManager : public Board::IBoardDialogs, public Ads::IRewardedAdAvailabilityListener {
public:
    using DialogType = Utils::Constants::DialogType;
    using ToastType = Utils::Constants::ToastType;

    // The references copied from the root manager. Required (always given,
    // used without a check): the engine parts, audio, vibration,
    // notifications, the player data, the cloud services, the assets, the
    // game screen, the dash, the board and the root manager. The others may
    // be left null and count as absent: no video is ever ready without ads,
    // events without their service are not sent.
    struct Dependencies {
        Engine::Scene* scene = nullptr;
        Engine::TweenManager* tweens = nullptr;
        Engine::RoutineScheduler* routines = nullptr;
        const Engine::Clock* clock = nullptr;
        const Engine::AssetCatalogue* catalogue = nullptr;  // the tile atlas's star
        Device::AudioManager* audioManager = nullptr;
        Device::VibrationManager* vibrationManager = nullptr;
        Device::NotifManager* notifManager = nullptr;
        Data::DataManager* dataManager = nullptr;
        CloudServices::CloudServicesManager* cloudServicesManager = nullptr;
        Content::AssetsManager* assetsManager = nullptr;
        IGameScreen* gameScreenManager = nullptr;
        IDash* dash = nullptr;
        IDialogsBoard* board = nullptr;
        IAdsManager* adsManager = nullptr;
        Attribution::IAttributionEvents* attributionManager = nullptr;
        SocialSdk::ISocialEvents* socialSdkManager = nullptr;
        IStoreServicesManager* storeServicesManager = nullptr;
        IMainManager* mainManager = nullptr;
        IWPSelectScreen* wpSelectScreenManager = nullptr;
        ICloudSave* cloudSave = nullptr;
        // Whether signing in can work here (AuthManager.IsSignInAvailable:
        // a cloud-save service is configured). Null: it can.
        std::function<bool()> isSignInAvailable;
    };

    static constexpr float DIMMER_ALPHA = 0.45f;
    static constexpr float CONFETTI_SECONDS = 1.8f;
    // In front of the screens and menus on the canvas, behind the alerts.
    static constexpr float HOST_Z = -500;
    static constexpr const char* NODE_NAME = "DialogsScreen";

    DialogsScreenManager();
    ~DialogsScreenManager() override;
    DialogsScreenManager(const DialogsScreenManager&) = delete;
    DialogsScreenManager& operator=(const DialogsScreenManager&) = delete;

    // Copies the references, builds the host's nodes and every dialog
    // (inactive), fits the safe area, computes toastBaseHiddenYPos; not
    // showing, counters 0, both queues empty, shuffleToastShownTimestamp =
    // now, overlay hidden, confetti off, host inactive.
    void Init(Dependencies dependencies);
    // Init(this) on every hosted dialog in table order (then the shuffle
    // toast's, once it exists), then the current language's texts, so no
    // dialog is ever shown without them before the root manager's first
    // language change.
    void InitElements();

    // Once per frame: the shown dialog's per-frame work (bar replays, countdown).
    void Update(float deltaSeconds);
    // The frame's touches while the host is up: its buttons get their clicks
    // and nothing below sees them. False (nothing taken) while hidden.
    bool HandleTouches(const Engine::Input& input);

    // --- The dimmer and the queues ---
    void FadeInBackground();
    void FadeOutBackground(std::function<void()> onFadeComplete);
    void AddToPendingDialogList(DialogType dialogType, bool isAddToStartOfList) override;
    void AddToPendingToastList(ToastType toastType, bool isAddToStartOfList);
    void SetOverlayVisibility(bool isVisible);
    bool IsOverlayVisible() const;
    void SetWPUnlockDialogIndex(int wpIndex);
    void OnRAAvailabilityChanged(bool isAvailable) override;
    void OnLanguageChanged(bool isUseUniFont);
    void ReleaseConfetti();
    bool CheckIfConfettiIsEnabled() const;
    // Queues the shuffle toast after a win, a lose or a start-over when its conditions hold.
    void AddShuffleToastToPendingListIfNeeded();

    // --- Show and hide operations of the hosted dialogs ---
    void ShowCriticalUpdateDialog();
    void HideCriticalUpdateDialog(bool isUpdate);
    void ShowCustomizeDialog();
    void HideCustomizeDialog(Utils::Constants::CustomizeDialogOnHideAction onHideAction);
    void ShowDailyRewardDialog() override;
    void HideDailyRewardDialog(int rewardAmount);
    void ShowHelpDialog();
    void HideHelpDialog();
    void ShowHintDialog();
    void HideHintDialog(Utils::Constants::HintDialogOnHideAction onHideAction);
    void ShowLevelLoseDialog();
    void HideLevelLoseDialog();
    void ShowLevelWinDialog(int levelNum, float progStarPerc,
                            const std::vector<std::array<float, 2>>& progRawRewardsPropList);
    void ShowLevelWinDialog();
    void HideLevelWinDialog(bool isRewardWP);
    void ShowPausedDialog();
    void HidePausedDialog(bool isStartOver);
    void ShowPausedTempDialog();
    void HidePausedTempDialog(int skipCount);
    void ShowPackDialog(Utils::Constants::PackDialogType dialogType);
    void HidePackDialog();
    void ShowRateAppDialog();
    void HideRateAppDialog(bool isRateApp);
    void ShowShuffleDialog();
    void HideShuffleDialog(Utils::Constants::ShuffleDialogOnHideAction onHideAction);
    // Does nothing where sign-in cannot work (IsSignInAvailable false).
    void ShowSignInDialog();
    bool IsSignInAvailable() const { return !deps.isSignInAvailable || deps.isSignInAvailable(); }
    void HideSignInDialog(bool isSignedIn);
    void ShowSurpriseUnlockDialog() override;
    void HideSurpriseUnlockDialog(bool isShowSurpriseRoom);
    void ShowTimesUpContinueDialog();
    void HideTimesUpContinueDialog(Utils::Constants::TimesUpContinueOnHideAction onHideAction);
    void ShowWPUnlockDialog();
    void HideWPUnlockDialog(bool isChangeWP);
    void ShowShuffleToast();
    void HideShuffleToast(int rewardAmount);

    bool IsShowing() const override { return isShowing; }

    // --- State read by other parts (the fields of the host) ---
    bool isShowing = false;
    float toastBaseHiddenYPos = 0;
    std::vector<DialogType> pendingDialogList;
    std::vector<ToastType> pendingToastList;
    double shuffleToastShownTimestamp = 0;

    // The hosted dialogs (the four UtilityDialogs builds are put in by it).
    Dialog* criticalUpdateDialog = nullptr;
    CustomizeDialog* customizeDialog = nullptr;
    Dialog* helpDialog = nullptr;
    HintDialog* hintDialog = nullptr;
    HintMultiDialog* hintMultiDialog = nullptr;
    PausedTempDialog* pausedTempDialog = nullptr;
    PackDialog* packDialog = nullptr;
    Dialog* rateAppDialog = nullptr;
    ShuffleDialog* shuffleDialog = nullptr;
    ShuffleMultiDialog* shuffleMultiDialog = nullptr;
    Dialog* signInDialog = nullptr;
    WPUnlockDialog* wpUnlockDialog = nullptr;
    // What the wallpaper unlock dialog is told until it exists: the index it
    // shows, whether it comes from a level win; and the pack dialog's type.
    int wpUnlockDialogIndex = 0;
    bool isWPUnlockDialogFromLevelWin = false;
    Utils::Constants::PackDialogType packDialogType = Utils::Constants::PackDialogType::EXCLUSIVE_AD;

    // --- What the developer tools (the autoplay and sign-in bots, the
    // --show showcase) and the tests read: the dialogs a player answers and
    // the offers' request counters ---
    Dialog* GetDailyRewardDialog() const { return dailyRewardDialog; }
    LevelLoseDialog* GetLevelLoseDialog() const { return levelLoseDialog; }
    LevelWinDialog* GetLevelWinDialog() const { return levelWinDialog; }
    PausedDialog* GetPausedDialog() const { return pausedDialog; }
    Dialog* GetSurpriseUnlockDialog() const { return surpriseUnlockDialog; }
    TimesUpContinueDialog* GetTimesUpContinueDialog() const { return timesUpContinueDialog; }
    ShuffleToast* GetShuffleToast() const { return shuffleToast; }
    // The free hint and shuffle offers count their requests; the count decides
    // the layout (every third request is the larger one).
    int GetHintDialogShowCount() const { return hintDialogShowCount; }
    int GetShuffleDialogShowCount() const { return shuffleDialogShowCount; }
    void SetHintDialogShowCount(int count) { hintDialogShowCount = count; }
    void SetShuffleDialogShowCount(int count) { shuffleDialogShowCount = count; }
    // A test's own daily reward or surprise unlock dialog in the host's slot.
    void SetDailyRewardDialog(Dialog* dialog) { dailyRewardDialog = dialog; }
    void SetSurpriseUnlockDialog(Dialog* dialog) { surpriseUnlockDialog = dialog; }

    // --- For the dialogs ---
    Engine::TweenManager& GetTweens() const { return *deps.tweens; }
    Engine::RoutineScheduler& GetRoutineScheduler() const { return *deps.routines; }
    const Engine::Clock& GetClock() const { return *deps.clock; }
    Engine::Scene& GetScene() const { return *deps.scene; }
    Device::AudioManager* GetAudioManager() const { return deps.audioManager; }
    Device::VibrationManager* GetVibrationManager() const { return deps.vibrationManager; }
    Data::DataManager* GetDataManager() const { return deps.dataManager; }
    CloudServices::CloudServicesManager* GetCloudServicesManager() const { return deps.cloudServicesManager; }
    Content::AssetsManager* GetAssetsManager() const { return deps.assetsManager; }
    IGameScreen* GetGameScreenManager() const { return deps.gameScreenManager; }
    IDash* GetDash() const { return deps.dash; }
    IDialogsBoard* GetBoard() const { return deps.board; }
    IAdsManager* GetAdsManager() const { return deps.adsManager; }
    Attribution::IAttributionEvents* GetAttributionManager() const { return deps.attributionManager; }
    SocialSdk::ISocialEvents* GetSocialSdkManager() const { return deps.socialSdkManager; }
    IWPSelectScreen* GetWPSelectScreenManager() const { return deps.wpSelectScreenManager; }
    IMainManager* GetMainManager() const { return deps.mainManager; }
    const Engine::AssetCatalogue* GetCatalogue() const { return deps.catalogue; }
    const DialogArt& GetArt() const { return art; }
    // The painted offer pictures (sunburst, icon set), for dialogs attached to this host.
    const OfferArt& GetOfferArt() const { return offerArt; }
    // The safe area's size in canvas units (the dialogs' parent rectangle).
    Engine::Vec2 GetSafeAreaSize() const { return safeAreaSize; }
    Engine::SceneNode* GetRootNode() const { return root; }
    Engine::SceneNode* GetSafeAreaNode() const { return safeArea; }
    const Confetti& GetConfetti() const { return confetti; }
    // A rewarded video is ready (false without an ads manager).
    bool IsRewardedAdReady() const;
    // Progress changed: save the player data locally and push it to the cloud copy.
    void SaveLocalAndCloud();
    // Shows the count on the dash's hint / shuffle button.
    void ShowHintCount(int count);
    void ShowShuffleCount(int count);
    // A reward of hints / shuffles: added to the player data, saved locally
    // and to the cloud at once (so closing the game right after keeps it) and
    // shown on the dash. Returns the new count.
    int CreditHints(int amount);
    int CreditShuffles(int amount);
    // A free-hint / free-shuffle video's reward: one hint or shuffle credited
    // (with the shuffle video's events), whether or not its offer is still up.
    void GrantFreeHint();
    void GrantFreeShuffle();
    // A level jump's icon set is loading (its buttons wait).
    bool IsLevelJumpLoading() const { return isLevelJumpLoading; }

private:
    // Every shown dialog, for the per-frame update and the forwarding.
    std::vector<Dialog*> AllDialogs() const;
    // Fades the dimmer in and shows the dialog (the caller plays its sound).
    void ShowOverDimmer(Dialog& dialog);
    // The dialog's Hide() (if it exists), the fade-out with the continuation, the hide sound.
    void HideAndFade(Dialog* dialog, std::function<void()> onFadeComplete, bool isPlayHideSound = true);
    void OnFadeOutComplete(const std::function<void()>& onFadeComplete);
    void ShowDequeuedDialog(DialogType dialogType);
    Engine::Routine ReleaseConfettiRoutine();
    void TrackAttribution(Utils::Constants::AttributionEvent event,
                          const nlohmann::ordered_json& params = nlohmann::ordered_json::object());
    void LogSocial(std::string_view eventName, const nlohmann::ordered_json& params = nlohmann::ordered_json::object());
    double RealNow() const;
    // Runs a continuation into the game screen.
    void WithGameScreen(const std::function<void(IGameScreen&)>& action);

    Dependencies deps;
    // Read through the getters above.
    int shuffleDialogShowCount = 0;
    int hintDialogShowCount = 0;
    Dialog* dailyRewardDialog = nullptr;
    LevelLoseDialog* levelLoseDialog = nullptr;
    LevelWinDialog* levelWinDialog = nullptr;
    PausedDialog* pausedDialog = nullptr;
    Dialog* surpriseUnlockDialog = nullptr;
    TimesUpContinueDialog* timesUpContinueDialog = nullptr;
    ShuffleToast* shuffleToast = nullptr;
    DialogArt art;
    Engine::SceneNode* root = nullptr;
    Engine::ShapeNode* backgroundCoverImage = nullptr;
    Engine::SceneNode* overlayTransform = nullptr;
    Engine::SceneNode* safeArea = nullptr;
    Engine::Vec2 safeAreaSize{};
    Confetti confetti;
    Engine::TweenHandle fadeAnim;
    Engine::RoutineOwner routines;
    Engine::ButtonInput buttonInput;
    std::vector<std::unique_ptr<Dialog>> ownedDialogs;
    // The offer dialogs' painted pictures (sunburst, icon set) and the shuffle toast.
    OfferArt offerArt;
    std::unique_ptr<ShuffleToast> ownedShuffleToast;
    bool isLevelJumpLoading = false;
    bool isUseUniFont = false;
    std::shared_ptr<int> lifetime = std::make_shared<int>(0);
    // The painted pictures, painted ahead on a worker while the game starts
    // and the player plays (waited for, if still painting, when the host goes).
    std::future<void> picturePainting;
};

}  // namespace Vandelorp::DialogsScreen
