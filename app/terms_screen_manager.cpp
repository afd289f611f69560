/*
 * Builds a consent screen of two pages, the terms and then the ad consent, and takes the player
 * through them. Init has to run first: it stores the collaborators, lays out the nodes, measures
 * the web page's margins and leaves the screen hidden. Show fills the same title, sub text and
 * footer nodes for either page and hands the page's address to the web view. Accepting the terms
 * leads on to the ad consent. Either answer there clears the web view, goes to the main manager,
 * hides the screen and reports the check as done.
 */
#include "app/terms_screen_manager.h"

#include <algorithm>
#include <cmath>

#include "app/main_manager.h"
#include "content/assets_manager.h"
#include "core/settings.h"
#include "data/data_manager.h"
#include "device/alerts_manager.h"
#include "device/device_services.h"
#include "dialogs/dialog_style.h"
#include "engine/button_node.h"
#include "engine/engine.h"
#include "engine/shape_node.h"
#include "engine/text_node.h"
#include "engine/view_fit.h"
#include "menus/canvas_button_input.h"
#include "services/web_view_manager.h"

namespace Vandelorp::App {

using Engine::ButtonNode;
using Engine::Camera;
using Engine::Color;
using Engine::SceneNode;
using Engine::ShapeNode;
using Engine::TextNode;
using Engine::Vec2;
using Engine::Vec3;
using Utils::Constants;
using FontType = Utils::Constants::FontType;

namespace {

constexpr Color INK = Color::FromBytes(44, 56, 72);
// The game's light screen background (as the language screen's), on which the white panel stands out.
constexpr Color BACKGROUND = Color::FromBytes(246, 248, 250);
constexpr float BUTTON_WIDTH = 440.0f;
constexpr float BUTTON_HEIGHT = 130.0f;
constexpr float PAGE_NOTE_PANEL_HEIGHT = 320.0f;

// Makes a wrapped text that may shrink to 60% of its size to fit its box (the title from 80 to
// 48), which gives longer translations some room.
TextNode* MakeText(SceneNode& parent, const char* name, std::shared_ptr<Engine::FontFace> font, float size, Vec2 box) {
    auto* text = parent.CreateChild<TextNode>(name);
    text->SetFont(std::move(font));
    text->SetFontSize(size);
    text->SetBoxSize(box);
    text->SetWrapping(true);
    text->SetBestFit(true, size * 0.6f);
    text->SetColor(INK);
    return text;
}

// A corner radius of half the height rounds the button's ends fully. The label is a child text
// node, which ApplyLanguage later finds by its type.
ButtonNode* MakeButton(SceneNode& parent, const char* name, const char* label, Color color,
                       std::shared_ptr<Engine::FontFace> font, float x) {
    auto* button = parent.CreateChild<ButtonNode>(name);
    button->SetSize({BUTTON_WIDTH, BUTTON_HEIGHT});
    button->SetCornerRadius(BUTTON_HEIGHT / 2);
    button->SetColor(color);
    button->SetLocalPosition(Vec2{x, 0});
    auto* text = button->CreateChild<TextNode>(std::string(name) + "Text", label);
    text->SetFont(std::move(font));
    text->SetFontSize(56);
    text->SetColor(Color::White());
    return button;
}

}  // namespace

void TermsScreenManager::Init(Collaborators collaborators) {
    // Collaborators holds references and so cannot be assigned, hence emplace. The objects it
    // refers to must outlive their use here.
    deps.emplace(collaborators);
    Engine::Engine& engine = deps->engine;
    const Camera& camera = engine.GetCamera();
    Content::AssetsManager& assets = deps->assetsManager;

    root = engine.GetScene().GetCanvasRoot().CreateChild<SceneNode>(ROOT_NAME);
    root->SetLocalPosition(Vec3{0, 0, ROOT_Z});
    auto* background = root->CreateChild<ShapeNode>("TermsBackground", Engine::ShapeKind::Rectangle);
    background->SetColor(BACKGROUND);
    // A larger z lies further back: the background at 1, the touch blocker at 0.5, then the texts
    // and buttons in front of both, so the blocker does not take the buttons' touches.
    background->SetLocalPosition(Vec3{0, 0, 1});
    // Touches on the screen stay on it.
    auto* blocker = root->CreateChild<ButtonNode>("TermsTouchBlocker");
    blocker->SetColor({0, 0, 0, 0});
    blocker->SetLocalPosition(Vec3{0, 0, 0.5f});
    // Both cover the whole window.
    engine.GetScene().FitToView(*root, [background, blocker](const Camera& view) {
        Engine::ViewFit::Stretch(*background, view.GetVisibleRectCanvas());
        Engine::ViewFit::Stretch(*blocker, view.GetVisibleRectCanvas());
    });

    const Device::SafeAreaRect device =
        deps->deviceServices.GetSafeArea(camera.GetWindowWidth(), camera.GetWindowHeight());
    safeAreaFitter.Init(device, static_cast<float>(camera.GetWindowWidth()),
                        static_cast<float>(camera.GetWindowHeight()));
    const Engine::Rect safe = camera.GetSafeRectCanvas();
    safeArea = root->CreateChild<SceneNode>("SafeArea");
    // The node stands at the safe area's centre with y upward, so its children count from the
    // middle: the top edge is at safe.h / 2, the bottom edge at -safe.h / 2.
    safeArea->SetLocalPosition(Vec2{safe.x + safe.w / 2, safe.y + safe.h / 2});
    const float width = safe.w - 100;

    header = safeArea->CreateChild<SceneNode>("Header");
    header->SetLocalPosition(Vec2{0, safe.h / 2 - HEADER_HEIGHT / 2});
    titleText =
        MakeText(*header, TITLE_TEXT_NAME, assets.GetFontAsset(FontType::MUSEO_SANS_ROUNDED_1000), 80, {width, 120});
    titleText->SetLocalPosition(Vec2{0, HEADER_HEIGHT / 2 - 110});
    subText = MakeText(*header, SUB_TEXT_NAME, assets.GetFontAsset(FontType::MUSEO_SANS_ROUNDED_300), 38, {width, 170});
    subText->SetLocalPosition(Vec2{0, -HEADER_HEIGHT / 2 + 100});

    // Between header and footer the details page is shown; the desktop opens it in the browser.
    const float pageHeight = safe.h - HEADER_HEIGHT - FOOTER_HEIGHT;
    // Where no page can be shown, the note stands in the middle of the page's
    // place on a panel like the game's dialogs (rounded, with a soft shadow),
    // in the dialogs' body text style.
    const Vec2 pageSize{width, std::min(pageHeight - 60, PAGE_NOTE_PANEL_HEIGHT)};
    auto* page = safeArea->CreateChild<SceneNode>(PAGE_AREA_NAME);
    // With a safe height of 1920 the page's place is 1920 - 360 - 640 = 920 high and its centre is
    // at 960 - 360 - 460 = 140. The panel is then min(860, 320) = 320 high; with a safe height of
    // 1300 it shrinks to 240.
    page->SetLocalPosition(Vec2{0, safe.h / 2 - HEADER_HEIGHT - pageHeight / 2});
    DialogsScreen::DialogStyle::AddPanel(*page, pageSize, DialogsScreen::DialogStyle::PANEL);
    // The text box is smaller than the panel by 60 units at each side and by 40 at top and bottom.
    pageNote = MakeText(*page, PAGE_NOTE_NAME, assets.GetFontAsset(DialogsScreen::DialogStyle::BODY_FONT),
                        DialogsScreen::DialogStyle::BODY_FONT_SIZE, {pageSize.x - 120, pageSize.y - 80});
    pageNote->SetColor(DialogsScreen::DialogStyle::BODY_COLOR);

    footer = safeArea->CreateChild<SceneNode>("Footer");
    footer->SetLocalPosition(Vec2{0, -safe.h / 2 + FOOTER_HEIGHT / 2});
    footerText = MakeText(*footer, FOOTER_TEXT_NAME, assets.GetFontAsset(FontType::MUSEO_SANS_ROUNDED_300), 38,
                          {width, FOOTER_HEIGHT - 260});
    footerText->SetLocalPosition(Vec2{0, 90});
    const auto buttonFont = assets.GetFontAsset(FontType::MUSEO_SANS_ROUNDED_900);
    auto* buttons = footer->CreateChild<SceneNode>("Buttons");
    buttons->SetLocalPosition(Vec2{0, -FOOTER_HEIGHT / 2 + 130});
    // The buttons' centres are at x = -250 and 250 (half of 440 plus 30), which leaves 60 units
    // between them.
    declineButton = MakeButton(*buttons, DECLINE_BUTTON_NAME, DECLINE_TEXT, Color::FromBytes(160, 170, 180), buttonFont,
                               -BUTTON_WIDTH / 2 - 30);
    acceptButton = MakeButton(*buttons, ACCEPT_BUTTON_NAME, ACCEPT_TEXT, Color::FromBytes(76, 175, 80), buttonFont,
                              BUTTON_WIDTH / 2 + 30);
    // Both handlers capture this, so the manager must stay where it is for as long as the buttons
    // can be clicked.
    declineButton->SetOnClick([this] { OnDeclineButtonClicked(); });
    acceptButton->SetOnClick([this] { OnAcceptButtonClicked(); });

    // The web page's margins in window pixels: below the header (under the
    // safe area's top inset) and above the footer.
    const float pixelsPerUnit = camera.GetCanvasPixelsPerUnit();
    // The safe rectangle's y counts from the window's bottom, so the top inset is what remains
    // above y + height. A window 2400 high with y = 60 and height = 2240 gives 100 pixels; at 1.25
    // pixels per unit the top margin is 100 + 450 = 550.
    const float topInset = static_cast<float>(camera.GetWindowHeight()) - (device.y + device.height);
    topMargin = static_cast<int>(std::lround(topInset + HEADER_HEIGHT * pixelsPerUnit));
    bottomMargin = static_cast<int>(std::lround(FOOTER_HEIGHT * pixelsPerUnit));

    deps->buttonInput.AddRoot(*root);
    root->SetActive(false);
}

std::string TermsScreenManager::GetPageUrl(TermsPage page) const {
    std::string site = deps->settings.GetString(SETTING_DATA_REQUEST_SITE);
    if (site.empty()) return "";
    while (!site.empty() && site.back() == '/') site.pop_back();
    // Both paths begin with a slash, so the setting's trailing ones are dropped first to avoid a
    // double slash.
    return site + (page == TermsPage::TERMS_AND_CONDITIONS ? TERMS_PATH : AD_CONSENT_PATH);
}

// An empty result counts as missing, so the player sees the English wording instead of a blank.
std::string TermsScreenManager::Text(const char* key, const char* english) const {
    std::string text = deps->assetsManager.GetLanguageString(key);
    return text.empty() ? std::string(english) : text;
}

void TermsScreenManager::ApplyLanguage() {
    // The pages come before the game screen applies the player's language:
    // they take it from the record themselves.
    Content::AssetsManager& assets = deps->assetsManager;
    const std::string& stored = deps->dataManager.GetLangCode();
    // A stored code that LanguageIndex does not know gives a negative index and falls back to the
    // default language.
    const std::string code = Constants::LanguageIndex(stored) >= 0 ? stored : std::string(Constants::LANG_CODE_DEFAULT);
    if (assets.GetCurrentLanguage() != code) assets.SetCurrentLanguage(code);
    const bool isUni = Constants::IsUseUniFontLanguage(code);
    // For a language that needs the Unicode font, that one face replaces every weight asked for
    // below.
    const auto face = [&](FontType type) { return assets.GetFontAsset(isUni ? FontType::ARIAL_UNICODE : type); };
    titleText->SetFont(face(FontType::MUSEO_SANS_ROUNDED_1000));
    for (TextNode* text : {subText, pageNote, footerText}) text->SetFont(face(FontType::MUSEO_SANS_ROUNDED_300));
    const struct {
        ButtonNode* button;
        const char* key;
        const char* english;
    } buttons[] = {{declineButton, DECLINE_TEXT_KEY, DECLINE_TEXT}, {acceptButton, ACCEPT_TEXT_KEY, ACCEPT_TEXT}};
    // The labels are found among each button's children by type, so any further TextNode added to
    // a button would get the same caption.
    for (const auto& b : buttons)
        for (const auto& child : b.button->GetChildren())
            if (auto* label = dynamic_cast<TextNode*>(child.get())) {
                label->SetFont(face(FontType::MUSEO_SANS_ROUNDED_900));
                label->SetText(Text(b.key, b.english));
            }
}

void TermsScreenManager::Show(TermsPage page) {
    root->SetActive(true);
    currentTermsPage = page;
    // Has to come before the texts are set, since they are looked up in the current language.
    ApplyLanguage();
    if (page == TermsPage::TERMS_AND_CONDITIONS) {
        titleText->SetText(Text(TERMS_TITLE_KEY, TERMS_TITLE));
        subText->SetText("");
        footerText->SetText(Text(TERMS_FOOTER_KEY, TERMS_FOOTER));
    } else {
        titleText->SetText(Text(AD_CONSENT_TITLE_KEY, AD_CONSENT_TITLE));
        subText->SetText(Text(AD_CONSENT_SUB_TEXT_KEY, AD_CONSENT_SUB_TEXT));
        footerText->SetText(Text(AD_CONSENT_FOOTER_KEY, AD_CONSENT_FOOTER));
    }
    WebView::WebViewManager& webView = deps->webViewManager;
    webView.LoadPage(GetPageUrl(page), PAGE_SIDE_MARGIN, PAGE_SIDE_MARGIN, topMargin, bottomMargin, "");
    // Has to follow LoadPage, because the note depends on whether that call brought up a page.
    pageNote->SetText(webView.IsShowingPage() ? Text(PAGE_OPEN_NOTE_KEY, PAGE_OPEN_NOTE)
                                              : Text(PAGE_MISSING_NOTE_KEY, PAGE_MISSING_NOTE));
}

// Leaves the web view alone; the button handlers clear it before they call this.
void TermsScreenManager::Hide() {
    root->SetActive(false);
}

// Can be called before Init, when root is still null, and then returns false.
bool TermsScreenManager::IsShowing() const {
    return root && root->IsActive();
}

void TermsScreenManager::OnAcceptButtonClicked() {
    WebView::WebViewManager& webView = deps->webViewManager;
    if (currentTermsPage == TermsPage::TERMS_AND_CONDITIONS) {
        // The terms' web page is cleared before Show loads the next one. Nothing is reported to
        // the main manager yet; that waits for the ad consent answer.
        webView.Clear();
        Show(TermsPage::AD_CONSENT);
        return;
    }
    webView.Clear();
    // The answer is handed over before the check is reported as done, and the screen is hidden in
    // between, so IsShowing is already false when OnConsentCheckDone runs.
    deps->mainManager.SetConsentRelatedClasses(true);
    Hide();
    deps->mainManager.OnConsentCheckDone();
}

void TermsScreenManager::OnDeclineButtonClicked() {
    if (currentTermsPage == TermsPage::TERMS_AND_CONDITIONS) {
        // The terms must be accepted to play: the player stays on the page.
        deps->alertsManager.ShowAlert(std::nullopt, Text(DECLINE_TERMS_MESSAGE_KEY, DECLINE_TERMS_MESSAGE),
                                      std::string("OK"));
        return;
    }
    // Refusing the ad consent does not keep the player out: the steps are those of accepting, with
    // false as the answer.
    deps->webViewManager.Clear();
    deps->mainManager.SetConsentRelatedClasses(false);
    Hide();
    deps->mainManager.OnConsentCheckDone();
}

}  // namespace Vandelorp::App
