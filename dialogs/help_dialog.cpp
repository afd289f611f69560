/*
 * Lays out the help dialog and turns its two action buttons into links that leave through the
 * Links callbacks. Each handler gathers its facts from the host's managers at the moment of the
 * click, lets SupportEmail build the link, keeps a copy in a last-link field and passes it to
 * Open. When the address a button needs is not configured, the handler logs a warning and tries a
 * localized alert instead. The host must be set through Init before any button is handled.
 */
#include "dialogs/help_dialog.h"

#include "content/assets_manager.h"
#include "content/cloud_services_manager.h"
#include "core/helper.h"
#include "core/log.h"
#include "data/data_manager.h"
#include "dialogs/dialog_art.h"
#include "dialogs/dialog_button.h"
#include "dialogs/dialog_style.h"
#include "dialogs/dialogs_screen_manager.h"
#include "dialogs/support_email.h"
#include "engine/text_node.h"
#include "services/attribution_manager.h"
#include "services/web_view_manager.h"

namespace Vandelorp::DialogsScreen {

using namespace Engine;
using Utils::Constants;
using Utils::Log;

namespace {
// The title is centred in this band: 1080 / 2 - 230 / 2 puts it at y 425.
constexpr float HEADER_HEIGHT = 230;
}

// Builds the nodes only: Init attaches the click handlers and OnLanguageChanged sets the wording.
HelpDialog::HelpDialog(SceneNode& parent, const DialogArt& art) : Dialog("HelpDialog", DESIGN_SIZE, parent) {
    SceneNode& body = GetBody();
    DialogStyle::AddPanel(body, DESIGN_SIZE, DialogStyle::PANEL);
    DialogStyle::AddHeaderBand(body, DESIGN_SIZE, HEADER_HEIGHT, DialogStyle::BLUE);
    // Given the exit button's x, 880 / 2 - 42 = 398, so that the title keeps clear of it. The same
    // offset places the button below; change both together.
    titleText = DialogStyle::AddText(body, "TitleText", 90,
                                     {DialogStyle::TitleWidthBesideExit(DESIGN_SIZE.x / 2 - 42), 150}, Color::White());
    titleText->SetShadow({0, -7}, Color::FromBytes(20, 70, 140, 140));
    titleText->SetLocalPosition(Vec2{0, DESIGN_SIZE.y / 2 - HEADER_HEIGHT / 2});
    exitButton = DialogStyle::AddExitButton(body, art, {DESIGN_SIZE.x / 2 - 42, DESIGN_SIZE.y / 2 - 42});
    subText = DialogStyle::AddBodyText(body, "SubText", {DESIGN_SIZE.x - 140, 220});
    subText->SetLocalPosition(Vec2{0, 185});
    sendEmailButton = DialogStyle::AddButton(body, "SendEmailButton", {640, 170}, DialogStyle::GREEN);
    sendEmailButton->SetLocalPosition(Vec2{0, -50});
    // The label is stored without a check here and for the other two buttons; OnLanguageChanged
    // skips one that is null.
    sendEmailButtonText = DialogStyle::FindLabel(*sendEmailButton);
    dataRequestButton = DialogStyle::AddButton(body, "DataRequestButton", {640, 150}, DialogStyle::BLUE);
    dataRequestButton->SetLocalPosition(Vec2{0, -240});
    dataRequestButtonText = DialogStyle::FindLabel(*dataRequestButton);
    noThanksButton = DialogStyle::AddButton(body, "NoThanksButton", {520, 130}, DialogStyle::GREY);
    noThanksButton->SetLocalPosition(Vec2{0, -410});
    noThanksButtonText = DialogStyle::FindLabel(*noThanksButton);
}

void HelpDialog::Init(DialogsScreenManager& host) {
    Dialog::Init(host);
    exitButton->SetOnClick([this] { OnExitButtonClicked(); });
    noThanksButton->SetOnClick([this] { OnExitButtonClicked(); });
    sendEmailButton->SetOnClick([this] { OnSendEmailButtonClicked(); });
    dataRequestButton->SetOnClick([this] { OnDataRequestButtonClicked(); });
}

void HelpDialog::OnExitButtonClicked() {
    // Each click handler of this dialog starts with AcceptClick and does nothing when it refuses.
    if (!AcceptClick()) return;
    dialogsScreenManager->HideHelpDialog();
}

// Without a data manager the id is the word "none", so the data-request link still receives a
// value for it.
std::string HelpDialog::GameId() const {
    const Data::DataManager* data = dialogsScreenManager->GetDataManager();
    return data ? SupportEmail::GameId(data->GetUserID(), data->GetAuthP()) : std::string("none");
}

void HelpDialog::Open(const std::string& url) {
    // The mail client or browser reports its own problems; the network is not checked.
    if (links.openExternalLink)
        links.openExternalLink(url);
    else
        Log::Warning("HelpDialog: nothing opens links");
}

// Shows nothing when no alert callback is set or the host has no assets manager; the warning the
// caller has logged is then the only trace.
void HelpDialog::ShowUnavailable(const char* textKey) {
    const Content::AssetsManager* assets = dialogsScreenManager->GetAssetsManager();
    if (links.showAlert && assets) links.showAlert(assets->GetLanguageString(textKey));
}

void HelpDialog::OnSendEmailButtonClicked() {
    if (!AcceptClick()) return;
    // A missing manager leaves its fields at the defaults of Facts, so the mail can be composed
    // without player data, advertising id or push token.
    SupportEmail::Facts facts;
    facts.platformName = Utils::Helper::GetPlatformName();
    facts.appVersion = SupportEmail::GetAppVersion();
    facts.osDescription = SupportEmail::GetOsDescription();
    facts.deviceModel = SupportEmail::GetDeviceModel();
    if (const Data::DataManager* data = dialogsScreenManager->GetDataManager()) {
        facts.levelNum = data->GetLevelNum();
        facts.userID = data->GetUserID();
        facts.authP = data->GetAuthP();
    }
    if (links.attributionManager) facts.advertisingID = links.attributionManager->GetAdvertisingID();
    if (const CloudServices::CloudServicesManager* cloud = dialogsScreenManager->GetCloudServicesManager())
        facts.pushToken = cloud->GetMessagingRegistrationToken();
    facts.nowUnixSeconds = Utils::Helper::GetUnixTimeSeconds();
    const SupportEmail mail = SupportEmail::Compose(facts);
    if (links.supportEmailAddress.empty()) {
        Log::Warning("support e-mail not sent: no support address is configured (setting support.email)");
        ShowUnavailable(EMAIL_UNAVAILABLE_TEXT_KEY);
        return;
    }
    // Reached only with a support address, so a click that ends in the alert leaves the previous
    // link in place.
    lastEmailLink = mail.MailtoLink(links.supportEmailAddress);
    Open(lastEmailLink);
}

void HelpDialog::OnDataRequestButtonClicked() {
    if (!AcceptClick()) return;
    // An empty result means the configured page does not pass as an http or https address; no link
    // is built then.
    if (WebView::WebViewManager::CheckedAddress(links.dataRequestPageUrl, {"http", "https"}).empty()) {
        Log::Warning("data request not opened: no page is configured (setting support.dataRequestUrl)");
        ShowUnavailable(DATA_REQUEST_UNAVAILABLE_TEXT_KEY);
        return;
    }
    // Without an attribution manager both ids are empty strings and the page is still opened with
    // the game id.
    const std::string attributionID = links.attributionManager ? links.attributionManager->GetAdId() : std::string();
    const std::string advertisingID =
        links.attributionManager ? links.attributionManager->GetAdvertisingID() : std::string();
    lastDataRequestLink =
        SupportEmail::DataRequestUrl(links.dataRequestPageUrl, attributionID, advertisingID, GameId());
    Open(lastDataRequestLink);
}

void HelpDialog::OnLanguageChanged(bool isUseUniFont) {
    // Tolerates a call before Init has set the host: with no host or no assets the texts stay as
    // they are.
    const Content::AssetsManager* assets = dialogsScreenManager ? dialogsScreenManager->GetAssetsManager() : nullptr;
    if (!assets) return;
    titleText->SetText(assets->GetLanguageString("kFeedback"));
    SetTextFont(titleText, Constants::FontType::MUSEO_SANS_ROUNDED_1000, isUseUniFont);
    subText->SetText(assets->GetLanguageString("kFeedbackDescription"));
    SetBodyTextFont(subText, isUseUniFont);
    const struct {
        TextNode* text;
        const char* key;
    } texts[] = {
        {sendEmailButtonText, "kSendMail"}, {noThanksButtonText, "kNoThanks"}, {dataRequestButtonText, "kDataRequest"}};
    for (const auto& t : texts) {
        if (!t.text) continue;
        t.text->SetText(assets->GetLanguageString(t.key));
        SetTextFont(t.text, Constants::FontType::MUSEO_SANS_ROUNDED_900, isUseUniFont);
    }
}

}  // namespace Vandelorp::DialogsScreen
