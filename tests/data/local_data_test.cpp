#include "data/local_data.h"

#include <gtest/gtest.h>

using Vandelorp::Data::LocalData;

TEST(LocalDataTest, WritesEveryFieldInRecordOrderAndReadsItBack) {
    LocalData record;
    record.levelIndex = 41;
    record.hintCount = -3;
    record.newWallpaperIndexList = {3, 67, 101};
    record.userID = "u-1";
    record.langCode = "th";
    record.isSFXOn = false;
    record.dailyRewardReceivedTime = 1'700'000'000'123;  // beyond 32 bits
    const auto json = record.ToJson();
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items()) keys.push_back(key);
    const auto names = LocalData::FieldNames();
    ASSERT_EQ(keys.size(), 37u);
    EXPECT_TRUE(std::equal(keys.begin(), keys.end(), names.begin(), names.end()));
    EXPECT_EQ(keys.front(), "levelIndex");
    EXPECT_EQ(keys.back(), "localDataLastSaveTime");

    std::string error;
    auto back = LocalData::FromJsonText(record.ToJsonText(), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, record);
}

TEST(LocalDataTest, MissingUnknownAndWronglyTypedKeysKeepDefaults) {
    std::vector<std::string> warnings;
    std::string error;
    auto record = LocalData::FromJsonText(R"({
        "levelIndex": "12", "hintCount": 7, "shuffleCount": 3.5, "keyCount": 4294967296,
        "isSFXOn": 0, "langCode": "de", "sessionCount": 9, "unknownKey": [1,2],
        "newWallpaperIndexList": [4, "x", 4, 5, null], "email": null })",
                                          &error, &warnings);
    ASSERT_TRUE(record) << error;
    EXPECT_EQ(record->levelIndex, 0);  // a string is not a level
    EXPECT_EQ(record->hintCount, 7);
    EXPECT_EQ(record->shuffleCount, 5);  // a fraction is not a count
    EXPECT_EQ(record->keyCount, 0);      // beyond 32 bits
    EXPECT_TRUE(record->isSFXOn);
    EXPECT_EQ(record->langCode, "de");
    EXPECT_EQ(record->sessionCount, 9);
    EXPECT_EQ(record->newWallpaperIndexList, (std::vector<std::int32_t>{4, 5}));
    EXPECT_EQ(record->email, "");
    // levelIndex, shuffleCount, keyCount, isSFXOn, email and two list entries.
    EXPECT_EQ(warnings.size(), 7u);
}

TEST(LocalDataTest, TextThatIsNotAnObjectGivesNoRecord) {
    for (const char* text : {"", "{", "[]", "null", "12", "\"state\"", "{\"levelIndex\": 3,}", "{\"a\":\"\xff\"}",
                             "\x00\x01", "{} trailing"}) {
        std::string error;
        EXPECT_FALSE(LocalData::FromJsonText(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(LocalDataTest, InvalidUtf8InAStringIsReplacedWhenWritten) {
    LocalData record;
    record.email = "a\xff@b";
    std::string error;
    auto back = LocalData::FromJsonText(record.ToJsonText(), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->email, "a\xEF\xBF\xBD@b");
}
