// The daily reward dialog: once a local calendar day (across midnight, not
// with the clock set back), a gift of 2 or 3 shuffles, the busy pause after
// the choice, doubling by video, each credited and saved as it is won.
#include "dialogs/daily_reward_dialog.h"

#include <fstream>

#include "core/helper.h"
#include "data/fixed_offset_time_zone.h"
#include "dialogs/daily_reward_gift_button.h"
#include "dialogs/dialog_button.h"
#include "dialogs_fixture.h"
#include "engine/text_node.h"

namespace Vandelorp::Testing {
namespace {

using DialogsScreen::DailyRewardDialog;
using DialogsScreen::DailyRewardGiftButton;

// The host with the daily reward dialog plugged in as the host plugs it in.
class DailyRewardFixture : public DialogsFixture {
public:
    // The base fixture has already initialised the host, so the dialog it holds is used if there
    // is one of this type. When the cast gives null, the fixture builds its own dialog and runs
    // Init and OnLanguageChanged before handing it to the host, so that the host never sees a
    // half-built one.
    DailyRewardFixture() {
        dialog = dynamic_cast<DailyRewardDialog*>(host.GetDailyRewardDialog());
        if (!dialog) {
            owned = std::make_unique<DailyRewardDialog>(*host.GetSafeAreaNode(), host.GetArt(), host.GetCatalogue());
            owned->Init(host);
            owned->OnLanguageChanged(false);
            host.SetDailyRewardDialog(owned.get());
            dialog = owned.get();
        }
    }
    // This body runs before owned is destroyed, and the host, a member of the base class, is
    // destroyed later still. Clearing the host's pointer here keeps it from pointing at a deleted
    // dialog in between.
    ~DailyRewardFixture() { host.SetDailyRewardDialog(nullptr); }

    // Shows the dialog through the host and steps 0.3 s, 18 frames of 1/60 s, so that tests start
    // from a dialog that has had time to open.
    void ShowAndSettle() {
        host.ShowDailyRewardDialog();
        Advance(0.3);
    }
    // The host's hide and its fade-out.
    void WaitForFadeOut() {
        // A timeout fails the test, but a fatal assertion in a helper leaves just the helper: the
        // lines after the call still run.
        ASSERT_TRUE(RunUntil([this] { return !host.isShowing; }, 2));
    }

    // Stays null when the host brought its own dialog. Tests use the plain pointer below, which is
    // valid in both cases and owns nothing.
    std::unique_ptr<DailyRewardDialog> owned;
    DailyRewardDialog* dialog = nullptr;
};

// Needs the player data alone, so it builds a DataManager with a clock and a time zone of its own
// instead of the whole fixture.
TEST(DailyRewardDayTest, OfferedAgainAfterMidnightButNotWithTheClockSetBack) {
    const auto temp = DialogsFixture::MakeTempDir();
    std::int64_t now = 0;
    // The lambda holds now by reference, so each later assignment to now moves the clock that the
    // data manager reads.
    Utils::Helper::SetUnixTimeSource([&now] { return now; });
    Data::FixedOffsetTimeZone zone(2 * 3600);  // UTC+2
    Data::DataManager data;
    Data::DataManager::Dependencies deps;
    deps.dataDir = temp.string();
    deps.localTimeZone = &zone;
    data.Init(deps);
    data.InitLocalAndCloudDataAsync();

    // 2026-03-10 23:59 local (21:59 UTC): the dialog is shown and stamps the day.
    const std::int64_t lastShown = 1773179940;
    // Guards the constant: it lies 79140 s into its UTC day, and 7200 s of zone offset make 86340
    // s, which is 23:59 local. If this were off, the midnight steps below would prove nothing.
    ASSERT_EQ(zone.ToLocal(lastShown).hour, 23);
    ASSERT_EQ(zone.ToLocal(lastShown).minute, 59);
    now = lastShown;
    data.SetDailyRewardReceivedDate();
    EXPECT_FALSE(data.CheckIfCanShowDailyReward());
    now = lastShown + 59;  // 23:59:59: still the same day
    EXPECT_FALSE(data.CheckIfCanShowDailyReward());
    // In UTC this is 22:01 on the same date as the stamp, so the offer appears only if the days
    // are compared in local time.
    now = lastShown + 2 * 60;  // 00:01 the next day
    EXPECT_TRUE(data.CheckIfCanShowDailyReward());
    // The clock set back before the stamp: no offer, whatever the date.
    now = lastShown - 3 * 24 * 3600;
    // The date differs from the stamped one here, so a plain "not the same day" check would
    // wrongly offer the gift. The current day has to be later than the stamp.
    EXPECT_FALSE(data.CheckIfCanShowDailyReward());
    now = lastShown;
    EXPECT_FALSE(data.CheckIfCanShowDailyReward());

    // The time source refers to the local variable now, so it has to be removed before now goes
    // out of scope.
    Utils::Helper::SetUnixTimeSource(nullptr);
    std::error_code ec;
    // With an error code the removal does not throw, so a leftover folder cannot fail the test.
    std::filesystem::remove_all(temp, ec);
}

// The seed is fixed, which makes the run repeatable, and it is printed with a failure.
TEST(DailyRewardDrawTest, ThreeShufflesOnceInThreeGiftsElseTwo) {
    const std::uint64_t seed = 20260310;
    Utils::RandomSource random(seed);
    int threes = 0, twos = 0;
    for (int i = 0; i < 3000; ++i) {
        const int amount = DailyRewardGiftButton::DrawAmount(random);
        threes += amount == 3;
        twos += amount == 2;
    }
    // A draw adds to at most one of the two counters, so a sum of 3000 proves that no amount other
    // than 2 or 3 came up.
    EXPECT_EQ(threes + twos, 3000) << "seed " << seed;
    // The tolerance accepts about 910 to 1090 threes around the expected 1000. The standard
    // deviation is near 26, so the band is about three and a half deviations wide on either side.
    EXPECT_NEAR(threes / 3000.0, 1.0 / 3.0, 0.03) << "seed " << seed;
}

TEST(DailyRewardDialogTest, ShowingStampsTheDayAndSchedulesTheReminder) {
    DailyRewardFixture f;
    f.ShowAndSettle();
    EXPECT_TRUE(f.dialog->isShowing);
    // The day is used up by the showing itself: no gift has been chosen yet.
    EXPECT_FALSE(f.data.CheckIfCanShowDailyReward());
    ASSERT_EQ(f.device.GetScheduledNotifications().count(Constants::MOBILE_NOTIFICATION_ID_ANDROID_DAILY_REWARD), 1u);
    EXPECT_FALSE(f.dialog->GetPostRewardElements().IsActive());
}

// The shuffles saved in the player's record file.
int SavedShuffles(const Data::DataManager& data) {
    // Reads the file instead of asking the data manager, whose count in memory would look right
    // even if the save had been missed. The fallback of -1 for an absent key matches no expected
    // count.
    std::ifstream in(data.GetLocalPaths().stateFile);
    return nlohmann::json::parse(in, nullptr, false).value("shuffleCount", -1);
}

TEST(DailyRewardDialogTest, GiftOfThreeDoubledByAVideoIsSavedAsItIsWonAndCreditedOnce) {
    DailyRewardFixture f;
    f.ShowAndSettle();
    const int shuffles = f.data.GetShuffleCount();
    // The amount is passed in, which bypasses the random draw and makes the sums exact: 3 at the
    // choice, 3 more for the video, 6 in all.
    f.dialog->GetGiftButton(1).Choose(3);
    EXPECT_TRUE(f.dialog->isBusy);
    EXPECT_EQ(f.dialog->rewardAmount, 3);
    // The chosen gift is the player's at once: on the dash and in the file,
    // so closing the game before the dialog closes keeps it.
    EXPECT_EQ(f.data.GetShuffleCount(), shuffles + 3);
    EXPECT_EQ(SavedShuffles(f.data), shuffles + 3);
    EXPECT_EQ(f.dash.shuffleText, shuffles + 3);
    // Only one gift: the others are disabled.
    for (int i = 0; i < f.dialog->GetGiftButtonCount(); ++i) EXPECT_FALSE(f.dialog->GetGiftButton(i).IsInteractable());
    // A direct second choice must be ignored too, not just a tap: neither the reward amount nor
    // the count may move.
    f.dialog->GetGiftButton(0).Choose(2);
    EXPECT_EQ(f.dialog->rewardAmount, 3);
    EXPECT_EQ(f.data.GetShuffleCount(), shuffles + 3);

    f.Advance(1.6);
    EXPECT_FALSE(f.dialog->isBusy);
    ASSERT_TRUE(f.dialog->GetPostRewardElements().IsActive());
    EXPECT_TRUE(f.dialog->GetGiftButton(1).GetAmountText().IsActive());
    EXPECT_EQ(f.dialog->GetGiftButton(1).GetAmountText().GetText(), "3");
    f.Tap(f.dialog->GetWatchVideoButton());
    ASSERT_EQ(f.ads.placements, std::vector<std::string>{"DAILY_REWARD"});
    // Here the reward comes before the close. The tests below cover the opposite order, where the
    // dialog has to wait.
    f.ads.DeliverReward();
    // The doubling is saved when the video pays it, before the fade-out.
    EXPECT_EQ(f.data.GetShuffleCount(), shuffles + 6);
    EXPECT_EQ(SavedShuffles(f.data), shuffles + 6);
    f.ads.Close();
    f.WaitForFadeOut();
    EXPECT_EQ(f.data.GetShuffleCount(), shuffles + 6) << "closing credits nothing more";
    EXPECT_EQ(SavedShuffles(f.data), shuffles + 6);
    EXPECT_EQ(f.dash.shuffleText, shuffles + 6);
    EXPECT_EQ(f.board.dailyRewardHideCount, 1);
    EXPECT_GE(f.cloudSave.count, 2);
    // One sound for the whole run, although shuffles were credited twice.
    EXPECT_EQ(f.Count(f.PlayedClips(), "earn"), 1);
}

TEST(DailyRewardDialogTest, ADoublingPaidAfterTheDialogClosedIsStillCredited) {
    DailyRewardFixture f;
    f.ShowAndSettle();
    const int shuffles = f.data.GetShuffleCount();
    f.dialog->GetGiftButton(0).Choose(2);
    f.Advance(1.6);
    f.Tap(f.dialog->GetWatchVideoButton());
    f.ads.Close();
    // The exit test below shows that exit is still held back 0.8 s after the video closes, so the
    // test steps well beyond that before tapping.
    f.Advance(2.0);  // past the wait for a late reward
    f.Tap(f.dialog->GetExitButton());
    f.WaitForFadeOut();
    // Closing keeps the single amount, 2. The late payment then adds 2 more, giving the 4 expected
    // below.
    ASSERT_EQ(f.data.GetShuffleCount(), shuffles + 2);
    // The network pays the watched video later still.
    f.ads.DeliverReward();
    EXPECT_EQ(f.data.GetShuffleCount(), shuffles + 4);
    EXPECT_EQ(SavedShuffles(f.data), shuffles + 4);
    EXPECT_EQ(f.dash.shuffleText, shuffles + 4);
    EXPECT_FALSE(f.host.isShowing) << "nothing opens again";
}

// Exit is tapped about 0.5 s after the choice and again after 1.6 s. The checks between them, at
// about 1 s, show that the first tap closed nothing.
TEST(DailyRewardDialogTest, ExitIsRefusedDuringTheBusyPauseAndGrantsTheSingleAmountAfter) {
    DailyRewardFixture f;
    f.ShowAndSettle();
    const int shuffles = f.data.GetShuffleCount();
    f.dialog->GetGiftButton(0).Choose(2);
    f.Advance(0.5);
    f.Tap(f.dialog->GetExitButton());
    f.Advance(0.5);
    EXPECT_TRUE(f.dialog->isShowing);
    EXPECT_EQ(f.board.dailyRewardHideCount, 0);
    f.Advance(0.6);
    f.Tap(f.dialog->GetExitButton());
    f.WaitForFadeOut();
    EXPECT_EQ(f.data.GetShuffleCount(), shuffles + 2);
    EXPECT_EQ(f.board.dailyRewardHideCount, 1);
}

TEST(DailyRewardDialogTest, ClosingWithoutAGiftGrantsNothingButUsesUpTheDay) {
    DailyRewardFixture f;
    f.ShowAndSettle();
    const int shuffles = f.data.GetShuffleCount();
    f.Tap(f.dialog->GetExitButton());
    f.WaitForFadeOut();
    EXPECT_EQ(f.data.GetShuffleCount(), shuffles);
    EXPECT_EQ(f.board.dailyRewardHideCount, 1);
    // The day was stamped on showing, so declining the gift does not bring the offer back.
    EXPECT_FALSE(f.data.CheckIfCanShowDailyReward());
    EXPECT_EQ(f.Count(f.PlayedClips(), "earn"), 0);
}

TEST(DailyRewardDialogTest, AVideoThatCannotShowClosesWithTheSingleAmount) {
    DailyRewardFixture f;
    f.ShowAndSettle();
    const int shuffles = f.data.GetShuffleCount();
    f.dialog->GetGiftButton(2).Choose(3);
    f.Advance(1.6);
    f.Tap(f.dialog->GetWatchVideoButton());
    // The dialog must close by itself here, with no tap on exit. The 3 were credited at the
    // choice, so the failed video takes nothing away and adds nothing.
    f.ads.FailToDisplay();
    f.WaitForFadeOut();
    EXPECT_EQ(f.data.GetShuffleCount(), shuffles + 3);
}

TEST(DailyRewardDialogTest, AVideoClosedEarlyLeavesTheDialogOpenWithBothButtons) {
    DailyRewardFixture f;
    f.ShowAndSettle();
    f.dialog->GetGiftButton(0).Choose(2);
    f.Advance(1.6);
    f.Tap(f.dialog->GetWatchVideoButton());
    f.ads.Close();
    // Past the wait for a late reward, an unpaid video must leave the player free to try again or
    // to leave.
    f.Advance(2.0);
    EXPECT_TRUE(f.dialog->isShowing);
    EXPECT_TRUE(f.dialog->GetPostRewardElements().IsActive());
    EXPECT_TRUE(f.dialog->GetExitButton().IsActiveInHierarchy());
    EXPECT_EQ(f.board.dailyRewardHideCount, 0);
}

// Both runs tap exit straight after the video closes, while a reward is still possible. If it
// comes, the total is 2 + 2 = 4 and the dialog closes without another tap. If not, exit is tapped
// again after 1.8 s and the total stays 2.
TEST(DailyRewardDialogTest, ExitWaitsForALateRewardAndAnswersOnceNoneCanCome) {
    for (const bool isRewardLate : {true, false}) {
        SCOPED_TRACE(isRewardLate ? "late reward" : "no reward");
        DailyRewardFixture f;
        f.ShowAndSettle();
        const int shuffles = f.data.GetShuffleCount();
        f.dialog->GetGiftButton(0).Choose(2);
        f.Advance(1.6);
        f.Tap(f.dialog->GetWatchVideoButton());
        f.ads.Close();
        f.Tap(f.dialog->GetExitButton());
        f.Advance(0.8);
        EXPECT_TRUE(f.dialog->isShowing) << "a reward may still come";
        if (isRewardLate) {
            f.ads.DeliverReward();
        } else {
            f.Advance(1.0);  // past the wait
            f.Tap(f.dialog->GetExitButton());
        }
        f.WaitForFadeOut();
        EXPECT_EQ(f.data.GetShuffleCount(), shuffles + (isRewardLate ? 4 : 2));
    }
}

TEST(DailyRewardDialogTest, WithoutAVideoTheDoubleButtonIsGreyUntilOneIsReady) {
    DailyRewardFixture f;
    // Set before the showing, so that the dialog finds no video from its first frame on.
    f.ads.isReady = false;
    f.ShowAndSettle();
    f.dialog->GetGiftButton(0).Choose(2);
    f.Advance(1.6);
    EXPECT_FALSE(f.dialog->GetWatchVideoButton().IsInteractable());
    EXPECT_EQ(f.dialog->GetWatchVideoButton().GetColor(), DailyRewardDialog::NOT_INTERACTABLE_COLOR);
    // The flag changes before the host is told, so code that asks the ads again during the
    // notification gets the same answer.
    f.ads.isReady = true;
    f.host.OnRAAvailabilityChanged(true);
    EXPECT_TRUE(f.dialog->GetWatchVideoButton().IsInteractable());
    EXPECT_EQ(f.dialog->GetWatchVideoButton().GetColor(), DailyRewardDialog::INTERACTABLE_COLOR);
}

// Both showings use the same dialog object, so whatever the first one left behind, such as the
// amount, the opened gift and the disabled buttons, has to be reset by the second.
TEST(DailyRewardDialogTest, ANewShowingStartsWithClosedGifts) {
    DailyRewardFixture f;
    f.ShowAndSettle();
    f.dialog->GetGiftButton(0).Choose(3);
    f.Advance(1.6);
    f.Tap(f.dialog->GetExitButton());
    f.WaitForFadeOut();
    f.ShowAndSettle();
    EXPECT_EQ(f.dialog->rewardAmount, 0);
    EXPECT_FALSE(f.dialog->isBusy);
    EXPECT_FALSE(f.dialog->GetPostRewardElements().IsActive());
    for (int i = 0; i < f.dialog->GetGiftButtonCount(); ++i) {
        EXPECT_TRUE(f.dialog->GetGiftButton(i).IsInteractable());
        EXPECT_FALSE(f.dialog->GetGiftButton(i).IsSelected());
    }
}

}  // namespace
}  // namespace Vandelorp::Testing
