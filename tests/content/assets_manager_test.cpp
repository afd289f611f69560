// AssetsManager against the game's committed content and against damaged copies of it.
#include "content/assets_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/constants.h"
#include "engine/asset_catalogue.h"
#include "harness/temp_dir.h"

namespace fs = std::filesystem;
using Vandelorp::Content::AssetsManager;
using Vandelorp::Content::LoadResultPtr;
using Vandelorp::Engine::AssetCatalogue;
using Vandelorp::Utils::Constants;
using Vandelorp::Utils::RandomSource;

namespace {

// Built from the source folder given at compile time, so the tests do not depend on the working
// directory. Tests only read or copy from here; damage is done to copies in the temporary folder.
const fs::path REPO_ASSETS = fs::path(VANDELORP_SOURCE_DIR) / "assets";

struct Alert {
    std::string title, message, button;
};

// Binary mode keeps the bytes as they are, which the WebP file cut in half below needs. A missing
// file gives an empty text, and parsing that as JSON then throws.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteText(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a manager reads it.
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

// One manager over an assets folder, with a save folder of its own and its alerts recorded.
class Fixture {
public:
    // The manager gets pointers to members and lambdas that capture this, so a Fixture has to stay
    // at one address. The fixed default seed makes every run draw the same random orders.
    explicit Fixture(const fs::path& assetsRoot, const fs::path& saveDir, std::uint64_t seed = 7)
        : catalogue(assetsRoot, 2), random(seed), boardSizesFile((saveDir / "sdata" / "boardsizes.json").string()) {
        AssetsManager::Dependencies d;
        d.catalogue = &catalogue;
        d.showAlert = [this](const std::string& t, const std::string& m, const std::string& b) {
            alerts.push_back({t, m, b});
        };
        d.boardSizesFile = boardSizesFile;
        d.random = &random;
        // Reads the member at the time of the call, so a test can change exclusiveAdIndex after
        // Init and the next wallpaper load sees it.
        d.getExclusiveAdWallpaperIndex = [this] { return exclusiveAdIndex; };
        manager.Init(std::move(d));
    }

    // Runs the frame loop's part of the loads until the result is in.
    bool Finish(const LoadResultPtr& result) {
        // A load may need several rounds, because the work done in one Poll can start further
        // loads. The limit of 200 turns a load that never ends into a failed test instead of a
        // hang. A result that is already done skips the loop.
        for (int frame = 0; frame < 200 && !result->isDone; ++frame) {
            catalogue.WaitForLoads();
            catalogue.Poll();
        }
        EXPECT_TRUE(result->isDone);
        return result->isOk;
    }

    AssetCatalogue catalogue;
    RandomSource random;
    std::string boardSizesFile;
    int exclusiveAdIndex = 0;
    std::vector<Alert> alerts;
    // Declared last, so it is built after the catalogue, the random source and the alert list, and
    // destroyed before them. It holds pointers to them and must not outlive them.
    AssetsManager manager;
};

class AssetsManagerTest : public testing::Test {
protected:
    void SetUp() override {
        temp = Vandelorp::Testing::FreshTempDir("vandelorp_assets_manager_", false);
        // Only the save folder itself exists at first. Its sdata folder is left to whoever writes
        // the board-size file.
        fs::create_directories(temp / "save");
    }
    // Runs after the test body has ended, so each Fixture made there is already gone and no longer
    // uses these files.
    void TearDown() override { fs::remove_all(temp); }

    // A copy of the start-up content (levels, surprise icons, languages) to damage.
    fs::path CopyStartupAssets() {
        // The copy calls throw when a target file already exists, so a second copy within one test
        // needs temp/assets removed first.
        const fs::path root = temp / "assets";
        fs::create_directories(root);
        for (const char* part : {"LevelsConfig", "Languages"})
            fs::copy(REPO_ASSETS / part, root / part, fs::copy_options::recursive);
        fs::create_directories(root / "IconSetAtlases");
        for (const char* f : {"iconset-surprise.png", "iconset-surprise.json", "iconset-1.png", "iconset-1.json"})
            fs::copy_file(REPO_ASSETS / "IconSetAtlases" / f, root / "IconSetAtlases" / f);
        return root;
    }

    fs::path temp;
};

// A multiset ignores the order, which is random, but keeps how often each size occurs. A plain set
// would hide a lost or doubled entry.
std::multiset<std::pair<int, int>> SizesOf(const nlohmann::json& list) {
    std::multiset<std::pair<int, int>> out;
    for (const auto& e : list) out.insert({e[0].get<int>(), e[1].get<int>()});
    return out;
}

std::multiset<std::pair<int, int>> FreshMultiset() {
    std::multiset<std::pair<int, int>> out;
    // Each table row gives a size and how often it occurs, so a row with count 3 adds three equal
    // pairs. Over all rows this makes the hundred entries of a fresh list.
    for (const auto& [rows, cols, count] : AssetsManager::BOARD_SIZE_TABLE)
        for (int i = 0; i < count; ++i) out.insert({rows, cols});
    return out;
}

}  // namespace

TEST_F(AssetsManagerTest, InitialAssetsOfTheGameLoadWithEveryLanguageSharingOneKeySet) {
    Fixture f(REPO_ASSETS, temp / "save");
    ASSERT_TRUE(f.Finish(f.manager.LoadInitialAssets()));
    EXPECT_TRUE(f.alerts.empty());

    EXPECT_GE(f.manager.GetTotalFirstLevels(), 60);
    ASSERT_NE(f.manager.GetLevelObj(1), nullptr);
    EXPECT_TRUE(f.manager.GetLevelObj(1)->contains("gridSize"));
    EXPECT_EQ(f.manager.GetLevelObj(0), nullptr);
    // One past the last level gives null here and does not wrap round to level 1, unlike the icon
    // sets.
    EXPECT_EQ(f.manager.GetLevelObj(f.manager.GetTotalFirstLevels() + 1), nullptr);
    EXPECT_EQ(f.manager.GetSurpriseIconSetSpriteList().size(), 13u);

    std::set<std::string> keys;
    std::istringstream lines(ReadText(REPO_ASSETS / "Languages" / "keys.txt"));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) keys.insert(line);
    // A missing keys.txt reads as an empty text; this names that cause instead of letting each
    // language fail below.
    ASSERT_FALSE(keys.empty());
    const nlohmann::json& collection = f.manager.GetLanguageCollection();
    ASSERT_EQ(collection.size(), static_cast<std::size_t>(Constants::LANG_COUNT));
    for (const auto& code : Constants::LANG_CODES_ARRAY) {
        std::set<std::string> tableKeys;
        for (const auto& [k, v] : collection.at(std::string(code)).items()) tableKeys.insert(k);
        // Comparing whole sets finds both a key that a language lacks and one that only this
        // language has.
        EXPECT_EQ(tableKeys, keys) << code;
    }

    // English is current after loading; a missing key gives the empty text.
    EXPECT_EQ(f.manager.GetCurrentLanguage(), "en");
    EXPECT_EQ(f.manager.GetLanguageString("kNextPuzzle"), "Next Puzzle");
    EXPECT_EQ(f.manager.GetLanguageString("kNoSuchKey"), "");
    f.manager.SetCurrentLanguage("ja");
    // A text that differs and is not empty shows that the Japanese table is used, not English as a
    // fallback.
    EXPECT_NE(f.manager.GetLanguageString("kNextPuzzle"), "Next Puzzle");
    EXPECT_FALSE(f.manager.GetLanguageString("kNextPuzzle").empty());
    // A code without a table is accepted as current, but its texts are empty and do not fall back
    // to English.
    f.manager.SetCurrentLanguage("xx");
    EXPECT_EQ(f.manager.GetLanguageString("kNextPuzzle"), "");

    // A fresh board-size list was built and saved.
    EXPECT_EQ(SizesOf(f.manager.GetBoardSizesArray()), FreshMultiset());
    EXPECT_EQ(SizesOf(nlohmann::json::parse(ReadText(f.boardSizesFile))), FreshMultiset());
}

TEST_F(AssetsManagerTest, EveryIconSetLoadsWithItsSizeAndLevelsWrapAroundTheOrder) {
    Fixture f(REPO_ASSETS, temp / "save");
    // Goes one level past the number of sets to reach the wrap.
    for (int level = 1; level <= Constants::ICON_SET_COUNT + 1; ++level) {
        f.manager.ClearIconSetSprites();
        ASSERT_TRUE(f.Finish(f.manager.LoadIconSetSprites(level))) << level;
        // With 32 sets, level 32 gives 31 % 32 + 1 = 32 and level 33 gives 32 % 32 + 1 = 1.
        // Subtracting 1 first is what keeps the result within 1 to 32.
        const int set = (level - 1) % Constants::ICON_SET_COUNT + 1;
        EXPECT_EQ(f.manager.GetIconSetNum(), set);
        EXPECT_EQ(f.manager.GetIconSetSpriteList().size(), static_cast<std::size_t>(Constants::IconSetSize(set)));
        EXPECT_EQ(f.manager.GetIconSetSpriteList().front().GetName(), "icon-" + std::to_string(set) + "-1");
        EXPECT_FALSE(f.manager.GetIsLoadingIconSetSprites());
    }
    EXPECT_EQ(f.manager.GetPrevIconSetNum(), 32);  // level 33 came after level 32 ...
    EXPECT_EQ(f.manager.GetIconSetNum(), 1);       // ... and uses set 1 again
    EXPECT_TRUE(f.alerts.empty());
}

TEST_F(AssetsManagerTest, ARandomIconSetNeverRepeatsTheCurrentOne) {
    Fixture f(REPO_ASSETS, temp / "save", 12345);
    // Gives the manager a current set, so that the first random draw already has one to avoid.
    ASSERT_TRUE(f.Finish(f.manager.LoadIconSetSprites(5)));
    std::set<int> seen;
    for (int i = 0; i < 40; ++i) {
        const int before = f.manager.GetIconSetNum();
        f.manager.ClearIconSetSprites();
        // Level 0 asks for a random set. Clearing the sprites just before does not forget the
        // current number, otherwise the draw could not avoid it.
        ASSERT_TRUE(f.Finish(f.manager.LoadIconSetSprites(0)));
        EXPECT_NE(f.manager.GetIconSetNum(), before);
        EXPECT_EQ(f.manager.GetPrevIconSetNum(), before);
        seen.insert(f.manager.GetIconSetNum());
    }
    // Switching back and forth between two sets would pass the checks in the loop; more than ten
    // different sets in 40 draws rules that out.
    EXPECT_GT(seen.size(), 10u);
}

TEST_F(AssetsManagerTest, EveryWallpaperDecodesIntoAPortraitPicture) {
    Fixture f(REPO_ASSETS, temp / "save");
    std::vector<int> indices;
    for (int i = Constants::WALLPAPER_BASIC_MIN_INDEX; i <= Constants::WALLPAPER_EXCLUSIVE_BONUS_INDEX; ++i)
        indices.push_back(i);
    for (int i = Constants::WALLPAPER_EXTRA_MIN_INDEX; i <= Constants::WALLPAPER_EXTRA_MAX_INDEX; ++i)
        indices.push_back(i);
    for (int ad = 1; ad <= 6; ++ad) indices.push_back(-ad);  // the other exclusive-ad pictures
    for (int index : indices) {
        // Negative entries are a marker of this test only: -3 means index 67 with exclusive-ad
        // picture 3. The other indices are loaded with ad number 0.
        f.exclusiveAdIndex = index < 0 ? -index : 0;
        ASSERT_TRUE(f.Finish(f.manager.LoadWallpaperSprite(index < 0 ? 67 : index))) << index;
        const auto& sprite = f.manager.GetWallpaperSprite();
        ASSERT_TRUE(sprite.IsValid());
        EXPECT_EQ(sprite.GetWidth(), 1080);
        EXPECT_EQ(sprite.GetHeight(), 1920);
    }
    EXPECT_TRUE(f.alerts.empty());
    // The pool keeps its size after all these decodes. One picture of 1080 x 1920 takes 8294400
    // bytes of it.
    EXPECT_EQ(f.manager.GetBytePool().size(), AssetsManager::BYTE_POOL_SIZE);
}

// Indices 66 to 68 have names of their own, and the others tested use the number itself. The
// second argument shows up only in the name for 67.
TEST_F(AssetsManagerTest, WallpaperNamesFollowTheIndex) {
    EXPECT_EQ(AssetsManager::GetWallpaperAssetName(0, 2), "0");
    EXPECT_EQ(AssetsManager::GetWallpaperAssetName(65, 2), "65");
    EXPECT_EQ(AssetsManager::GetWallpaperAssetName(66, 2), "sign-in");
    EXPECT_EQ(AssetsManager::GetWallpaperAssetName(67, 2), "exclusive-ad-2");
    EXPECT_EQ(AssetsManager::GetWallpaperAssetName(68, 2), "exclusive-bundle");
    EXPECT_EQ(AssetsManager::GetWallpaperAssetName(104, 2), "104");
}

TEST_F(AssetsManagerTest, AWallpaperThatCannotBeLoadedKeepsTheOldOneAndAlerts) {
    const fs::path root = temp / "assets";
    fs::create_directories(root / "Wallpapers");
    fs::copy_file(REPO_ASSETS / "Wallpapers" / "3.bytes", root / "Wallpapers" / "3.bytes");
    WriteText(root / "Wallpapers" / "4.bytes", "RIFF....WEBPVP8 not really a picture");
    Fixture f(root, temp / "save");
    ASSERT_TRUE(f.Finish(f.manager.LoadWallpaperSprite(3)));
    // A copy, not a reference, since a reference would follow the manager's sprite and compare it
    // with itself.
    const auto before = f.manager.GetWallpaperSprite();

    // The two fail at different points: for 80 no bytes arrive at all, for 4 they arrive but are
    // refused by the decoder. The outcome must be the same.
    for (int index : {80, 4}) {  // no such asset; bytes that are no WebP picture
        // Without this the second round would count the first alert too.
        f.alerts.clear();
        EXPECT_FALSE(f.Finish(f.manager.LoadWallpaperSprite(index))) << index;
        ASSERT_EQ(f.alerts.size(), 1u);
        EXPECT_EQ(f.alerts[0].title, "Error");
        EXPECT_EQ(f.alerts[0].message, "Wallpaper asset failed to load.");
        EXPECT_EQ(f.alerts[0].button, "OK");
        EXPECT_TRUE(f.manager.GetWallpaperSprite() == before);
    }
}

TEST_F(AssetsManagerTest, EachStartupFailureStopsWithItsOwnAlert) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"config missing", [](const fs::path& r) { fs::remove(r / "LevelsConfig" / "first-levels.json"); },
         "Assets (config) failed to load."},
        {"config not an array", [](const fs::path& r) { WriteText(r / "LevelsConfig" / "first-levels.json", "{}"); },
         "Assets (config) failed to load."},
        {"surprise frames missing a sprite",
         [](const fs::path& r) {
             auto frames = nlohmann::json::parse(ReadText(r / "IconSetAtlases" / "iconset-surprise.json"));
             // The frame file stays valid JSON and the picture stays whole, so the load can fail
             // only because one of the 13 expected sprites has no frame.
             frames.erase("icon-surprise-13");
             WriteText(r / "IconSetAtlases" / "iconset-surprise.json", frames.dump());
         },
         "Assets (surprise) failed to load."},
        {"surprise picture missing",
         [](const fs::path& r) { fs::remove(r / "IconSetAtlases" / "iconset-surprise.png"); },
         "Assets (surprise) failed to load."},
        {"a language missing", [](const fs::path& r) { fs::remove(r / "Languages" / "th.json"); },
         "Assets (languages) failed to load."},
        {"a language not an object", [](const fs::path& r) { WriteText(r / "Languages" / "en.json", "[1, 2]"); },
         "Assets (languages) failed to load."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new copy, so the damage of one cannot cause the alert of the
        // next.
        fs::remove_all(temp / "assets");
        const fs::path root = CopyStartupAssets();
        // Damaged before the Fixture is built, so the catalogue never sees the whole content.
        c.damage(root);
        Fixture f(root, temp / "save");
        // Starts as true, so the check below passes only if the callback really ran and was given
        // false.
        bool callbackResult = true;
        EXPECT_FALSE(f.Finish(f.manager.LoadInitialAssets([&](bool ok) { callbackResult = ok; })));
        EXPECT_FALSE(callbackResult);
        // One alert exactly, so a failed step is neither reported twice nor followed by the alert
        // of another step.
        ASSERT_EQ(f.alerts.size(), 1u);
        EXPECT_EQ(f.alerts[0].title, "Error");
        EXPECT_EQ(f.alerts[0].message, c.message);
        EXPECT_EQ(f.alerts[0].button, "OK");
    }
}

TEST_F(AssetsManagerTest, AnIconSetThatFailsToLoadAlertsAndStaysLoading) {
    const fs::path root = CopyStartupAssets();  // holds set 1 only
    Fixture f(root, temp / "save");
    ASSERT_TRUE(f.Finish(f.manager.LoadIconSetSprites(1)));
    f.manager.ClearIconSetSprites();
    EXPECT_FALSE(f.Finish(f.manager.LoadIconSetSprites(2)));
    ASSERT_EQ(f.alerts.size(), 1u);
    EXPECT_EQ(f.alerts[0].message, "Assets (icon set) failed to load.");
    // A failed load does not end the loading state, so code that waits for this flag alone would
    // wait on. The result object is what tells that the load is over.
    EXPECT_TRUE(f.manager.GetIsLoadingIconSetSprites());
    // Set 1 was cleared before the request and is not brought back by the failure.
    EXPECT_TRUE(f.manager.GetIconSetSpriteList().empty());
}

TEST_F(AssetsManagerTest, ANewIconSetRequestReplacesOneStillRunning) {
    Fixture f(REPO_ASSETS, temp / "save");
    LoadResultPtr first = f.manager.LoadIconSetSprites(3);
    // No frame runs between the two requests, so the first is certain to be unfinished when the
    // second arrives.
    LoadResultPtr second = f.manager.LoadIconSetSprites(4);
    EXPECT_TRUE(f.Finish(second));
    EXPECT_TRUE(first->isDone);  // whoever waited for the replaced load is not left waiting
    // Done but not ok is the mark of a load that was dropped.
    EXPECT_FALSE(first->isOk);
    EXPECT_EQ(f.manager.GetIconSetNum(), 4);
    EXPECT_EQ(f.manager.GetIconSetSpriteList().size(), static_cast<std::size_t>(Constants::IconSetSize(4)));
    // Being replaced is no failure to the player, so it shows no alert, unlike a set that cannot
    // be loaded.
    EXPECT_TRUE(f.alerts.empty());
}

TEST_F(AssetsManagerTest, ClearingDuringALoadEndsThatLoad) {
    Fixture f(REPO_ASSETS, temp / "save");
    LoadResultPtr running = f.manager.LoadIconSetSprites(6);
    f.manager.ClearIconSetSprites();
    // Ended by the clear itself: no Poll has run since the request.
    EXPECT_TRUE(running->isDone);
    EXPECT_FALSE(running->isOk);
    EXPECT_FALSE(f.manager.GetIsLoadingIconSetSprites());
    // The catalogue may still be busy with the files of the dropped load. Running a frame shows
    // that sprites arriving late are not put into the cleared list and raise no alert.
    f.catalogue.WaitForLoads();
    f.catalogue.Poll();
    EXPECT_TRUE(f.manager.GetIconSetSpriteList().empty());
    EXPECT_TRUE(f.alerts.empty());
}

TEST_F(AssetsManagerTest, BoardSizeListIsConsumedSavedAndRenewedAfterAHundredLevels) {
    Fixture f(REPO_ASSETS, temp / "save");
    f.manager.LoadBoardSizes();
    // A copy of the whole order, kept because the list in the manager shrinks with the calls
    // below.
    const nlohmann::json firstOrder = f.manager.GetBoardSizesArray();
    const auto first = f.manager.GetBoardSize();
    // GetBoardSize only looks at the front entry; RemoveBoardSize is what uses it up and saves the
    // rest.
    EXPECT_EQ(first[0], firstOrder[0][0].get<int>());
    f.manager.RemoveBoardSize();
    auto saved = nlohmann::json::parse(ReadText(f.boardSizesFile));
    EXPECT_EQ(saved.size(), 99u);
    // The remaining 99 entries keep their order, so the file continues exactly where the list
    // stands.
    EXPECT_EQ(saved, nlohmann::json(firstOrder.begin() + 1, firstOrder.end()));

    // A half-used list survives a restart.
    {
        Fixture again(REPO_ASSETS, temp / "save");
        again.manager.LoadBoardSizes();
        EXPECT_EQ(again.manager.GetBoardSizesArray(), saved);
    }
    // 99 entries are left, so the last of these calls takes the hundredth level's size and finds
    // the list empty. That same call builds and saves the new one.
    for (int i = 0; i < 99; ++i) f.manager.RemoveBoardSize();
    const nlohmann::json renewed = f.manager.GetBoardSizesArray();
    EXPECT_EQ(SizesOf(renewed), FreshMultiset());
    // With the fixed seed this outcome is the same in each run, so the check cannot fail by
    // chance.
    EXPECT_NE(renewed, firstOrder);  // a new random order
    EXPECT_EQ(nlohmann::json::parse(ReadText(f.boardSizesFile)), renewed);
}

TEST_F(AssetsManagerTest, AnUnusableBoardSizeFileIsReplacedByAFreshList) {
    // The parser itself takes "[]" as a valid list, but the manager has no size to hand out from
    // it and so treats it like a damaged file.
    const std::vector<std::pair<const char*, std::string>> files = {
        {"not JSON", "[[7,4],[6,"},
        {"empty list", "[]"},
        {"a size larger than the board", "[[7,4],[99,3]]"},
        {"an odd cell count", "[[7,4],[5,5]]"},
        {"not a pair", "[[7,4],[8]]"},
    };
    for (const auto& [name, text] : files) {
        SCOPED_TRACE(name);
        Fixture f(REPO_ASSETS, temp / "save");
        // Written after the Fixture, which supplies the path, and before LoadBoardSizes reads it.
        WriteText(f.boardSizesFile, text);
        f.manager.LoadBoardSizes();
        // The usable [7,4] in front of a bad entry is not kept: one bad entry discards the whole
        // list, and the full hundred come back.
        EXPECT_EQ(SizesOf(f.manager.GetBoardSizesArray()), FreshMultiset());
        // The bad file is overwritten at once, so the next start reads a good list.
        EXPECT_EQ(SizesOf(nlohmann::json::parse(ReadText(f.boardSizesFile))), FreshMultiset());
    }
}

TEST_F(AssetsManagerTest, FontsCoverEveryLanguageWithItsFace) {
    Fixture f(REPO_ASSETS, temp / "save");
    ASSERT_TRUE(f.Finish(f.manager.LoadInitialAssets()));
    ASSERT_TRUE(f.manager.LoadFonts());
    using FT = Constants::FontType;
    for (FT t : {FT::ARIAL_UNICODE, FT::MUSEO_SANS_ROUNDED_300, FT::MUSEO_SANS_ROUNDED_900, FT::MUSEO_SANS_ROUNDED_1000,
                 FT::NOTO_SANS_BOLD})
        EXPECT_NE(f.manager.GetFontAsset(t), nullptr);
    // A value outside the font types gives null rather than some default face.
    EXPECT_EQ(f.manager.GetFontAsset(static_cast<FT>(9)), nullptr);

    for (const auto& codeView : Constants::LANG_CODES_ARRAY) {
        const std::string code(codeView);
        f.manager.SetCurrentLanguage(code);
        auto face = f.manager.GetFontAsset(Constants::IsUseUniFontLanguage(code) ? FT::ARIAL_UNICODE
                                                                                 : FT::MUSEO_SANS_ROUNDED_900);
        ASSERT_NE(face, nullptr);
        for (const auto& [key, value] : f.manager.GetLanguageCollection()[code].items()) {
            const std::string text = value.get<std::string>();
            // Decode UTF-8 and ask the face itself (not its fallbacks) for each character.
            for (std::size_t i = 0; i < text.size();) {
                const unsigned char c = static_cast<unsigned char>(text[i]);
                // The first byte tells the length: below 0x80 one byte, below 0xE0 two, below 0xF0
                // three, otherwise four. Reading text[i + k] stays in range because the language
                // parser has already refused texts that are not UTF-8.
                const int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
                // The mask keeps only the payload bits of the first byte: 0x1F for two bytes, 0x0F
                // for three, 0x07 for four. For C3 89 that leaves 3, and the loop below makes (3
                // << 6) | 9 = 0xC9.
                char32_t cp = len == 1 ? c : c & (0x3F >> (len - 1));
                for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
                i += static_cast<std::size_t>(len);
                if (cp == U' ' || cp == U'\n') continue;  // spaces and line breaks have no glyph
                EXPECT_TRUE(face->HasGlyph(cp)) << code << " " << key << " U+" << std::hex << static_cast<int>(cp);
            }
        }
    }
    f.manager.SetCurrentLanguage("zh");
    // With Chinese as the language, the font for texts and the one for the language screen are two
    // different objects, so one cannot stand in for the other.
    EXPECT_NE(f.manager.GetFontAsset(FT::ARIAL_UNICODE), f.manager.GetLanguageScreenFont());
    f.manager.SetCurrentLanguage("ar");
    EXPECT_TRUE(f.manager.GetIsCurrentLanguageRightToLeft());
    EXPECT_EQ(f.manager.GetCurrentScript(), "Arab");
    // Switching from Arabic to Thai shows that direction and script follow the current language
    // and do not stick.
    f.manager.SetCurrentLanguage("th");
    EXPECT_FALSE(f.manager.GetIsCurrentLanguageRightToLeft());
    EXPECT_EQ(f.manager.GetCurrentScript(), "Thai");
}

TEST_F(AssetsManagerTest, APictureCutShortKeepsTheOldWallpaper) {
    // Its header is whole, so the size is known and fits; only decoding finds the damage.
    const fs::path root = temp / "assets";
    fs::create_directories(root / "Wallpapers");
    fs::copy_file(REPO_ASSETS / "Wallpapers" / "3.bytes", root / "Wallpapers" / "3.bytes");
    const std::string picture = ReadText(REPO_ASSETS / "Wallpapers" / "5.bytes");
    // Unlike the made-up text in the earlier test, this starts as a real picture and gets past the
    // check that it is WebP at all.
    WriteText(root / "Wallpapers" / "5.bytes", picture.substr(0, picture.size() / 2));
    Fixture f(root, temp / "save");
    ASSERT_TRUE(f.Finish(f.manager.LoadWallpaperSprite(3)));
    const auto before = f.manager.GetWallpaperSprite();

    EXPECT_FALSE(f.Finish(f.manager.LoadWallpaperSprite(5)));
    ASSERT_EQ(f.alerts.size(), 1u);
    EXPECT_EQ(f.alerts[0].message, "Wallpaper asset failed to load.");
    // Decoding may already have started when the damage is found, yet the sprite shown before must
    // stay the same and usable.
    EXPECT_TRUE(f.manager.GetWallpaperSprite() == before);
    EXPECT_TRUE(f.manager.GetWallpaperSprite().IsValid());
}
