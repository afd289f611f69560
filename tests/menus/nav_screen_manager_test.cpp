// The navigation header: its measurements for the game screen, the buttons
// each screen state shows, what the exit button does, tooltips, and the back key.
#include "menus/nav_screen_manager.h"

#include <gtest/gtest.h>

#include "../app/shell_fixture.h"
#include "app/language_screen_manager.h"
#include "dialogs/dialogs_screen_manager.h"
#include "engine/button_node.h"
#include "engine/engine.h"
#include "game_screen/game_screen_manager.h"

namespace Vandelorp::Testing {
namespace {

using Utils::Constants;
using ScreenState = Constants::ScreenState;

// Checks the navigation header at three levels. The layout test starts a game per pair of safe
// area insets and compares world units, the button test walks one game through a table of screen
// states, and the NavGameTest cases play a returning player's game with taps and the Escape key.
// The key cases run extra frames after the screen or dialog has closed, to catch a key press that
// is handled twice.
TEST(NavLayoutTest, TheHeaderMeasuresTheScreenForTheGameScreen) {
    struct Case {
        int topInset, bottomInset;  // window pixels on the 540 x 960 window (40 per world unit)
        float headerCenter, headerEnd, safeAreaEnd;
    };
    // The window is 960 / 40 = 24 units high, so its edges lie 12 from the middle. A top inset of
    // 40 pixels lowers the header by 1 unit (10.75 to 9.75), and a bottom inset of 80 pixels takes
    // 2 from the safe area (12 to 10).
    const Case cases[] = {
        {0, 0, 10.75f, 9.5f, 12.0f},
        {40, 80, 9.75f, 8.5f, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("insets " + std::to_string(c.topInset) + ", " + std::to_string(c.bottomInset));
        ScenarioOptions options;
        options.settings = {{"device", {{"safeArea", {{"top", c.topInset}, {"bottom", c.bottomInset}}}}}};
        Scenario s(options);
        NavScreen::NavScreenManager& nav = s.Parts().GetNavScreenManager();
        EXPECT_NEAR(nav.headerCenterYPos, c.headerCenter, 1e-4f);
        EXPECT_NEAR(nav.headerEndYPos, c.headerEnd, 1e-4f);
        EXPECT_NEAR(nav.safeAreaEndYPos, c.safeAreaEnd, 1e-4f);
        // The game screen reads them in its own form: the safe area's lower edge as a Y coordinate.
        const GameScreen::HeaderLayout layout = nav.GetHeaderLayout();
        EXPECT_FLOAT_EQ(layout.headerCenterYPos, nav.headerCenterYPos);
        EXPECT_FLOAT_EQ(layout.headerEndYPos, nav.headerEndYPos);
        EXPECT_FLOAT_EQ(layout.safeAreaEndYPos, -nav.safeAreaEndYPos);
        // The buttons sit on the header's centre line.
        EXPECT_NEAR(s.GetEngine().GetCamera().CanvasToWorld(nav.GetMenuButton()->GetWorldPosition()).y,
                    nav.headerCenterYPos, 1e-3f);
    }
}

TEST(NavButtonsTest, EachScreenStateShowsItsHeaderButtons) {
    struct Case {
        ScreenState state;
        bool exit, menu, tutorial;
    };
    // Exit and menu are never shown together, and the tutorial button appears in GAME alone.
    const Case cases[] = {
        {ScreenState::GAME, false, true, true},
        {ScreenState::GAME_SURPRISE_ROOM, false, false, false},
        {ScreenState::GAME_CHEST_ROOM, true, false, false},
        {ScreenState::GAME_FREE_GIFT_ROOM, true, false, false},
        {ScreenState::GAME_TUTORIAL_ROOM, true, false, false},
        {ScreenState::LANGUAGE_SELECT, true, false, false},
        {ScreenState::WALLPAPER_SELECT, true, false, false},
        {ScreenState::NONE, false, true, false},
        {ScreenState::TERMS_OR_CONSENT, false, true, false},
    };
    // One game serves the whole table, so each state is set over the one before. WALLPAPER_SELECT
    // after LANGUAGE_SELECT thus also checks that the exit button's grey is taken back.
    Scenario s;
    NavScreen::NavScreenManager& nav = s.Parts().GetNavScreenManager();
    const Engine::Color defaultColor = nav.exitButtonDefaultColor;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        nav.SetScreenState(c.state);
        EXPECT_TRUE(nav.CheckIfCurrentScreenState(c.state));
        EXPECT_EQ(nav.GetExitButton()->IsActive(), c.exit);
        EXPECT_EQ(nav.GetMenuButton()->IsActive(), c.menu);
        EXPECT_EQ(nav.GetTutorialButton()->IsActive(), c.tutorial);
        EXPECT_EQ(nav.GetExitButton()->GetColor(),
                  c.state == ScreenState::LANGUAGE_SELECT ? Engine::Color::FromBytes(194, 194, 194) : defaultColor);
        // A tooltip hides all three; when it goes they match the state again.
        nav.OnShowTooltip();
        EXPECT_FALSE(nav.GetExitButton()->IsActive() || nav.GetMenuButton()->IsActive() ||
                     nav.GetTutorialButton()->IsActive());
        nav.OnHideTooltip();
        EXPECT_EQ(nav.GetExitButton()->IsActive(), c.exit);
        EXPECT_EQ(nav.GetMenuButton()->IsActive(), c.menu);
        EXPECT_EQ(nav.GetTutorialButton()->IsActive(), c.tutorial);
    }
}

// A game brought to its game screen before the test body. If that fails, the ASSERT in SetUp keeps
// the body from running.
class NavGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        s = std::make_unique<Scenario>(OptionsWithState(dir.Get(), ReturningPlayer()));
        ASSERT_TRUE(RunUntilGameScreen(*s));
        s->Frames(1);
    }
    NavScreen::NavScreenManager& Nav() { return s->Parts().GetNavScreenManager(); }

    // Declared before the scenario so that it is destroyed after it: the game must be gone before
    // its folder.
    TempDir dir{"nav"};
    std::unique_ptr<Scenario> s;
};

TEST_F(NavGameTest, TheHeaderIsUpOnlyAfterTheConsentStep) {
    EXPECT_TRUE(Nav().GetRoot()->IsActive());
    EXPECT_EQ(Nav().GetScreenState(), ScreenState::GAME);
}

TEST_F(NavGameTest, TheExitButtonLeavesTheLanguageScreenAndTheBackKeyDoesToo) {
    App::MainManager& main = Main(*s);
    main.GameToLanguageSelectScreen();
    s->Frames(1);
    // Counted once the language screen is open, so the difference below is the exit tap's own
    // vibration.
    const int vibrations = s->GetVibrationCount();
    s->TapNode(*Nav().GetExitButton());
    EXPECT_EQ(Nav().GetScreenState(), ScreenState::GAME);
    EXPECT_EQ(s->GetVibrationCount(), vibrations + 1);
    EXPECT_FALSE(s->Parts().GetLanguageScreenManager().CheckIfShowing());

    main.GameToLanguageSelectScreen();
    s->Frames(1);
    PressKey(*s, SDLK_ESCAPE);
    EXPECT_EQ(Nav().GetScreenState(), ScreenState::GAME);
    // Were the key passed on to the game screen, these frames would let the pause dialog show.
    s->Frames(2);
    EXPECT_FALSE(s->Parts().GetDialogsScreenManager().isShowing)
        << "the key that left the language screen does not also pause the game";
}

TEST_F(NavGameTest, TheBackKeyClosesTheShownDialogThroughItsExitButton) {
    DialogsScreen::DialogsScreenManager& host = s->Parts().GetDialogsScreenManager();
    host.ShowHelpDialog();
    s->Advance(0.5);
    ASSERT_TRUE(host.isShowing);
    PressKey(*s, SDLK_ESCAPE);
    // The dialog does not have to vanish in the key's own frame; it gets up to 2 seconds to close.
    EXPECT_TRUE(s->RunUntil([&] { return !host.isShowing; }, 2));
    s->Frames(2);
    EXPECT_FALSE(host.isShowing) << "and the key opened nothing else (the pause dialog)";
}

}  // namespace
}  // namespace Vandelorp::Testing
