// The language tables and the code that asks for their texts stay on one key
// set: assets/Languages/keys.txt. Every table holds exactly those keys with a
// non-empty text, a translated word is not left in English, and every key the
// game's sources ask AssetsManager::GetLanguageString for is in the list.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/asset_parsers.h"
#include "core/constants.h"
#include "harness/temp_dir.h"

namespace fs = std::filesystem;
using Vandelorp::Content::AssetParsers;
using Vandelorp::Utils::Constants;

namespace {

const fs::path SOURCE_DIR(VANDELORP_SOURCE_DIR);
const fs::path LANGUAGES_DIR = SOURCE_DIR / "assets" / "Languages";
// The game's source folders that show texts.
const std::vector<std::string> SOURCE_FOLDERS = {"app",         "board", "content", "data",    "dialogs",
                                                 "game_screen", "menus", "rooms",   "services"};
// Texts that stay the same in every language (names, brands), as (language, key).
// Empty today: every word the game shows is translated.
const std::set<std::pair<std::string, std::string>> SAME_AS_ENGLISH_ALLOWED = {};

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The key list, one key a line; duplicates are reported in *duplicates.
std::set<std::string> ReadKeyList(const fs::path& p, std::vector<std::string>* duplicates) {
    std::set<std::string> keys;
    std::istringstream lines(ReadText(p));
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (!keys.insert(line).second) duplicates->push_back(line);
    }
    return keys;
}

// The keys the sources under root name as string literals, with the file and
// line of each: a literal passed straight to GetLanguageString, or one held in
// a constant whose name ends in TEXT_KEY (the screens' habit for keys used in
// more than one place). Keys built at run time (a prefix plus a number, a key
// picked from a table or a variable) cannot be seen here; only literal keys
// are checked.
std::map<std::string, std::vector<std::string>> LiteralKeysUsed(const fs::path& root,
                                                                const std::vector<std::string>& folders) {
    static const std::regex CALL(
        R"re((?:GetLanguageString\s*\(\s*|\b\w*TEXT_KEY\s*=\s*)"((?:[^"\\]|\\.)*)"(?:\s*\)|\s*;))re");
    std::map<std::string, std::vector<std::string>> used;
    for (const std::string& folder : folders) {
        if (!fs::is_directory(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            const std::string text = ReadText(entry.path());
            if (text.find("GetLanguageString") == std::string::npos && text.find("TEXT_KEY") == std::string::npos)
                continue;
            for (auto it = std::sregex_iterator(text.begin(), text.end(), CALL); it != std::sregex_iterator(); ++it) {
                const auto line = 1 + std::count(text.begin(), text.begin() + it->position(0), '\n');
                used[(*it)[1].str()].push_back(fs::relative(entry.path(), root).string() + ":" + std::to_string(line));
            }
        }
    }
    return used;
}

// A text that is a word: at least two letters (ASCII or any non-ASCII character).
bool IsWords(const std::string& text) {
    return std::count_if(text.begin(), text.end(), [](char c) {
               return std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80;
           }) >= 2;
}

class LanguageKeysTest : public testing::Test {
protected:
    void SetUp() override {
        std::vector<std::string> duplicates;
        keys = ReadKeyList(LANGUAGES_DIR / "keys.txt", &duplicates);
        EXPECT_TRUE(duplicates.empty()) << "keys.txt lists twice: " << testing::PrintToString(duplicates);
        ASSERT_FALSE(keys.empty());
        for (const auto& entry : fs::directory_iterator(LANGUAGES_DIR)) {
            if (entry.path().extension() != ".json") continue;
            std::string error;
            auto table = AssetParsers::ParseLanguageTable(ReadText(entry.path()), &error);
            ASSERT_TRUE(table) << entry.path() << ": " << error;
            tables[entry.path().stem().string()] = std::move(*table);
        }
    }

    std::set<std::string> keys;
    std::map<std::string, nlohmann::json> tables;  // language code -> table
};

}  // namespace

TEST_F(LanguageKeysTest, EveryLanguageHasATableWithExactlyTheListedKeysAndNoEmptyText) {
    std::set<std::string> codes;
    for (const auto& code : Constants::LANG_CODES_ARRAY) codes.insert(std::string(code));
    std::set<std::string> tableCodes;
    for (const auto& [code, table] : tables) tableCodes.insert(code);
    EXPECT_EQ(tableCodes, codes);

    for (const auto& [code, table] : tables) {
        SCOPED_TRACE(code);
        std::vector<std::string> extra, missing, empty;
        for (const auto& [key, value] : table.items()) {
            if (!keys.count(key)) extra.push_back(key);
            if (!value.is_string() || value.get<std::string>().find_first_not_of(" \t\n") == std::string::npos)
                empty.push_back(key);
        }
        for (const std::string& key : keys)
            if (!table.contains(key)) missing.push_back(key);
        EXPECT_TRUE(extra.empty()) << "not in keys.txt: " << testing::PrintToString(extra);
        EXPECT_TRUE(missing.empty()) << "missing: " << testing::PrintToString(missing);
        EXPECT_TRUE(empty.empty()) << "no text: " << testing::PrintToString(empty);
    }
}

TEST_F(LanguageKeysTest, WordsAreTranslatedRatherThanLeftInEnglish) {
    ASSERT_TRUE(tables.count("en"));
    const nlohmann::json& english = tables.at("en");
    for (const auto& [code, table] : tables) {
        if (code == "en") continue;
        std::vector<std::string> untranslated;
        for (const auto& [key, value] : table.items()) {
            auto en = english.find(key);
            if (en == english.end() || !en->is_string() || !value.is_string()) continue;
            const std::string text = en->get<std::string>();
            if (value.get<std::string>() == text && IsWords(text) && !SAME_AS_ENGLISH_ALLOWED.count({code, key}))
                untranslated.push_back(key);
        }
        EXPECT_TRUE(untranslated.empty())
            << code << " repeats the English text of " << testing::PrintToString(untranslated);
    }
}

TEST_F(LanguageKeysTest, EveryKeyTheCodeAsksForIsListed) {
    const auto used = LiteralKeysUsed(SOURCE_DIR, SOURCE_FOLDERS);
    // The screens and dialogs ask for texts: finding none means the scan looks in the wrong place.
    EXPECT_FALSE(used.empty());
    std::vector<std::string> unlisted;
    for (const auto& [key, places] : used)
        if (!keys.count(key)) unlisted.push_back(key + " (" + places.front() + ")");
    EXPECT_TRUE(unlisted.empty()) << "asked for but not in keys.txt: " << testing::PrintToString(unlisted);
}

TEST(LanguageKeysScanTest, FindsLiteralKeysInEveryCallFormAndNothingElse) {
    const fs::path root = Vandelorp::Testing::FreshTempDir("vandelorp_language_keys_", false);
    fs::create_directories(root / "dialogs" / "deeper");
    fs::create_directories(root / "elsewhere");
    std::ofstream(root / "dialogs" / "a.cpp") << "title->SetText(assetsManager.GetLanguageString(\"kPaused\"));\n"
                                                 "label.SetText(assets->GetLanguageString( \"kResume\" ));\n"
                                                 "auto t = GetLanguageString(\n        \"no_thanks\");\n"
                                                 "auto d = GetLanguageString(\"kReward\" + std::to_string(n));\n"
                                                 "auto v = GetLanguageString(key);\n"
                                                 "static constexpr const char* TITLE_TEXT_KEY = \"kLangSelect\";\n"
                                                 "static constexpr const char* ICON_KEY = \"icon-1\";\n";
    std::ofstream(root / "dialogs" / "deeper" / "b.h")
        << "inline std::string T(A& a) { return a.GetLanguageString(\"kInHeader\"); }\n";
    std::ofstream(root / "dialogs" / "notes.txt") << "GetLanguageString(\"kNotSource\")\n";
    std::ofstream(root / "elsewhere" / "c.cpp") << "GetLanguageString(\"kOtherFolder\")\n";

    const auto used = LiteralKeysUsed(root, {"dialogs", "menus"});
    std::set<std::string> found;
    for (const auto& [key, places] : used) found.insert(key);
    EXPECT_EQ(found, (std::set<std::string>{"kPaused", "kResume", "no_thanks", "kLangSelect", "kInHeader"}));
    EXPECT_EQ(used.at("no_thanks").front(), fs::path("dialogs/a.cpp").string() + ":3");
    fs::remove_all(root);
}
