/*
 * Checks how command-line arguments become settings, and how a bad command line is refused.
 * CommandLine::Parse takes the arguments as a list of strings and gives back a result that tests
 * false on failure, with the reason left in the caller's error string. The tests for good input
 * read fields off the result, including the defaults of an empty list. The tests for bad input run
 * tables of argument lists, each paired with a piece of text that the message must contain.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

using Vandelorp::App::CommandLine;

TEST(CommandLineTest, ParsesTheOptions) {
    std::string error;
    // Each value is the argument after its option, while --verbose stands alone. The window size
    // is one argument split at the x, so 1080x1920 gives width 1080 and height 1920.
    auto cl = CommandLine::Parse({"--data-dir", "/tmp/d", "--seed", "7", "--screenshot", "out.png", "--at", "4.5",
                                  "--window", "1080x1920", "--frames", "100", "--verbose"},
                                 error);
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->dataDir, "/tmp/d");
    EXPECT_EQ(cl->seed, 7u);
    EXPECT_EQ(cl->screenshotPath, "out.png");
    EXPECT_DOUBLE_EQ(cl->screenshotAt, 4.5);
    // No --headless is passed here, so the flag can only have come from --screenshot.
    EXPECT_TRUE(cl->isHeadless) << "a screenshot is rendered headless";
    EXPECT_EQ(cl->windowWidth, 1080);
    EXPECT_EQ(cl->windowHeight, 1920);
    EXPECT_EQ(cl->maxFrames, 100);
    EXPECT_TRUE(cl->isVerbose);

    // An empty list is a valid command line, and the values checked below are the ones a plain
    // start gets.
    auto defaults = CommandLine::Parse({}, error);
    ASSERT_TRUE(defaults);
    EXPECT_FALSE(defaults->isHeadless);
    EXPECT_FALSE(defaults->seed);
    EXPECT_EQ(defaults->windowWidth, 540);
    EXPECT_EQ(defaults->windowHeight, 960);
}

TEST(CommandLineTest, RejectsBadOptionsWithAClearMessage) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    // Rows with a bad --at value also pass --screenshot, so that the value is the only thing
    // wrong; the row with a good --at leaves --screenshot out to reach the other message. "12x"
    // shows that digits followed by other text are refused as a whole, and "10x10" that a size in
    // the right form can still be too small.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "-1"}, "--seed needs a non-negative integer"},
        {{"--seed", "12x"}, "--seed needs a non-negative integer"},
        {{"--screenshot", "a.png", "--at", "soon"}, "--at needs a number"},
        {{"--screenshot", "a.png", "--at", "-3"}, "--at needs a number"},
        {{"--at", "3"}, "--at is only meaningful with --screenshot"},
        {{"--window", "540"}, "--window needs WIDTHxHEIGHT"},
        {{"--window", "10x10"}, "--window needs WIDTHxHEIGHT"},
        {{"--data-dir", ""}, "--data-dir needs a folder"},
        {{"--frames", "many"}, "--frames needs a non-negative integer"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(CommandLine::Parse(c.args, error)) << c.args[0];
        // The expected text is looked for anywhere in the message, so wording around it can change
        // without breaking the test.
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

TEST(CommandLineTest, AutoplayAndShowOptions) {
    std::string error;
    auto cl = CommandLine::Parse({"--headless", "--autoplay", "30", "--autoplay-delay", "0.1"}, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->autoplayAttempts, 30);
    EXPECT_DOUBLE_EQ(cl->autoplayDelay, 0.1);
    auto shown = CommandLine::Parse({"--show", "win", "--screenshot", "w.png", "--at", "6"}, error);
    ASSERT_TRUE(shown) << error;
    EXPECT_EQ(shown->showName, "win");
    // Walks the parser's own table of targets, so a target added there is tested without a change
    // here: its name must be accepted by --show and must appear in the usage text.
    for (const auto& target : CommandLine::SHOW_TARGETS) {
        EXPECT_TRUE(CommandLine::Parse({"--show", std::string(target.name)}, error)) << target.name;
        EXPECT_NE(CommandLine::Usage().find(std::string(target.name)), std::string::npos) << "--help lists it";
    }
    auto defaults = CommandLine::Parse({}, error);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->autoplayAttempts, 0);
    EXPECT_FALSE(defaults->isAutoplayHints);
    // --autoplay is passed along because --autoplay-hints is refused without it.
    auto hints = CommandLine::Parse({"--autoplay", "2", "--autoplay-hints"}, error);
    ASSERT_TRUE(hints) << error;
    EXPECT_TRUE(hints->isAutoplayHints);
    EXPECT_DOUBLE_EQ(defaults->autoplayDelay, 0.4);
}

TEST(CommandLineTest, RejectsBadAutoplayAndShowValues) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    // Zero attempts are refused as well as negative ones. The delay has an upper bound too: 0.1 is
    // accepted in the test above, 11 is refused here. The last two rows hold options that are
    // valid alone and fail only as a pair.
    const Case cases[] = {
        {{"--autoplay"}, "--autoplay needs a value"},
        {{"--autoplay", "0"}, "--autoplay needs a number of level attempts from 1"},
        {{"--autoplay", "ten"}, "--autoplay needs a number of level attempts from 1"},
        {{"--autoplay", "-5"}, "--autoplay needs a number of level attempts from 1"},
        {{"--autoplay", "3", "--autoplay-delay", "fast"}, "--autoplay-delay needs a number of seconds"},
        {{"--autoplay", "3", "--autoplay-delay", "-1"}, "--autoplay-delay needs a number of seconds"},
        {{"--autoplay", "3", "--autoplay-delay", "11"}, "--autoplay-delay needs a number of seconds"},
        {{"--autoplay-delay", "0.2"}, "--autoplay-delay is only meaningful with --autoplay"},
        {{"--autoplay-hints"}, "--autoplay-hints is only meaningful with --autoplay"},
        {{"--show", "credits"}, "--show does not know 'credits' (known: pause leveljump win"},
        {{"--show"}, "--show needs a value"},
        {{"--autoplay", "2", "--show", "pause"}, "--autoplay and --show cannot be combined"},
        {{"--autoplay", "2", "--screenshot", "a.png"}, "--autoplay and --screenshot cannot be combined"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(CommandLine::Parse(c.args, error)) << c.args[0];
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

TEST(CommandLineTest, BalanceOptions) {
    std::string error;
    auto cl = CommandLine::Parse({"--headless", "--balance", "3-62", "--runs", "40", "--seed", "9"}, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_TRUE(cl->IsBalance());
    EXPECT_EQ(cl->balanceFirst, 3);
    EXPECT_EQ(cl->balanceLast, 62);
    EXPECT_EQ(cl->balanceRuns, 40);
    // A range may hold a single level, so 7-7 is accepted. With no --headless and no --runs given,
    // this also shows what --balance sets by itself and which run count it falls back to.
    auto single = CommandLine::Parse({"--balance", "7-7"}, error);
    ASSERT_TRUE(single) << error;
    EXPECT_TRUE(single->isHeadless) << "the report always plays on the virtual clock";
    EXPECT_EQ(single->balanceRuns, CommandLine::DEFAULT_BALANCE_RUNS);
    EXPECT_FALSE(CommandLine::Parse({}, error)->IsBalance());
    EXPECT_NE(CommandLine::Usage().find("--balance FIRST-LAST"), std::string::npos);
    EXPECT_NE(CommandLine::Usage().find("--runs N"), std::string::npos);

    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    // The first level must be at least 1 and the last no smaller than the first, so 0-4 and 9-3
    // fail. In "-1-4" the leading minus must not be taken for the dash between two levels.
    // 1-100001 is in the right form but reaches too far.
    const Case cases[] = {
        {{"--balance"}, "--balance needs a value"},
        {{"--balance", "5"}, "--balance needs levels FIRST-LAST"},
        {{"--balance", "0-4"}, "--balance needs levels FIRST-LAST"},
        {{"--balance", "9-3"}, "--balance needs levels FIRST-LAST"},
        {{"--balance", "1-x"}, "--balance needs levels FIRST-LAST"},
        {{"--balance", "-1-4"}, "--balance needs levels FIRST-LAST"},
        {{"--balance", "1-100001"}, "--balance needs levels FIRST-LAST"},
        {{"--balance", "1-5", "--runs", "0"}, "--runs needs a number of attempts per level from 1"},
        {{"--balance", "1-5", "--runs", "many"}, "--runs needs a number of attempts per level from 1"},
        {{"--runs", "3"}, "--runs is only meaningful with --balance"},
        {{"--balance", "1-5", "--autoplay", "3"}, "--balance plays its own attempts"},
        {{"--balance", "1-5", "--show", "win"}, "--balance plays its own attempts"},
    };
    for (const Case& c : cases) {
        // The error string is the one declared at the top of the test and is shared by all rows,
        // so the checks read what the latest Parse left in it.
        EXPECT_FALSE(CommandLine::Parse(c.args, error)) << c.args[0];
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    }
}
