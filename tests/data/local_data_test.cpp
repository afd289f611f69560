/*
 * Checks how a player's record is turned into JSON text and read back. The reader has three
 * results, and the tests keep them apart: no record and an error, a record with a list of repairs,
 * or a record with an empty list. The damage and repair tests start from one valid record, change
 * its JSON in one place and read the text, so the outcome can be put down to that change. Repairs
 * of times depend on the current time, so the fixture pins the clock for each test.
 */
#include "data/local_data.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>

#include "core/helper.h"

using Vandelorp::Data::LocalData;
using Vandelorp::Utils::Helper;

namespace {

// In Unix seconds. A fixed value lets the repair tests compare a mended time exactly, where a
// running clock could move between the repair and the check.
constexpr std::int64_t NOW = 1'700'000'000;

// The state file's reader with the clock at NOW.
class LocalDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        Helper::SetUnixTimeSource([] { return NOW; });
    }
    // The time source is static state of Helper, shared by the tests of this program, so the
    // pinned clock must not outlast the test that set it.
    void TearDown() override { Helper::SetUnixTimeSource(nullptr); }

    // A returning player's record as the game writes it.
    static LocalData Player() {
        // Each value here has to be one the reader accepts as it stands, with the times no later
        // than NOW. If one were out of range, cases in the repair test would report a repair even
        // when their own change went unnoticed.
        LocalData record;
        record.levelIndex = 39;
        record.hintCount = 7;
        record.shuffleCount = 2;
        record.levelShowKey = 42;
        record.keyCount = 2;
        record.basicWallpaperUnlockedIndex = 12;
        record.wallpaperIndex = 104;
        record.newWallpaperIndexList = {11, 12};
        record.dailyRewardReceivedTime = NOW - 3600;
        record.userID = std::string("u-1");
        record.authP = std::string("g");
        record.langCode = std::string("de");
        record.sessionCount = 31;
        record.firstSessionTime = NOW - 86400 * 20;
        record.installTime = NOW - 86400 * 20;
        record.localDataLastSaveTime = NOW - 60;
        return record;
    }
    // The change is made to the JSON and not to the record, so it can put in what the typed fields
    // cannot hold, such as a text for a level or a number beyond 64 signed bits, or leave a key
    // out.
    static std::string TextWith(const std::function<void(nlohmann::ordered_json&)>& change) {
        nlohmann::ordered_json json = Player().ToJson();
        change(json);
        return json.dump();
    }
};

TEST_F(LocalDataTest, WritesEveryFieldInRecordOrderAndReadsItBackClean) {
    LocalData record = Player();
    record.isSFXOn = false;
    const auto json = record.ToJson();
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items()) keys.push_back(key);
    const auto names = LocalData::FieldNames();
    // A field added to the record changes this count, so it has to be updated together with the
    // field list. The four-iterator form of std::equal also compares the lengths, so neither list
    // can pass by being the start of the other.
    ASSERT_EQ(keys.size(), 37u);
    EXPECT_TRUE(std::equal(keys.begin(), keys.end(), names.begin(), names.end()));
    EXPECT_EQ(keys.front(), "levelIndex");
    EXPECT_EQ(keys.back(), "localDataLastSaveTime");

    std::string error;
    std::vector<std::string> repairs;
    auto back = LocalData::FromJsonText(record.ToJsonText(), &error, &repairs);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, record);
    // The message after the check is evaluated only when the check fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE(repairs.empty()) << repairs.front();
    // A new player's record is clean too.
    EXPECT_TRUE(LocalData::FromJsonText(LocalData().ToJsonText(), &error, &repairs)) << error;
    EXPECT_TRUE(repairs.empty());
}

// A record that parses but is wrong is damaged (the loader then takes the
// backup): a key every record holds is missing, or a value has the wrong type
// or lies out of a range no clamp can mend.
TEST_F(LocalDataTest, ARecordThatParsesButIsWrongIsDamaged) {
    // The level of 4294967335 is 2^32 + 39: a reader that narrowed it to 32 bits before checking
    // would see the valid level 39. The whole float 39.0 is turned down as well, so the JSON type
    // counts and not just the value. Some fields can be mended on one side only: 2,000,000,000
    // hints are damage here, while -5 hints become 0 in the repair test.
    const struct Case {
        const char* name;
        std::function<void(nlohmann::ordered_json&)> change;
    } cases[] = {
        {"levelIndex misspelt",
         [](auto& j) {
             j["levelIndax"] = j["levelIndex"];
             j.erase("levelIndex");
         }},
        {"hintCount missing", [](auto& j) { j.erase("hintCount"); }},
        {"save stamp missing", [](auto& j) { j.erase("localDataLastSaveTime"); }},
        {"level as a text", [](auto& j) { j["levelIndex"] = "39"; }},
        {"level as a fraction", [](auto& j) { j["levelIndex"] = 39.5; }},
        {"level as a whole float", [](auto& j) { j["levelIndex"] = 39.0; }},
        {"level as an array", [](auto& j) { j["levelIndex"] = {39}; }},
        {"level as an object",
         [](auto& j) {
             // The JSON library takes a brace list of pairs that start with a string as an object,
             // so this is {"v": 39}, while {39} in the case above is an array of one number.
             j["levelIndex"] = {{"v", 39}};
         }},
        {"level null", [](auto& j) { j["levelIndex"] = nullptr; }},
        {"level a boolean", [](auto& j) { j["levelIndex"] = true; }},
        {"level past 32 bits", [](auto& j) { j["levelIndex"] = 4294967335LL; }},
        {"level past 64 bits", [](auto& j) { j["levelIndex"] = std::numeric_limits<std::uint64_t>::max(); }},
        {"level negative", [](auto& j) { j["levelIndex"] = -5; }},
        {"level past the last", [](auto& j) { j["levelIndex"] = 10'000'000; }},
        {"level at the 32-bit end", [](auto& j) { j["levelIndex"] = std::numeric_limits<std::int32_t>::max(); }},
        {"hints past their bound", [](auto& j) { j["hintCount"] = 2'000'000'000; }},
        {"shuffles at the 32-bit end", [](auto& j) { j["shuffleCount"] = std::numeric_limits<std::int32_t>::max(); }},
        {"wallpaper progress negative", [](auto& j) { j["basicWallpaperUnlockedIndex"] = -1; }},
        {"sound as a number", [](auto& j) { j["isSFXOn"] = 0; }},
        {"e-mail null", [](auto& j) { j["email"] = nullptr; }},
        {"a time as a text", [](auto& j) { j["installTime"] = "yesterday"; }},
        {"a time past 64 bits", [](auto& j) { j["installTime"] = std::numeric_limits<std::uint64_t>::max(); }},
        {"a list entry that is no number",
         [](auto& j) {
             j["newWallpaperIndexList"] = {4, "x"};
         }},
        {"the list as a number", [](auto& j) { j["newWallpaperIndexList"] = 4; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        std::vector<std::string> repairs;
        EXPECT_FALSE(LocalData::FromJsonText(TextWith(c.change), &error, &repairs));
        // Looking for this phrase, and not just for any error, keeps a case from passing because
        // its text failed for another reason.
        EXPECT_NE(error.find("the record is damaged"), std::string::npos) << error;
    }
}

// Values outside their range whose repair is plain are put right, and said so.
TEST_F(LocalDataTest, ValuesOutOfRangeAreRepairedWhereTheRepairIsPlain) {
    constexpr std::int64_t INT64_HIGH = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t INT64_LOW = std::numeric_limits<std::int64_t>::min();
    // Repairs take a few forms. A number past its bound goes to that bound: 7 keys become 3,
    // exclusive picture 9 becomes 6, wallpaper progress 80 becomes 65. A choice that does not
    // exist falls back to a default: wallpaper 80 to 0, show level 0 to -1, language "xx" to "en".
    // A time in the future becomes NOW and one far too early becomes 0. An unknown provider clears
    // the user id along with it, as the two only make sense as a pair.
    const struct Case {
        const char* name;
        std::function<void(nlohmann::ordered_json&)> change;
        std::function<bool(const LocalData&)> isRepaired;
    } cases[] = {
        {"a wallpaper without a picture", [](auto& j) { j["wallpaperIndex"] = 80; },
         [](const LocalData& r) { return r.wallpaperIndex == 0; }},
        {"a negative wallpaper", [](auto& j) { j["wallpaperIndex"] = -3; },
         [](const LocalData& r) { return r.wallpaperIndex == 0; }},
        {"wallpaper 110", [](auto& j) { j["wallpaperIndex"] = 110; },
         [](const LocalData& r) { return r.wallpaperIndex == 0; }},
        {"new-list entries without a picture or twice",
         [](auto& j) {
             // The first 12 and the 67 stay, in their order; 999 and -1 have no picture and the
             // second 12 is a repeat. 67 is accepted although wallpaper progress ends at 65, so
             // the two ranges are not the same.
             j["newWallpaperIndexList"] = {12, 999, 12, 67, -1};
         },
         [](const LocalData& r) {
             return r.newWallpaperIndexList == std::vector<std::int32_t>{12, 67};
         }},
        {"seven keys", [](auto& j) { j["keyCount"] = 7; }, [](const LocalData& r) { return r.keyCount == 3; }},
        {"negative hints", [](auto& j) { j["hintCount"] = -5; }, [](const LocalData& r) { return r.hintCount == 0; }},
        {"wallpaper progress past the last", [](auto& j) { j["basicWallpaperUnlockedIndex"] = 80; },
         [](const LocalData& r) { return r.basicWallpaperUnlockedIndex == 65; }},
        {"exclusive picture 9", [](auto& j) { j["exclusiveAdWallpaperIndex"] = 9; },
         [](const LocalData& r) { return r.exclusiveAdWallpaperIndex == 6; }},
        {"a show level that is no level", [](auto& j) { j["levelShowKey"] = 0; },
         [](const LocalData& r) { return r.levelShowKey == -1; }},
        {"a show level at the 32-bit end",
         [](auto& j) { j["levelShowIce"] = std::numeric_limits<std::int32_t>::max(); },
         [](const LocalData& r) { return r.levelShowIce == -1; }},
        {"a counter below zero", [](auto& j) { j["outOfMovesTipShowCount"] = -9; },
         [](const LocalData& r) { return r.outOfMovesTipShowCount == 0; }},
        {"sessions at the 64-bit end", [=](auto& j) { j["sessionCount"] = INT64_HIGH; },
         [](const LocalData& r) { return r.sessionCount == 1'000'000'000; }},
        {"a first session at the 64-bit start", [=](auto& j) { j["firstSessionTime"] = INT64_LOW; },
         [](const LocalData& r) { return r.firstSessionTime == 0; }},
        {"an install before the first release", [](auto& j) { j["installTime"] = 12345; },
         [](const LocalData& r) { return r.installTime == 0; }},
        {"a daily reward past 32 bits (the year 2106)", [](auto& j) { j["dailyRewardReceivedTime"] = 4294967296LL; },
         [](const LocalData& r) { return r.dailyRewardReceivedTime == NOW; }},
        {"a save stamp at the 64-bit end", [=](auto& j) { j["localDataLastSaveTime"] = INT64_HIGH; },
         [](const LocalData& r) { return r.localDataLastSaveTime == NOW; }},
        {"an unknown language", [](auto& j) { j["langCode"] = "xx"; },
         [](const LocalData& r) { return r.langCode == "en"; }},
        {"an unknown sign-in provider", [](auto& j) { j["authP"] = "zz"; },
         [](const LocalData& r) { return r.userID.empty() && r.authP.empty(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        std::vector<std::string> repairs;
        const auto record = LocalData::FromJsonText(TextWith(c.change), &error, &repairs);
        ASSERT_TRUE(record) << error;
        EXPECT_TRUE(c.isRepaired(*record));
        EXPECT_FALSE(repairs.empty()) << "a repair is reported";
        EXPECT_EQ(record->levelIndex, 39) << "the progress stays";
        // The mended record reads back clean.
        std::vector<std::string> again;
        // A repair must give a value that is itself in range. Otherwise each later load would mend
        // the record again, and the list of repairs would never become empty.
        const auto reread = LocalData::FromJsonText(record->ToJsonText(), &error, &again);
        ASSERT_TRUE(reread) << error;
        EXPECT_EQ(*reread, *record);
        EXPECT_TRUE(again.empty());
    }
}

// A record written before the later keys were added loads with their
// defaults; unknown keys are ignored.
TEST_F(LocalDataTest, AnOlderRecordWithoutTheLaterKeysLoadsWithTheirDefaults) {
    const nlohmann::ordered_json full = Player().ToJson();
    nlohmann::ordered_json older;
    for (const auto& [key, value] : full.items())
        if (LocalData::IsKeyAlwaysPresent(key)) older[key] = value;
    older["aKeyOfTomorrow"] = {1, 2};
    // The unknown key is counted too: 19 keys that are always present plus this one make 20, which
    // leaves 18 of the 37 keys to their defaults.
    ASSERT_EQ(older.size(), 20u);
    std::string error;
    std::vector<std::string> repairs;
    const auto record = LocalData::FromJsonText(older.dump(), &error, &repairs);
    ASSERT_TRUE(record) << error;
    EXPECT_TRUE(repairs.empty());
    EXPECT_EQ(record->levelIndex, 39);
    EXPECT_EQ(record->hintCount, 7);
    EXPECT_EQ(record->langCode, "de");
    // Player() sets the show level to 42 and gives the install time and the wallpaper list values
    // of their own, so these defaults prove that the missing keys were not filled from elsewhere.
    EXPECT_EQ(record->levelShowKey, -1);
    EXPECT_EQ(record->installTime, 0);
    EXPECT_TRUE(record->newWallpaperIndexList.empty());
    EXPECT_FALSE(record->isConsentDone);
}

TEST_F(LocalDataTest, TextThatIsNotAnObjectGivesNoRecord) {
    // Some of these are valid JSON of the wrong kind, such as a list, null, a number or a string.
    // Others do not parse: cut off, a comma before the closing brace, a byte that is not UTF-8, or
    // text after the object. Both kinds must give an error text as well as no record.
    for (const char* text : {"", "{", "[]", "null", "12", "\"state\"", "{\"levelIndex\": 3,}", "{\"a\":\"\xff\"}",
                             "\x00\x01", "{} trailing"}) {
        std::string error;
        EXPECT_FALSE(LocalData::FromJsonText(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST_F(LocalDataTest, InvalidUtf8InAStringIsReplacedWhenWritten) {
    LocalData record;
    // The byte 0xFF never occurs in valid UTF-8, and the JSON library throws on such a string by
    // default when writing, so one bad byte could stop the whole save. The writer puts U+FFFD in
    // its place, the bytes EF BF BD expected below; the rest of the string stays.
    record.email = "a\xff@b";
    std::string error;
    auto back = LocalData::FromJsonText(record.ToJsonText(), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->email, "a\xEF\xBF\xBD@b");
}

}  // namespace
