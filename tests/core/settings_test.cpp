#include "core/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using Vandelorp::Utils::Settings;

namespace {
std::string WriteTemp(const std::string& name, const std::string& content) {
    auto path = std::filesystem::temp_directory_path() / name;
    std::ofstream(path) << content;
    return path.string();
}
}  // namespace

TEST(SettingsTest, ReadsDottedKeysWithTypedFallbacks) {
    Settings s;
    EXPECT_EQ(s.LoadFile(WriteTemp("vandelorp_settings_ok.json",
                                   R"({"ads":{"fillRate":0.5,"videoSeconds":5,"enabled":true},"name":"x"})")),
              "");
    EXPECT_DOUBLE_EQ(s.GetDouble("ads.fillRate", 1.0), 0.5);
    EXPECT_EQ(s.GetInt("ads.videoSeconds", 1), 5);
    EXPECT_TRUE(s.GetBool("ads.enabled", false));
    EXPECT_EQ(s.GetString("name"), "x");
    // Missing keys and values of the wrong kind give the fallback.
    EXPECT_EQ(s.GetString("ads.fillRate", "none"), "none");
    EXPECT_EQ(s.GetInt("ads.missing", 7), 7);
    EXPECT_EQ(s.GetInt("ads.fillRate", 3), 3);
    EXPECT_FALSE(s.Has("nothing.here"));
}

TEST(SettingsTest, MalformedOrMissingFileIsReportedAndIgnored) {
    Settings s;
    EXPECT_EQ(s.LoadFile("/nonexistent/dir/settings.json"), "");
    EXPECT_NE(s.LoadFile(WriteTemp("vandelorp_settings_bad.json", "{not json")), "");
    EXPECT_NE(s.LoadFile(WriteTemp("vandelorp_settings_array.json", "[1,2]")), "");
    EXPECT_EQ(s.GetDouble("ads.fillRate", 1.0), 1.0);
}

TEST(SettingsTest, EnvironmentOverridesTheFile) {
    Settings s;
    s.Set("ads.fillRate", 0.25);
    s.Set("cloud.host", "file.example");
    std::string a = "VANDELORP_ADS_FILLRATE=0.75", b = "VANDELORP_CLOUD_HOST=env.example", c = "OTHER=1",
                d = "VANDELORP_ADS_BROKEN=abc";
    char* env[] = {a.data(), b.data(), c.data(), d.data(), nullptr};
    s.ApplyEnvironment(env);
    EXPECT_DOUBLE_EQ(s.GetDouble("ads.fillRate", 1.0), 0.75);
    EXPECT_EQ(s.GetString("cloud.host"), "env.example");
    EXPECT_DOUBLE_EQ(s.GetDouble("ads.broken", 2.0), 2.0);  // not a number: fallback
}

TEST(SettingsTest, SecretKeysAreRecognised) {
    for (const char* key : {"cloud.password", "cloud.user", "registration.salt", "attribution.tokens.SIGN_IN",
                            "cloud.host"})
        EXPECT_TRUE(Settings::IsSecretKey(key)) << key;
    EXPECT_FALSE(Settings::IsSecretKey("ads.fillRate"));
}
