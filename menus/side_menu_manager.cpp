/*
 * Slides a panel of entries in from the window's right edge over a dimmer, and carries out what
 * each entry stands for. Init builds the fixed parts hidden, InitButtons adds the entries later,
 * and RebuildButtons replaces them when the sign-in state changes. ShowMenu and HideMenu share the
 * isTransitioning flag, which makes both of them and the entry taps do nothing while the panel
 * moves. A tap runs its action and then closes the menu, whether or not the action succeeded.
 * Alerts and pages are handed on to other managers.
 */
#include "menus/side_menu_manager.h"

#include "content/assets_manager.h"
#include "core/log.h"
#include "core/settings.h"
#include "data/auth_manager.h"
#include "data/data_manager.h"
#include "device/alerts_manager.h"
#include "device/audio_manager.h"
#include "device/device_services.h"
#include "device/vibration_manager.h"
#include "dialogs/dialogs_screen_manager.h"
#include "engine/button_node.h"
#include "engine/engine.h"
#include "engine/shape_node.h"
#include "engine/tween.h"
#include "engine/view_fit.h"
#include "menus/menus_host.h"
#include "menus/nav_screen_manager.h"
#include "menus/shell_art.h"
#include "services/web_view_manager.h"

namespace Vandelorp::NavScreen {

using Engine::ButtonNode;
using Engine::Camera;
using Engine::Ease;
using Engine::SceneNode;
using Engine::ShapeNode;
using Engine::Tween;
using Engine::Vec2;
using Engine::Vec3;
using Utils::Log;

namespace {
constexpr float EDGE_WIDTH = 8.0f;  // the shadow line along the panel's open edge
}  // namespace

// The nav manager must have computed headerCenterCanvasY already, as the close button is placed
// from it. The handlers and tween callbacks capture this object, so it cannot move afterwards.
void SideMenuManager::Init(const MenusCollaborators& collaborators, NavScreenManager& nav, SceneNode& parent) {
    deps.emplace(collaborators);
    navScreenManager = &nav;

    root = parent.CreateChild<SceneNode>(ROOT_NAME);
    root->SetLocalPosition(Vec3{0, 0, -5});  // in front of the header's buttons

    // The dimmer covers the whole window and is a button: a tap on it closes the menu.
    backgroundImage = root->CreateChild<ButtonNode>(BACKGROUND_NAME);
    backgroundImage->SetColor({0, 0, 0, 0});
    // White tints leave the dimmer's colour unchanged in the button's states, so pressing it does
    // not make it flicker.
    backgroundImage->SetTints({Engine::Color::White(), Engine::Color::White(), Engine::Color::White()});
    backgroundImage->SetLocalPosition(Vec3{0, 0, 1});
    backgroundImage->SetOnClick([this] { HideMenu(); });

    // The panel hangs from the right edge; shown at (0, 0), hidden one menu width to the right.
    menuRectTransform = root->CreateChild<SceneNode>(MENU_NAME);
    auto* panel = menuRectTransform->CreateChild<ShapeNode>("MenuPanel", Engine::ShapeKind::Rectangle);
    panel->SetColor(Engine::Color::White());
    const float panelLeft = Camera::CANVAS_WIDTH / 2 - MENU_WIDTH;
    panel->SetLocalPosition(Vec3{panelLeft + MENU_WIDTH / 2, 0, 1});
    // A shadow line along the panel's open edge.
    auto* edge = menuRectTransform->CreateChild<ShapeNode>("MenuEdge", Engine::ShapeKind::Rectangle);
    edge->SetColor({0, 0, 0, 0.12f});
    edge->SetLocalPosition(Vec3{panelLeft - EDGE_WIDTH / 2, 0, 1});
    // Touches on the panel between the entries stay in the menu (they do not reach the dimmer).
    auto* blocker = menuRectTransform->CreateChild<ButtonNode>("MenuTouchBlocker");
    blocker->SetColor({0, 0, 0, 0});
    // Smaller z is nearer the viewer: the blocker at 0.5 lies in front of the panel at 1 but
    // behind the entries at -1, which therefore still get their own taps.
    blocker->SetLocalPosition(Vec3{panelLeft + MENU_WIDTH / 2, 0, 0.5f});
    // The menu stands on the window's right edge (the design area's right
    // edge lies this far inside it) and reaches from its top to its bottom.
    deps->engine.GetScene().FitToView(
        *root, [menu = root, dimmer = backgroundImage, panel, edge, blocker](const Camera& view) {
            const Engine::Rect visible = view.GetVisibleRectCanvas();
            // Moved before the parts are fitted, because their rectangles are worked out relative
            // to their parents. With a 1080 wide design and a window visible from -600 to 600, the
            // right edge is 600 and the menu shifts by 600 - 540 = 60.
            menu->SetLocalPosition(Vec2{visible.x + visible.w - Camera::CANVAS_WIDTH / 2, 0});
            Engine::ViewFit::Stretch(*dimmer, visible);
            // The panel's parts keep their x (the menu slides) and take the window's height.
            const auto fitColumn = [&visible](auto& node, float width) {
                const Engine::Rect column = Engine::ViewFit::InParentOf(node, visible);
                node.SetLocalPosition(Vec2{node.GetLocalPosition().x, column.y + column.h / 2});
                node.SetSize({width, column.h});
            };
            // The panel, edge and blocker get their sizes only here, not where they are created.
            fitColumn(*panel, MENU_WIDTH);
            fitColumn(*edge, EDGE_WIDTH);
            fitColumn(*blocker, MENU_WIDTH);
        });

    closeButton = menuRectTransform->CreateChild<ButtonNode>(CLOSE_BUTTON_NAME, GetShellArt().Get("btn-close"));
    closeButton->SetSize({NavScreenManager::BUTTON_SIZE, NavScreenManager::BUTTON_SIZE});
    closeButton->SetCornerRadius(NavScreenManager::BUTTON_SIZE / 2);
    closeButton->SetHitArea({-NavScreenManager::HEADER_HEIGHT / 2, -NavScreenManager::HEADER_HEIGHT / 2,
                             NavScreenManager::HEADER_HEIGHT, NavScreenManager::HEADER_HEIGHT});
    // The close button sits on the header's centre line.
    closeButton->SetLocalPosition(Vec2{panelLeft + NavScreenManager::BUTTON_SIDE_OFFSET, nav.headerCenterCanvasY});
    closeButton->SetOnClick([this] { OnCloseButtonClicked(); });

    menuShownPos = {0, 0};
    // One full menu width to the right puts the panel's left edge where its right edge is when
    // shown, so none of the panel itself remains in view.
    menuHiddenPos = {MENU_WIDTH, 0};
    menuRectTransform->SetLocalPosition(menuHiddenPos);
    sideMenuButtonList.clear();
    soundButton = nullptr;
    isShown = false;
    isTransitioning = false;
    root->SetActive(false);
}

const ShellArt& SideMenuManager::GetShellArt() const {
    return deps->shellArt;
}

// Appends to the list without clearing it, so a second call has to go through RebuildButtons or
// the entries would be doubled.
void SideMenuManager::InitButtons() {
    // A signed-in player can always sign out. Signing in is offered only where
    // it can work (a cloud-save service is configured); without it the entry
    // is left out and the entries below move up into its place.
    std::vector<SideMenuButtonType> order{SideMenuButtonType::HELP, SideMenuButtonType::MORE_APPS};
    if (deps->dataManager.CheckIfAuthPropsSet())
        order.push_back(SideMenuButtonType::SIGN_OUT);
    else if (deps->authManager.IsSignInAvailable())
        order.push_back(SideMenuButtonType::SIGN_IN);
    // These five are present in both sign-in states; only their height on the panel changes with
    // the optional entry above them.
    order.insert(order.end(), {SideMenuButtonType::SOUND, SideMenuButtonType::RATE_APP, SideMenuButtonType::SHARE,
                               SideMenuButtonType::LANGUAGE_SELECT, SideMenuButtonType::CHANGE_WALLPAPER});
    const Vec2 close = closeButton->GetLocalPosition().XY();
    // Positions are counted from the close button, so the entries follow the header's centre line.
    // Each one then sits ENTRY_SPACING below the one before.
    Vec2 pos{close.x + FIRST_ENTRY_OFFSET_X, close.y + FIRST_ENTRY_OFFSET_Y};
    for (SideMenuButtonType type : order) {
        // Held by unique_ptr so that an entry keeps its address when the list grows; its click
        // handler and soundButton both point at it.
        auto entry = std::make_unique<SideMenuButton>();
        entry->Init(*this, *deps, *menuRectTransform, type, pos);
        // Gives the new entry its font, which Init leaves unset, using the choice last stored by
        // OnLanguageChanged.
        entry->OnLanguageChanged(isUseUniFont);
        if (type == SideMenuButtonType::SOUND) soundButton = entry.get();
        sideMenuButtonList.push_back(std::move(entry));
        pos.y -= ENTRY_SPACING;
    }
    isButtonsInitialised = true;
}

// Does nothing before the first InitButtons, which will read the current sign-in state by itself.
void SideMenuManager::RebuildButtons() {
    if (!isButtonsInitialised) return;
    for (auto& entry : sideMenuButtonList) entry->Destroy();
    sideMenuButtonList.clear();
    // The pointer referred to an entry that has just been deleted; InitButtons sets it to the new
    // one.
    soundButton = nullptr;
    InitButtons();
}

// Null when the kind is not in the menu now. Sign-in and sign-out are never present together, and
// both are missing when nobody is signed in and signing in is unavailable.
SideMenuButton* SideMenuManager::FindButton(SideMenuButtonType type) const {
    for (const auto& entry : sideMenuButtonList)
        if (entry->GetButtonType() == type) return entry.get();
    return nullptr;
}

void SideMenuManager::ShowMenu() {
    if (isTransitioning) return;
    isTransitioning = true;
    // Set as the slide starts but cleared only when hiding has finished, so isShown stays true
    // during both movements and OnBackKey keeps taking the key.
    isShown = true;
    root->SetActive(true);
    backgroundImage->SetAlpha(0);
    deps->engine.GetTweens().Play(Tween::FadeTo(*backgroundImage, DIMMER_ALPHA, DIMMER_SHOW_SECONDS));
    deps->engine.GetTweens().Play(Tween::MoveTo(*menuRectTransform, menuShownPos, SLIDE_SECONDS)
                                      .SetEase(Ease::OutQuad)
                                      .LinkTo(*root)
                                      .OnComplete([this] { isTransitioning = false; }));
    deps->audioManager.PlayUIShow();
}

// Checks only for a running slide, not whether the menu is open, so callers must make sure it is:
// the menu's own controls do so by being visible, and OnBackKey tests isShown.
void SideMenuManager::HideMenu() {
    if (isTransitioning) return;
    isTransitioning = true;
    // Told at the start of the slide, so the game screen is already restored while the panel is
    // still leaving.
    navScreenManager->OnSideMenuHide();
    deps->engine.GetTweens().Play(
        Tween::MoveTo(*menuRectTransform, menuHiddenPos, SLIDE_SECONDS).SetEase(Ease::InQuad));
    // The fade carries the completion step. It lasts as long as the slide, so the root is not
    // switched off while the panel still has way to go.
    deps->engine.GetTweens().Play(Tween::FadeTo(*backgroundImage, 0, SLIDE_SECONDS).LinkTo(*root).OnComplete([this] {
        root->SetActive(false);
        isTransitioning = false;
        isShown = false;
    }));
    deps->audioManager.PlayUIHide();
}

void SideMenuManager::OnCloseButtonClicked() {
    deps->vibrationManager.Vibrate();
    HideMenu();
}

// Taps during a slide are dropped whole, with no vibration or action. The HideMenu at the end
// starts a slide, so a quick second tap cannot run another action.
void SideMenuManager::OnButtonClicked(SideMenuButtonType type) {
    if (isTransitioning) return;
    deps->vibrationManager.Vibrate();
    switch (type) {
        case SideMenuButtonType::HELP:
            deps->dialogsScreenManager.ShowHelpDialog();
            break;
        case SideMenuButtonType::MORE_APPS:
            OnMoreAppsButtonClicked();
            break;
        case SideMenuButtonType::SIGN_IN:
            deps->dialogsScreenManager.ShowSignInDialog();
            break;
        case SideMenuButtonType::SIGN_OUT:
            OnSignOutButtonClicked();
            break;
        case SideMenuButtonType::SOUND:
            OnSoundButtonClicked();
            break;
        case SideMenuButtonType::RATE_APP:
            deps->dialogsScreenManager.ShowRateAppDialog();
            break;
        case SideMenuButtonType::SHARE:
            OnShareButtonClicked();
            break;
        case SideMenuButtonType::LANGUAGE_SELECT:
            deps->host.GameToLanguageSelectScreen();
            break;
        case SideMenuButtonType::CHANGE_WALLPAPER:
            deps->host.GameToWPSelectScreen();
            break;
    }
    HideMenu();
}

// Slashes at the end of the setting are removed, so a site written with one or two of them still
// joins the path cleanly. An empty setting gives an empty result.
std::string SideMenuManager::GetMoreAppsUrl() const {
    std::string site = deps->settings.GetString(SETTING_MAKER_SITE);
    if (site.empty()) return "";
    while (!site.empty() && site.back() == '/') site.pop_back();
    return site + MORE_APPS_PATH + "?app=" + PACKAGE_IDENTIFIER;
}

void SideMenuManager::OnMoreAppsButtonClicked() {
    // Without a network there is nothing to show, and no feedback either.
    if (!deps->deviceServices.IsNetworkReachable()) return;
    const std::string url = GetMoreAppsUrl();
    // An empty result from CheckedAddress is taken as a refusal, and the player sees an alert in
    // place of the page.
    if (WebView::WebViewManager::CheckedAddress(url, {"http", "https"}).empty()) {
        Log::Warning(std::string("more apps: no page to show (the setting ") + SETTING_MAKER_SITE +
                     " is not an https address)");
        ShowUnavailable(MORE_APPS_UNAVAILABLE_TEXT_KEY);
        return;
    }
    deps->webViewManager.LoadPage(url, 0, 0, 0, 0, MORE_APPS_PAGE_TYPE);
}

// Falls back to the English text when the language table gives nothing, so these texts do not come
// out blank.
std::string SideMenuManager::LanguageText(const char* key, const char* english) const {
    std::string text = deps->assetsManager.GetLanguageString(key);
    return text.empty() ? std::string(english) : text;
}

void SideMenuManager::OnSignOutButtonClicked() {
    // Copied before ClearAuthProps runs, since LogOut further down still needs the provider.
    const std::string provider = deps->dataManager.GetAuthP();
    deps->dataManager.ClearAuthProps();
    deps->dataManager.SaveLocalData();
    deps->authManager.LogOut(provider);
    // Comes after the clearing, because InitButtons asks the data manager again and now offers
    // sign-in or leaves the entry out. This deletes the entry that was tapped.
    RebuildButtons();
    deps->alertsManager.ShowAlert(LanguageText(SIGNED_OUT_TITLE_KEY, SIGNED_OUT_TITLE),
                                  LanguageText(SIGNED_OUT_MESSAGE_KEY, SIGNED_OUT_MESSAGE), std::string("OK"));
}

void SideMenuManager::OnSoundButtonClicked() {
    // Toggled first, so the click is played under the new setting and the entry then reads the new
    // value for its icon and label.
    deps->audioManager.ToggleIsSFXOn();
    deps->audioManager.PlayClick();
    if (soundButton) soundButton->OnUpdateState();
}

void SideMenuManager::OnShareButtonClicked() {
    const Utils::Settings& settings = deps->settings;
    std::string link = settings.GetString(SETTING_SHARE_LINK);
    // The second setting is consulted only when the first is empty; a first link that is filled in
    // but refused by the check is not replaced.
    if (link.empty()) link = settings.GetString("store.iosLink");
    // The store link is what is shared; without one there is nothing to send.
    if (WebView::WebViewManager::CheckedAddress(link, {"http", "https"}).empty()) {
        Log::Warning(std::string("share: no store link to send (settings ") + SETTING_SHARE_LINK + ", store.iosLink)");
        ShowUnavailable(SHARE_UNAVAILABLE_TEXT_KEY);
    } else {
        deps->webViewManager.ShareText(link, LanguageText(SHARE_CHOOSER_TITLE_KEY, SHARE_CHOOSER_TITLE));
    }
    // Reported after both branches, so the event counts taps on Share, including those that ended
    // in the alert.
    deps->host.TrackEvent(Utils::Constants::ATTRIBUTION_EVENT_SHARE_CLICKED, "Share Clicked");
}

// Shows an alert with no title, only the text for the key and an OK button.
void SideMenuManager::ShowUnavailable(const char* textKey) {
    deps->alertsManager.ShowAlert(std::nullopt, deps->assetsManager.GetLanguageString(textKey), std::string("OK"));
}

void SideMenuManager::OnLanguageChanged(bool useUniFont) {
    // Remembered so that entries created later, by InitButtons or a rebuild, start with the same
    // font.
    isUseUniFont = useUniFont;
    for (auto& entry : sideMenuButtonList) entry->OnLanguageChanged(useUniFont);
}

// Must run each frame, because the entries notice a press or release only by polling their buttons
// here.
void SideMenuManager::Update() {
    for (auto& entry : sideMenuButtonList) entry->Update();
}

}  // namespace Vandelorp::NavScreen
