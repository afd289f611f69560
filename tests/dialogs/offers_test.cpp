// The offers a player meets between and during levels: free hint and
// shuffle for a video (single and multi layouts), the exclusive-ad wallpaper
// offer, the shuffle toast, the customise dialog and the wallpaper unlock
// dialog, driven through taps on their buttons and a video the test plays.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "dialogs/customize_dialog.h"
#include "dialogs/dialog_button.h"
#include "dialogs/hint_dialog.h"
#include "dialogs/hint_multi_dialog.h"
#include "dialogs/level_win_dialog.h"
#include "dialogs/pack_dialog.h"
#include "dialogs/paused_dialog.h"
#include "dialogs/shuffle_dialog.h"
#include "dialogs/shuffle_multi_dialog.h"
#include "dialogs/shuffle_toast.h"
#include "dialogs/wp_unlock_dialog.h"
#include "dialogs_fixture.h"
#include "engine/sprite_node.h"
#include "engine/text_node.h"

namespace Vandelorp::Testing {
namespace {

using DialogsScreen::FreeOfferDialog;
using DialogType = Constants::DialogType;

// Reads the state file back from disk, so the tests check what was really saved and not what the
// data manager holds in memory. A missing or broken file gives a discarded value instead of a
// parse error, and calling value() on that throws. The defaults the tests pass, such as -1,
// therefore cover only a key that is absent.
nlohmann::json SavedState(const DialogsFixture& f) {
    std::ifstream in(f.StateFile());
    return nlohmann::json::parse(in, nullptr, false);
}

// The offer the host shows for a hint or shuffle request (the one that is active).
FreeOfferDialog* ShownOffer(DialogsFixture& f) {
    // The first active dialog in this order is returned, which is enough because the tests open
    // one offer at a time.
    for (FreeOfferDialog* d : std::initializer_list<FreeOfferDialog*>{f.host.hintDialog, f.host.hintMultiDialog,
                                                                      f.host.shuffleDialog, f.host.shuffleMultiDialog})
        if (d->IsActive()) return d;
    return nullptr;
}

// Requests 1, 2 and 4 get the single layout and request 3 the multi one. The checks after the loop
// make sure that opening and closing an offer leaves no trace: no count changed, no video asked
// for, nothing queued and nothing sent.
TEST(OffersTest, EveryThirdRequestOfAKindShowsTheMultiLayoutAndClosingGrantsNothing) {
    DialogsFixture f;
    const int hints = f.data.GetHintCount(), shuffles = f.data.GetShuffleCount();
    std::vector<std::string> shown;
    // A failed ASSERT in this lambda leaves only the lambda, not the test. The name is then not
    // recorded, so the comparison of the whole list below fails as well.
    const auto requestAndClose = [&](bool isHint) {
        isHint ? f.host.ShowHintDialog() : f.host.ShowShuffleDialog();
        f.Advance(0.4);
        FreeOfferDialog* offer = ShownOffer(f);
        ASSERT_NE(offer, nullptr);
        ASSERT_TRUE(offer->isShowing);
        // The name of the root node tells which of the four dialogs came up, and so which layout
        // was chosen.
        shown.push_back(offer->GetRoot().GetName());
        f.Tap(offer->GetExitButton());
        f.Advance(0.4);
        EXPECT_FALSE(f.host.isShowing);
    };
    for (int i = 0; i < 4; ++i) requestAndClose(true);
    requestAndClose(false);  // the shuffle requests count on their own
    EXPECT_EQ(shown,
              (std::vector<std::string>{"HintDialog", "HintDialog", "HintMultiDialog", "HintDialog", "ShuffleDialog"}));
    EXPECT_EQ(f.data.GetHintCount(), hints);
    EXPECT_EQ(f.data.GetShuffleCount(), shuffles);
    EXPECT_TRUE(f.ads.placements.empty());
    EXPECT_TRUE(f.gameScreen.calls.empty());  // nothing further opens
    EXPECT_TRUE(f.mainManager.calls.empty());
    EXPECT_TRUE(f.host.pendingDialogList.empty());
    EXPECT_TRUE(f.host.pendingToastList.empty());
    EXPECT_EQ(f.cloudSave.count, 0);
    EXPECT_TRUE(f.attribution.events.empty());
}

// Covers both kinds in both layouts. The reward has to reach five places: the count in memory, the
// number on the dash, the state file, one cloud save and, for shuffles only, the attribution and
// social events.
TEST(OffersTest, AWatchedVideoGrantsExactlyOneAndOnlyTheShuffleSendsItsEvents) {
    struct Case {
        bool isHint;
        int requests;  // the 3rd request is the multi layout
        const char* placement;
    };
    for (const Case c : {Case{true, 1, "FREE_SEARCH"}, Case{true, 3, "FREE_SEARCH"}, Case{false, 1, "FREE_SHUFFLE"},
                         Case{false, 3, "FREE_SHUFFLE"}}) {
        DialogsFixture f;
        const std::string name = std::string(c.isHint ? "hint" : "shuffle") + " #" + std::to_string(c.requests);
        // Opens and closes one offer fewer than c.requests, so the offer under test is the one
        // with that number: no rounds for 1, two rounds for 3.
        for (int i = 1; i < c.requests; ++i) {
            c.isHint ? f.host.ShowHintDialog() : f.host.ShowShuffleDialog();
            f.Advance(0.4);
            f.Tap(ShownOffer(f)->GetExitButton());
            f.Advance(0.4);
        }
        // Taken after the closed offers and just before the one under test, so the difference
        // below belongs to the video alone.
        const int before = c.isHint ? f.data.GetHintCount() : f.data.GetShuffleCount();
        c.isHint ? f.host.ShowHintDialog() : f.host.ShowShuffleDialog();
        f.Advance(0.4);
        FreeOfferDialog* offer = ShownOffer(f);
        ASSERT_NE(offer, nullptr) << name;
        EXPECT_EQ(offer->GetLayout(),
                  c.requests == 3 ? FreeOfferDialog::Layout::MULTI : FreeOfferDialog::Layout::SINGLE);
        f.Tap(offer->GetWatchVideoButton());
        // Comparing the whole list also proves that the earlier offers asked for no video and that
        // this tap asked for exactly one.
        ASSERT_EQ(f.ads.placements, (std::vector<std::string>{c.placement})) << name;
        // The simulated network's order: the reward, then the close.
        f.ads.DeliverReward();
        f.ads.Close();
        f.Advance(0.4);
        const int after = c.isHint ? f.data.GetHintCount() : f.data.GetShuffleCount();
        EXPECT_EQ(after, before + 1) << name;
        EXPECT_EQ(c.isHint ? f.dash.hintText : f.dash.shuffleText, after) << name;
        EXPECT_EQ(SavedState(f).value(c.isHint ? "hintCount" : "shuffleCount", -1), after) << name;
        // One push, although the network reports both a reward and a close.
        EXPECT_EQ(f.cloudSave.count, 1) << name;
        EXPECT_FALSE(f.host.isShowing) << name;
        if (c.isHint) {
            EXPECT_TRUE(f.attribution.events.empty()) << name;
            EXPECT_TRUE(f.social.events.empty()) << name;
        } else {
            EXPECT_EQ(f.attribution.events, (std::vector<std::string>{"SHUFFLE_VIDEO"})) << name;
            EXPECT_EQ(f.social.events, (std::vector<std::string>{"Shuffle Video"})) << name;
        }
    }
}

// Goes through three stages on one fixture: a video closed without a reward, an offer with no
// video to show, and a reward that comes when the offer is long gone. The hint count may change
// only in the last stage.
TEST(OffersTest, AVideoClosedEarlyGrantsNothingAndALateRewardPastTheOfferStillCounts) {
    DialogsFixture f;
    const int hints = f.data.GetHintCount();
    f.host.ShowHintDialog();
    f.Advance(0.4);
    FreeOfferDialog& offer = *f.host.hintDialog;
    f.Tap(offer.GetWatchVideoButton());
    f.ads.Close();  // closed before the reward
    // After the close the offer keeps waiting GRACE_SECONDS for a late reward. The extra 0.1 s
    // takes the clock past that, so the offer has given up waiting but is still open for another
    // try.
    f.Advance(DialogsScreen::RewardGrace::GRACE_SECONDS + 0.1);
    EXPECT_TRUE(offer.isShowing);
    EXPECT_FALSE(offer.IsAwaitingReward());
    EXPECT_EQ(f.data.GetHintCount(), hints);

    // No video any more: the button greys at the broadcast and taps do nothing.
    f.ads.isReady = false;
    // The host passes the change on to the open offer. This call is what greys the button, and the
    // same call with true gives it its colour back.
    f.host.OnRAAvailabilityChanged(false);
    EXPECT_FALSE(offer.GetWatchVideoButton().IsInteractable());
    EXPECT_EQ(offer.GetWatchVideoButton().GetColor(), FreeOfferDialog::NOT_INTERACTABLE_COLOR);
    // Calls the handler directly, past the button that no longer takes taps, to show that the
    // handler itself refuses too. The one placement counted below is from the first video.
    offer.OnWatchVideoButtonClicked();
    EXPECT_EQ(f.ads.placements.size(), 1u);
    f.ads.isReady = true;
    f.host.OnRAAvailabilityChanged(true);
    EXPECT_EQ(offer.GetWatchVideoButton().GetColor(), FreeOfferDialog::INTERACTABLE_COLOR);

    // A reward that only arrives once the player has closed the offer (past
    // the grace) must not close the dialog that is up by then, but the
    // watched video's hint is the player's all the same.
    f.Tap(offer.GetWatchVideoButton());
    // The video ends through the flag here and not through Close(). Its reward stays outstanding
    // until DeliverReward() further down.
    f.ads.isShowing = false;
    // The grace has to run out before the exit tap, since an offer that still waits for its reward
    // does not close on exit.
    f.Advance(DialogsScreen::RewardGrace::GRACE_SECONDS + 0.1);
    f.Tap(offer.GetExitButton());
    f.Advance(0.4);
    f.host.ShowPausedDialog();
    f.Advance(0.4);
    // The offer is closed and the pause dialog is up when the reward lands. The hint must still
    // reach the count, the file and the dash, while the pause dialog stays open.
    f.ads.DeliverReward();
    f.Advance(0.4);
    EXPECT_TRUE(f.host.isShowing);
    EXPECT_TRUE(f.host.GetPausedDialog()->isShowing);
    EXPECT_EQ(f.data.GetHintCount(), hints + 1);
    EXPECT_EQ(SavedState(f).value("hintCount", -1), hints + 1);
    EXPECT_EQ(f.dash.hintText, hints + 1);
}

// Runs the same late reward through the shuffle dialog and the toast, since both have to wait for
// it. The video closes first, the player taps exit, and only then does the reward arrive.
TEST(OffersTest, ARewardThatComesAfterTheVideoClosedStillGrantsWhileTheOfferWaitsForIt) {
    for (const bool isToast : {false, true}) {
        FixtureOptions options;
        // A reward of 2 sets the toast apart from the dialog, which gives 1 whatever the remote
        // value is.
        options.remoteValues = {{"message_text", "Two shuffles for a video"}, {"message_reward", 2}};
        DialogsFixture f(options);
        const int shuffles = f.data.GetShuffleCount();
        isToast ? f.host.ShowShuffleToast() : f.host.ShowShuffleDialog();
        f.Advance(0.4);
        DialogsScreen::DialogButton& watch =
            isToast ? f.host.GetShuffleToast()->GetWatchVideoButton() : f.host.shuffleDialog->GetWatchVideoButton();
        DialogsScreen::DialogButton& exit =
            isToast ? f.host.GetShuffleToast()->GetExitButton() : f.host.shuffleDialog->GetExitButton();
        f.Tap(watch);
        f.Advance(5);  // the video plays
        f.ads.Close();
        f.Tap(exit);  // the player gives up on it: the offer still waits for the reward
        // This wait has to stay shorter than the grace. The offer is then still up, held open by
        // the reward it waits for and not by the fade.
        f.Advance(0.8);
        EXPECT_TRUE(f.host.isShowing) << isToast;
        // The reward ends the wait: it is granted and the offer closes without another tap.
        f.ads.DeliverReward();
        f.Advance(0.4);
        EXPECT_FALSE(f.host.isShowing) << isToast;
        EXPECT_EQ(f.data.GetShuffleCount(), shuffles + (isToast ? 2 : 1)) << isToast;
    }
}

// The offered picture is the number of earlier shows divided by 3, rounded down: 2 / 3 = 0, 3 / 3
// = 1, 5 / 3 = 1 and 20 / 3 = 6. The cases sit on both sides of the steps, where an error of one
// would show.
TEST(OffersTest, ExclusiveAdOfferMovesToTheNextWallpaperEveryThreeShows) {
    struct Case {
        int showsBefore;
        int offered;
    };
    for (const Case c : {Case{0, 0}, Case{2, 0}, Case{3, 1}, Case{5, 1}, Case{6, 2}, Case{18, 6}, Case{20, 6}}) {
        DialogsFixture f;
        for (int i = 0; i < c.showsBefore; ++i) f.data.IncrementExclusiveAdTotalShowCount();
        // The show counts itself, picks the picture and saves both values before it returns, so
        // the checks below need no time to pass.
        f.host.ShowPackDialog(Constants::PackDialogType::EXCLUSIVE_AD);
        EXPECT_EQ(f.data.GetExclusiveAdTotalShowCount(), c.showsBefore + 1);
        EXPECT_EQ(f.data.GetExclusiveAdWallpaperIndex(), c.offered) << "show " << c.showsBefore + 1;
        // The preview has to follow the stored index, or the player would be shown one picture and
        // be given another.
        EXPECT_EQ(f.host.packDialog->GetPreviewImage().GetSprite().GetName(),
                  "Wallpapers/Previews/exclusive-ad-" + std::to_string(c.offered) + ".webp");
        const auto saved = SavedState(f);
        EXPECT_EQ(saved.value("exclusiveAdTotalShowCount", -1), c.showsBefore + 1);
        EXPECT_EQ(saved.value("exclusiveAdWallpaperIndex", -1), c.offered);
    }
}

// Follows the offer from its fourth show to the unlocked wallpaper. Three shows are counted by
// hand and the fourth is the real one, which moves the index from 0 to 1.
TEST(OffersTest, TheFourthExclusiveAdShowUnlocksPictureOneForAVideo) {
    DialogsFixture f;
    for (int i = 0; i < 3; ++i) f.data.IncrementExclusiveAdTotalShowCount();
    f.host.ShowPackDialog(Constants::PackDialogType::EXCLUSIVE_AD);
    f.Advance(0.6);
    DialogsScreen::PackDialog& pack = *f.host.packDialog;
    // With this offer type these elements stay hidden, while the action button below has to be
    // usable.
    for (Engine::SceneNode* element : pack.GetNonBackgroundElements()) EXPECT_FALSE(element->IsActive());
    EXPECT_TRUE(pack.GetActionButton().IsInteractable());
    // The rays turn at 50 degrees a second while the offer shows.
    const float turn = pack.GetSunray().GetLocalRotation();
    f.Advance(1);
    // The angle goes down as the rays turn, so one second gives about -50. One degree either way
    // is allowed.
    EXPECT_NEAR(pack.GetSunray().GetLocalRotation() - turn, -50, 1);

    f.Tap(pack.GetActionButton());
    ASSERT_EQ(f.ads.placements, (std::vector<std::string>{"EXCLUSIVE_BG"}));
    f.ads.DeliverReward();
    f.ads.Close();
    // No time passes between the video's close and these checks: the unlock and its save are done
    // by then, not at the end of the fade.
    EXPECT_TRUE(f.data.GetIsExclusiveAdWallpaperUnlocked());
    EXPECT_EQ(f.data.GetExclusiveAdWallpaperIndex(), 1);
    EXPECT_TRUE(f.data.CheckIfWallpaperIsNew(Constants::WALLPAPER_EXCLUSIVE_AD_INDEX));
    EXPECT_TRUE(SavedState(f).value("isExclusiveAdWallpaperUnlocked", false));
    EXPECT_EQ(f.wpSelect.rebuildCount, 1);  // wallpaper 67 is listed from now on
    EXPECT_EQ(f.cloudSave.count, 0);        // no cloud push for this one
    f.Advance(0.4);
    EXPECT_FALSE(f.host.isShowing);
    // Closing this offer makes no call to the game screen, so no level is cleared or restarted by
    // it.
    EXPECT_TRUE(f.gameScreen.calls.empty());
}

// The first case meets every condition and each of the others breaks just one, so a failing case
// names the condition that is at fault. The first case has 20 earlier shows and is still queued,
// while 21 is refused, so the 21st show is the last one.
TEST(OffersTest, ExclusiveAdOfferIsQueuedOnlyAfterTheThirdWinWhenEveryConditionHolds) {
    struct Case {
        const char* name;
        int remote;
        int nextLevel;
        int winCount;
        int showsBefore;
        bool isUnlocked;
        bool isAdReady;
        bool isQueued;
    };
    const Case cases[] = {
        {"all hold", 1, 8, 3, 20, false, true, true},        {"remote off", 0, 8, 3, 0, false, true, false},
        {"next level 7", 1, 7, 3, 0, false, true, false},    {"second win", 1, 8, 2, 0, false, true, false},
        {"fourth win", 1, 8, 4, 0, false, true, false},      {"shown 21 times", 1, 8, 3, 21, false, true, false},
        {"already unlocked", 1, 8, 3, 0, true, true, false}, {"no video", 1, 8, 3, 0, false, false, false},
    };
    for (const Case& c : cases) {
        FixtureOptions options;
        options.remoteValues = {{"video_background", c.remote}};
        DialogsFixture f(options);
        // The data already holds the next level while the win dialog is opened for the one just
        // won: a next level of 8 goes with a win of level 7.
        f.data.SetLevelNum(c.nextLevel);
        f.gameScreen.winCount = c.winCount;
        for (int i = 0; i < c.showsBefore; ++i) f.data.IncrementExclusiveAdTotalShowCount();
        f.data.SetIsExclusiveAdWallpaperUnlocked(c.isUnlocked);
        f.ads.isReady = c.isAdReady;
        f.host.ShowLevelWinDialog(c.nextLevel - 1, 0.3f, {});
        f.Advance(1.5);
        f.host.HideLevelWinDialog(false);
        // The choice is made as the win dialog starts to hide, so the queue is checked before any
        // time passes. The 0.6 s below then lets the pack dialog come up from the queue.
        EXPECT_EQ(f.host.pendingDialogList.size(), c.isQueued ? 1u : 0u) << c.name;
        f.Advance(0.6);
        EXPECT_EQ(f.host.packDialog->isShowing, c.isQueued) << c.name;
    }
}

// Follows the toast through its whole life: hidden, sliding up, watched, paid and gone. The reward
// amount and the text both come from the remote values, and the shuffles must be credited once
// although both the reward and the hiding follow the video.
TEST(OffersTest, ShuffleToastSlidesUpAndItsVideoGivesTheRemoteReward) {
    FixtureOptions options;
    options.remoteValues = {{"message_text", "Three shuffles for one video!"}, {"message_reward", 3}};
    DialogsFixture f(options);
    DialogsScreen::ShuffleToast& toast = *f.host.GetShuffleToast();
    EXPECT_FALSE(toast.IsActive());
    // Adding half the height gives the top edge and taking it away gives the bottom edge. Hidden,
    // the whole toast lies under the base line, and shown, the whole toast lies above it.
    EXPECT_LT(toast.hiddenPos.y + DialogsScreen::ShuffleToast::DESIGN_SIZE.y / 2, f.host.toastBaseHiddenYPos);
    EXPECT_GT(toast.shownPos.y - DialogsScreen::ShuffleToast::DESIGN_SIZE.y / 2, f.host.toastBaseHiddenYPos);
    const int shuffles = f.data.GetShuffleCount();
    f.host.ShowShuffleToast();
    EXPECT_TRUE(toast.isTransitioning);
    // Calls the handler directly, so it is the handler's own check on the slide that is tested.
    toast.OnWatchVideoButtonClicked();  // ignored while it slides
    EXPECT_TRUE(f.ads.placements.empty());
    f.Advance(0.3);
    EXPECT_FALSE(toast.isTransitioning);
    EXPECT_NEAR(toast.GetRoot().GetLocalPosition().y, toast.shownPos.y, 0.5);
    EXPECT_EQ(toast.rewardAmount, 3);
    EXPECT_EQ(toast.GetMessageText().GetText(), "Three shuffles for one video!");

    f.Tap(toast.GetWatchVideoButton());
    ASSERT_EQ(f.ads.placements, (std::vector<std::string>{"CUSTOM_MESSAGE"}));
    f.ads.DeliverReward();
    // Credited and saved as the video pays, before the toast has gone.
    EXPECT_EQ(f.data.GetShuffleCount(), shuffles + 3);
    EXPECT_EQ(SavedState(f).value("shuffleCount", -1), shuffles + 3);
    f.ads.Close();
    const double hiddenAt = f.clock.GetRealTime();
    // The time is taken as the hiding starts, not when the slide has ended. The interval before
    // the next toast is counted from it.
    EXPECT_NEAR(f.host.shuffleToastShownTimestamp, hiddenAt, 0.02);
    f.Advance(0.3);
    EXPECT_FALSE(toast.IsActive());
    // The slide down has ended by now. A second credit on hiding would make this 6 more instead of
    // 3.
    EXPECT_EQ(f.data.GetShuffleCount(), shuffles + 3) << "once";
    EXPECT_EQ(f.dash.shuffleText, shuffles + 3);
    EXPECT_EQ(SavedState(f).value("shuffleCount", -1), shuffles + 3);
    EXPECT_EQ(f.cloudSave.count, 1);
    EXPECT_EQ(f.Count(f.PlayedClips(), "earn"), 1);
}

// Each case spoils one of the two remote values and leaves the other usable, so either one alone
// must be enough to stop the video.
TEST(OffersTest, ShuffleToastWithoutARewardOrAMessageShowsButItsButtonDoesNothing) {
    struct Case {
        const char* name;
        nlohmann::json remote;
    };
    const Case cases[] = {
        {"reward 0", {{"message_text", "Free shuffles!"}, {"message_reward", 0}}},
        {"empty text", {{"message_text", ""}, {"message_reward", 2}}},
    };
    for (const Case& c : cases) {
        FixtureOptions options;
        options.remoteValues = c.remote;
        DialogsFixture f(options);
        const int shuffles = f.data.GetShuffleCount();
        f.host.ShowShuffleToast();
        f.Advance(0.4);
        EXPECT_TRUE(f.host.GetShuffleToast()->IsActive()) << c.name;
        f.Tap(f.host.GetShuffleToast()->GetWatchVideoButton());
        EXPECT_TRUE(f.ads.placements.empty()) << c.name;
        EXPECT_TRUE(f.host.GetShuffleToast()->IsActive()) << c.name;
        // The exit has to keep working, or a toast with nothing to offer could not be closed.
        f.Tap(f.host.GetShuffleToast()->GetExitButton());
        f.Advance(0.4);
        EXPECT_FALSE(f.host.isShowing) << c.name;
        EXPECT_EQ(f.data.GetShuffleCount(), shuffles) << c.name;
    }
}

// The remote value sets an interval of 5 s. The test asks for the toast when it is due, too soon
// after it was hidden, when it is due again, and once more while it is already queued.
TEST(OffersTest, ShuffleToastWaitsItsIntervalFromTheLastHideAndItsLevel) {
    FixtureOptions options;
    options.remoteValues = {{"show_highlighter_message", 5}};
    DialogsFixture f(options);
    f.data.SetLevelNum(32);
    // Goes just past the 5 s, so the first toast is due.
    f.Advance(5.1);
    f.host.AddShuffleToastToPendingListIfNeeded();
    ASSERT_EQ(f.host.pendingToastList.size(), 1u);
    // The queue is emptied by hand and the toast shown directly, so any later entry comes from the
    // calls below.
    f.host.pendingToastList.clear();
    f.host.ShowShuffleToast();
    f.Advance(0.4);
    f.Tap(f.host.GetShuffleToast()->GetExitButton());
    f.Advance(0.4);
    f.host.AddShuffleToastToPendingListIfNeeded();
    EXPECT_TRUE(f.host.pendingToastList.empty()) << "5 s have not passed since the toast was hidden";
    // With the 0.4 s after the exit tap this makes 5.2 s since the toast was hidden, just over the
    // interval.
    f.Advance(4.8);
    f.host.AddShuffleToastToPendingListIfNeeded();
    EXPECT_EQ(f.host.pendingToastList.size(), 1u);
    f.host.AddShuffleToastToPendingListIfNeeded();
    EXPECT_EQ(f.host.pendingToastList.size(), 1u) << "queued once";
}

// Answers the game screen's icon-set change with the real assets: a random
// set other than the current one, as the game screen loads it.
void ChangeIconSetWithTheAssets(DialogsFixture& f) {
    // A failed ASSERT leaves only this helper, and the calling test runs on.
    ASSERT_TRUE(f.gameScreen.iconSetDone);
    // The callback is taken out before it is called, so the ASSERT above proves in the next round
    // that a new change was asked for and that an old callback was not left behind.
    auto done = std::exchange(f.gameScreen.iconSetDone, nullptr);
    f.assets.ClearIconSetSprites();
    // 0 leaves the choice of the set to the loader, where the test's first load names set 1.
    auto result = f.assets.LoadIconSetSprites(0);
    // The limit on the polls keeps a load that never ends from hanging the test.
    for (int i = 0; i < 200 && !result->isDone; ++i) f.PollAssets();
    done(result->isOk);
}

// Plays 12 rounds on one fixture, so each round has to move away from the set the round before it
// left. The rounds also check that taps during the video and during the load cannot close the
// dialog or leave for the wallpaper screen.
TEST(OffersTest, TheIconSetAfterTheCustomiseVideoIsNeverTheOneShowing) {
    DialogsFixture f;
    f.data.SetLevelNum(1);
    auto first = f.assets.LoadIconSetSprites(1);
    for (int i = 0; i < 200 && !first->isDone; ++i) f.PollAssets();
    ASSERT_TRUE(first->isOk);
    std::set<int> seen;
    for (int round = 0; round < 12; ++round) {
        // Read before the dialog opens, because this number changes within the round.
        const int showing = f.assets.GetIconSetNum();
        f.host.ShowCustomizeDialog();
        f.Advance(0.4);
        DialogsScreen::CustomizeDialog& dialog = *f.host.customizeDialog;
        f.Tap(dialog.GetWatchVideoButton());
        // The list grows by one placement a round, so only the last entry belongs to this one.
        ASSERT_EQ(f.ads.placements.back(), "CHANGE_ICONS");
        f.ads.DeliverReward();
        // While the video plays and while the new set loads, the other buttons wait.
        f.Tap(dialog.GetExitButton());
        f.ads.Close();
        // Stays true until the callback runs in ChangeIconSetWithTheAssets. The two taps that
        // follow have to be ignored until then.
        EXPECT_TRUE(dialog.isChangingIconSet);
        f.Tap(dialog.GetExitButton());
        f.Tap(dialog.GetChangeWPButton());
        EXPECT_TRUE(dialog.isShowing);
        ChangeIconSetWithTheAssets(f);
        f.Advance(0.4);
        EXPECT_FALSE(f.host.isShowing);
        EXPECT_NE(f.assets.GetIconSetNum(), showing) << "round " << round;
        seen.insert(f.assets.GetIconSetNum());
    }
    EXPECT_GT(seen.size(), 3u);  // random, not a fixed other set
    // One call for each round: the dialog goes back to the running level.
    EXPECT_EQ(f.gameScreen.Count("OnShowOrHideUI(false)"), 12);
    EXPECT_EQ(f.Count(f.PlayedClips(), "earn"), 12);
    EXPECT_TRUE(f.mainManager.calls.empty());
}

// First the change fails and the dialog has to stay usable, then the same open dialog leads to the
// wallpaper screen. The second half works only if the failure let go of the buttons.
TEST(OffersTest, CustomiseKeepsTheOldIconsWhenTheNewSetFailsAndOpensTheWallpaperScreen) {
    DialogsFixture f;
    f.host.ShowCustomizeDialog();
    f.Advance(0.4);
    DialogsScreen::CustomizeDialog& dialog = *f.host.customizeDialog;
    f.Tap(dialog.GetWatchVideoButton());
    f.ads.DeliverReward();
    f.ads.Close();
    // Reports the failure straight through the callback, without touching the assets. The dialog
    // must stay open, end its waiting state and play no reward sound.
    f.gameScreen.iconSetDone(false);
    f.Advance(0.4);
    EXPECT_TRUE(dialog.isShowing);
    EXPECT_FALSE(dialog.isChangingIconSet);
    EXPECT_EQ(f.Count(f.PlayedClips(), "earn"), 0);

    f.Tap(dialog.GetChangeWPButton());
    EXPECT_TRUE(f.mainManager.calls.empty());  // after the fade
    f.Advance(0.4);
    EXPECT_EQ(f.mainManager.calls, (std::vector<std::string>{"GameToWPSelectScreen"}));
    EXPECT_EQ(f.gameScreen.Count("OnShowOrHideUI(false)"), 0);  // the wallpaper screen keeps the UI mode
}

// The next level must start once, whichever way the player leaves. Exit starts it from here, while
// the change button hands that duty to the wallpaper screen through isFromLevelWin.
TEST(OffersTest, WallpaperUnlockAfterALevelWinStartsTheNextLevelOnExitOrOnLeavingTheScreen) {
    for (const bool isChange : {false, true}) {
        DialogsFixture f;
        f.host.ShowLevelWinDialog(4, 0.2f, {});  // level 4 wins a basic wallpaper
        // No button is tapped on the win dialog: the unlock dialog has to follow it by itself
        // within the limit.
        ASSERT_TRUE(f.RunUntil([&] { return f.host.wpUnlockDialog->isShowing; }, 4));
        DialogsScreen::WPUnlockDialog& dialog = *f.host.wpUnlockDialog;
        EXPECT_TRUE(dialog.GetIsFromLevelWin());
        EXPECT_EQ(dialog.GetWPIndex(), f.data.GetBasicWallpaperUnlockedIndex());
        EXPECT_EQ(f.wpSelect.requestedIndices.back(), f.data.GetBasicWallpaperUnlockedIndex());
        EXPECT_TRUE(dialog.GetPreviewImage().GetSprite().IsValid());
        // The next level has to wait while the unlock dialog is up.
        EXPECT_EQ(f.gameScreen.Count("ClearAndStartLevel"), 0);
        f.Tap(isChange ? dialog.GetChangeWPButton() : dialog.GetExitButton());
        // The dialog drops its own flag at the tap, before the fade, so a later show that has
        // nothing to do with a win does not start a level.
        EXPECT_FALSE(dialog.GetIsFromLevelWin());
        f.Advance(0.4);
        if (isChange) {
            EXPECT_TRUE(f.wpSelect.isFromLevelWin);  // the screen starts the level when the player leaves it
            EXPECT_EQ(f.mainManager.calls, (std::vector<std::string>{"GameToWPSelectScreen"}));
            EXPECT_EQ(f.gameScreen.Count("ClearAndStartLevel"), 0);
        } else {
            EXPECT_FALSE(f.wpSelect.isFromLevelWin);
            EXPECT_TRUE(f.mainManager.calls.empty());
            EXPECT_EQ(f.gameScreen.Count("ClearAndStartLevel"), 1);
        }
    }
}

// The counterpart of the case after a win: the dialog comes from the sign-in, so its exit must
// neither start a level nor change the screen.
TEST(OffersTest, WallpaperUnlockAfterSignInPreviewsTheSignInWallpaperAndExitLeavesThePlayerThere) {
    DialogsFixture f;
    f.host.HideSignInDialog(true);  // the sign-in succeeded: the unlock dialog is queued
    ASSERT_TRUE(f.RunUntil([&] { return f.host.wpUnlockDialog->isShowing; }, 2));
    EXPECT_EQ(f.host.wpUnlockDialog->GetWPIndex(), Constants::WALLPAPER_SIGN_IN_INDEX);
    EXPECT_FALSE(f.host.wpUnlockDialog->GetIsFromLevelWin());
    EXPECT_EQ(f.host.wpUnlockDialog->GetPreviewImage().GetSprite().GetName(), "sign-in");
    EXPECT_TRUE(f.Count(f.PlayedClips(), "click") == 0);  // this dialog comes up without a sound
    f.Tap(f.host.wpUnlockDialog->GetExitButton());
    f.Advance(0.4);
    EXPECT_FALSE(f.host.isShowing);
    EXPECT_TRUE(f.gameScreen.calls.empty());
    EXPECT_TRUE(f.mainManager.calls.empty());
    EXPECT_FALSE(f.wpSelect.isFromLevelWin);
}

}  // namespace
}  // namespace Vandelorp::Testing
