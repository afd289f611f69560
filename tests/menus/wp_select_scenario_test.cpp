// The wallpaper screen inside the whole headless game: reached from the
// wallpaper unlock dialog that follows a level win (leaving it starts the
// next level; closing the dialog instead starts it at once), a selection
// through the real touch path, and a wallpaper picture that fails to load.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/alert_overlay.h"
#include "data/data_manager.h"
#include "device/alerts_manager.h"
#include "dialogs/dialog_button.h"
#include "dialogs/dialogs_screen_manager.h"
#include "dialogs/wp_unlock_dialog.h"
#include "engine/button_node.h"
#include "engine/sprite_node.h"
#include "game_screen/game_screen_manager.h"
#include "harness/scenario.h"
#include "harness/temp_dir.h"
#include "menus/nav_screen_manager.h"
#include "menus/wallpaper_button.h"
#include "menus/wp_select_screen_manager.h"

namespace Vandelorp::Testing {
namespace {

namespace fs = std::filesystem;
using Utils::Constants;
using ScreenState = Constants::ScreenState;

// Brings a new game to a playable level. ASSERT_TRUE returns from this helper alone, not from the
// test that called it, so a test goes on to its next line even when the game screen never started.
void StartPlaying(Scenario& s) {
    ASSERT_TRUE(s.RunUntil([&] { return s.GetGame().IsGameScreenStarted(); }, 10));
    s.Advance(1.2);  // the deal
}

// Level 4 is won (its progress reward is a basic wallpaper): the win dialog
// closes by itself and the wallpaper unlock dialog comes up.
void WinLevelFour(Scenario& s) {
    Data::DataManager& data = s.Parts().GetDataManager();
    GameScreen::GameScreenManager& gsm = s.Parts().GetGameScreenManager();
    // The level number and the reward flag are set before ClearAndStartLevel, so the win reported
    // below belongs to level 4 and not to the level StartPlaying reached.
    data.SetLevelNum(4);
    data.SetProgRewardShowLevel(true);
    data.SaveLocalData();
    gsm.ClearAndStartLevel();
    s.Advance(1.2);
    // The win is reported straight to the manager; no moves are played on the board.
    gsm.OnBoardComplete();
    DialogsScreen::DialogsScreenManager& host = s.Parts().GetDialogsScreenManager();
    ASSERT_TRUE(s.RunUntil([&] { return host.wpUnlockDialog->isShowing; }, 8));
    ASSERT_TRUE(host.wpUnlockDialog->GetIsFromLevelWin());
    // The callers build on this: with no level active while the dialog is up, a later
    // IsGameActive() that is true can only come from a level started after it.
    EXPECT_FALSE(gsm.IsGameActive());
}

TEST(WPSelectScenarioTest, AWallpaperWonAtALevelWinLeadsIntoTheNextLevelEitherWay) {
    // Each pass builds its own Scenario, so the second win starts from a new game and not from
    // what the first pass left behind. The false pass taps the exit button, the true pass the
    // change button.
    for (const bool isChange : {false, true}) {
        SCOPED_TRACE(isChange ? "change background" : "exit");
        Scenario s(Vandelorp::Testing::TutorialDone());
        StartPlaying(s);
        WinLevelFour(s);
        App::Game& game = s.GetGame();
        DialogsScreen::DialogsScreenManager& host = Parts(game).GetDialogsScreenManager();
        GameScreen::GameScreenManager& gsm = Parts(game).GetGameScreenManager();
        NavScreen::NavScreenManager& nav = Parts(game).GetNavScreenManager();
        WPSelectScreen::WPSelectScreenManager& screen = Parts(game).GetWPSelectScreenManager();
        // Read after the win, when the unlocked index has already gone up, so it names the
        // wallpaper just won. The dialog's index and its thumbnail are both checked against it: an
        // index of 5 would need the picture "Wallpapers/Thumbnails/5.webp".
        const int won = Parts(game).GetDataManager().GetBasicWallpaperUnlockedIndex();
        EXPECT_EQ(host.wpUnlockDialog->GetWPIndex(), won);
        EXPECT_EQ(host.wpUnlockDialog->GetPreviewImage().GetSprite().GetName(),
                  "Wallpapers/Thumbnails/" + std::to_string(won) + ".webp");
        s.TapNode(isChange ? host.wpUnlockDialog->GetChangeWPButton() : host.wpUnlockDialog->GetExitButton());
        // The dialog may take time to go away, so the test waits for the host to stop showing; the
        // two frames after that let the next level or the wallpaper screen come up.
        ASSERT_TRUE(s.RunUntil([&] { return !host.IsShowing(); }, 2));
        s.Frames(2);
        if (!isChange) {
            EXPECT_TRUE(gsm.IsGameActive()) << "the next level started";
            EXPECT_FALSE(screen.IsActive());
            // The exit path is finished here. The continue destroys this Scenario and goes on to
            // the pass that opens the wallpaper screen.
            EXPECT_EQ(nav.GetScreenState(), ScreenState::GAME);
            continue;
        }
        ASSERT_TRUE(screen.IsActive());
        EXPECT_EQ(nav.GetScreenState(), ScreenState::WALLPAPER_SELECT);
        EXPECT_TRUE(screen.isFromLevelWin);
        EXPECT_FALSE(gsm.IsGameActive()) << "the next level waits for the screen to close";
        // The won wallpaper has its badge; choosing it clears it and applies it.
        WPSelectScreen::WallpaperButton& wonButton = *screen.FindButton(won);
        EXPECT_TRUE(wonButton.IsNewBadgeShown());
        while (!wonButton.GetRoot().IsActive()) screen.SetScrollOffset(screen.GetScrollOffset() + 300);
        // Thumbnails far outside the window have an inactive root and can't be hit, so the grid
        // had to be scrolled until this one was active before the tap.
        s.TapNode(wonButton.GetOutline());
        // Both conditions are needed: isBusy is also false before a selection begins, so on its
        // own it would not show that the won wallpaper was applied.
        ASSERT_TRUE(
            s.RunUntil([&] { return !screen.isBusy && Parts(game).GetDataManager().GetWallpaperIndex() == won; }, 3));
        EXPECT_FALSE(wonButton.IsNewBadgeShown());
        // The badge on the button and the list in the player data are checked apart, since a badge
        // that was merely hidden would come back the next time the screen opens.
        EXPECT_FALSE(Parts(game).GetDataManager().CheckIfWallpaperIsNew(won));
        // The header's exit button leaves the screen into the next level.
        s.TapNode(*nav.GetExitButton());
        s.Frames(2);
        EXPECT_FALSE(screen.IsActive());
        // The mark has to go with the screen, or a later visit from the side menu would count as
        // one that follows a win.
        EXPECT_FALSE(screen.isFromLevelWin);
        EXPECT_EQ(nav.GetScreenState(), ScreenState::GAME);
        EXPECT_TRUE(gsm.IsGameActive()) << "leaving the screen started the next level";
    }
}

TEST(WPSelectScenarioTest, OpenedFromTheSideMenuItLeavesBackToTheRunningLevel) {
    Scenario s;
    StartPlaying(s);
    App::Game& game = s.GetGame();
    GameScreen::GameScreenManager& gsm = Parts(game).GetGameScreenManager();
    // IsGameActive() would be true for a newly started level as well. Comparing the level number
    // before and after is what shows that the player did not move on to the next one.
    const int level = Parts(game).GetDataManager().GetLevelNum();
    // The screen is opened through the main manager's own method, so the side menu's button isn't
    // part of this test.
    Parts(game).GetMainManager().GameToWPSelectScreen();
    s.Frames(2);
    ASSERT_TRUE(Parts(game).GetWPSelectScreenManager().IsActive());
    s.TapNode(*Parts(game).GetNavScreenManager().GetExitButton());
    s.Frames(2);
    EXPECT_FALSE(Parts(game).GetWPSelectScreenManager().IsActive());
    EXPECT_EQ(Parts(game).GetNavScreenManager().GetScreenState(), ScreenState::GAME);
    EXPECT_TRUE(gsm.IsGameActive());
    EXPECT_EQ(Parts(game).GetDataManager().GetLevelNum(), level);
}

// The game's own content, with wallpaper 104's picture cut short.
fs::path AssetsWithADamagedWallpaper() {
    const fs::path source = fs::path(VANDELORP_SOURCE_DIR) / "assets";
    const fs::path assets = Vandelorp::Testing::FreshTempDir("vandelorp_wp_assets_", false);
    // Wallpapers has to be a real directory here. If it were a link like the other entries,
    // writing the shortened 104.bytes would overwrite the picture in the source tree.
    fs::create_directories(assets / "Wallpapers");
    for (const auto& entry : fs::directory_iterator(source))
        if (entry.path().filename() != "Wallpapers")
            fs::create_directory_symlink(entry.path(), assets / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(source / "Wallpapers")) {
        const fs::path target = assets / "Wallpapers" / entry.path().filename();
        if (entry.path().filename() == "104.bytes") {
            // Binary mode on both streams keeps the bytes as they are, so the shortened file
            // differs from the source in its length alone.
            std::ifstream in(entry.path(), std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // Keeps the first third: of 3000 bytes, 1000 remain. The file still exists under its
            // name, so the load fails on its content and not on a missing file. The unnamed stream
            // closes at the end of the statement, which puts the bytes on disk before the game
            // reads them.
            std::ofstream(target, std::ios::binary) << bytes.substr(0, bytes.size() / 3);
        } else if (entry.is_directory()) {
            fs::create_directory_symlink(entry.path(), target);
        } else {
            fs::create_symlink(entry.path(), target);
        }
    }
    // The directory belongs to the caller, who has to remove it after the game that reads from it
    // is gone.
    return assets;
}

TEST(WPSelectScenarioTest, AWallpaperThatFailsToLoadLeavesTheBackgroundAndTheStoredIndex) {
    ScenarioOptions options;
    options.assetsDir = AssetsWithADamagedWallpaper();
    {
        // The Scenario lives in its own block so that the game is destroyed before its assets
        // directory is removed below.
        Scenario s(options);
        StartPlaying(s);
        App::Game& game = s.GetGame();
        WPSelectScreen::WPSelectScreenManager& screen = Parts(game).GetWPSelectScreenManager();
        const int before = Parts(game).GetDataManager().GetWallpaperIndex();
        Parts(game).GetMainManager().GameToWPSelectScreen();
        s.Frames(2);
        // A copy of the sprite on show before the tap. It is compared twice: it must still be
        // there after the failed load, and must be replaced once 105 loads.
        const Engine::Sprite shown = Parts(game).GetAssetsManager().GetWallpaperSprite();
        s.TapNode(screen.FindButton(104)->GetOutline());
        ASSERT_TRUE(s.RunUntil([&] { return !screen.isBusy; }, 3));
        EXPECT_EQ(Parts(game).GetDataManager().GetWallpaperIndex(), before);
        EXPECT_TRUE(Parts(game).GetAssetsManager().GetWallpaperSprite() == shown) << "the background stays";
        EXPECT_TRUE(screen.FindButton(before)->isSelected);
        EXPECT_FALSE(screen.FindButton(104)->isSelected);
        // The player is told ("Error"); once the alert is closed the screen is usable again.
        Device::AlertsManager& alerts = Parts(game).GetAlertsManager();
        ASSERT_TRUE(alerts.IsShowingAlert());
        EXPECT_EQ(alerts.GetShownAlerts().back().title.value_or(""), "Error");
        // The alert is closed by a tap on its button, found by node name, so the overlay's touch
        // path is covered too.
        ASSERT_TRUE(s.TapNode(App::AlertOverlay::BUTTON_NAME));
        s.Frames(2);
        EXPECT_FALSE(alerts.IsShowingAlert());
        // 105 is an intact picture. Loading it shows that the failure left neither the busy state
        // nor the alert in the way of the next selection.
        s.TapNode(screen.FindButton(105)->GetOutline());
        ASSERT_TRUE(s.RunUntil([&] { return Parts(game).GetDataManager().GetWallpaperIndex() == 105; }, 3));
        EXPECT_FALSE(Parts(game).GetAssetsManager().GetWallpaperSprite() == shown);
    }
    // remove_all deletes the links themselves and does not follow them, so the source assets stay
    // where they are.
    fs::remove_all(options.assetsDir);
}

}  // namespace
}  // namespace Vandelorp::Testing
