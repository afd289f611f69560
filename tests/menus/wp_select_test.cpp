// The wallpaper select screen on the dialog tests' small engine: the grid's
// order, locks, pictures and badges from the player data, selections through
// taps (the shell's canvas touch handling), the busy guard, a failed load,
// scrolling by drag, fling and wheel, and a picture of the screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "../dialogs/dialogs_fixture.h"
#include "engine/button_node.h"
#include "engine/screenshot.h"
#include "engine/sprite_node.h"
#include "menus/canvas_button_input.h"
#include "menus/wallpaper_button.h"
#include "menus/wp_select_screen_manager.h"

namespace Vandelorp::Testing {
namespace {

using WPSelectScreen::WallpaperButton;
using WPSelectScreen::WPSelectScreenManager;

// What MainManager.LoadAndSetWallpaper does, on the fixture's real assets:
// the index the player may use, its picture, and on success the stored index.
// holdLoads keeps every load pending until the test releases it.
struct WallpaperSetter {
    // Holds a reference to the fixture, which therefore has to outlive this object.
    explicit WallpaperSetter(DialogsFixture& f) : f(f) {}

    Content::LoadResultPtr operator()(int index) {
        // Recorded before anything can fail or be held back, and with the index as asked for, not
        // the one it may be replaced by. The tests use this list to see which taps got as far as a
        // request.
        requested.push_back(index);
        auto result = std::make_shared<Content::LoadResult>();
        // A failure is reported at once as done without isOk being set. Nothing is queued, so the
        // stored index can't change.
        if (isFailing) {
            result->isDone = true;
            return result;
        }
        // Indexes above the basic range pass the first test, for example 103. A basic index passes
        // up to the unlocked one: with 10 unlocked, 10 stays 10, while 11 is turned into 0.
        const bool isAllowed =
            index > Utils::Constants::WALLPAPER_BASIC_MAX_INDEX || index <= f.data.GetBasicWallpaperUnlockedIndex();
        const int allowed = isAllowed ? index : 0;
        // The work is queued with its own share of the result, so the result stays alive even if
        // the caller drops it. The allowed index is settled at the time of the request, not when
        // the load is released.
        pending.push_back([this, result, allowed] {
            auto load = f.assets.LoadWallpaperSprite(allowed);
            // The limit of 200 polls keeps a load that never finishes from hanging the test; it
            // then ends as a failed one.
            for (int i = 0; i < 200 && !load->isDone; ++i) f.PollAssets();
            // The player data is written only when the index really changes, so choosing the
            // stored wallpaper again causes no save.
            if (load->isOk && f.data.GetWallpaperIndex() != allowed) {
                f.data.SetWallpaperIndex(allowed);
                f.data.SaveLocalData();
            }
            result->isOk = load->isOk;
            // Set last: whoever sees isDone finds isOk filled in and the new index already stored.
            result->isDone = true;
        });
        // Without a hold the load runs to its end before the result is returned, so the caller
        // receives one that is already done.
        if (!isHoldingLoads) ReleaseLoads();
        return result;
    }
    void ReleaseLoads() {
        // The queue is moved into a local before it is run, so a load that leads to another
        // request can add to pending without disturbing the loop. The clear() gives the moved-from
        // vector a known, empty state.
        auto loads = std::move(pending);
        pending.clear();
        for (auto& load : loads) load();
    }

    DialogsFixture& f;
    // Read at the moment of each request; loads that are already queued are not affected by a
    // later change.
    bool isFailing = false;
    bool isHoldingLoads = false;
    std::vector<int> requested;
    std::vector<std::function<void()>> pending;
};

// Joins the real screen manager to the fixture's engine and data, with WallpaperSetter in the
// place of the main manager. SetUp stops short of InitButtons, so a test can first arrange the
// player data from which the grid is built.
class WPSelectTest : public testing::Test {
protected:
    void SetUp() override { Build(); }

    void Build() {
        // The two callbacks read setter and isDarkMode when they are called, not now, so a test
        // can change either one after the screen is built.
        screen.Init({.scene = f.scene,
                     .routines = f.routines,
                     .catalogue = f.catalogue,
                     .dataManager = f.data,
                     .assetsManager = f.assets,
                     .audioManager = f.audio,
                     .vibrationManager = f.vibration,
                     .loadAndSetWallpaper = [this](int index) { return setter(index); },
                     .isDarkMode = [this] { return isDarkMode; }});
        touches.AddRoot(*screen.GetRoot());
        touches.AddDragArea(*screen.GetScrollArea(), [this](float up) { screen.OnDrag(up); });
    }

    // A frame of the game with the shell's touch handling and the screen's own update.
    void Frame() {
        f.Frame();
        // The touch handling comes before the screen's update, so a drag or a lifted finger of
        // this frame has already been counted when the screen is told whether a finger is held.
        touches.Update(f.input, f.scene);
        screen.Update(f.input, f.clock.GetFrameTime(), touches.IsAnyFingerHeld());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Tap(const Engine::SceneNode& node) {
        // Nodes are placed in canvas units while touches are given as window points, so the
        // position goes through the camera first. The frames that follow leave time for the tap
        // and its result to be handled.
        f.input.InjectTap(f.scene.GetCamera().CanvasToScreen(node.GetWorldPosition()));
        Frames(3);
    }
    // A finger drags from one window point to another over `frames` frames, then lifts.
    void Drag(Engine::Vec2 from, Engine::Vec2 to, int frames) {
        f.input.InjectTouch(0, Engine::TouchPhase::Began, from);
        Frame();
        // Starting at 1 and ending at frames makes the last move land exactly on the end point:
        // from y 700 to 400 in 10 frames, each step is 30 pixels. The cast avoids an integer
        // division, which would give 0 for each step but the last.
        for (int i = 1; i <= frames; ++i) {
            f.input.InjectTouch(0, Engine::TouchPhase::Moved, from + (to - from) * (static_cast<float>(i) / frames));
            Frame();
        }
        // The finger lifts where the last move left it, so the lift adds no distance of its own.
        f.input.InjectTouch(0, Engine::TouchPhase::Ended, to);
        Frame();
    }
    std::vector<int> Order() const {
        std::vector<int> order;
        for (const auto& b : screen.GetButtons()) order.push_back(b->index);
        return order;
    }
    // Both ends are included: Range(100, 109) gives ten numbers. A range whose end lies before its
    // start is empty.
    static std::vector<int> Range(int from, int to) {
        std::vector<int> r;
        for (int i = from; i <= to; ++i) r.push_back(i);
        return r;
    }

    // The order of these members matters. They are built from top to bottom and destroyed in
    // reverse, so the screen and the setter are gone before the fixture they refer to.
    DialogsFixture f;
    WallpaperSetter setter{f};
    bool isDarkMode = false;
    NavScreen::CanvasButtonInput touches;
    WPSelectScreenManager screen;
};

TEST_F(WPSelectTest, TheGridListsSignInExclusiveBonusExtrasThenBasics) {
    screen.InitButtons();
    // For a new player 66 and 67 are not in the grid at all, while 68 is listed from the start.
    std::vector<int> expected{68};
    for (int i : Range(100, 109)) expected.push_back(i);
    for (int i : Range(0, 65)) expected.push_back(i);
    EXPECT_EQ(Order(), expected);

    f.data.SetAuthProps("user-1", std::string(Utils::Constants::AUTH_P_GOOGLE));
    f.data.AddToNewWallpaperIndexList(Utils::Constants::WALLPAPER_SIGN_IN_INDEX);
    f.data.SetIsExclusiveAdWallpaperUnlocked(true);
    f.data.SetExclusiveAdWallpaperIndex(4);
    // Changing the player data does not alter a grid that is already built; the rebuild is what
    // brings in 66 and 67, in front of 68.
    screen.RebuildButtons();
    expected.insert(expected.begin(), {66, 67});
    EXPECT_EQ(Order(), expected);
    screen.Show();
    WallpaperButton& signIn = *screen.GetButtons().front();
    EXPECT_TRUE(signIn.isUnlocked);
    EXPECT_TRUE(signIn.IsNewBadgeShown());
    EXPECT_EQ(signIn.GetIcon().GetSprite().GetName(), "Wallpapers/Thumbnails/sign-in.webp");
    // The picture of 67 depends on the stored ad index, here 4, and not on the wallpaper's own
    // index.
    EXPECT_EQ(screen.FindButton(67)->GetIcon().GetSprite().GetName(), "Wallpapers/Thumbnails/exclusive-ad-4.webp");
    EXPECT_EQ(screen.FindButton(68)->GetIcon().GetSprite().GetName(), "Wallpapers/Thumbnails/exclusive-bundle.webp");
    EXPECT_EQ(screen.FindButton(103)->GetIcon().GetSprite().GetName(), "Wallpapers/Thumbnails/103.webp");

    // Signed out again (nothing rebuilds the grid then): when the screen opens
    // next the sign-in wallpaper is gone.
    screen.Hide();
    f.data.ClearAuthProps();
    screen.Show();
    EXPECT_EQ(screen.FindButton(66), nullptr);
    EXPECT_EQ(screen.GetButtons().front()->index, 67);
    Frames(1);  // the old thumbnails leave the scene at the end of the frame
    EXPECT_EQ(f.scene.GetCanvasRoot().FindByName("WallpaperButton66"), nullptr);
}

TEST_F(WPSelectTest, UpToTheUnlockedBasicIndexThumbnailsAreOpenTheRestLockedAndUntouchable) {
    // The data manager takes a step, not a target, so the difference is passed: from 0 it would
    // add 10. The assertion below makes sure the start really is 10.
    ASSERT_TRUE(f.data.AddToBasicWallpaperUnlockedIndex(10 - f.data.GetBasicWallpaperUnlockedIndex()));
    ASSERT_EQ(f.data.GetBasicWallpaperUnlockedIndex(), 10);
    screen.InitButtons();
    screen.Show();
    int open = 0;
    for (int i : Range(0, 65)) {
        const WallpaperButton& b = *screen.FindButton(i);
        // Adds 1 for each open thumbnail. Indexes 0 to 10 are open, which makes the 11 expected
        // after the loop.
        open += b.isUnlocked;
        EXPECT_EQ(b.isUnlocked, i <= 10) << i;
        EXPECT_EQ(b.GetIcon().GetSprite().GetName(), i <= 10 ? "Wallpapers/Thumbnails/" + std::to_string(i) + ".webp"
                                                             : std::string("Wallpapers/Thumbnails/locked.webp"))
            << i;
    }
    EXPECT_EQ(open, 11);
    // A locked thumbnail and the selected one do nothing when tapped.
    screen.FindButton(11)->OnClicked();
    // OnClicked is called directly, past the touch handling, so it is the click handling itself
    // that has to refuse. No request and no vibration may come of it.
    screen.FindButton(f.data.GetWallpaperIndex())->OnClicked();
    Frames(2);
    EXPECT_TRUE(setter.requested.empty());
    EXPECT_EQ(f.device.GetHapticCount(), 0);
}

TEST_F(WPSelectTest, ATappedThumbnailBecomesTheWallpaperAndLosesItsNewBadgeForGood) {
    f.data.AddToNewWallpaperIndexList(103);
    screen.InitButtons();
    screen.Show();
    WallpaperButton& extra = *screen.FindButton(103);
    EXPECT_TRUE(extra.IsNewBadgeShown());
    Frames(1);
    Tap(extra.GetOutline());
    ASSERT_TRUE(f.RunUntil([&] { return !screen.isBusy; }, 2));
    EXPECT_EQ(setter.requested, (std::vector<int>{103}));
    EXPECT_EQ(f.data.GetWallpaperIndex(), 103);
    EXPECT_TRUE(extra.isSelected);
    EXPECT_TRUE(extra.IsCheckShown());
    EXPECT_FALSE(extra.IsNewBadgeShown());
    EXPECT_FALSE(screen.FindButton(0)->isSelected);
    EXPECT_EQ(f.device.GetHapticCount(), 1);
    // Reads the saved file and not the data manager, to show that the choice and the cleared badge
    // reached the disk. The default of -1 makes a missing key fail the comparison.
    std::ifstream in(f.StateFile());
    const auto saved = nlohmann::json::parse(in, nullptr, false);
    EXPECT_EQ(saved.value("wallpaperIndex", -1), 103);
    EXPECT_EQ(saved.value("newWallpaperIndexList", nlohmann::json::array()), nlohmann::json::array());
    // Opening the screen again sets the badges from the player data, so a badge hidden on the
    // button alone would show up here.
    screen.Hide();
    screen.Show();
    EXPECT_FALSE(screen.FindButton(103)->IsNewBadgeShown());
}

TEST_F(WPSelectTest, TapsWaitWhileASelectionIsBeingApplied) {
    // With loads on hold the first selection stays unfinished, which keeps the screen busy for as
    // long as the test needs.
    setter.isHoldingLoads = true;
    screen.InitButtons();
    screen.Show();
    Frames(1);
    Tap(screen.FindButton(100)->GetOutline());
    EXPECT_TRUE(screen.isBusy);
    Tap(screen.FindButton(101)->GetOutline());
    // The tap on 101 is dropped, not put off: it causes no request now, and after the release it
    // takes a new tap to choose 101.
    EXPECT_EQ(setter.requested, (std::vector<int>{100}));
    setter.ReleaseLoads();
    Frames(2);
    EXPECT_FALSE(screen.isBusy);
    Tap(screen.FindButton(101)->GetOutline());
    // Loads are still on hold, so the second selection needs a release of its own.
    setter.ReleaseLoads();
    Frames(2);
    EXPECT_EQ(setter.requested, (std::vector<int>{100, 101}));
    EXPECT_EQ(f.data.GetWallpaperIndex(), 101);
}

TEST_F(WPSelectTest, AFailedLoadKeepsTheStoredWallpaperAndTheScreenUsable) {
    screen.InitButtons();
    screen.Show();
    const int before = f.data.GetWallpaperIndex();
    setter.isFailing = true;
    Frames(1);
    Tap(screen.FindButton(104)->GetOutline());
    Frames(2);
    EXPECT_FALSE(screen.isBusy);
    EXPECT_EQ(f.data.GetWallpaperIndex(), before);
    // The frame goes back to the wallpaper the game still shows.
    EXPECT_TRUE(screen.FindButton(before)->isSelected);
    EXPECT_FALSE(screen.FindButton(104)->isSelected);
    // The same thumbnail is tried again on purpose. The selected thumbnail ignores taps, so this
    // would do nothing if 104 had kept its selection after the failure.
    setter.isFailing = false;
    Tap(screen.FindButton(104)->GetOutline());
    Frames(2);
    EXPECT_EQ(f.data.GetWallpaperIndex(), 104);
}

TEST_F(WPSelectTest, ThePlainWallpaperTakesTheTintOfTheMode) {
    screen.InitButtons();
    for (bool dark : {false, true}) {
        isDarkMode = dark;
        // Changing the flag alone has no effect on the buttons; the refresh makes the screen ask
        // for the mode again.
        screen.RefreshButtons();
        const Engine::Color tint = screen.FindButton(0)->GetIcon().GetColor();
        const auto expected = dark ? Utils::Constants::WALLPAPER_COLOR_DARK : Utils::Constants::WALLPAPER_COLOR_LIGHT;
        EXPECT_EQ(tint, Engine::Color::FromBytes(expected.r, expected.g, expected.b, expected.a)) << dark;
        // White leaves a picture's colours as they are, so the tint must not spread to wallpapers
        // with a picture of their own.
        EXPECT_EQ(screen.FindButton(100)->GetIcon().GetColor(), Engine::Color::White());
    }
}

// The sprites are asked for without InitButtons, so the unlock dialog can have its preview before
// the grid is ever built.
TEST_F(WPSelectTest, ThePreviewsOfTheUnlockDialogComeFromTheThumbnails) {
    f.data.SetExclusiveAdWallpaperIndex(2);
    const struct {
        int index;
        const char* name;
    } cases[] = {{0, "0"},     {65, "65"},  {66, "sign-in"}, {67, "exclusive-ad-2"}, {68, "exclusive-bundle"},
                 {100, "100"}, {109, "109"}};
    for (const auto& c : cases)
        EXPECT_EQ(screen.GetWallpaperIconSprite(c.index).GetName(),
                  std::string("Wallpapers/Thumbnails/") + c.name + ".webp")
            << c.index;
    // These lie just outside the two index ranges, 0 to 68 and 100 to 109, and have to give an
    // invalid sprite.
    for (int none : {-1, 69, 99, 110}) EXPECT_FALSE(screen.GetWallpaperIconSprite(none).IsValid()) << none;
}

TEST_F(WPSelectTest, TheGridScrollsByDragFlingAndWheelAndLeavesAtTheTop) {
    screen.InitButtons();
    screen.Show();
    Frames(1);
    EXPECT_GT(screen.GetMaxScrollOffset(), 5000);
    // Thumbnails far below the window are neither drawn nor hit.
    EXPECT_TRUE(screen.FindButton(68)->GetRoot().IsActive());
    EXPECT_FALSE(screen.FindButton(65)->GetRoot().IsActive());

    // A drag upwards of 300 window pixels (600 canvas units) scrolls as far
    // (and the fling's first frame), and clicks nothing.
    Drag({270, 700}, {270, 400}, 10);
    const float afterDrag = screen.GetScrollOffset();
    EXPECT_GE(afterDrag, 600);
    EXPECT_LT(afterDrag, 700);
    EXPECT_TRUE(setter.requested.empty());
    // The fling goes on after the finger lifts, slows and stops.
    Frames(240);
    const float afterFling = screen.GetScrollOffset();
    EXPECT_GT(afterFling, afterDrag + 100);
    // Ten more frames without any change tell a fling that has stopped from one that is still
    // creeping on.
    Frames(10);
    EXPECT_FLOAT_EQ(screen.GetScrollOffset(), afterFling);

    // The wheel: one notch down scrolls on, up comes back; the ends hold.
    f.input.InjectWheel({270, 480}, -1);
    Frame();
    EXPECT_FLOAT_EQ(screen.GetScrollOffset(), afterFling + WPSelectScreenManager::WHEEL_NOTCH_UNITS);
    // Far more notches than the way back needs, so the offset has to stop at 0 and not become
    // negative. The same number downwards tests the other end.
    f.input.InjectWheel({270, 480}, 100);
    Frame();
    EXPECT_FLOAT_EQ(screen.GetScrollOffset(), 0);
    f.input.InjectWheel({270, 480}, -100);
    Frame();
    EXPECT_FLOAT_EQ(screen.GetScrollOffset(), screen.GetMaxScrollOffset());
    // At the bottom the picture is reversed: the last thumbnail is active and the first is
    // switched off.
    EXPECT_TRUE(screen.FindButton(65)->GetRoot().IsActive());
    EXPECT_FALSE(screen.FindButton(68)->GetRoot().IsActive());

    // Leaving the screen stops it and goes back to the top; the level-win mark goes too.
    screen.SetIsFromLevelWin(true);
    screen.Hide();
    EXPECT_FALSE(screen.IsActive());
    EXPECT_FALSE(screen.isFromLevelWin);
    EXPECT_FLOAT_EQ(screen.GetScrollOffset(), 0);
    // Counted over the whole test, so dragging, the fling and the wheel must not have added a
    // click of their own.
    EXPECT_EQ(f.Count(f.PlayedClips(), "click"), 1);
    EXPECT_EQ(f.Count(f.PlayedClips(), "uiHide"), 1);
}

TEST_F(WPSelectTest, PictureWithLocksAndBadges) {
    const char* dir = std::getenv("VANDELORP_DIALOG_SHOTS");
    // An unset variable and an empty one are treated alike; both lead to the default directory.
    const fs::path outDir = dir && *dir ? dir : "/tmp/dialogs";
    fs::create_directories(outDir);
    f.data.SetAuthProps("user-1", std::string(Utils::Constants::AUTH_P_GOOGLE));
    f.data.AddToNewWallpaperIndexList(Utils::Constants::WALLPAPER_SIGN_IN_INDEX);
    f.data.AddToNewWallpaperIndexList(102);
    f.data.SetWallpaperIndex(100);
    screen.InitButtons();
    screen.Show();
    Frames(1);
    std::string error;
    // The picture isn't compared with anything: the test fails here only when it can't be saved.
    ASSERT_TRUE(Engine::Screenshot::Save(f.scene, 540, 960, (outDir / "wallpapers.png").string(), &error)) << error;
    // Further down: the last open basic wallpapers (the newest with its badge), then the locked ones.
    ASSERT_TRUE(f.data.AddToBasicWallpaperUnlockedIndex(4 - f.data.GetBasicWallpaperUnlockedIndex()));
    // A refresh is enough, because the same thumbnails stay in the grid and only their locks and
    // badges change.
    screen.RefreshButtons();
    EXPECT_TRUE(screen.FindButton(4)->IsNewBadgeShown());
    // Skips four whole rows, each a thumbnail and its gap, less 40 units, so that a strip above
    // the fifth row stays in view.
    screen.SetScrollOffset(4 * (WallpaperButton::SIZE.y + WPSelectScreenManager::ROW_GAP) - 40);
    ASSERT_TRUE(Engine::Screenshot::Save(f.scene, 540, 960, (outDir / "wallpapers_locked.png").string(), &error))
        << error;
    EXPECT_FALSE(screen.FindButton(5)->isUnlocked);
}

}  // namespace
}  // namespace Vandelorp::Testing
