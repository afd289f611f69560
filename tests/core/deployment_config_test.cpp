/*
 * Checks that a DeploymentConfig answers from the Settings object it was built on at the time of
 * each call, so values set after its construction are seen. A value whose form is not accepted
 * reads as an empty string, just like one that was not set.
 */
#include "core/deployment_config.h"

#include <gtest/gtest.h>

#include "core/settings.h"

using namespace Vandelorp::Utils;

TEST(DeploymentConfigTest, ValuesComeFromSettingsAndMalformedOnesReadEmpty) {
    Settings settings;
    DeploymentConfig config(settings);
    EXPECT_EQ(config.GetAdUnitRewardedAndroid(), "") << "nothing is built in";
    EXPECT_EQ(config.GetAttributionToken(Constants::ATTRIBUTION_EVENT_PUZZLE_COMPLETED), "");

    settings.Set("ads.units.rewardedAndroid", "0123456789abcdef");
    settings.Set("ads.units.appOpenAndroid", "0123456789ABCDEF");  // upper case: not as issued
    settings.Set("ads.units.rewardedIos", "0123");
    settings.Set("attribution.tokens.PUZZLE_COMPLETED", "ab12cd");
    settings.Set("attribution.tokens.10_PUZZLE_COMPLETED", "toolongtoken");
    settings.Set("store.iosLink", "javascript:alert(1)");
    EXPECT_EQ(config.GetAdUnitRewardedAndroid(), "0123456789abcdef");
    EXPECT_EQ(config.GetAdUnitAppOpenAndroid(), "");
    EXPECT_EQ(config.GetAdUnitRewardedIos(), "");
    EXPECT_EQ(config.GetAttributionToken(Constants::ATTRIBUTION_EVENT_PUZZLE_COMPLETED), "ab12cd");
    EXPECT_EQ(config.GetAttributionToken(Constants::ATTRIBUTION_EVENT_10_PUZZLE_COMPLETED), "");
    EXPECT_EQ(config.GetIosStoreLink(), "");
    // The same key is set again: the refusal of the javascript: link is not remembered, and the
    // https link is returned at the next call.
    settings.Set("store.iosLink", "https://apps.example/app/id1");
    EXPECT_EQ(config.GetIosStoreLink(), "https://apps.example/app/id1");
}
