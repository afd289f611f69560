/*
 * Checks how preferences XML saved by an Android app becomes a LegacyData record, and which of
 * three outcomes a caller gets. A readable map gives data and no error, an empty or absent one
 * gives neither, and malformed XML or a bad number gives an error without data. Most tests pass
 * only the inner elements through Parse, which wraps them with Prefs. The tests on empty,
 * malformed or bad input call the reader directly, since Parse expects success.
 */
#include "data/legacy_data_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using Vandelorp::Data::LegacyData;
using Vandelorp::Data::LegacyDataReader;

namespace {

// The body goes straight in front of the closing tag, so a single element needs no newline of its
// own.
std::string Prefs(const std::string& body) {
    return "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n<map>\n" + body + "</map>\n";
}

// Uses EXPECT because gtest's ASSERT macros need a void function. On failure value_or hands back a
// default record, so the caller's checks still run instead of reading an empty optional.
LegacyData Parse(const std::string& body) {
    auto result = LegacyDataReader::ParseAndroidPreferences(Prefs(body));
    EXPECT_TRUE(result.error.empty()) << result.error;
    EXPECT_TRUE(result.data) << body;
    return result.data.value_or(LegacyData{});
}

TEST(LegacyDataReaderTest, TakesEveryKnownPreference) {
    LegacyData data = Parse(R"(
    <int name="level_pos" value="41" />
    <int name="user_hints_count" value="12" />
    <int name="user_shuffle_count" value="9" />
    <int name="keys" value="2" />
    <int name="free_chest_count" value="4" />
    <int name="last_bg_unlocked_idx" value="20" />
    <int name="current_bg" value="17" />
    <boolean name="exlusive_bg_unlocked" value="true" />
    <int name="exlusive_bg_dialog_show_count" value="3" />
    <int name="exlusive_ad_bg_idx" value="5" />
    <int name="tooltip_show_count" value="1" />
    <int name="out_moves_prompt_show_count" value="2" />
    <boolean name="tutorial" value="false" />
    <string name="cloud_user_id">user-77</string>
    <string name="cloud_auth_p">g</string>
    <string name="language">ko</string>
    <boolean name="sound_enabled" value="false" />
    <long name="session_count" value="30" />
    <string name="some_other_key">ignored</string>
)");
    // Compares the whole record, so a value landing in the wrong field fails too. The tutorial
    // flag is stored inverted: "false" in the file becomes isTutorialDone = true. The numbers stay
    // inside their limits, for example 2 keys where 3 is the cap.
    const LegacyData expected{
        .levelIndex = 41,
        .hintCount = 12,
        .shuffleCount = 9,
        .keyCount = 2,
        .freeGiftShowCount = 4,
        .basicWallpaperUnlockedIndex = 20,
        .wallpaperIndex = 17,
        .isExclusiveAdWallpaperUnlocked = true,
        .exclusiveAdTotalShowCount = 3,
        .exclusiveAdWallpaperIndex = 5,
        .customizeTipShowCount = 1,
        .outOfMovesTipShowCount = 2,
        .isTutorialDone = true,
        .userID = "user-77",
        .authP = "g",
        .langCode = "ko",
        .isSFXOn = false,
        .sessionCount = 30,
    };
    EXPECT_EQ(data, expected);
}

TEST(LegacyDataReaderTest, RulesOfSingleKeys) {
    struct Case {
        const char* element;
        std::function<bool(const LegacyData&)> holds;
    };
    // Numbers out of range are clamped, not rejected: 7 keys become 3, -1 becomes 0, and ad
    // wallpaper index 9 becomes 6. Spaces around a number are accepted. Flags match the exact text
    // "true", so "TRUE" for tutorial means not true and therefore done. An unknown language falls
    // back to "en", an unknown auth value to empty.
    const Case cases[] = {
        {R"(<int name="keys" value="7" />)", [](const LegacyData& d) { return d.keyCount == 3; }},
        {R"(<int name="keys" value="-1" />)", [](const LegacyData& d) { return d.keyCount == 0; }},
        {R"(<int name="user_hints_count" value="-4" />)", [](const LegacyData& d) { return d.hintCount == 0; }},
        {R"(<int name="level_pos" value=" 2147483647 " />)",
         [](const LegacyData& d) { return d.levelIndex == 2147483647; }},
        {R"(<int name="exlusive_ad_bg_idx" value="9" />)",
         [](const LegacyData& d) { return d.exclusiveAdWallpaperIndex == 6; }},
        {R"(<boolean name="tutorial" value="true" />)", [](const LegacyData& d) { return !d.isTutorialDone; }},
        {R"(<boolean name="tutorial" value="false" />)", [](const LegacyData& d) { return d.isTutorialDone; }},
        {R"(<boolean name="tutorial" value="TRUE" />)", [](const LegacyData& d) { return d.isTutorialDone; }},
        {R"(<boolean name="sound_enabled" value="yes" />)", [](const LegacyData& d) { return !d.isSFXOn; }},
        {R"(<boolean name="exlusive_bg_unlocked" value="true" />)",
         [](const LegacyData& d) { return d.isExclusiveAdWallpaperUnlocked; }},
        {R"(<string name="cloud_auth_p">x</string>)", [](const LegacyData& d) { return d.authP.empty(); }},
        {R"(<string name="cloud_auth_p">fb</string>)", [](const LegacyData& d) { return d.authP == "fb"; }},
        {R"(<string name="language">xx</string>)", [](const LegacyData& d) { return d.langCode == "en"; }},
        {R"(<string name="language">vi</string>)", [](const LegacyData& d) { return d.langCode == "vi"; }},
        {R"(<string name="cloud_user_id" />)", [](const LegacyData& d) { return d.userID.empty(); }},
        // A key's rule reads "value"; a missing one counts as "not true" for flags.
        {R"(<boolean name="sound_enabled" />)", [](const LegacyData& d) { return !d.isSFXOn; }},
        // Elements without attributes are skipped.
        {R"(<int>5</int>)", [](const LegacyData& d) { return d == LegacyData{}; }},
    };
    // Parses every element in a document of its own, so no row can influence another, and prints
    // the element to identify a failing row.
    for (const Case& c : cases) EXPECT_TRUE(c.holds(Parse(c.element))) << c.element;
}

TEST(LegacyDataReaderTest, OneBadValueAbandonsTheWholeMigration) {
    // Covers text, an empty value, one past the largest 32-bit int, a fraction and a missing
    // attribute. Unlike a flag, a number without a value is an error.
    for (const char* bad : {R"(<int name="level_pos" value="twelve" />)", R"(<int name="keys" value="" />)",
                            R"(<int name="session_count" value="2147483648" />)",
                            R"(<int name="current_bg" value="4.5" />)", R"(<int name="tooltip_show_count" />)"}) {
        // The valid hint count comes first, so a reader that returned what it had gathered before
        // the bad element would fail here.
        auto result = LegacyDataReader::ParseAndroidPreferences(
            Prefs(std::string(R"(<int name="user_hints_count" value="40" />)") + bad));
        EXPECT_FALSE(result.data) << bad;
        EXPECT_FALSE(result.error.empty()) << bad;
        EXPECT_NE(result.where.find("preference"), std::string::npos) << result.where;
    }
}

TEST(LegacyDataReaderTest, EmptyRootMeansNoMigrationAndMalformedXmlIsAnError) {
    // Self-closed, whitespace and comment-only roots must count as equally empty.
    for (const char* text : {"<map/>", "<map>\n   \n</map>", "<map><!-- nothing --></map>"}) {
        auto result = LegacyDataReader::ParseAndroidPreferences(text);
        EXPECT_FALSE(result.data) << text;
        EXPECT_TRUE(result.error.empty()) << text;
    }
    // Input cut off inside a tag, no input, plain text and a mismatched closing tag. Empty text is
    // an error here, unlike an empty map.
    for (const char* text : {"<map><int name=\"keys\" value=\"1\"", "", "not xml at all <", "<map></mop>"}) {
        auto result = LegacyDataReader::ParseAndroidPreferences(text);
        EXPECT_FALSE(result.data) << text;
        EXPECT_FALSE(result.error.empty()) << text;
    }
}

TEST(LegacyDataReaderTest, MissingFileIsNoMigrationWithoutAnError) {
    // An absent file gives the same result as an empty map, so callers need no existence check
    // first.
    auto result = LegacyDataReader::ReadAndroidPreferencesFile("/nonexistent/vandelorp/prefs.xml");
    EXPECT_FALSE(result.data);
    EXPECT_TRUE(result.error.empty());
}

}  // namespace
