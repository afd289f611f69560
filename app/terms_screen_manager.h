// The terms screen shown once to a player in a region where the EU consent
// rules apply: first the terms and conditions, which must be accepted to
// play, then the advertising consent, which may be refused. Each page shows
// its title, its text and the web page with the details (on the desktop the
// page opens in the system browser).
#pragma once

#include <optional>
#include <string>

#include "core/constants.h"
#include "device/safe_area_fitter.h"

namespace Vandelorp::Engine {
class ButtonNode;
class Engine;
class SceneNode;
class TextNode;
}  // namespace Vandelorp::Engine

namespace Vandelorp::Utils {
class Settings;
}
namespace Vandelorp::Content {
class AssetsManager;
}
namespace Vandelorp::Data {
class DataManager;
}
namespace Vandelorp::Device {
class AlertsManager;
class IDeviceServices;
}  // namespace Vandelorp::Device
namespace Vandelorp::WebView {
class WebViewManager;
}
namespace Vandelorp::NavScreen {
class CanvasButtonInput;
}

namespace Vandelorp::App {

class MainManager;

class TermsScreenManager {
public:
    using TermsPage = Utils::Constants::TermsPage;

    static constexpr const char* ROOT_NAME = "TermsScreen";
    static constexpr const char* TITLE_TEXT_NAME = "TitleText";
    static constexpr const char* SUB_TEXT_NAME = "SubText";
    static constexpr const char* FOOTER_TEXT_NAME = "FooterText";
    static constexpr const char* DECLINE_BUTTON_NAME = "DeclineButton";
    static constexpr const char* ACCEPT_BUTTON_NAME = "AcceptButton";
    static constexpr const char* PAGE_AREA_NAME = "PageArea";
    static constexpr const char* PAGE_NOTE_NAME = "PageNote";

    // The pages' English texts; each language's come from its table under the *_KEY keys.
    static constexpr const char* TERMS_TITLE = "Terms & Conditions";
    static constexpr const char* TERMS_FOOTER =
        "We want you to know how our service works and why we need your registration details. If you do not comply "
        "with these new terms we unfortunately cannot allow you to play the game. By agreeing, you confirm you are "
        "over the age of 16 and accept our Terms of Use.";
    static constexpr const char* AD_CONSENT_TITLE = "Ad Consent";
    static constexpr const char* AD_CONSENT_SUB_TEXT =
        "This app personalizes your advertising experience. Below is a list of partners we use to provide relevant "
        "advertising messages.";
    static constexpr const char* AD_CONSENT_FOOTER =
        "By agreeing below, you are consenting to allow us to share your data with our advertising partners in order "
        "to provide you with personalized advertisements. I understand that I can withdraw my consent at any time "
        "from within the Data Settings of the game.";
    static constexpr const char* DECLINE_TERMS_MESSAGE =
        "If you do not comply with these new terms, we unfortunately cannot allow you to play the game.";
    static constexpr const char* PAGE_OPEN_NOTE = "The full text has opened in your web browser.";
    static constexpr const char* PAGE_MISSING_NOTE = "The full text cannot be shown on this device.";
    static constexpr const char* ACCEPT_TEXT = "Accept";
    static constexpr const char* DECLINE_TEXT = "Decline";
    static constexpr const char* TERMS_TITLE_KEY = "kTermsTitle";
    static constexpr const char* TERMS_FOOTER_KEY = "kTermsFooter";
    static constexpr const char* AD_CONSENT_TITLE_KEY = "kAdConsentTitle";
    static constexpr const char* AD_CONSENT_SUB_TEXT_KEY = "kAdConsentTxt";
    static constexpr const char* AD_CONSENT_FOOTER_KEY = "kAdConsentFooter";
    static constexpr const char* DECLINE_TERMS_MESSAGE_KEY = "kDeclineTermsTxt";
    static constexpr const char* PAGE_OPEN_NOTE_KEY = "kPageOpenedTxt";
    static constexpr const char* PAGE_MISSING_NOTE_KEY = "kPageMissingTxt";
    static constexpr const char* ACCEPT_TEXT_KEY = "kAccept";
    static constexpr const char* DECLINE_TEXT_KEY = "kDecline";
    static constexpr const char* TERMS_PATH = "/license";
    static constexpr const char* AD_CONSENT_PATH = "/ad_consent";
    // The maker's data-request site (https), a setting.
    static constexpr const char* SETTING_DATA_REQUEST_SITE = "web.dataRequestSite";
    static constexpr int PAGE_SIDE_MARGIN = 5;
    // Canvas units: the header (title and sub text) and the footer (text and buttons).
    static constexpr float HEADER_HEIGHT = 360.0f;
    static constexpr float FOOTER_HEIGHT = 640.0f;
    static constexpr float ROOT_Z = -10.0f;

    // What the screen works with.
    struct Collaborators {
        // The player's consent answers go back to the root.
        MainManager& mainManager;
        Engine::Engine& engine;
        const Utils::Settings& settings;
        Device::IDeviceServices& deviceServices;
        Content::AssetsManager& assetsManager;
        Data::DataManager& dataManager;
        WebView::WebViewManager& webViewManager;
        Device::AlertsManager& alertsManager;
        NavScreen::CanvasButtonInput& buttonInput;
    };

    // Builds the screen on the canvas (hidden), fits the safe area and
    // measures the page's top and bottom margins in window pixels.
    void Init(Collaborators collaborators);
    // Shows the page: its texts and its web page between header and footer.
    void Show(TermsPage page);
    void Hide();
    void OnAcceptButtonClicked();
    void OnDeclineButtonClicked();

    // The web page's address for that page, or empty without the site setting.
    std::string GetPageUrl(TermsPage page) const;
    bool IsShowing() const;
    TermsPage GetCurrentTermsPage() const { return currentTermsPage; }

    int topMargin = 0;
    int bottomMargin = 0;
    Device::SafeAreaFitter safeAreaFitter;

    Engine::TextNode* GetTitleText() const { return titleText; }
    Engine::TextNode* GetSubText() const { return subText; }
    Engine::TextNode* GetFooterText() const { return footerText; }
    Engine::ButtonNode* GetAcceptButton() const { return acceptButton; }
    Engine::ButtonNode* GetDeclineButton() const { return declineButton; }

private:
    // The language's text of key (english where its table lacks the key).
    std::string Text(const char* key, const char* english) const;
    // The player's language and its faces on the pages and their buttons.
    void ApplyLanguage();

    std::optional<Collaborators> deps;
    Engine::SceneNode* root = nullptr;
    Engine::SceneNode* safeArea = nullptr;
    Engine::SceneNode* header = nullptr;
    Engine::SceneNode* footer = nullptr;
    Engine::TextNode* titleText = nullptr;
    Engine::TextNode* subText = nullptr;
    Engine::TextNode* footerText = nullptr;
    Engine::TextNode* pageNote = nullptr;
    Engine::ButtonNode* declineButton = nullptr;
    Engine::ButtonNode* acceptButton = nullptr;
    TermsPage currentTermsPage = TermsPage::TERMS_AND_CONDITIONS;
};

}  // namespace Vandelorp::App
