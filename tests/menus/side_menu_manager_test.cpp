// The side menu: its entries and their places, the slide and the dimmer,
// sign-in and sign-out, sound, share, more apps, and the screens it opens.
#include "menus/side_menu_manager.h"

#include <gtest/gtest.h>

#include "../app/shell_fixture.h"
#include "app/language_screen_manager.h"
#include "content/assets_manager.h"
#include "dialogs/dialog.h"
#include "dialogs/dialogs_screen_manager.h"
#include "engine/button_node.h"
#include "engine/engine.h"
#include "engine/image_node.h"
#include "engine/text_node.h"
#include "menus/nav_screen_manager.h"
#include "menus/shell_art.h"
#include "services/web_view_manager.h"

namespace Vandelorp::Testing {
namespace {

using Utils::Constants;
using ScreenState = Constants::ScreenState;
using Type = Constants::SideMenuButtonType;

// Plays the side menu in a whole game, from the header's menu button to the effects of its
// entries. A test calls Start with the saved player and settings it needs, then Open, which waits
// for the slide to end, then Tap on an entry. Results are read from the game's managers, the
// recorded alerts and web requests, and the files in the data folder. Open has to come before Tap,
// and after an entry or the close button has hidden the menu, time must pass before it is opened
// again.
class SideMenuTest : public ::testing::Test {
protected:
    // Not done in SetUp, because the player and settings differ between tests and are written to
    // the folder before the game starts. A failed ASSERT in here or in the other helpers ends that
    // helper, not the test that called it.
    void Start(Data::LocalData data = ReturningPlayer(), nlohmann::json settings = nlohmann::json::object()) {
        s = std::make_unique<Scenario>(OptionsWithState(dir.Get(), data, std::move(settings)));
        ASSERT_TRUE(RunUntilGameScreen(*s));
        s->Frames(1);
    }
    NavScreen::SideMenuManager& Menu() { return s->Parts().GetNavScreenManager().GetSideMenuManager(); }
    void Open() {
        s->TapNode(*s->Parts().GetNavScreenManager().GetMenuButton());
        // Entries ignore taps while the menu moves, so the slide is waited out and its end is
        // checked.
        s->Advance(0.35);
        ASSERT_TRUE(Menu().isShown);
        ASSERT_FALSE(Menu().isTransitioning);
    }
    void Tap(Type type) {
        NavScreen::SideMenuButton* entry = Menu().FindButton(type);
        ASSERT_NE(entry, nullptr);
        // The tap aims at the button's parent, the node that holds the entry's place in the list.
        s->TapNode(*entry->GetButton()->GetParent());
    }
    std::vector<Type> Types() {
        std::vector<Type> types;
        for (const auto& entry : Menu().GetSideMenuButtonList()) types.push_back(entry->GetButtonType());
        return types;
    }

    // Declared before the scenario and so destroyed after it; the game never outlives its folder.
    TempDir dir{"sidemenu"};
    std::unique_ptr<Scenario> s;
};

// A cloud-save service the game could reach (nothing is asked of it here).
nlohmann::json CloudService() {
    // These settings are what puts the sign-in entry in the menu and lets the sign-in dialog open;
    // without them neither happens.
    return {{"cloud", {{"saveHost", "https://127.0.0.1:9"}, {"user", "dev-user"}, {"password", "dev-password"}}}};
}

TEST_F(SideMenuTest, TheEntriesStandInOrderBelowTheCloseButtonWithSignInOnlyWhereItCanWork) {
    Data::LocalData signedIn = ReturningPlayer();
    // With these two fields set the player counts as signed in, and the menu offers sign-out
    // instead.
    signedIn.userID = "user-42";
    signedIn.authP = "g";
    const struct Case {
        const char* name;
        Data::LocalData data;
        nlohmann::json settings;
        std::vector<Type> types;
        std::vector<std::string> labels;
    } cases[] = {
        {"no cloud service: no sign-in, the entries below move up",
         ReturningPlayer(),
         nlohmann::json::object(),
         {Type::HELP, Type::MORE_APPS, Type::SOUND, Type::RATE_APP, Type::SHARE, Type::LANGUAGE_SELECT,
          Type::CHANGE_WALLPAPER},
         {"Help", "More Games", "Disable Sound", "Rate Us", "Share", "Language", "Change Background"}},
        {"a cloud service: sign-in in third place",
         ReturningPlayer(),
         CloudService(),
         {Type::HELP, Type::MORE_APPS, Type::SIGN_IN, Type::SOUND, Type::RATE_APP, Type::SHARE, Type::LANGUAGE_SELECT,
          Type::CHANGE_WALLPAPER},
         {"Help", "More Games", "Sign In", "Disable Sound", "Rate Us", "Share", "Language", "Change Background"}},
        {"signed in without a cloud service: sign-out stays",
         signedIn,
         nlohmann::json::object(),
         {Type::HELP, Type::MORE_APPS, Type::SIGN_OUT, Type::SOUND, Type::RATE_APP, Type::SHARE, Type::LANGUAGE_SELECT,
          Type::CHANGE_WALLPAPER},
         {"Help", "More Games", "Sign Out", "Disable Sound", "Rate Us", "Share", "Language", "Change Background"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Start builds the new game before it lets go of the old one, so the old one is dropped
        // first. Otherwise two games would be alive on the same folder.
        s.reset();
        std::filesystem::remove_all(dir.Get());  // no settings file left from the case before
        Start(c.data, c.settings);
        EXPECT_EQ(Types(), c.types);
        const Engine::Vec2 close = Menu().GetCloseButton()->GetLocalPosition().XY();
        NavScreen::NavScreenManager& nav = s->Parts().GetNavScreenManager();
        EXPECT_FLOAT_EQ(close.y, nav.headerCenterCanvasY) << "the close button sits on the header's line";
        const auto& entries = Menu().GetSideMenuButtonList();
        ASSERT_EQ(entries.size(), c.labels.size());
        for (std::size_t k = 0; k < entries.size(); ++k) {
            const Engine::Vec3 pos = entries[k]->GetButton()->GetParent()->GetLocalPosition();
            EXPECT_FLOAT_EQ(pos.x, close.x + 30);
            // Places depend on the index alone. The sound entry is at index 2 without a sign-in
            // entry, 190 + 340 = 530 below the close button, and at index 3 with one, 190 + 510 =
            // 700 below.
            EXPECT_FLOAT_EQ(pos.y, close.y - 190 - 170.0f * k) << "no gap in the list";
            EXPECT_EQ(entries[k]->GetLabelText()->GetText(), c.labels[k]);
        }
        // Nothing else opens the sign-in dialog where sign-in cannot work.
        DialogsScreen::DialogsScreenManager& host = s->Parts().GetDialogsScreenManager();
        host.ShowSignInDialog();
        s->Advance(0.5);
        // True for the middle case alone, the one with cloud settings. The signed-in player
        // without a service gets no dialog either.
        EXPECT_EQ(host.signInDialog->isShowing, !c.settings.empty());
        EXPECT_EQ(host.isShowing, !c.settings.empty());
    }
}

// The entries follow the language's direction: in Arabic each entry's icon
// lies right of its label and the label is right-aligned; in English the
// reverse. Every entry, after a start in the language.
TEST_F(SideMenuTest, EntriesMirrorForARightToLeftLanguage) {
    for (const char* code : {"en", "ar"}) {
        SCOPED_TRACE(code);
        const bool isRightToLeft = std::string(code) == "ar";
        // The language comes from the saved record, so the menu is built in it rather than
        // switched later.
        Data::LocalData data = ReturningPlayer();
        data.langCode = code;
        Start(data);
        Open();
        // An empty list would let the loop below pass without checking anything.
        ASSERT_FALSE(Menu().GetSideMenuButtonList().empty());
        for (const auto& entry : Menu().GetSideMenuButtonList()) {
            const Engine::TextNode& label = *entry->GetLabelText();
            SCOPED_TRACE(label.GetText());
            ASSERT_FALSE(label.GetText().empty());
            // Both positions are taken on the window, so the comparison holds whatever nodes the
            // icon and label hang under.
            const float iconX = s->ScreenPositionOf(*entry->GetIconImage()).x;
            // The label's box starts at its position (left to right) or ends there (right to left).
            const float labelX = s->ScreenPositionOf(label).x;
            if (isRightToLeft) {
                EXPECT_GT(iconX, labelX);
                EXPECT_FLOAT_EQ(label.GetPivot().x, 1.0f);
                EXPECT_EQ(label.GetHorizontalAlign(), Engine::HorizontalAlign::Right);
            } else {
                EXPECT_LT(iconX, labelX);
                EXPECT_FLOAT_EQ(label.GetPivot().x, 0.0f);
                EXPECT_EQ(label.GetHorizontalAlign(), Engine::HorizontalAlign::Left);
            }
        }
        s.reset();
    }
}

TEST_F(SideMenuTest, TheMenuSlidesInOverADimmerAndATapOnTheDimmerClosesIt) {
    Start();
    EXPECT_FALSE(Menu().GetRoot()->IsActive());
    // TapNode runs just the frames that deliver the tap, which leaves the menu in the middle of
    // its slide.
    s->TapNode(*s->Parts().GetNavScreenManager().GetMenuButton());
    EXPECT_TRUE(Menu().isShown);
    EXPECT_TRUE(Menu().isTransitioning);
    // A tap on an entry while the menu moves is ignored.
    const int vibrations = s->GetVibrationCount();
    // The handler is called directly, so it is the handler itself that has to refuse: the sound
    // stays on and nothing vibrates.
    Menu().OnButtonClicked(Type::SOUND);
    EXPECT_TRUE(s->Parts().GetDataManager().GetIsSFXOn());
    EXPECT_EQ(s->GetVibrationCount(), vibrations);
    s->Advance(0.35);
    EXPECT_FALSE(Menu().isTransitioning);
    // 0.45 is the dimmer's full strength, reached when the slide is over.
    EXPECT_NEAR(Menu().GetBackgroundImage()->GetAlpha(), 0.45f, 1e-4f);
    EXPECT_EQ(s->Parts().GetNavScreenManager().GetRoot()->FindByName("Menu")->GetLocalPosition().XY(),
              Menu().menuShownPos);

    // The dimmer, well left of the panel.
    const int beforeDimmer = s->GetVibrationCount();
    s->TapScreen({40, 700});
    EXPECT_TRUE(Menu().isShown) << "shown until the hide has finished";
    EXPECT_TRUE(Menu().isTransitioning);
    // Hiding is done within 0.25 s, while Open allows 0.35 s for showing.
    s->Advance(0.25);
    EXPECT_FALSE(Menu().isShown);
    EXPECT_FALSE(Menu().GetRoot()->IsActive());
    EXPECT_EQ(s->GetVibrationCount(), beforeDimmer) << "the dimmer closes without a vibration";

    // The close button vibrates.
    Open();
    // Counted after Open, whose tap on the menu button must not be mixed up with the close
    // button's vibration.
    const int beforeClose = s->GetVibrationCount();
    s->TapNode(*Menu().GetCloseButton());
    s->Advance(0.25);
    EXPECT_FALSE(Menu().isShown);
    EXPECT_EQ(s->GetVibrationCount(), beforeClose + 1);

    // And the back key closes it too.
    Open();
    PressKey(*s, SDLK_ESCAPE);
    s->Advance(0.25);
    EXPECT_FALSE(Menu().isShown);
    // The same key press must not go on to the game screen and open the pause dialog there.
    EXPECT_FALSE(s->Parts().GetDialogsScreenManager().isShowing) << "closing the menu pauses nothing";
}

TEST_F(SideMenuTest, SigningOutTurnsTheEntryBackIntoSignInAtTheSamePlace) {
    Data::LocalData data = ReturningPlayer();
    data.userID = "user-42";
    data.authP = "g";
    // The cloud service is needed for the second half of the test: without one there would be no
    // sign-in entry to take the place of sign-out.
    Start(data, CloudService());
    ASSERT_EQ(Types()[2], Type::SIGN_OUT);
    EXPECT_EQ(Menu().FindButton(Type::SIGN_OUT)->GetLabelText()->GetText(), "Sign Out");
    // Copied before the tap, because the sign-out entry is no longer in the list afterwards.
    const Engine::Vec3 place = Menu().FindButton(Type::SIGN_OUT)->GetButton()->GetParent()->GetLocalPosition();
    Open();
    Tap(Type::SIGN_OUT);
    // The checks from here to the saved record run without any wait: the new entry, the alert, the
    // cleared sign-in and the written file all have to be there within the frames of the tap.
    ASSERT_EQ(Types()[2], Type::SIGN_IN);
    EXPECT_EQ(Menu().FindButton(Type::SIGN_IN)->GetButton()->GetParent()->GetLocalPosition(), place);
    ASSERT_FALSE(s->GetShownAlerts().empty());
    EXPECT_EQ(s->GetShownAlerts().back().title, std::optional<std::string>("Signed Out"));
    EXPECT_EQ(s->GetShownAlerts().back().message,
              "You have been signed-out.\n\nIf you wish to sign-in again, it is recommended to restart the app first.");
    EXPECT_FALSE(s->Parts().GetDataManager().CheckIfAuthPropsSet());
    EXPECT_EQ(ReadSavedState(dir.Get())["userID"], "");
    s->Advance(0.3);
    EXPECT_FALSE(Menu().isShown) << "the menu hides after the action";
}

TEST_F(SideMenuTest, TheSoundEntryShowsWhatATapWouldDo) {
    Start();
    const NavScreen::ShellArt& art = Menu().GetShellArt();
    // The pointer is used again after both taps, so toggling must change this entry in place and
    // not build a new one.
    NavScreen::SideMenuButton* sound = Menu().FindButton(Type::SOUND);
    EXPECT_EQ(sound->GetLabelText()->GetText(), "Disable Sound");
    EXPECT_EQ(sound->GetIconImage()->GetSprite(), art.Get("sm-sound-disable"));
    Open();
    Tap(Type::SOUND);
    // The saved setting and the audio manager's own flag have to change together, or the label
    // would promise something the player does not hear.
    EXPECT_FALSE(s->Parts().GetDataManager().GetIsSFXOn());
    EXPECT_FALSE(s->Parts().GetAudioManager().isSFXOn);
    EXPECT_EQ(sound->GetLabelText()->GetText(), "Enable Sound");
    EXPECT_EQ(sound->GetIconImage()->GetSprite(), art.Get("sm-sound-enable"));
    EXPECT_EQ(ReadSavedState(dir.Get())["isSFXOn"], false);
    // Lets the menu hide after the action; Open needs it closed before it taps the menu button
    // again.
    s->Advance(0.3);
    Open();
    Tap(Type::SOUND);
    EXPECT_TRUE(s->Parts().GetDataManager().GetIsSFXOn());
    EXPECT_EQ(sound->GetLabelText()->GetText(), "Disable Sound");
}

TEST_F(SideMenuTest, ShareSendsTheStoreLinkAndItsEvents) {
    Start(ReturningPlayer(), {{"store", {{"shareLink", "https://store.vandelorp.test/app"}}}});
    Open();
    Tap(Type::SHARE);
    const auto& requests = s->Parts().GetWebViewManager().GetRequests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().kind, WebView::WebViewRequest::Kind::SHARE);
    EXPECT_EQ(requests.back().text, "https://store.vandelorp.test/app");
    EXPECT_EQ(requests.back().pageType, "Invite Friends");
    // One tap gives one event in each of the two logs; a second one would count the share twice.
    EXPECT_EQ(ReadEvents(dir.Get(), "attribution", "SHARE_CLICKED").size(), 1u);
    EXPECT_EQ(ReadEvents(dir.Get(), "social", "Share Clicked").size(), 1u);
}

TEST_F(SideMenuTest, MoreAppsOpensTheMakersPageOnlyWithANetwork) {
    for (bool isReachable : {true, false}) {
        SCOPED_TRACE(isReachable ? "online" : "offline");
        // The game from the round before goes first, since both rounds use the same folder.
        s.reset();
        Start(ReturningPlayer(),
              {{"device", {{"networkReachable", isReachable}}}, {"web", {{"makerSite", "https://games.maker.test/"}}}});
        Open();
        Tap(Type::MORE_APPS);
        const auto& requests = s->Parts().GetWebViewManager().GetRequests();
        // Offline the tap must send no request at all, so there is nothing further to look at in
        // this round.
        if (!isReachable) {
            EXPECT_TRUE(requests.empty());
            continue;
        }
        ASSERT_EQ(requests.size(), 1u);
        // The address is the makerSite setting followed by a page name and the app's identifier.
        EXPECT_EQ(requests[0].url, "https://games.maker.test/indexWK.html?app=com.quessbrook.vandelorp");
        EXPECT_EQ(requests[0].pageType, "moreapps");
        // The four margins are checked through their sum, which is 0 for a page that has none.
        EXPECT_EQ(requests[0].leftMargin + requests[0].rightMargin + requests[0].topMargin + requests[0].bottomMargin,
                  0);
    }
}

TEST_F(SideMenuTest, TheLanguageEntryOpensTheLanguageScreen) {
    Start();
    Open();
    Tap(Type::LANGUAGE_SELECT);
    // The header's state and the language screen itself are separate, and the entry has to change
    // both.
    EXPECT_EQ(s->Parts().GetNavScreenManager().GetScreenState(), ScreenState::LANGUAGE_SELECT);
    EXPECT_TRUE(s->Parts().GetLanguageScreenManager().CheckIfShowing());
}

TEST_F(SideMenuTest, TheDialogEntriesOpenTheirDialogs) {
    // Without the cloud service the sign-in entry would be missing and Tap would fail on it.
    Start(ReturningPlayer(), CloudService());
    DialogsScreen::DialogsScreenManager& host = s->Parts().GetDialogsScreenManager();
    // Each entry is paired with the host's field for its dialog, not with the dialog itself, so
    // the field is read after the tap, when the dialog should be up.
    const std::pair<Type, DialogsScreen::Dialog * DialogsScreen::DialogsScreenManager::*> cases[] = {
        {Type::HELP, &DialogsScreen::DialogsScreenManager::helpDialog},
        {Type::SIGN_IN, &DialogsScreen::DialogsScreenManager::signInDialog},
        {Type::RATE_APP, &DialogsScreen::DialogsScreenManager::rateAppDialog},
    };
    for (const auto& [type, slot] : cases) {
        SCOPED_TRACE(static_cast<int>(type));
        Open();
        Tap(type);
        s->Advance(0.5);
        DialogsScreen::Dialog* dialog = host.*slot;
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isShowing);
        EXPECT_TRUE(host.isShowing);
        EXPECT_FALSE(Menu().isShown) << "the menu hides behind the dialog";
        // Closed by the host as its own close button would.
        if (type == Type::HELP) host.HideHelpDialog();
        if (type == Type::SIGN_IN) host.HideSignInDialog(false);
        if (type == Type::RATE_APP) host.HideRateAppDialog(false);
        // All three rounds share one game, so the host must be free again before the next Open.
        ASSERT_TRUE(s->RunUntil([&] { return !host.isShowing; }, 2));
    }
}

TEST_F(SideMenuTest, TheEntriesFollowTheLanguage) {
    Start();
    // The language changes in the running game while the menu is still hidden, so the existing
    // entries must take on the new font and texts without a restart.
    s->Parts().GetLanguageScreenManager().SetLanguage("ar");
    Content::AssetsManager& assets = s->Parts().GetAssetsManager();
    for (const auto& entry : Menu().GetSideMenuButtonList()) {
        EXPECT_EQ(entry->GetLabelText()->GetFont(), assets.GetFontAsset(Constants::FontType::ARIAL_UNICODE));
        // The expected text is looked up after the switch, so the label is compared with the
        // Arabic string for its key.
        EXPECT_EQ(entry->GetLabelText()->GetText(),
                  assets.GetLanguageString(NavScreen::SideMenuButton::GetLabelKey(entry->GetButtonType(), true)));
    }
}

}  // namespace
}  // namespace Vandelorp::Testing
