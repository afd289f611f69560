// The chest room: the reward roll and its limits, keys spent left to right,
// the more-keys offer and its videos, leaving.
#include "rooms/chest_room.h"

#include <deque>

#include "dialogs/dialog_button.h"
#include "engine/sprite_node.h"
#include "engine/text_node.h"
#include "room_fixture.h"
#include "rooms/chest_room_chest.h"

namespace Vandelorp::Testing {
namespace {

using GameScreen::ChestRoom;
using RewardType = Utils::Constants::RewardType;

// Runs a real ChestRoom inside the headless game, with the chance taken out of its rewards. Tests
// put percent rolls into the queue, open chests by tapping, and end videos by hand through the ads
// object; what the room asks of the game screen can be read from host.
class ChestRoomTest : public RoomFixture {
protected:
    void SetUp() override {
        RoomFixture::SetUp();
        // The room is created as a child of screenRoot; the member is a plain pointer that does
        // not own it.
        room = screenRoot->CreateChild<ChestRoom>();
        room->SetLocalPosition(Engine::Vec3{0, 0, 4});
        ASSERT_TRUE(room->Init(context, scaleValue, playHeight));
        // Rolls are taken from the front of the queue. An empty queue gives 90, which is a hint,
        // so tests that don't care about rewards can open chests without setting any rolls and
        // never get a wallpaper.
        room->SetPercentRoll([this] {
            if (rolls.empty()) return 90;
            const int r = rolls.front();
            rolls.pop_front();
            return r;
        });
        room->Show();
        scenario->Frames(1);
    }

    void OpenChest(int index) { Tap(*room, room->GetChest(index)); }

    ChestRoom* room = nullptr;
    std::deque<int> rolls;
};

TEST_F(ChestRoomTest, RollsOf45And50AreEmptyAnd55IsAHintOnceTwoWereEmpty) {
    const int hints = GetData().GetHintCount();
    // The first two rolls bring the empty count to 2, so the third, 55, meets the limit and gives
    // a hint. That is why the hint count rises by exactly one.
    rolls = {45, 50, 55};
    for (int i = 0; i < 3; ++i) OpenChest(i);
    EXPECT_EQ(room->GetChest(0).GetRewardType(), RewardType::NONE);
    EXPECT_EQ(room->GetChest(1).GetRewardType(), RewardType::NONE);
    EXPECT_EQ(room->GetChest(2).GetRewardType(), RewardType::HINT);
    EXPECT_EQ(room->GetEmptyRewardsCount(), 2);
    EXPECT_EQ(room->GetHintRewardCount(), 1);
    EXPECT_EQ(GetData().GetHintCount(), hints + 1);
}

TEST_F(ChestRoomTest, RewardTableWithItsFallbacks) {
    // Rolls and expected rewards are paired by position, one roll for each chest opened.
    struct Case {
        int wallpaperIndexBefore;
        std::vector<int> rolls;
        std::vector<RewardType> expected;
    } cases[] = {
        // One wallpaper a visit: the second low roll is a hint.
        {3, {30, 1}, {RewardType::WALLPAPER, RewardType::HINT}},
        {64, {10}, {RewardType::WALLPAPER}},
        // Every basic wallpaper unlocked: a low roll is a hint.
        {65, {10}, {RewardType::HINT}},
        {65, {61, 75, 76, 100}, {RewardType::SHUFFLE, RewardType::SHUFFLE, RewardType::HINT, RewardType::HINT}},
        // Empty chests only among the first three.
        {65, {31, 90, 90, 60}, {RewardType::NONE, RewardType::HINT, RewardType::HINT, RewardType::HINT}},
    };
    // The cases share one room and one set of player data, so their order matters. The first
    // starts at 3 and wins a wallpaper, leaving 4; the second adds 60 to reach 64 and wins the
    // last one; the others start at 65 and add 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.rolls));
        // Hiding and showing the room resets the counts of the visit, so the limits on wallpapers
        // and empty chests start again for each case.
        room->Hide();
        // The cases raise the unlocked index step by step (it never goes down).
        GetData().AddToBasicWallpaperUnlockedIndex(c.wallpaperIndexBefore - GetData().GetBasicWallpaperUnlockedIndex());
        ASSERT_EQ(GetData().GetBasicWallpaperUnlockedIndex(), c.wallpaperIndexBefore);
        room->Show();
        const int shuffles = GetData().GetShuffleCount();
        // Replaces whatever is in the queue, so no roll of an earlier case can slip into this one.
        rolls.assign(c.rolls.begin(), c.rolls.end());
        for (std::size_t i = 0; i < c.rolls.size(); ++i) {
            if (i == 3) {  // the fourth chest needs a video's key
                room->OnWatchVideoButtonClicked();
                ads.Finish();
            }
            OpenChest(static_cast<int>(i));
            EXPECT_EQ(room->GetChest(static_cast<int>(i)).GetRewardType(), c.expected[i]) << "chest " << i;
        }
        int wallpapers = 0, shuffleRewards = 0;
        for (RewardType r : c.expected) {
            // Counts the expected rewards by adding the comparisons, so the checks below follow
            // from the table and need no totals of their own in each case.
            wallpapers += r == RewardType::WALLPAPER;
            shuffleRewards += r == RewardType::SHUFFLE;
        }
        EXPECT_EQ(GetData().GetBasicWallpaperUnlockedIndex(), c.wallpaperIndexBefore + wallpapers);
        EXPECT_EQ(room->GetWallpaperRewardCount(), wallpapers);
        EXPECT_EQ(GetData().GetShuffleCount(), shuffles + shuffleRewards);
    }
}

TEST_F(ChestRoomTest, EveryRewardIsSavedAsItsChestOpens) {
    rolls = {90};
    const int hints = GetData().GetHintCount();
    OpenChest(4);
    // A second data manager on the same directory knows just what is on disk. The room is neither
    // hidden nor left before this, so the hint must have been saved when the chest opened.
    Data::DataManager reread;
    Data::DataManager::Dependencies deps;
    deps.dataDir = Parts().GetDataDir();
    reread.Init(deps);
    reread.InitLocalAndCloudDataAsync();
    EXPECT_EQ(reread.GetHintCount(), hints + 1);
}

TEST_F(ChestRoomTest, KeysAreSpentLeftToRightAndAFourthChestWaitsForAVideo) {
    OpenChest(0);
    EXPECT_NEAR(room->GetKey(1).GetAlpha(), ChestRoom::USED_KEY_ALPHA, 1e-4);
    EXPECT_FLOAT_EQ(room->GetKey(2).GetAlpha(), 1.0f);
    // Chest 8 is opened second and spends key 2: the key used depends on how many chests were
    // opened, not on where the chest stands.
    OpenChest(8);
    EXPECT_NEAR(room->GetKey(2).GetAlpha(), ChestRoom::USED_KEY_ALPHA, 1e-4);
    EXPECT_FLOAT_EQ(room->GetKey(3).GetAlpha(), 1.0f);
    OpenChest(4);
    EXPECT_EQ(room->GetChestsOpenedCount(), 3);
    EXPECT_FALSE(room->GetKeysRemainingElements().IsActive());
    EXPECT_TRUE(room->GetMoreKeysElements().IsActive());
    EXPECT_TRUE(room->GetWatchVideoButton().IsActive());
    EXPECT_TRUE(room->GetNoThanksButton().IsActive());
    EXPECT_EQ(room->GetSubText().GetText(), Parts().GetAssetsManager().GetLanguageString("kGetMoreKey"));

    // Calls the handler directly, past the touch handling, so it is the room's own limit that has
    // to refuse a fourth chest.
    room->OnChestClicked(&room->GetChest(1));
    EXPECT_FALSE(room->GetChest(1).IsOpened());
    EXPECT_EQ(room->GetChestsOpenedCount(), 3);
}

TEST_F(ChestRoomTest, TwoVideosGiveExactlyFiveChestsThenOnlyContinue) {
    for (int i = 0; i < 3; ++i) OpenChest(i);
    for (int video = 0; video < 2; ++video) {
        Tap(*room, room->GetWatchVideoButton());
        // Checked before the video ends, so that each tap is known to have asked for exactly one
        // video.
        ASSERT_EQ(ads.placements.size(), static_cast<std::size_t>(video + 1));
        EXPECT_EQ(ads.placements.back(), "MORE_KEY");
        EXPECT_FALSE(room->GetMoreKeysElements().IsActive());
        ads.Finish();
        // One key, the middle one, and the sub text asks for one chest.
        EXPECT_TRUE(room->GetKeysRemainingElements().IsActive());
        EXPECT_FALSE(room->GetKey(1).IsActive());
        EXPECT_TRUE(room->GetKey(2).IsActive());
        EXPECT_FLOAT_EQ(room->GetKey(2).GetAlpha(), 1.0f);
        EXPECT_FALSE(room->GetKey(3).IsActive());
        EXPECT_EQ(room->GetSubText().GetText(), Parts().GetAssetsManager().GetLanguageString("kChoose1Chest"));
        // Each video raises the limit by one: 4 after the first, 5 after the second.
        EXPECT_EQ(room->GetMaxChestsOpenedCount(), 4 + video);
        // Opens chest 3, then chest 4. Spending the single key brings the offer back, and the next
        // pass of the loop relies on that to tap the video button again.
        OpenChest(3 + video);
    }
    EXPECT_EQ(room->GetChestsOpenedCount(), 5);
    EXPECT_TRUE(room->GetMoreKeysElements().IsActive());
    EXPECT_TRUE(room->GetContinueButton().IsActive());
    EXPECT_FALSE(room->GetWatchVideoButton().IsActive());
    EXPECT_FALSE(room->GetNoThanksButton().IsActive());
    EXPECT_FALSE(room->GetKeysRemainingElements().IsActive());
    EXPECT_EQ(room->GetSubText().GetText(), "");

    room->OnWatchVideoButtonClicked();  // hidden, and the cap is reached anyway
    room->OnChestClicked(&room->GetChest(7));
    EXPECT_EQ(room->GetChestsOpenedCount(), 5);
    // Counts the chests that are really open, independently of the room's own counter.
    int opened = 0;
    for (int i = 0; i < ChestRoom::CHEST_COUNT; ++i) opened += room->GetChest(i).IsOpened();
    EXPECT_EQ(opened, 5);

    Tap(*room, room->GetContinueButton());
    EXPECT_EQ(host.Count("HideChestRoom"), 1);
}

TEST_F(ChestRoomTest, AVideoClosedEarlyBringsTheOfferBackAfterOneAndAHalfSeconds) {
    for (int i = 0; i < 3; ++i) OpenChest(i);
    Tap(*room, room->GetWatchVideoButton());
    ads.CloseEarly();
    // The two waits enclose the delay of 1.5 seconds: after 1.4 the offer must still be hidden,
    // after 1.6 it must be back.
    scenario->Advance(1.4);
    EXPECT_FALSE(room->GetMoreKeysElements().IsActive());
    scenario->Advance(0.2);
    EXPECT_TRUE(room->GetMoreKeysElements().IsActive());
    EXPECT_TRUE(room->GetWatchVideoButton().IsActive());
    EXPECT_TRUE(room->GetNoThanksButton().IsActive());
    EXPECT_EQ(room->GetMaxChestsOpenedCount(), 3);
}

TEST_F(ChestRoomTest, AVideoThatCannotShowBringsTheOfferBackAtOnce) {
    for (int i = 0; i < 3; ++i) OpenChest(i);
    Tap(*room, room->GetWatchVideoButton());
    // No time passes between the failure and the check, so the delay used for a video closed early
    // must not apply here.
    ads.FailToDisplay();
    EXPECT_TRUE(room->GetMoreKeysElements().IsActive());
}

TEST_F(ChestRoomTest, ARewardArrivingLateAfterTheCloseStillGivesTheKey) {
    for (int i = 0; i < 3; ++i) OpenChest(i);
    Tap(*room, room->GetWatchVideoButton());
    // Takes the reward callback out of the ads object and leaves an empty one in its place, so the
    // close comes first and the test can deliver the reward afterwards.
    auto onReceived = std::exchange(ads.received, {});
    ads.CloseEarly();
    scenario->Advance(0.5);
    onReceived();
    // 0.5 and 1.2 seconds together pass the 1.5 at which the offer would return. The late reward
    // has to stop that return, or the offer would replace the new key.
    scenario->Advance(1.2);
    EXPECT_TRUE(room->GetKeysRemainingElements().IsActive());
    EXPECT_FALSE(room->GetMoreKeysElements().IsActive());
    EXPECT_EQ(room->GetMaxChestsOpenedCount(), 4);
}

TEST_F(ChestRoomTest, WithoutAVideoTheButtonIsFaintAndIgnoresClicksUntilOneIsReady) {
    // The room is shown again so that the whole visit begins with no video ready.
    room->Hide();
    ads.isReady = false;
    room->Show();
    for (int i = 0; i < 3; ++i) OpenChest(i);
    EXPECT_FALSE(room->IsWatchVideoButtonClickable());
    // The faint button has an alpha of 50 out of 255, about 0.2.
    EXPECT_NEAR(room->GetWatchVideoButton().GetColor().a, 50.0f / 255.0f, 1e-4);
    Tap(*room, room->GetWatchVideoButton());
    EXPECT_TRUE(ads.placements.empty());
    EXPECT_TRUE(room->GetMoreKeysElements().IsActive());

    ads.isReady = true;
    // The flag is just a value in the ads object; this call is what tells the room about the
    // change while the offer is on screen.
    room->OnRAAvailabilityChanged(true);
    EXPECT_TRUE(room->IsWatchVideoButtonClickable());
    EXPECT_FLOAT_EQ(room->GetWatchVideoButton().GetColor().a, 1.0f);
    Tap(*room, room->GetWatchVideoButton());
    EXPECT_EQ(ads.placements.size(), 1u);
}

TEST_F(ChestRoomTest, NoThanksLeavesAndLeavingStartsTheNextVisitFresh) {
    // One roll for three chests: the first is empty and the other two fall back to 90 and give
    // hints. Both counts are therefore above zero before the reset is checked.
    rolls = {45};
    OpenChest(0);
    OpenChest(1);
    OpenChest(2);
    scenario->Advance(0.1);  // haptics come at most 20 times a second
    const int vibrations = scenario->GetVibrationCount();
    Tap(*room, room->GetNoThanksButton());
    // The button asks the host to hide the room and does not hide it itself, which is why the test
    // calls Hide() below.
    EXPECT_EQ(host.calls, std::vector<std::string>{"HideChestRoom"});
    EXPECT_GT(scenario->GetVibrationCount(), vibrations);

    // The game screen hides the room; the next visit starts with three keys.
    room->Hide();
    room->Show();
    EXPECT_EQ(room->GetChestsOpenedCount(), 0);
    EXPECT_EQ(room->GetEmptyRewardsCount(), 0);
    EXPECT_EQ(room->GetHintRewardCount(), 0);
    for (int i = 0; i < ChestRoom::CHEST_COUNT; ++i) EXPECT_FALSE(room->GetChest(i).IsOpened());
    for (int k = 1; k <= 3; ++k) EXPECT_FLOAT_EQ(room->GetKey(k).GetAlpha(), 1.0f);
    EXPECT_TRUE(room->GetKeysRemainingElements().IsActive());
    EXPECT_FALSE(room->GetMoreKeysElements().IsActive());
    EXPECT_EQ(room->GetSubText().GetText(), Parts().GetAssetsManager().GetLanguageString("kChoose3Chest"));
}

TEST_F(ChestRoomTest, AKeyPaidAfterItsVisitEndedIsKeptInTheSlotsNotGivenToTheNextVisit) {
    for (int i = 0; i < 3; ++i) OpenChest(i);
    Tap(*room, room->GetWatchVideoButton());
    // The room is left while the video is still running, so its reward belongs to a visit that is
    // already over.
    room->Hide();
    GetData().ResetKeyCount();  // the game screen gives up the unused keys with the room
    room->Show();
    ads.Finish();
    // Waits past the 1.5 seconds after which an offer can return, so that nothing left from the
    // old visit can still show up in the new one.
    scenario->Advance(2);
    EXPECT_EQ(room->GetMaxChestsOpenedCount(), 3);
    EXPECT_FALSE(room->GetMoreKeysElements().IsActive());
    EXPECT_EQ(room->GetKey(1).IsActive(), true);
    // The watched video's key is the player's: saved, for the chest button's slots.
    EXPECT_EQ(GetData().GetKeyCount(), 1);
    // The host is told once about the late reward. Its type is NONE, since what was earned is a
    // key and not the content of a chest.
    EXPECT_EQ(host.lateRewards, std::vector<Utils::Constants::RewardType>{Utils::Constants::RewardType::NONE});
}

TEST_F(ChestRoomTest, TheSavedKeyCountFollowsTheKeysLeftInTheRoom) {
    // The saved count is first raised to match the three keys the room starts with, so opening the
    // chests can bring it down to 2, 1 and 0.
    for (int k = 0; k < 3; ++k) GetData().IncrementKeyCount();
    for (int i = 0; i < 3; ++i) {
        OpenChest(i);
        EXPECT_EQ(GetData().GetKeyCount(), 2 - i);
    }
    Tap(*room, room->GetWatchVideoButton());
    EXPECT_TRUE(room->IsAwaitingVideoReward());
    ads.Finish();
    EXPECT_FALSE(room->IsAwaitingVideoReward());
    EXPECT_EQ(GetData().GetKeyCount(), 1) << "the bought key";
    OpenChest(3);
    EXPECT_EQ(GetData().GetKeyCount(), 0);
    Data::DataManager reread;
    Data::DataManager::Dependencies deps;
    deps.dataDir = Parts().GetDataDir();
    reread.Init(deps);
    reread.InitLocalAndCloudDataAsync();
    // Read from disk by a second data manager, so a key already spent can't come back with the
    // next start.
    EXPECT_EQ(reread.GetKeyCount(), 0);
}

TEST_F(ChestRoomTest, OpeningPlaysTheChestRewardAndTheItemGrowsIn) {
    // The first call takes the clips played so far out of the way, so the second returns just
    // those that opening the chest has caused.
    NewClips();
    OpenChest(0);
    const std::vector<std::string> clips = NewClips();
    EXPECT_NE(std::find(clips.begin(), clips.end(), "chestReward"), clips.end());
    EXPECT_TRUE(room->GetChest(0).GetReward().IsActive());
    // Long enough for the reward to finish growing; the check is for its full scale of 1.
    scenario->Advance(0.6);
    EXPECT_NEAR(room->GetChest(0).GetReward().GetLocalScale().x, 1.0f, 1e-3);
}

}  // namespace
}  // namespace Vandelorp::Testing
