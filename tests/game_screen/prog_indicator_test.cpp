// The star bar: filling as stars land, the glow, reward markers and claims,
// and which rewards a level shows.
#include "game_screen/prog_indicator_reward.h"
#include "game_screen_fixture.h"

namespace Vandelorp::GameScreen::Testing {

// Reaches the bar through the running game screen, so these tests drive the same object a level
// uses. Each starts with Clear() to drop whatever is already on it.
class ProgIndicatorTest : public GameScreenFixture {
protected:
    ProgIndicator& Bar() { return gsm.GetProgIndicator(); }
};

TEST_F(ProgIndicatorTest, FillsWithStarsAndGlowsWhenFull) {
    Bar().Clear();
    Bar().StartLevel(3, 40);
    for (int i = 0; i < 20; ++i) Bar().IncrementStarCount();
    EXPECT_FLOAT_EQ(Bar().GetStarPerc(), 0.5f);
    // The fill is drawn by scaling the bar along x, so 20 of 40 stars give a scale of 0.5.
    EXPECT_FLOAT_EQ(Bar().GetBar().GetLocalScale().x, 0.5f);
    EXPECT_FALSE(Bar().GetGlow().IsActive());
    for (int i = 0; i < 20; ++i) Bar().IncrementStarCount();
    EXPECT_FLOAT_EQ(Bar().GetStarPerc(), 1.0f);
    EXPECT_TRUE(Bar().GetGlow().IsActive());
    // One star past the target: 41 / 40 would be 1.025, but the drawn scale stops at 1 while the
    // star count itself goes on to 41.
    Bar().IncrementStarCount();
    EXPECT_FLOAT_EQ(Bar().GetBar().GetLocalScale().x, 1.0f);
    EXPECT_EQ(Bar().GetStarCount(), 41);
}

TEST_F(ProgIndicatorTest, ZeroTargetFillsWithTheFirstStar) {
    Bar().Clear();
    // With a target of 0 the share cannot be a plain division. The first star has to count as a
    // full bar.
    Bar().StartLevel(3, 0);
    Bar().IncrementStarCount();
    EXPECT_FLOAT_EQ(Bar().GetStarPerc(), 1.0f);
}

TEST_F(ProgIndicatorTest, MarkersSitAlongTheBarAndClearRemovesThem) {
    Bar().Clear();
    // The second argument is a percentage of the bar's length. 50 lands at x = 2 and 100 at x = 4,
    // so the full bar is 4 units long.
    Bar().AddReward(Constants::PROG_REWARD_TYPE_HINT, 50);
    Bar().AddReward(Constants::PROG_REWARD_TYPE_SHUFFLE, 100);
    ASSERT_EQ(Bar().GetRewardList().size(), 2u);
    ProgIndicatorReward& half = *Bar().GetRewardList()[0];
    ProgIndicatorReward& end = *Bar().GetRewardList()[1];
    EXPECT_FLOAT_EQ(half.GetLocalPosition().x, 2.0f);
    EXPECT_FLOAT_EQ(end.GetLocalPosition().x, 4.0f);
    EXPECT_TRUE(half.GetLine().IsActive());
    EXPECT_FALSE(end.GetLine().IsActive()) << "a marker at the end has no line";
    EXPECT_EQ(half.GetLine().GetColor(), ProgIndicator::GAME_MARKER_COLOR);
    const auto props = Bar().GetRawRewardsPropList();
    ASSERT_EQ(props.size(), 2u);
    // The raw list gives the marker's place as a fraction, so 100 percent reads 1.0.
    EXPECT_EQ(props[1], (ProgRewardProp{2.0f, 1.0f}));
    Bar().Clear();
    EXPECT_TRUE(Bar().GetRewardList().empty());
    EXPECT_TRUE(Bar().GetRawRewardsPropList().empty());
}

TEST_F(ProgIndicatorTest, ClaimGrantsOnlyReachedMarkersAndTheyLandOnTheirButtons) {
    Bar().Clear();
    Bar().StartLevel(3, 10);
    Bar().AddReward(Constants::PROG_REWARD_TYPE_HINT, 50);
    Bar().AddReward(Constants::PROG_REWARD_TYPE_SHUFFLE, 100);
    // Six of 10 stars is 60 percent, past the marker at 50 and short of the one at 100.
    for (int i = 0; i < 6; ++i) Bar().IncrementStarCount();
    const int hints = data.GetHintCount(), shuffles = data.GetShuffleCount();
    Dash& dash = gsm.GetDash();
    // The shuffle button's position goes before the hint's. The record gains its hint within this
    // call, while the button's text waits for the marker's flight.
    const float end = Bar().ClaimRewards(dash.GetButtonPos(Constants::DashButtonType::SHUFFLE),
                                         dash.GetButtonPos(Constants::DashButtonType::HINT), data, cloud, dash);
    EXPECT_FLOAT_EQ(end, 2.0f);
    EXPECT_EQ(data.GetHintCount(), hints + 1);
    EXPECT_EQ(data.GetShuffleCount(), shuffles);
    EXPECT_EQ(Bar().GetRewardList().size(), 1u) << "the shuffle marker at 100 % stays";
    EXPECT_EQ(Button(Constants::DashButtonType::HINT).GetCountText().GetText(), std::to_string(hints))
        << "the count changes when the marker lands";
    // Just longer than the 2.0 that ClaimRewards returned, so the marker has landed by now.
    Advance(2.1);
    EXPECT_EQ(Button(Constants::DashButtonType::HINT).GetCountText().GetText(), std::to_string(hints + 1));
    EXPECT_EQ(Events("reward_1_earned").size(), 1u);
}

class RewardScheduleTest : public GameScreenFixture {
protected:
    // Both per-stage values are 0, which leaves only the every-Nth-level rule: 3 for hints, and 0
    // for shuffles, which turns them off.
    nlohmann::json RemoteValues() const override {
        return {{"cheers_chance", 0},
                {"search_per_stage", 0},
                {"search_reward", 3},
                {"shuffles_per_stage", 0},
                {"shuffle_reward", 0}};
    }
};

TEST_F(RewardScheduleTest, RewardsEveryNthLevelWithoutAStagePlan) {
    // Level 1: "search_reward" 3 does not divide 1, "shuffle_reward" 0 never shows.
    EXPECT_TRUE(gsm.GetProgIndicator().GetRewardList().empty());
    gsm.ClearLevel();
    // The number is set between clearing and starting because the level's markers are chosen as it
    // starts. Level 3 is divisible by 3, so the hint is the one marker shown.
    data.SetLevelNum(3);
    gsm.StartLevel();
    ASSERT_EQ(gsm.GetProgIndicator().GetRewardList().size(), 1u);
    EXPECT_EQ(gsm.GetProgIndicator().GetRewardList()[0]->GetRewardType(), Constants::PROG_REWARD_TYPE_HINT);
}

}  // namespace Vandelorp::GameScreen::Testing
