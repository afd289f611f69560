// The level-balance report: how attempts add up into a level's line, the
// human pace the bot plays it at, and one real attempt from a fresh player.
#include "devtools/balance_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "devtools/human_pace.h"

using namespace Vandelorp;
using DevTools::BalanceReport;
using DevTools::HumanPace;
using DevTools::LevelBalance;

namespace {
// Fills only the fields the summary line is built from; the others keep their defaults.
DevTools::AutoplayAttempt Attempt(bool isWon, double secondsLeft, int outOfMoves, int hints, int shuffles,
                                  int specialPairs) {
    DevTools::AutoplayAttempt a;
    a.isWon = isWon;
    a.secondsLeft = secondsLeft;
    a.outOfMoves = outOfMoves;
    a.hints = hints;
    a.shuffles = shuffles;
    a.specialPairs = specialPairs;
    return a;
}
}  // namespace

TEST(BalanceReportTest, ALevelLineSumsItsAttempts) {
    LevelBalance balance;
    balance.levelNum = 12;
    // Three wins (12, 30 and 20 s left) and a time-out with 0 s.
    balance.Add(Attempt(true, 12, 1, 0, 1, 2));
    balance.Add(Attempt(false, 0, 2, 1, 1, 0));
    balance.Add(Attempt(true, 30, 0, 0, 0, 1));
    balance.Add(Attempt(true, 20, 0, 1, 0, 1));
    EXPECT_DOUBLE_EQ(balance.GetWinRate(), 0.75);
    // The wins sort to 12, 20, 30, so the middle is 20; counting the loss's 0 would give 16.
    EXPECT_DOUBLE_EQ(balance.GetMedianSecondsLeft(), 20) << "a loss's countdown is not a win's";
    // Unlike the median, these averages divide by all four attempts, the loss included: out of
    // moves (1 + 2 + 0 + 0) / 4 = 0.75, hints 2 / 4, shuffles 2 / 4 and special pairs 4 / 4.
    EXPECT_EQ(balance.FormatLine(),
              "level 12: win_rate=0.75 median_seconds_left=20.0 out_of_moves=0.75 hints=0.50 shuffles=0.50 "
              "special_pairs=1.00");

    // The wins are now 12, 20, 30, 40, so the median is (20 + 30) / 2 = 25.
    balance.Add(Attempt(true, 40, 0, 0, 0, 0));
    EXPECT_DOUBLE_EQ(balance.GetMedianSecondsLeft(), 25) << "an even count takes the middle two";
    // With no attempts there is nothing to divide by, and the line must still print zeros.
    LevelBalance none;
    none.levelNum = 3;
    EXPECT_EQ(none.FormatLine(),
              "level 3: win_rate=0.00 median_seconds_left=0.0 out_of_moves=0.00 hints=0.00 shuffles=0.00 "
              "special_pairs=0.00");
}

TEST(BalanceReportTest, ThePaceSpreadsRoundThePlannedWaitAndRepeatsWithItsSeed) {
    HumanPace pace(7), again(7), other(8);
    std::vector<double> waits;
    bool isOtherDifferent = false;
    for (int i = 0; i < 4000; ++i) {
        const double w = pace.Next(1.0);
        EXPECT_DOUBLE_EQ(w, again.Next(1.0));
        // The short circuit stops drawing from the other seed after the first difference, as one
        // is enough to tell the sequences apart.
        isOtherDifferent = isOtherDifferent || other.Next(1.0) != w;
        ASSERT_GE(w, HumanPace::MIN_FACTOR);
        // The planned wait is 1.0, so the factor limits read directly as seconds; the upper bound
        // leaves room for a thinking pause on top of the longest scaled wait.
        ASSERT_LE(w, HumanPace::MAX_FACTOR + HumanPace::THINK_MAX_SECONDS);
        waits.push_back(w);
    }
    EXPECT_TRUE(isOtherDifferent);
    std::sort(waits.begin(), waits.end());
    // With 4000 sorted waits, the indexes 2000, 3600 and 400 give the median and the upper and
    // lower tenths.
    EXPECT_NEAR(waits[waits.size() / 2], 1.0, 0.1) << "the median wait is the planned one";
    EXPECT_GT(waits[waits.size() * 9 / 10], 1.3) << "some waits are much longer";
    EXPECT_LT(waits[waits.size() / 10], 0.75) << "some are quicker";
    EXPECT_EQ(pace.Next(0), 0) << "no wait stays no wait";
    // Two fresh generators with the same seed draw alike, so the ratio of their first waits
    // cancels the random part and leaves the search time for 112 tiles.
    HumanPace empty(3), full(3);
    EXPECT_NEAR(full.Next(1.0, 112) / empty.Next(1.0, 0), 1 + 112 * HumanPace::SEARCH_SECONDS_PER_TILE, 1e-9)
        << "a full board takes longer to search";
}

TEST(BalanceReportTest, AnAttemptPlaysTheAskedLevelWithoutVideosAndRepeats) {
    // The input asks for a fill rate of 1.0 to prove that the attempt settings override it rather
    // than only supply a default.
    const nlohmann::json settings = BalanceReport::AttemptSettings({{"ads", {{"fillRate", 1.0}}}, {"x", 1}});
    EXPECT_EQ(settings["ads"]["fillRate"], 0.0) << "no continue can be watched";
    EXPECT_EQ(settings["x"], 1) << "the designer's other settings stay";
    // Changing just the last argument, then just the middle one, must each give another seed.
    EXPECT_NE(BalanceReport::AttemptSeed(1, 4, 0), BalanceReport::AttemptSeed(1, 4, 1));
    EXPECT_NE(BalanceReport::AttemptSeed(1, 4, 0), BalanceReport::AttemptSeed(1, 5, 0));

    std::string error;
    const auto first = BalanceReport::PlayAttempt(2, 77, settings, error);
    ASSERT_TRUE(first) << error;
    EXPECT_EQ(first->levelNum, 2);
    EXPECT_GT(first->matches, 0);
    EXPECT_GT(first->seconds, 0);
    // The test does not fix whether the bot wins, so time left is only required of a win.
    if (first->isWon) {
        EXPECT_GT(first->secondsLeft, 0);
    }
    EXPECT_EQ(first->continues, 0);
    // Same level, seed and settings as the first run, so any difference means that state outside
    // these arguments leaked into the attempt.
    const auto second = BalanceReport::PlayAttempt(2, 77, settings, error);
    ASSERT_TRUE(second) << error;
    EXPECT_EQ(second->isWon, first->isWon);
    EXPECT_DOUBLE_EQ(second->seconds, first->seconds) << "an attempt is the same on every run";
    EXPECT_EQ(second->matches, first->matches);
    EXPECT_EQ(second->hints, first->hints);
}
