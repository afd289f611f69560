// The splash, the terms screen of the consent regions and the language
// screen, played through the headless game.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "app/language_screen_manager.h"
#include "app/splash_screen_manager.h"
#include "app/terms_screen_manager.h"
#include "content/assets_manager.h"
#include "device/camera_manager.h"
#include "engine/button_node.h"
#include "engine/engine.h"
#include "engine/sprite_node.h"
#include "engine/text_node.h"
#include "menus/nav_screen_manager.h"
#include "menus/side_menu_button.h"
#include "services/web_view_manager.h"
#include "shell_fixture.h"

namespace Vandelorp::Testing {
namespace {

using Utils::Constants;
using ScreenState = Constants::ScreenState;
using TermsPage = Constants::TermsPage;

// ---- splash -----------------------------------------------------------------------------------

TEST(SplashTest, TheLogoShrinksToANarrowScreenButNeverGrows) {
    // This test works on one Scenario and lays the splash out again by changing camWidth by hand
    // and calling Show.
    Scenario s;
    App::SplashScreenManager& splash = s.Parts().GetSplashScreenManager();
    Device::CameraManager& camera = s.Parts().GetCameraManager();
    ASSERT_TRUE(splash.isShowing);
    // With camWidth at 13.5 the expected scale is (13.5 - 5) / 9.4, about 0.904, so the logo is
    // already below full size here.
    EXPECT_NEAR(splash.GetSplashLogo()->GetLocalScale().x, (camera.camWidth - 5) / 9.4f, 1e-5f)
        << "the 9:16 screen is 13.5 units wide";
    // The scale goes back to 1 before the wide case. At a width of 20 the formula gives 15 / 9.4,
    // about 1.6, and the check below wants 1, not that and not the 0.904 of the first layout.
    splash.GetSplashLogo()->SetLocalScale(1);
    camera.camWidth = 20;
    splash.Show();
    EXPECT_FLOAT_EQ(splash.GetSplashLogo()->GetLocalScale().x, 1);
    // Narrowing after the wide case shows that Show works the scale out afresh each time: (12 - 5)
    // / 9.4 is about 0.745.
    camera.camWidth = 12;
    splash.Show();
    EXPECT_NEAR(splash.GetSplashLogo()->GetLocalScale().x, 7 / 9.4f, 1e-5f);
}

TEST(SplashTest, TheGearsTurnAgainstEachOtherAndTheStatusLineSitsAboveTheSafeArea) {
    for (int bottomInset : {0, 80}) {
        SCOPED_TRACE("bottom inset " + std::to_string(bottomInset));
        ScenarioOptions options;
        options.settings = {{"device", {{"safeArea", {{"bottom", bottomInset}}}}}};
        Scenario s(options);
        App::SplashScreenManager& splash = s.Parts().GetSplashScreenManager();
        // The start angles are read, not taken as zero, because the gears may have turned while
        // the scenario was being set up. Only the differences are checked.
        const float small0 = splash.GetGearSmall()->GetLocalRotation();
        const float big0 = splash.GetGearBig()->GetLocalRotation();
        s.Advance(1.0);
        // The gears turn 70 degrees in a second, in opposite directions. The tolerance of 1.5
        // degrees is about 0.02 s of turning, roughly one frame at 60 frames a second.
        EXPECT_NEAR(splash.GetGearSmall()->GetLocalRotation() - small0, 70, 1.5);
        EXPECT_NEAR(splash.GetGearBig()->GetLocalRotation() - big0, -70, 1.5);
        // 40 window pixels per world unit on the 540 x 960 window.
        const float safeBottom = -12.0f + bottomInset / 40.0f;
        // The window is 24 units high, so its lower edge is at -12. Without an inset the text is
        // expected at -10.7; an inset of 80 pixels lifts the safe edge by 2 units and the text to
        // -8.7.
        EXPECT_NEAR(splash.GetStatusText()->GetWorldPosition().y, safeBottom + 1.3f, 1e-4f);
    }
}

// ---- terms and consent ------------------------------------------------------------------------

class TermsTest : public ::testing::Test {
protected:
    // Starts the game on the fixture's directory and stops just after the splash, where the terms
    // may be showing. A second call finds what the first run saved. Call s.reset() before it:
    // make_unique builds the new Scenario before the assignment destroys the old one, and the two
    // would share the directory for a while. The helper must return void, as ASSERT_TRUE needs,
    // and a failed assertion leaves only the helper.
    void Start(nlohmann::json settings) {
        ScenarioOptions options;
        options.settings = std::move(settings);
        options.dataDir = dir.Get();
        s = std::make_unique<Scenario>(options);
        ASSERT_TRUE(s->RunUntil([&] { return Main(*s).IsSplashDone(); }, 10));
        s->Frames(1);
    }
    App::TermsScreenManager& Terms() { return s->Parts().GetTermsScreenManager(); }
    // Needs at least one page request, since back() on an empty list is undefined. Call it anew
    // after each tap to see the newest page.
    const WebView::WebViewRequest& LastPage() { return s->Parts().GetWebViewManager().GetRequests().back(); }

    // Declared before s, so it is destroyed after it: the scenario ends while its directory object
    // still exists.
    TempDir dir{"terms"};
    std::unique_ptr<Scenario> s;
};

TEST_F(TermsTest, InAConsentRegionTheTermsComeFirstAndConsentWaitsForTheAnswer) {
    // The site ends in a slash, and the page names "license" and "ad_consent" are expected
    // straight after it.
    Start({{"consentRegion", true}, {"web", {{"dataRequestSite", "https://data.vandelorp.test/"}}}});
    EXPECT_TRUE(Terms().IsShowing());
    EXPECT_EQ(Terms().GetCurrentTermsPage(), TermsPage::TERMS_AND_CONDITIONS);
    EXPECT_EQ(Terms().GetTitleText()->GetText(), "Terms & Conditions");
    EXPECT_EQ(Terms().GetSubText()->GetText(), "");
    EXPECT_EQ(Terms().GetFooterText()->GetText(), App::TermsScreenManager::TERMS_FOOTER);
    NavScreen::NavScreenManager& nav = s->Parts().GetNavScreenManager();
    EXPECT_EQ(nav.GetScreenState(), ScreenState::TERMS_OR_CONSENT);
    EXPECT_FALSE(nav.GetRoot()->IsActive()) << "the header comes with the game screen";
    Data::DataManager& data = s->Parts().GetDataManager();
    EXPECT_FALSE(data.GetIsConsentDone());
    EXPECT_EQ(data.GetSessionCount(), 0) << "the game screen has not opened";
    // The page, below the header and above the footer, 5 pixels from the sides.
    EXPECT_EQ(LastPage().url, "https://data.vandelorp.test/license");
    EXPECT_EQ(LastPage().leftMargin, 5);
    EXPECT_EQ(LastPage().rightMargin, 5);
    EXPECT_EQ(LastPage().topMargin, Terms().topMargin);
    EXPECT_EQ(LastPage().bottomMargin, Terms().bottomMargin);
    // The heights are in canvas units and the margins in window pixels. Two units make one pixel
    // on the 540-pixel window, hence the factor of 0.5, rounded to a whole pixel.
    EXPECT_EQ(Terms().topMargin, std::lround(App::TermsScreenManager::HEADER_HEIGHT * 0.5f));
    EXPECT_EQ(Terms().bottomMargin, std::lround(App::TermsScreenManager::FOOTER_HEIGHT * 0.5f));

    // Declining the terms keeps the player on them.
    s->TapNode(*Terms().GetDeclineButton());
    // An ASSERT, because the lines below call back() on this list.
    ASSERT_FALSE(s->GetShownAlerts().empty());
    EXPECT_EQ(s->GetShownAlerts().back().message,
              "If you do not comply with these new terms, we unfortunately cannot allow you to play the game.");
    EXPECT_EQ(s->GetShownAlerts().back().buttonTitle, std::optional<std::string>("OK"));
    EXPECT_EQ(Terms().GetCurrentTermsPage(), TermsPage::TERMS_AND_CONDITIONS);
    // Closed before the next tap, so that the accept button is tapped with no alert open.
    s->Parts().GetAlertsManager().CloseTopAlert();

    // Accepting them leads to the ad consent.
    s->TapNode(*Terms().GetAcceptButton());
    EXPECT_EQ(Terms().GetCurrentTermsPage(), TermsPage::AD_CONSENT);
    EXPECT_EQ(Terms().GetTitleText()->GetText(), "Ad Consent");
    EXPECT_EQ(Terms().GetSubText()->GetText(), App::TermsScreenManager::AD_CONSENT_SUB_TEXT);
    EXPECT_EQ(Terms().GetFooterText()->GetText(), App::TermsScreenManager::AD_CONSENT_FOOTER);
    EXPECT_EQ(LastPage().url, "https://data.vandelorp.test/ad_consent");
    // Accepting the terms is only half the answer: consent counts as done once the second page is
    // answered too.
    EXPECT_FALSE(data.GetIsConsentDone());
}

TEST_F(TermsTest, RefusingAdConsentIsStoredAndOpensTheGame) {
    Start({{"consentRegion", true}});
    // The same two buttons serve both pages. This tap accepts the terms; the decline that follows
    // therefore answers the ad consent and raises no terms alert.
    s->TapNode(*Terms().GetAcceptButton());
    s->TapNode(*Terms().GetDeclineButton());
    EXPECT_FALSE(Terms().IsShowing());
    EXPECT_FALSE(s->Parts().GetWebViewManager().IsShowingPage());
    Data::DataManager& data = s->Parts().GetDataManager();
    // Two separate flags: "done" means that the question was answered, and "allowed" holds the
    // answer. A refusal sets the first and leaves the second false.
    EXPECT_TRUE(data.GetIsConsentDone());
    EXPECT_FALSE(data.GetIsDataSharingAllowed());
    EXPECT_TRUE(Main(*s).IsConsentCheckDone());
    const ScreenState state = s->Parts().GetNavScreenManager().GetScreenState();
    EXPECT_TRUE(state == ScreenState::GAME || state == ScreenState::GAME_TUTORIAL_ROOM) << "a new player's game screen";
    EXPECT_EQ(data.GetSessionCount(), 1);
    EXPECT_EQ(ReadEvents(dir.Get(), "attribution", "NEW_PLAYER").size(), 1u);
    // Read without FlushSaves, so the answer must already be in the file by now.
    const nlohmann::json saved = ReadSavedState(dir.Get());
    EXPECT_EQ(saved["isConsentDone"], true);
    EXPECT_EQ(saved["isDataSharingAllowed"], false);

    // The answer is kept: the next start asks nothing.
    s.reset();
    // The region still asks for consent, so only the answer stored in the shared directory can
    // explain why the terms stay away.
    Start({{"consentRegion", true}});
    EXPECT_FALSE(Terms().IsShowing());
    ASSERT_TRUE(RunUntilGameScreen(*s));
    EXPECT_FALSE(s->Parts().GetDataManager().GetIsDataSharingAllowed());
}

TEST_F(TermsTest, TheDevicesRegionDecidesWhenTheSettingsDoNotSay) {
    for (const char* region : {"EEA", "US"}) {
        SCOPED_TRACE(region);
        // Each region must start as a new player, or state left by the previous pass could decide
        // the result. On the first pass there may be nothing to remove, which remove_all does not
        // treat as an error.
        std::filesystem::remove_all(dir.Get() / "sdata");
        // The region is set under "device" here; the top-level "consentRegion" switch of the other
        // tests is left out, so the device's value decides.
        Start({{"device", {{"consentRegion", region}}}});
        EXPECT_EQ(Terms().IsShowing(), std::string(region) == "EEA");
        // Ends this run before the next pass deletes its saved state.
        s.reset();
    }
}

TEST_F(TermsTest, AcceptingBothPagesAllowsDataSharing) {
    Start({{"consentRegion", true}});
    // The first accept leads from the terms to the ad consent and the second answers that page, so
    // the order of the two taps matters.
    s->TapNode(*Terms().GetAcceptButton());
    s->TapNode(*Terms().GetAcceptButton());
    EXPECT_TRUE(s->Parts().GetDataManager().GetIsConsentDone());
    EXPECT_TRUE(s->Parts().GetDataManager().GetIsDataSharingAllowed());
    EXPECT_TRUE(Main(*s).IsConsentCheckDone());
}

// ---- language ---------------------------------------------------------------------------------

class LanguageTest : public ::testing::Test {
protected:
    // Unlike the terms fixture's Start, this one is given the player's record and goes on to the
    // game screen, where the menu button can be tapped. For a second start in one test, call
    // s.reset() first.
    void Start(const Data::LocalData& data) {
        s = std::make_unique<Scenario>(OptionsWithState(dir.Get(), data));
        ASSERT_TRUE(RunUntilGameScreen(*s));
        s->Frames(1);
    }
    // Needs the game screen. Each 0.3 s wait gives the side menu, then the language screen, time
    // to open before the next step relies on it.
    void OpenLanguageScreen() {
        s->TapNode(*s->Parts().GetNavScreenManager().GetMenuButton());
        s->Advance(0.3);
        const std::string entry =
            NavScreen::SideMenuButton::GetNodeName(Constants::SideMenuButtonType::LANGUAGE_SELECT);
        ASSERT_TRUE(s->TapNode(entry));
        s->Advance(0.3);
        ASSERT_TRUE(Language().CheckIfShowing());
    }
    // The list is taller than the screen, so the button is scrolled into view before the tap. An
    // unknown code fails the assertion instead of dereferencing null.
    void TapLanguage(const std::string& code) {
        App::LanguageButton* button = Language().FindButton(code);
        ASSERT_NE(button, nullptr);
        Language().ScrollToButton(*button);
        s->TapNode(*button->GetButton());
    }
    App::LanguageScreenManager& Language() { return s->Parts().GetLanguageScreenManager(); }
    // A missing entry gives an empty string, so the caller's comparison fails with a readable
    // message instead of a crash.
    std::string SideMenuLabel(Constants::SideMenuButtonType type) {
        auto* entry = s->Parts().GetNavScreenManager().GetSideMenuManager().FindButton(type);
        return entry ? entry->GetLabelText()->GetText() : "";
    }
    // Shared pointers compare by address, so the font checks ask for the very face the assets
    // manager holds, not one that merely looks alike.
    std::shared_ptr<Engine::FontFace> Font(Constants::FontType type) {
        return s->Parts().GetAssetsManager().GetFontAsset(type);
    }

    TempDir dir{"language"};
    std::unique_ptr<Scenario> s;
};

TEST_F(LanguageTest, AButtonPerLanguageOfTheTableWithItsNameAndEnglishSelected) {
    Start(ReturningPlayer());
    // The language table the asset tools read too: the game has its languages, in its order.
    std::ifstream file(std::string(VANDELORP_SOURCE_DIR) + "/tools/assets/languages.json");
    // Parsing with exceptions off turns a missing or broken file into a discarded value, which is
    // no object, so the next line reports it as a test failure.
    const nlohmann::json table = nlohmann::json::parse(file, nullptr, false);
    ASSERT_TRUE(table.is_object() && table["languages"].is_array());
    const nlohmann::json& languages = table["languages"];
    const auto& buttons = Language().GetLanguageButtonList();
    // An ASSERT, because the loop below indexes both lists with the same k.
    ASSERT_EQ(buttons.size(), languages.size());
    for (int k = 0; k < static_cast<int>(buttons.size()); ++k) {
        EXPECT_EQ(buttons[k]->GetCode(), languages[k]["code"].get<std::string>());
        EXPECT_EQ(buttons[k]->GetLabel()->GetText(), languages[k]["name"].get<std::string>());
        EXPECT_EQ(buttons[k]->IsSelected(), k == 0);
        // The rows are 180 units apart, starting at -100: the first three are at -100, -280 and
        // -460.
        EXPECT_FLOAT_EQ(buttons[k]->GetButton()->GetParent()->GetLocalPosition().y, -100.0f - 180.0f * k);
    }
    EXPECT_EQ(buttons[0]->GetLabel()->GetColor(), App::LanguageButton::selectedTextColor);
    EXPECT_EQ(buttons[1]->GetLabel()->GetColor(), App::LanguageButton::defaultTextColor);
    // English texts from the start, in the rounded faces.
    EXPECT_EQ(Language().GetTitleText()->GetText(), "Language");
    EXPECT_EQ(Language().GetResetText()->GetText(), "Reset to Default");
    EXPECT_EQ(Language().GetTitleText()->GetFont(), Font(Constants::FontType::MUSEO_SANS_ROUNDED_1000));
    EXPECT_EQ(SideMenuLabel(Constants::SideMenuButtonType::HELP), "Help");
}

TEST_F(LanguageTest, PickingJapaneseChangesEveryTextAndFontAndIsKept) {
    Start(ReturningPlayer());
    OpenLanguageScreen();
    NavScreen::NavScreenManager& nav = s->Parts().GetNavScreenManager();
    EXPECT_EQ(nav.GetScreenState(), ScreenState::LANGUAGE_SELECT);
    EXPECT_EQ(nav.GetExitButton()->GetColor(), Engine::Color::FromBytes(194, 194, 194));

    // Counted after the screen is open, so that vibrations from the taps that led here do not
    // matter.
    const int vibrations = s->GetVibrationCount();
    TapLanguage("ja");
    EXPECT_EQ(s->GetVibrationCount(), vibrations + 1);
    EXPECT_TRUE(Language().FindButton("ja")->IsSelected());
    EXPECT_FALSE(Language().FindButton("en")->IsSelected());
    EXPECT_EQ(s->Parts().GetDataManager().GetLangCode(), "ja");
    EXPECT_EQ(ReadSavedState(dir.Get())["langCode"], "ja");
    EXPECT_EQ(Language().GetTitleText()->GetText(), "言語");
    EXPECT_EQ(Language().GetTitleText()->GetFont(), Font(Constants::FontType::ARIAL_UNICODE));
    EXPECT_EQ(Language().GetResetText()->GetFont(), Font(Constants::FontType::ARIAL_UNICODE));
    EXPECT_EQ(SideMenuLabel(Constants::SideMenuButtonType::HELP), "ヘルプ");

    // The selected language again: nothing at all.
    TapLanguage("ja");
    // Still one above the starting count: the second tap on "ja" added none.
    EXPECT_EQ(s->GetVibrationCount(), vibrations + 1);

    // Back to the game with the exit button.
    s->TapNode(*nav.GetExitButton());
    EXPECT_EQ(nav.GetScreenState(), ScreenState::GAME);
    EXPECT_FALSE(Language().CheckIfShowing());

    // The next start opens in Japanese.
    s.reset();
    Data::LocalData data = ReturningPlayer();
    data.langCode = "ja";
    Start(data);
    EXPECT_TRUE(Language().FindButton("ja")->IsSelected());
    EXPECT_EQ(SideMenuLabel(Constants::SideMenuButtonType::HELP), "ヘルプ");
    EXPECT_EQ(s->Parts().GetAssetsManager().GetCurrentLanguage(), "ja");
}

TEST_F(LanguageTest, PortugueseKeepsTheRoundedFacesAndResetReturnsToEnglish) {
    Start(ReturningPlayer());
    OpenLanguageScreen();
    TapLanguage("pt");
    // Title and reset text use two different rounded faces, 1000 and 900, whereas in Japanese both
    // share a single face.
    EXPECT_EQ(Language().GetTitleText()->GetFont(), Font(Constants::FontType::MUSEO_SANS_ROUNDED_1000));
    EXPECT_EQ(Language().GetResetText()->GetFont(), Font(Constants::FontType::MUSEO_SANS_ROUNDED_900));
    s->TapNode(*Language().GetResetButton());
    EXPECT_EQ(s->Parts().GetDataManager().GetLangCode(), "en");
    EXPECT_TRUE(Language().FindButton("en")->IsSelected());
    EXPECT_EQ(Language().GetTitleText()->GetText(), "Language");

    // With English stored the reset only clicks and vibrates.
    const int vibrations = s->GetVibrationCount();
    const std::size_t clicks = s->GetPlayedClips().size();
    s->TapNode(*Language().GetResetButton());
    EXPECT_EQ(s->GetVibrationCount(), vibrations + 1);
    // Exactly one new clip is required first, so that back() below is surely the one this tap
    // played.
    ASSERT_EQ(s->GetPlayedClips().size(), clicks + 1);
    EXPECT_EQ(s->GetPlayedClips().back(), "click");
    EXPECT_EQ(s->Parts().GetDataManager().GetLangCode(), "en");
}

TEST_F(LanguageTest, TheListScrollsByDragAndADragClicksNoLanguage) {
    Start(ReturningPlayer());
    OpenLanguageScreen();
    EXPECT_GT(Language().GetMaxScrollOffset(), 0) << "the buttons of every language do not fit the screen";
    // A finger goes down on "español" and drags the list up.
    Engine::Input& input = s->GetEngine().GetInput();
    // The press lands on a language button on purpose: without the drag it would be a click that
    // picks Spanish.
    const Engine::Vec2 start = s->ScreenPositionOf(*Language().FindButton("es")->GetButton());
    input.InjectTouch(0, Engine::TouchPhase::Began, start);
    s->Frames(1);
    for (int k = 1; k <= 10; ++k) {
        // Each position is measured from the start, not from the previous one: 20 pixels up per
        // step, 200 at k = 10. A frame after each event lets the game see the moves one by one.
        input.InjectTouch(0, Engine::TouchPhase::Moved, {start.x, start.y - 20.0f * k});
        s->Frames(1);
    }
    // The finger lifts where the last move left it, so the release adds no distance.
    input.InjectTouch(0, Engine::TouchPhase::Ended, {start.x, start.y - 200});
    s->Frames(2);
    // 200 window pixels are 400 canvas units on the 540 x 960 window.
    EXPECT_NEAR(Language().GetScrollOffset(), 400, 1);
    EXPECT_EQ(s->Parts().GetDataManager().GetLangCode(), "en") << "the drag chose nothing";
    // The list stops at its ends.
    Language().ScrollBy(100000);
    EXPECT_FLOAT_EQ(Language().GetScrollOffset(), Language().GetMaxScrollOffset());
    // Going back to the top also prepares the wheel check, which needs room to move down.
    PressKey(*s, SDLK_HOME);
    EXPECT_FLOAT_EQ(Language().GetScrollOffset(), 0);
    // The wheel turned towards the player moves further down the list.
    s->GetEngine().GetInput().InjectWheel({270, 480}, -2);
    s->Frames(1);
    // Two notches give 240 units, 120 for each.
    EXPECT_FLOAT_EQ(Language().GetScrollOffset(), 240);
}

TEST_F(LanguageTest, AStoredCodeOfNoKnownLanguagePlaysInEnglishAndIsSavedAsEnglish) {
    // A hand-edited record, or one written by a later version with more languages.
    LogCapture log;
    Data::LocalData data = ReturningPlayer();
    data.langCode = "xx";
    Start(data);
    EXPECT_EQ(s->Parts().GetAssetsManager().GetCurrentLanguage(), "en");
    EXPECT_EQ(s->Parts().GetAssetsManager().GetLanguageString("kHelp"), "Help");
    EXPECT_EQ(SideMenuLabel(Constants::SideMenuButtonType::HELP), "Help");
    EXPECT_EQ(Language().GetTitleText()->GetText(), "Language");
    EXPECT_EQ(Language().GetResetText()->GetText(), "Reset to Default");
    EXPECT_EQ(Language().GetTitleText()->GetFont(), Font(Constants::FontType::MUSEO_SANS_ROUNDED_1000));
    for (const auto& button : Language().GetLanguageButtonList())
        EXPECT_EQ(button->IsSelected(), button->GetCode() == "en") << button->GetCode();
    EXPECT_EQ(s->Parts().GetDataManager().GetLangCode(), "en");
    // The corrected code may still be waiting to be saved, so the save is forced out before the
    // file is read.
    s->Parts().GetDataManager().FlushSaves();
    EXPECT_EQ(ReadSavedState(dir.Get())["langCode"], "en") << "the start-up's save wrote English";
    EXPECT_EQ(log.Count("is no language of the game"), 1);

    // Picking a language works as ever; the next start has nothing to report.
    OpenLanguageScreen();
    TapLanguage("ko");
    s->Parts().GetDataManager().FlushSaves();
    EXPECT_EQ(ReadSavedState(dir.Get())["langCode"], "ko");
    s.reset();
    // The record is passed in again, so its "xx" has to be replaced here or the second start would
    // report it once more.
    data.langCode = "ko";
    Start(data);
    EXPECT_EQ(s->Parts().GetAssetsManager().GetCurrentLanguage(), "ko");
    // The log covers both starts, so a count that stays at 1 means that the second added no
    // message.
    EXPECT_EQ(log.Count("is no language of the game"), 1);
}

TEST_F(LanguageTest, ArabicAndThaiAreShownInTheUnicodeFace) {
    Start(ReturningPlayer());
    for (const char* code : {"ar", "th", "zh"}) {
        // Set directly, without opening the screen, so one start serves all three languages.
        Language().SetLanguage(code);
        EXPECT_EQ(Language().GetTitleText()->GetFont(), Font(Constants::FontType::ARIAL_UNICODE)) << code;
        EXPECT_FALSE(Language().GetTitleText()->GetText().empty()) << code;
    }
}

}  // namespace
}  // namespace Vandelorp::Testing
