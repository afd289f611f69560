// The dash bar: counts and "FREE", spending a hint or a shuffle only when it
// acted, the shuffle guard, the chest keys and the offers with no count left.
#include "engine/text_node.h"
#include "game_screen/dash_button_chest_key.h"
#include "game_screen_fixture.h"

namespace Vandelorp::GameScreen::Testing {

using DashButtonType = Constants::DashButtonType;

class DashTest : public GameScreenFixture {
protected:
    Dash& TheDash() { return gsm.GetDash(); }
    // Hands the button straight to the dash's handler, so these tests cover what the dash does
    // with a click and not how a touch reaches it.
    void Click(DashButtonType type) { TheDash().OnButtonClicked(&Button(type)); }
};

TEST_F(DashTest, CountTextsShowFreeAtZero) {
    TheDash().SetShuffleCountText(0);
    EXPECT_EQ(Button(DashButtonType::SHUFFLE).GetCountText().GetText(), "FREE");
    // A count below zero reads the same as zero: -2 gives "FREE", while 7 is written as a number.
    TheDash().SetHintCountText(-2);
    EXPECT_EQ(Button(DashButtonType::HINT).GetCountText().GetText(), "FREE");
    TheDash().SetHintCountText(7);
    EXPECT_EQ(Button(DashButtonType::HINT).GetCountText().GetText(), "7");
}

TEST_F(DashTest, NoShufflesLeftWithAVideoReadyOpensTheOfferAndSpendsNothing) {
    // Adding the negated count leaves exactly 0 in the record. The text is not set by hand here,
    // so StartLevel has to take it from the record.
    data.AddToShuffleCount(-data.GetShuffleCount());
    TheDash().StartLevel();
    EXPECT_EQ(Button(DashButtonType::SHUFFLE).GetCountText().GetText(), "FREE");
    Click(DashButtonType::SHUFFLE);
    EXPECT_TRUE(dialogs.opened.empty()) << "no video ready: nothing opens";
    // The flag is flipped between two otherwise equal clicks. The list must then hold a single
    // entry, so the first click cannot have queued a dialog for later.
    isVideoReady = true;
    Click(DashButtonType::SHUFFLE);
    EXPECT_EQ(dialogs.opened, (std::vector<std::string>{"Shuffle"}));
    EXPECT_EQ(data.GetShuffleCount(), 0);
}

TEST_F(DashTest, TwoShuffleTapsWithinTheGuardShuffleOnce) {
    const int shuffles = data.GetShuffleCount();
    Advance(0.5);
    Click(DashButtonType::SHUFFLE);
    Advance(0.1);
    Click(DashButtonType::SHUFFLE);
    EXPECT_EQ(data.GetShuffleCount(), shuffles - 1);
    EXPECT_EQ(Button(DashButtonType::SHUFFLE).GetCountText().GetText(), std::to_string(shuffles - 1));
    // The taps fall at 0.5, 0.6 and 0.75 s. The third comes 0.25 s after the accepted tap and 0.15
    // s after the refused one, and it counts.
    Advance(0.15);
    Click(DashButtonType::SHUFFLE);
    EXPECT_EQ(data.GetShuffleCount(), shuffles - 2);
    // Three taps but two events: a refused tap is not reported as a used shuffle.
    EXPECT_EQ(Events("shuffle_hint_used").size(), 2u);
}

TEST_F(DashTest, ShuffleDuringAMatchOrASecondHintSpendsNothing) {
    const int shuffles = data.GetShuffleCount(), hints = data.GetHintCount();
    Advance(0.5);
    auto pair = Board::BoardHelper::FindRandomPairTiles(GetBoard().GetTileMap());
    ASSERT_TRUE(pair);
    Tap(ViewOf(*pair->first));
    Tap(ViewOf(*pair->second));
    // Proves that the match is still running when the shuffle click lands; without this the next
    // check could be about an idle board.
    ASSERT_TRUE(GetBoard().IsCheckingSelectedTiles());
    Click(DashButtonType::SHUFFLE);
    EXPECT_EQ(data.GetShuffleCount(), shuffles);
    // Lets the match end first, so that the hint clicks meet a board that is free again.
    ASSERT_TRUE(RunUntil([&] { return !GetBoard().IsCheckingSelectedTiles(); }));
    Click(DashButtonType::HINT);
    Click(DashButtonType::HINT);
    EXPECT_EQ(data.GetHintCount(), hints - 1) << "a hint already shown is not spent again";
}

TEST_F(DashTest, ChestButtonWaitsForThreeKeys) {
    Click(DashButtonType::CHEST);
    EXPECT_TRUE(GetBoard().GetPendingActions().empty());
    // The return value tells whether the row is full: false after the first and second key, true
    // after the third, and true again on a full row, where no fourth key is counted.
    EXPECT_FALSE(TheDash().OccupyVacantChestKey());
    EXPECT_FALSE(TheDash().OccupyVacantChestKey());
    EXPECT_EQ(data.GetKeyCount(), 2);
    Click(DashButtonType::CHEST);
    EXPECT_TRUE(GetBoard().GetPendingActions().empty()) << "two keys open nothing";
    // Must be read before the next key is added, while the slot at index 2 is still the vacant
    // one.
    const Engine::Vec2 third = TheDash().GetVacantChestKeyPos();
    EXPECT_EQ(third, Button(DashButtonType::CHEST).GetChestKeyArray()[2]->GetWorldPosition());
    EXPECT_TRUE(TheDash().OccupyVacantChestKey());
    EXPECT_EQ(data.GetKeyCount(), 3);
    // With no vacant slot left the position is {0, 0}, which is no slot's place to send a key to.
    EXPECT_EQ(TheDash().GetVacantChestKeyPos(), (Engine::Vec2{0, 0}));
    EXPECT_TRUE(TheDash().OccupyVacantChestKey()) << "full stays full";
    EXPECT_EQ(data.GetKeyCount(), 3);
    // Clearing has to empty both the saved count and the slots on the bar, so both are checked.
    TheDash().ClearChestKeys();
    EXPECT_EQ(data.GetKeyCount(), 0);
    EXPECT_EQ(TheDash().GetOccupiedChestKeyCount(), 0);
}

class TwoKeysTest : public DashTest {
protected:
    void PrepareData() override {
        // The base data comes first, so the two keys are added on top of it and then saved
        // together with it.
        DashTest::PrepareData();
        data.IncrementKeyCount();
        data.IncrementKeyCount();
        data.SaveLocalData();
    }
};

TEST_F(TwoKeysTest, LevelStartsWithTheSavedKeys) {
    // Nothing here fills a slot by hand: the saved count of 2 alone must fill indexes 0 and 1 in
    // order.
    const auto& slots = Button(DashButtonType::CHEST).GetChestKeyArray();
    EXPECT_TRUE(slots[0]->IsOccupied());
    EXPECT_TRUE(slots[1]->IsOccupied());
    EXPECT_FALSE(slots[2]->IsOccupied());
}

TEST_F(DashTest, TipBringsItsButtonForwardAndPointsAboveIt) {
    gsm.GetTooltips().Show(Constants::TooltipType::CUSTOMIZE);
    const Engine::Vec2 button = Button(DashButtonType::CUSTOMIZE).GetWorldPosition();
    const Engine::Vec2 tail = gsm.GetTooltips().GetTail().GetWorldPosition();
    EXPECT_NEAR(tail.x, button.x, 1e-4);
    EXPECT_GT(tail.y, button.y);
    // The bubble stays on screen although the button is near the left edge; the tail stays on the button.
    const float halfWidth = engine.GetCamera().GetHalfWidth();
    const auto& tip = gsm.GetTooltips().GetTip();
    // The size is in the node's own units, so half of it is multiplied by the world scale before
    // it is compared with the camera's half width.
    const float bubbleHalf = tip.GetSize().x * 0.5f * tip.GetWorldScale().x;
    EXPECT_GE(tip.GetWorldPosition().x - bubbleHalf, -halfWidth);
    // A smaller z is nearer to the viewer. Showing the tip puts the bar in front of the tooltips,
    // and hiding it must turn the order round again.
    EXPECT_LT(TheDash().GetLocalPosition().z, gsm.GetTooltips().GetLocalPosition().z)
        << "the bar is in front of the backdrop";
    EXPECT_EQ(data.GetLocalData().customizeTipShowCount, 1);
    gsm.GetTooltips().Hide();
    EXPECT_GT(TheDash().GetLocalPosition().z, gsm.GetTooltips().GetLocalPosition().z);
}

}  // namespace Vandelorp::GameScreen::Testing
