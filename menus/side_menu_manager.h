// The side menu: a panel that slides in from the right over a dimmed screen,
// with the close button at the header's height and the entries for help, more
// apps, sign in or out, sound, rating, sharing, language and wallpaper. A tap
// on the dimmer closes it like the close button (without the vibration).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/constants.h"
#include "engine/math.h"
#include "menus/menus_host.h"
#include "menus/side_menu_button.h"

namespace Vandelorp::Engine {
class ButtonNode;
class SceneNode;
class ShapeNode;
class TweenManager;
}  // namespace Vandelorp::Engine
namespace Vandelorp::Device {
class AlertsManager;
class AudioManager;
class VibrationManager;
}  // namespace Vandelorp::Device
namespace Vandelorp::Content {
class AssetsManager;
}
namespace Vandelorp::Data {
class DataManager;
}
namespace Vandelorp::WebView {
class WebViewManager;
}
namespace Vandelorp::DialogsScreen {
class DialogsScreenManager;
}

namespace Vandelorp::NavScreen {

class IMenusHost;
class NavScreenManager;
class ShellArt;

class SideMenuManager {
public:
    using SideMenuButtonType = Utils::Constants::SideMenuButtonType;

    static constexpr const char* ROOT_NAME = "SideMenu";
    static constexpr const char* BACKGROUND_NAME = "Background";
    static constexpr const char* MENU_NAME = "Menu";
    static constexpr const char* CLOSE_BUTTON_NAME = "CloseButton";
    // Canvas units.
    static constexpr float MENU_WIDTH = 800.0f;
    static constexpr float FIRST_ENTRY_OFFSET_X = 30.0f;
    static constexpr float FIRST_ENTRY_OFFSET_Y = -190.0f;
    static constexpr float ENTRY_SPACING = 170.0f;
    static constexpr float DIMMER_ALPHA = 0.45f;
    static constexpr float DIMMER_SHOW_SECONDS = 0.3f;
    static constexpr float SLIDE_SECONDS = 0.2f;
    // English; each language's text is its table's under the *_KEY key.
    static constexpr const char* SHARE_CHOOSER_TITLE = "Invite Friends";
    static constexpr const char* SHARE_CHOOSER_TITLE_KEY = "kInviteFriends";
    static constexpr const char* SIGNED_OUT_TITLE_KEY = "kSignedOut";
    static constexpr const char* SIGNED_OUT_MESSAGE_KEY = "kSignedOutTxt";
    static constexpr const char* SIGNED_OUT_TITLE = "Signed Out";
    static constexpr const char* SIGNED_OUT_MESSAGE =
        "You have been signed-out.\n\nIf you wish to sign-in again, it is recommended to restart the app first.";
    // The game's package identifier, sent to the more-apps page.
    static constexpr const char* PACKAGE_IDENTIFIER = "com.quessbrook.vandelorp";
    static constexpr const char* MORE_APPS_PATH = "/indexWK.html";
    static constexpr const char* MORE_APPS_PAGE_TYPE = "moreapps";
    // Settings: the maker's web site (https) and the link the share entry sends.
    static constexpr const char* SETTING_MAKER_SITE = "web.makerSite";
    static constexpr const char* SETTING_SHARE_LINK = "store.shareLink";
    // What the player reads when this build has no page to show or link to share.
    static constexpr const char* MORE_APPS_UNAVAILABLE_TEXT_KEY = "kMoreAppsUnavailable";
    static constexpr const char* SHARE_UNAVAILABLE_TEXT_KEY = "kShareUnavailable";

    // Builds the menu under `parent` (hidden), wires the dimmer and the close
    // button, and computes the shown and hidden positions.
    void Init(const MenusCollaborators& collaborators, NavScreenManager& navScreenManager, Engine::SceneNode& parent);
    // The entries, in display order; sign-in becomes sign-out while the player is signed in.
    void InitButtons();
    // Destroys every entry and builds them again (nothing before the first InitButtons).
    void RebuildButtons();

    void ShowMenu();
    void HideMenu();
    void OnCloseButtonClicked();

    void OnButtonClicked(SideMenuButtonType type);
    void OnMoreAppsButtonClicked();
    void OnSignOutButtonClicked();
    void OnSoundButtonClicked();
    void OnShareButtonClicked();
    void OnLanguageChanged(bool isUseUniFont);

    // Every frame: the entries follow their pressed state.
    void Update();

    // The more-apps page's address, or empty without the maker's site.
    std::string GetMoreAppsUrl() const;

    bool isShown = false;
    bool isTransitioning = false;
    Engine::Vec2 menuShownPos{0, 0};
    Engine::Vec2 menuHiddenPos{MENU_WIDTH, 0};

    const std::vector<std::unique_ptr<SideMenuButton>>& GetSideMenuButtonList() const { return sideMenuButtonList; }
    SideMenuButton* GetSoundButton() const { return soundButton; }
    // The entry of that kind, or null.
    SideMenuButton* FindButton(SideMenuButtonType type) const;
    Engine::SceneNode* GetRoot() const { return root; }
    Engine::ButtonNode* GetBackgroundImage() const { return backgroundImage; }
    Engine::ButtonNode* GetCloseButton() const { return closeButton; }

    // The artwork the menu draws with.
    const ShellArt& GetShellArt() const;

private:
    // The current language's text of key, english where its table lacks the key.
    std::string LanguageText(const char* key, const char* english) const;
    // A short alert in the player's language: the tapped entry has nowhere to go in this build.
    void ShowUnavailable(const char* textKey);

    NavScreenManager* navScreenManager = nullptr;
    std::optional<MenusCollaborators> deps;

    Engine::SceneNode* root = nullptr;
    Engine::ButtonNode* backgroundImage = nullptr;
    Engine::SceneNode* menuRectTransform = nullptr;
    Engine::ButtonNode* closeButton = nullptr;
    std::vector<std::unique_ptr<SideMenuButton>> sideMenuButtonList;
    SideMenuButton* soundButton = nullptr;
    bool isButtonsInitialised = false;
    bool isUseUniFont = false;
};

}  // namespace Vandelorp::NavScreen
