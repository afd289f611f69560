/*
 * Tests Settings as a store of dotted keys filled from JSON text, from single Set calls and from
 * environment variables, the latter winning over what was set before them. The typed getters do
 * not fail on a missing or unsuitable value but return the caller's fallback. The range getters
 * also log a warning, which the last test collects through a log sink that it must remove at its
 * end.
 */
#include "core/settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/log.h"

using Vandelorp::Utils::Settings;

TEST(SettingsTest, ReadsDottedKeysWithTypedFallbacks) {
    Settings s;
    EXPECT_EQ(s.LoadText(R"({"ads":{"fillRate":0.5,"videoSeconds":5,"enabled":true},"name":"x"})", "settings.json"),
              "");
    EXPECT_DOUBLE_EQ(s.GetDouble("ads.fillRate", 1.0), 0.5);
    EXPECT_EQ(s.GetInt("ads.videoSeconds", 1), 5);
    EXPECT_TRUE(s.GetBool("ads.enabled", false));
    EXPECT_EQ(s.GetString("name"), "x");
    // Missing keys and values of the wrong kind give the fallback.
    EXPECT_EQ(s.GetString("ads.fillRate", "none"), "none");
    EXPECT_EQ(s.GetInt("ads.missing", 7), 7);
    // The number 0.5 is not cut down to 0: a fraction counts as the wrong kind for GetInt.
    EXPECT_EQ(s.GetInt("ads.fillRate", 3), 3);
    EXPECT_FALSE(s.Has("nothing.here"));
}

TEST(SettingsTest, MalformedTextIsReportedAndIgnored) {
    Settings s;
    EXPECT_NE(s.LoadText("{not json", "settings.json"), "");
    // Valid JSON is not enough, since an array at the top has no named keys to look up.
    EXPECT_NE(s.LoadText("[1,2]", "settings.json"), "");
    EXPECT_EQ(s.GetDouble("ads.fillRate", 1.0), 1.0);
}

TEST(SettingsTest, EnvironmentOverridesTheFile) {
    Settings s;
    s.Set("ads.fillRate", 0.25);
    s.Set("cloud.host", "file.example");
    std::string a = "VANDELORP_ADS_FILLRATE=0.75", b = "VANDELORP_CLOUD_HOST=env.example", c = "OTHER=1",
                d = "VANDELORP_ADS_BROKEN=abc";
    // The array holds raw pointers into the four strings, so they must outlive the call, and
    // nullptr ends the list. Letter case is ignored in matching: ADS_FILLRATE after the prefix
    // reaches "ads.fillRate".
    char* env[] = {a.data(), b.data(), c.data(), d.data(), nullptr};
    s.ApplyEnvironment(env);
    EXPECT_DOUBLE_EQ(s.GetDouble("ads.fillRate", 1.0), 0.75);
    EXPECT_EQ(s.GetString("cloud.host"), "env.example");
    EXPECT_DOUBLE_EQ(s.GetDouble("ads.broken", 2.0), 2.0);  // not a number: fallback
}

TEST(SettingsTest, SecretKeysAreRecognised) {
    for (const char* key :
         {"cloud.password", "cloud.user", "registration.salt", "attribution.tokens.SIGN_IN", "cloud.host"})
        EXPECT_TRUE(Settings::IsSecretKey(key)) << key;
    EXPECT_FALSE(Settings::IsSecretKey("ads.fillRate"));
}

// A number the game waits on, sizes or shares by must lie in its range: out of
// it (or not a finite number, or a whole number that does not fit 64 bits)
// the default is used and a warning is logged once for the key.
TEST(SettingsTest, NumbersOutOfTheirRangeGiveTheDefaultWithOneWarning) {
    struct Case {
        const char* json;  // the value of "v"
        double expected;
    };
    const Case doubles[] = {
        {"2.5", 2.5}, {"0", 0},    {"10", 10},                 // in range
        {"-0.5", 1},  {"10.5", 1}, {"1e39", 1}, {"\"3\"", 1},  // out of range, or not a number
    };
    std::vector<std::string> warnings;
    Vandelorp::Utils::Log::SetSink([&](Vandelorp::Utils::Log::Level level, std::string_view m) {
        if (level == Vandelorp::Utils::Log::Level::Warning) warnings.emplace_back(m);
    });
    for (const Case& c : doubles) {
        // A fresh Settings for every case matters: the key is the same each time, and the warning
        // given for it is remembered by the object.
        Settings s;
        ASSERT_EQ(s.LoadText(std::string(R"({"a":{"v":)") + c.json + "}}", "settings.json"), "");
        warnings.clear();
        EXPECT_DOUBLE_EQ(s.GetDoubleInRange("a.v", 1, 0, 10), c.expected) << c.json;
        // The second, identical read must give the same value without adding a second warning.
        EXPECT_DOUBLE_EQ(s.GetDoubleInRange("a.v", 1, 0, 10), c.expected) << c.json;
        // This works because no in-range case uses the value 1; adding one would make the test
        // expect a warning for it.
        const bool isDefault = c.expected == 1;
        EXPECT_EQ(warnings.size(), isDefault ? 1u : 0u) << c.json;
        if (isDefault && !warnings.empty()) {
            EXPECT_NE(warnings[0].find("a.v"), std::string::npos) << warnings[0];
        }
    }

    Settings env;
    std::string inf = "VANDELORP_A_V=inf", nan = "VANDELORP_A_W=nan", big = "VANDELORP_A_N=99999999999999999999";
    char* vars[] = {inf.data(), nan.data(), big.data(), nullptr};
    env.ApplyEnvironment(vars);
    EXPECT_EQ(env.GetDoubleInRange("a.v", 3, 0, 1e9), 3);
    EXPECT_EQ(env.GetDoubleInRange("a.w", 3, 0, 1e9), 3);
    EXPECT_EQ(env.GetIntInRange("a.n", 30, 1, 300), 30);
    EXPECT_EQ(env.GetDoubleInRange("a.missing", 4, 0, 1), 4);  // absent: the default, silently

    Settings ints;
    ASSERT_EQ(ints.LoadText(R"({"lvl":18446744073709551615,"t":301,"ok":300,"half":2.5})", "settings.json"), "");
    EXPECT_EQ(ints.GetInt("lvl", 7), 7) << "a number past 64 bits does not wrap to -1";
    // The range includes -1 on purpose: 18446744073709551615 wrapped to a signed number would be
    // -1 and pass the range check, so 7 proves that it was refused earlier.
    EXPECT_EQ(ints.GetIntInRange("lvl", 7, -10, 10), 7);
    EXPECT_EQ(ints.GetIntInRange("t", 30, 1, 300), 30);
    EXPECT_EQ(ints.GetIntInRange("ok", 30, 1, 300), 300);
    EXPECT_EQ(ints.GetIntInRange("half", 30, 1, 300), 30);
    // The sink writes to the local warnings vector, so it must be gone before that vector is
    // destroyed.
    Vandelorp::Utils::Log::SetSink(nullptr);
}
