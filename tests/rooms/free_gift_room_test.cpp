// The free gift room: the gift schedule of the first visits and the draw
// after, opening with or without a video, saving before the chest opens,
// waiting for a late reward and crediting one paid after the visit, giving
// up, the turning sunburst.
#include "rooms/free_gift_room.h"

#include "dialogs/dialog_button.h"
#include "engine/sprite_node.h"
#include "engine/text_node.h"
#include "room_fixture.h"
#include "rooms/free_gift_room_chest.h"
#include "rooms/room_style.h"

namespace Vandelorp::Testing {
namespace {

using GameScreen::FreeGiftRoom;
using RewardType = Utils::Constants::RewardType;

// Each row gives a visit number, the unlocked wallpaper index, the roll and the expected gift.
// Fixed visits pass a roll of 0, which is outside the 1 to 100 used for drawn ones. The drawn rows
// sit on the band edges: 1 and 20 give a wallpaper, 21 and 40 a shuffle, 41 and 100 a hint. An
// index of 65 means no wallpaper is left, so visit 2 gives a wallpaper at 64 but a hint at 65.
// Visits 0 and -4 fall back to a hint.
TEST(FreeGiftScheduleTest, VisitsAndDraws) {
    struct Case {
        int visit, wallpaperIndex, roll;
        RewardType expected;
    } cases[] = {
        {1, 0, 0, RewardType::WALLPAPER}, {1, 65, 0, RewardType::HINT},     {2, 64, 0, RewardType::WALLPAPER},
        {2, 65, 0, RewardType::HINT},     {3, 0, 0, RewardType::SHUFFLE},   {4, 30, 0, RewardType::WALLPAPER},
        {5, 0, 0, RewardType::HINT},      {6, 65, 0, RewardType::HINT},     {0, 0, 0, RewardType::HINT},
        {-4, 0, 0, RewardType::HINT},     {7, 0, 1, RewardType::WALLPAPER}, {7, 0, 20, RewardType::WALLPAPER},
        {8, 65, 20, RewardType::HINT},    {9, 0, 21, RewardType::SHUFFLE},  {9, 65, 40, RewardType::SHUFFLE},
        {40, 0, 41, RewardType::HINT},    {40, 0, 100, RewardType::HINT},
    };
    for (const Case& c : cases) {
        int rolls = 0;
        // The roll is handed over as a function rather than a number, so the test can count how
        // often the schedule asks for it.
        const RewardType got = FreeGiftRoom::ChooseReward(c.visit, c.wallpaperIndex, [&] {
            ++rolls;
            return c.roll;
        });
        EXPECT_EQ(got, c.expected) << "visit " << c.visit << ", wallpaper " << c.wallpaperIndex << ", roll " << c.roll;
        // A scheduled visit must not roll at all, and a drawn one must roll exactly once.
        EXPECT_EQ(rolls, c.visit >= FreeGiftRoom::FIRST_DRAWN_VISIT ? 1 : 0) << "visit " << c.visit;
    }
}

class FreeGiftRoomTest : public RoomFixture {
protected:
    // The base set-up comes first because it creates screenRoot and fills in context, scaleValue
    // and playHeight, which the room is built from.
    void SetUp() override {
        RoomFixture::SetUp();
        room = screenRoot->CreateChild<FreeGiftRoom>();
        room->SetLocalPosition(Engine::Vec3{0, 0, 4});
        // The camera reports half its width, and Init takes the full width.
        const float W = GetEngine().GetCamera().GetHalfWidth() * 2;
        ASSERT_TRUE(room->Init(context, scaleValue, W, playHeight));
    }

    // What the game screen does on entering: count the visit, then show.
    void Enter() {
        // The count goes up before the room shows, so the first Enter on fresh data is visit 1,
        // where the schedule starts.
        GetData().IncrementFreeGiftShowCount();
        GetData().SaveLocalData();
        room->Show();
        scenario->Frames(1);
    }

    // FakeRoomHost only records a HideFreeGiftRoom call, so a test that wants the visit to end has
    // to hide the room itself.
    void Leave() {
        room->Hide();
        scenario->Frames(1);
    }

    std::string OpenLabel() { return GameScreen::RoomStyle::GetLabel(room->GetOpenChestButton())->GetText(); }
    std::string Text(const char* key) { return Parts().GetAssetsManager().GetLanguageString(key); }

    FreeGiftRoom* room = nullptr;
};

TEST_F(FreeGiftRoomTest, TheFirstVisitsFollowTheSchedule) {
    // With no video ready, one tap on the open button gives the gift directly, so the loop needs
    // no ad steps.
    ads.isReady = false;
    // The totals are compared as differences from these starting values, so the test does not
    // depend on what a new player owns.
    const int wallpaper = GetData().GetBasicWallpaperUnlockedIndex();
    const int shuffles = GetData().GetShuffleCount();
    const int hints = GetData().GetHintCount();
    const RewardType expected[] = {RewardType::WALLPAPER, RewardType::WALLPAPER, RewardType::SHUFFLE,
                                   RewardType::WALLPAPER, RewardType::HINT};
    for (int visit = 1; visit <= 5; ++visit) {
        Enter();
        ASSERT_EQ(GetData().GetFreeGiftShowCount(), visit);
        Tap(*room, room->GetOpenChestButton());
        EXPECT_EQ(room->GetRewardType(), expected[visit - 1]) << "visit " << visit;
        // The visit must end before the next Enter, or the room would be shown again with its
        // chest already open.
        Leave();
    }
    // Visits 1, 2 and 4 each unlock a wallpaper, visit 3 adds the one shuffle and visit 5 the one
    // hint.
    EXPECT_EQ(GetData().GetBasicWallpaperUnlockedIndex(), wallpaper + 3);
    EXPECT_EQ(GetData().GetShuffleCount(), shuffles + 1);
    EXPECT_EQ(GetData().GetHintCount(), hints + 1);
}

TEST_F(FreeGiftRoomTest, TheSecondVisitWithEveryWallpaperUnlockedGivesAHint) {
    ads.isReady = false;
    // Stands in for the first visit, so that Enter brings the count to 2.
    GetData().IncrementFreeGiftShowCount();
    // Adds just the missing amount, so the index lands on 65 from any start: from 3 it adds 62.
    GetData().AddToBasicWallpaperUnlockedIndex(65 - GetData().GetBasicWallpaperUnlockedIndex());
    const int hints = GetData().GetHintCount();
    Enter();
    Tap(*room, room->GetOpenChestButton());
    EXPECT_EQ(room->GetRewardType(), RewardType::HINT);
    EXPECT_EQ(GetData().GetHintCount(), hints + 1);
    // The hint replaces the wallpaper, so the index must not move past 65.
    EXPECT_EQ(GetData().GetBasicWallpaperUnlockedIndex(), 65);
}

TEST_F(FreeGiftRoomTest, WithoutAVideoTheGiftIsFreeAndSavedBeforeTheChestOpens) {
    ads.isReady = false;
    Enter();
    EXPECT_FALSE(room->IsOpenChestButtonWatchVideoMode());
    EXPECT_EQ(OpenLabel(), Text("kOpen"));
    const int wallpaper = GetData().GetBasicWallpaperUnlockedIndex();
    // Drops the clips played so far, so the later call returns only those the tap caused.
    NewClips();
    Tap(*room, room->GetOpenChestButton());
    EXPECT_TRUE(ads.placements.empty());
    EXPECT_EQ(room->GetRewardType(), RewardType::WALLPAPER);
    EXPECT_TRUE(room->GetChest().IsOpened());
    EXPECT_FALSE(room->GetOpenChestButton().IsActive());
    EXPECT_FALSE(room->GetLoseChestButton().IsActive());
    // Continue stays hidden while the chest opens; it is checked again 0.6 seconds later.
    EXPECT_FALSE(room->GetContinueButton().IsActive());
    EXPECT_EQ(cloudSave.saveCount, 1);
    const std::vector<std::string> clips = NewClips();
    // Other clips may play with the tap, so this looks for the one clip instead of comparing the
    // whole list.
    EXPECT_NE(std::find(clips.begin(), clips.end(), "earn"), clips.end());

    // On disk already, while the chest is still opening.
    Data::DataManager reread;
    Data::DataManager::Dependencies deps;
    deps.dataDir = Parts().GetDataDir();
    // A second manager on the same folder has to load its values from disk, so it cannot pass on
    // what the game's manager merely holds in memory.
    reread.Init(deps);
    reread.InitLocalAndCloudDataAsync();
    EXPECT_EQ(reread.GetBasicWallpaperUnlockedIndex(), wallpaper + 1);

    scenario->Advance(0.6);
    EXPECT_TRUE(room->GetContinueButton().IsActive());
    Tap(*room, room->GetContinueButton());
    EXPECT_EQ(host.Count("HideFreeGiftRoom"), 1);
}

TEST_F(FreeGiftRoomTest, AWatchedVideoOpensTheChest) {
    Enter();
    EXPECT_TRUE(room->IsOpenChestButtonWatchVideoMode());
    EXPECT_EQ(OpenLabel(), Text("kWatchVideoAd"));
    Tap(*room, room->GetOpenChestButton());
    ASSERT_EQ(ads.placements, std::vector<std::string>{"FREE_CHEST"});
    // Starting the video must not open the chest; only the reward from Finish does.
    EXPECT_FALSE(room->GetChest().IsOpened());
    // Pressing again while the video runs does nothing (the button is gone).
    room->OnOpenChestButtonClicked();
    EXPECT_EQ(ads.placements.size(), 1u);
    ads.Finish();
    EXPECT_TRUE(room->GetChest().IsOpened());
    EXPECT_EQ(room->GetRewardType(), RewardType::WALLPAPER);
    scenario->Advance(2.0);  // the late onHidden must not bring the buttons back
    EXPECT_FALSE(room->GetOpenChestButton().IsActive());
    EXPECT_TRUE(room->GetContinueButton().IsActive());
}

TEST_F(FreeGiftRoomTest, AVideoClosedEarlyBringsTheButtonsBackWithTheChestClosed) {
    Enter();
    const int wallpaper = GetData().GetBasicWallpaperUnlockedIndex();
    Tap(*room, room->GetOpenChestButton());
    ads.CloseEarly();
    // The two steps bracket the return of the buttons: still hidden 1.4 seconds after the close,
    // back by 1.6.
    scenario->Advance(1.4);
    EXPECT_FALSE(room->GetOpenChestButton().IsActive());
    scenario->Advance(0.2);
    EXPECT_TRUE(room->GetOpenChestButton().IsActive());
    EXPECT_TRUE(room->GetLoseChestButton().IsActive());
    EXPECT_FALSE(room->GetChest().IsOpened());
    EXPECT_EQ(room->GetRewardType(), RewardType::NONE);
    EXPECT_EQ(GetData().GetBasicWallpaperUnlockedIndex(), wallpaper);

    Tap(*room, room->GetOpenChestButton());
    // A video that never appeared can pay nothing, so the button is back at once, with no time
    // advanced in between.
    ads.FailToDisplay();
    EXPECT_TRUE(room->GetOpenChestButton().IsActive());
}

TEST_F(FreeGiftRoomTest, TheRoomWaitsWhileAWatchedVideosRewardMayStillCome) {
    Enter();
    EXPECT_FALSE(room->IsAwaitingVideoReward());
    Tap(*room, room->GetOpenChestButton());
    EXPECT_TRUE(room->IsAwaitingVideoReward()) << "the video plays";
    ads.CloseEarly();
    scenario->Advance(1.4);
    // The wait covers the same span as the hidden buttons, between 1.4 and 1.6 seconds after the
    // close.
    EXPECT_TRUE(room->IsAwaitingVideoReward()) << "a late reward may still come";
    scenario->Advance(0.2);
    EXPECT_FALSE(room->IsAwaitingVideoReward());
    // A reward ends the wait at once.
    Tap(*room, room->GetOpenChestButton());
    ads.Finish();
    EXPECT_FALSE(room->IsAwaitingVideoReward());
    EXPECT_TRUE(room->GetChest().IsOpened());
}

TEST_F(FreeGiftRoomTest, AGiftPaidAfterItsVisitEndedIsStillCreditedAndSaved) {
    // The third visit's gift is a shuffle, the fourth's a wallpaper.
    GetData().IncrementFreeGiftShowCount();
    // Two visits are counted by hand, so Enter makes this the third.
    GetData().IncrementFreeGiftShowCount();
    Enter();
    const int shuffles = GetData().GetShuffleCount();
    const int wallpaper = GetData().GetBasicWallpaperUnlockedIndex();
    Tap(*room, room->GetOpenChestButton());
    // Takes the reward callback out of the fake and leaves an empty one, so the test can pay the
    // reward later, after the visit is over.
    auto onReceived = std::exchange(ads.received, {});
    ads.CloseEarly();
    Leave();
    // This is visit 4, whose own gift is a wallpaper. If the late reward were chosen by the
    // current count, the wallpaper index would rise instead of the shuffles.
    Enter();  // the next visit has begun when the network pays
    onReceived();
    EXPECT_EQ(GetData().GetShuffleCount(), shuffles + 1);
    EXPECT_EQ(GetData().GetBasicWallpaperUnlockedIndex(), wallpaper);
    // The room reports a late gift to its host, since its own chest and reward type belong to the
    // new visit and must stay untouched.
    EXPECT_EQ(host.lateRewards, std::vector<RewardType>{RewardType::SHUFFLE});
    EXPECT_FALSE(room->GetChest().IsOpened()) << "this visit's gift is still to open";
    EXPECT_EQ(room->GetRewardType(), RewardType::NONE);
    GetData().FlushSaves();  // the save is written by the background writer
    Data::DataManager reread;
    Data::DataManager::Dependencies deps;
    deps.dataDir = Parts().GetDataDir();
    reread.Init(deps);
    reread.InitLocalAndCloudDataAsync();
    EXPECT_EQ(reread.GetShuffleCount(), shuffles + 1);
}

TEST_F(FreeGiftRoomTest, GivingUpLeavesWithNothing) {
    Enter();
    const int hints = GetData().GetHintCount();
    const int shuffles = GetData().GetShuffleCount();
    Tap(*room, room->GetLoseChestButton());
    // Comparing the whole list also proves that the room asked the host for nothing else.
    EXPECT_EQ(host.calls, std::vector<std::string>{"HideFreeGiftRoom"});
    EXPECT_EQ(room->GetRewardType(), RewardType::NONE);
    EXPECT_EQ(GetData().GetHintCount(), hints);
    EXPECT_EQ(GetData().GetShuffleCount(), shuffles);
}

TEST_F(FreeGiftRoomTest, TheSunburstTurnsFiftyDegreesASecondWhileShown) {
    Enter();
    const float before = room->GetSunray().GetLocalRotation();
    scenario->Advance(1.0);
    // The turn is negative, and the one degree of slack allows for time advancing in whole frames.
    EXPECT_NEAR(room->GetSunray().GetLocalRotation() - before, -50.0f, 1.0f);
    Leave();
    const float hidden = room->GetSunray().GetLocalRotation();
    scenario->Advance(1.0);
    // Once hidden the sunburst must stop completely, so the angle is compared without the one
    // degree of slack.
    EXPECT_FLOAT_EQ(room->GetSunray().GetLocalRotation(), hidden);
    EXPECT_GT(room->GetSunray().GetLocalScale().x, 1.0f);  // grown to cover the play area
}

}  // namespace
}  // namespace Vandelorp::Testing
