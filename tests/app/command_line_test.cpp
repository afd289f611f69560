#include "app/command_line.h"

#include <gtest/gtest.h>

using Vandelorp::App::CommandLine;

TEST(CommandLineTest, ParsesTheOptions) {
    std::string error;
    auto cl = CommandLine::Parse({"--data-dir", "/tmp/d", "--seed", "7", "--screenshot", "out.png", "--at", "4.5",
                                  "--window", "1080x1920", "--frames", "100", "--verbose"},
                                 error);
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->dataDir, "/tmp/d");
    EXPECT_EQ(cl->seed, 7u);
    EXPECT_EQ(cl->screenshotPath, "out.png");
    EXPECT_DOUBLE_EQ(cl->screenshotAt, 4.5);
    EXPECT_TRUE(cl->isHeadless) << "a screenshot is rendered headless";
    EXPECT_EQ(cl->windowWidth, 1080);
    EXPECT_EQ(cl->windowHeight, 1920);
    EXPECT_EQ(cl->maxFrames, 100);
    EXPECT_TRUE(cl->isVerbose);

    auto defaults = CommandLine::Parse({}, error);
    ASSERT_TRUE(defaults);
    EXPECT_FALSE(defaults->isHeadless);
    EXPECT_FALSE(defaults->seed);
    EXPECT_EQ(defaults->windowWidth, 540);
    EXPECT_EQ(defaults->windowHeight, 960);
}

TEST(CommandLineTest, RejectsBadOptionsWithAClearMessage) {
    struct Case { std::vector<std::string> args; const char* mentions; };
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
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}
