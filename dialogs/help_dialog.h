// The help dialog: write to support (the mail client opens with an e-mail
// that names the app version, system, device, level, game id, advertising id,
// push token and time) or open the data-request page for this player.
#pragma once

#include <functional>
#include <string>

#include "dialogs/dialog.h"

namespace Vandelorp::Engine {
class TextNode;
}
namespace Vandelorp::Attribution {
class AttributionManager;
}

namespace Vandelorp::DialogsScreen {

class DialogButton;
struct DialogArt;

class HelpDialog : public Dialog {
public:
    static constexpr Engine::Vec2 DESIGN_SIZE{880, 1080};

    struct Links {
        Attribution::AttributionManager* attributionManager = nullptr;  // advertising id, the service's device id
        // Hands a link to the system (mail client, browser); the desktop's WebViewManager.OpenExternalLink.
        std::function<bool(const std::string& url)> openExternalLink;
        std::string supportEmailAddress;  // setting support.email
        std::string dataRequestPageUrl;   // setting support.dataRequestUrl
        // A short alert (no title, "OK"): what a button says when this build has nowhere to send the player.
        std::function<void(const std::string& message)> showAlert;
    };

    static constexpr const char* EMAIL_UNAVAILABLE_TEXT_KEY = "kEmailUnavailable";
    static constexpr const char* DATA_REQUEST_UNAVAILABLE_TEXT_KEY = "kDataRequestUnavailable";

    HelpDialog(Engine::SceneNode& parent, const DialogArt& art);

    void SetLinks(Links links) { this->links = std::move(links); }
    void Init(DialogsScreenManager& host) override;
    void OnLanguageChanged(bool isUseUniFont) override;

    // Also the no-thanks button.
    void OnExitButtonClicked();
    void OnSendEmailButtonClicked();
    void OnDataRequestButtonClicked();

    // What the buttons built (tests; empty until then).
    const std::string& GetLastEmailLink() const { return lastEmailLink; }
    const std::string& GetLastDataRequestLink() const { return lastDataRequestLink; }

    DialogButton& GetExitButton() const { return *exitButton; }
    DialogButton& GetSendEmailButton() const { return *sendEmailButton; }
    DialogButton& GetNoThanksButton() const { return *noThanksButton; }
    DialogButton& GetDataRequestButton() const { return *dataRequestButton; }

private:
    std::string GameId() const;
    void Open(const std::string& url);
    // The text of textKey in the player's language, as an alert over the dialog.
    void ShowUnavailable(const char* textKey);

    Links links;
    DialogButton* exitButton = nullptr;
    Engine::TextNode* titleText = nullptr;
    Engine::TextNode* subText = nullptr;
    DialogButton* sendEmailButton = nullptr;
    Engine::TextNode* sendEmailButtonText = nullptr;
    DialogButton* noThanksButton = nullptr;
    Engine::TextNode* noThanksButtonText = nullptr;
    DialogButton* dataRequestButton = nullptr;
    Engine::TextNode* dataRequestButtonText = nullptr;
    std::string lastEmailLink;
    std::string lastDataRequestLink;
};

}  // namespace Vandelorp::DialogsScreen
