// The game's content: the hand-made level configuration, the board-size list
// of later levels (kept in boardsizes.json), the current and the surprise icon
// sets, the language tables, the current wallpaper and the five font faces,
// loaded through the asset catalogue and completed on the frame thread.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

#include "content/asset_parsers.h"
#include "core/constants.h"
#include "core/random_source.h"
#include "engine/asset_catalogue.h"
#include "engine/font_face.h"
#include "engine/sprite.h"

namespace Vandelorp::Content {

// The outcome of an asynchronous load: isDone turns true on the frame thread,
// then isOk tells whether it succeeded. Routines wait with
// co_await WaitUntil([r] { return r->isDone; }).
struct LoadResult {
    bool isDone = false;
    bool isOk = false;
};
using LoadResultPtr = std::shared_ptr<const LoadResult>;

class AssetsManager {
public:
    using AlertFunction =
        std::function<void(const std::string& title, const std::string& message, const std::string& buttonTitle)>;
    using DoneFunction = std::function<void(bool isOk)>;

    struct Dependencies {
        Engine::AssetCatalogue* catalogue = nullptr;
        AlertFunction showAlert;                // native alert of the app layer
        std::string boardSizesFile;             // LOCAL_FILE_PATH_BOARD_SIZES
        Utils::RandomSource* random = nullptr;  // null: the shared source
        // The player's exclusiveAdWallpaperIndex (which picture wallpaper 67 is); null: 0.
        std::function<int()> getExclusiveAdWallpaperIndex;
    };

    static constexpr std::size_t BYTE_POOL_SIZE = AssetParsers::WALLPAPER_POOL_SIZE;
    // The decode buffer is a whole number of pages (4000), so it can be handed back to the system.
    static constexpr std::size_t POOL_PAGE_BYTES = 4096;
    static_assert(BYTE_POOL_SIZE % POOL_PAGE_BYTES == 0);
    static constexpr int SURPRISE_ICON_COUNT = 13;
    static constexpr int BOARD_SIZE_LIST_LENGTH = 100;
    // A list of 100 sizes takes under 1 KB; a bigger file than this is not one.
    static constexpr std::size_t MAX_BOARD_SIZES_FILE_BYTES = 256 * 1024;
    // A fresh board-size list: (rows, cols, copies), in table order.
    // clang-format off
    static constexpr std::array<std::array<int, 3>, 11> BOARD_SIZE_TABLE{{
        {7, 4, 7}, {6, 5, 6}, {8, 4, 10}, {9, 4, 10}, {8, 5, 13}, {10, 5, 5},
        {9, 6, 26}, {12, 7, 2}, {14, 8, 3}, {8, 6, 9}, {8, 7, 9}}};
    // clang-format on
    static constexpr const char* LEVELS_CONFIG_PATH = "LevelsConfig/first-levels.json";
    static constexpr const char* FONTS_MANIFEST_PATH = "Fonts/fonts.json";

    AssetsManager() = default;
    // Cancels every load still waiting to be delivered.
    ~AssetsManager();
    AssetsManager(const AssetsManager&) = delete;
    AssetsManager& operator=(const AssetsManager&) = delete;

    // Caches the catalogue, the alert and the save-file path; empty lists, an
    // empty board-size list and language collection, the scratch buffer;
    // icon set 0, not loading.
    void Init(Dependencies dependencies);

    // Levels configuration, surprise icons, languages and board sizes, in that
    // order, stopping with false at the first failure (start-up step 5).
    LoadResultPtr LoadInitialAssets(DoneFunction onDone = {});

    // The configuration of level levelNum (1-based), or null past the
    // configured levels or when that element is not an object.
    const nlohmann::json* GetLevelObj(int levelNum) const;
    int GetTotalFirstLevels() const { return totalFirstLevels; }

    // The board-size list: [rows, cols] of its first entry; RemoveBoardSize
    // drops it (a fresh list follows the last) and saves the list.
    void LoadBoardSizes();
    std::array<int, 2> GetBoardSize();
    void RemoveBoardSize();
    const nlohmann::json& GetBoardSizesArray() const { return boardSizesArray; }

    // The icon set of level levelNum (a random other set for 0), replacing
    // the current one; callers clear the current sprites first.
    LoadResultPtr LoadIconSetSprites(int levelNum, DoneFunction onDone = {});
    void ClearIconSetSprites();
    const std::vector<Engine::Sprite>& GetIconSetSpriteList() const { return iconSetSpriteList; }
    const std::vector<Engine::Sprite>& GetSurpriseIconSetSpriteList() const { return surpriseIconSetSpriteList; }
    int GetIconSetNum() const { return iconSetNum; }
    int GetPrevIconSetNum() const { return prevIconSetNum; }
    bool GetIsLoadingIconSetSprites() const { return isLoadingIconSetSprites; }

    // Replaces the wallpaper with picture `index` (the old one stays on failure).
    LoadResultPtr LoadWallpaperSprite(int index, DoneFunction onDone = {});
    const Engine::Sprite& GetWallpaperSprite() const { return wallpaperSprite; }
    // The asset name of a wallpaper index ("12", "sign-in", "exclusive-ad-3", "exclusive-bundle").
    static std::string GetWallpaperAssetName(int index, int exclusiveAdWallpaperIndex);

    void SetCurrentLanguage(const std::string& code);
    const std::string& GetCurrentLanguage() const { return currentLanguage; }
    // The current table's text for key; empty when the key or the table is missing.
    std::string GetLanguageString(const std::string& key) const;
    const nlohmann::json& GetLanguageCollection() const { return languageCollectionObj; }

    // Reads Fonts/fonts.json and the faces it names (synchronously: the splash
    // needs its font at once). False, after an "Error" alert, when a face
    // cannot be read.
    bool LoadFonts();
    // The face of that type; ARIAL_UNICODE is the current language's Unicode
    // face. Null for other values or before LoadFonts.
    std::shared_ptr<Engine::FontFace> GetFontAsset(Utils::Constants::FontType type) const;
    // The face the language screen shows all language names in.
    std::shared_ptr<Engine::FontFace> GetLanguageScreenFont() const { return languageScreenFont; }
    // Text shaping of the current language: ISO 15924 script ("Latn", "Arab", ...) and
    // whether it is written right to left, from the language table. The one
    // answer to the direction every screen mirrors its rows and lists by.
    std::string GetCurrentScript() const;
    bool GetIsCurrentLanguageRightToLeft() const;

    // The scratch buffer pictures are decoded in (allocated once by Init, its
    // pages untouched until a picture is decoded in it).
    std::span<const std::uint8_t> GetBytePool() const { return {bytePool.get(), bytePool ? BYTE_POOL_SIZE : 0}; }

private:
    struct LoadState;
    using LoadStatePtr = std::shared_ptr<LoadState>;

    LoadStatePtr BeginLoad(DoneFunction onDone);
    void Finish(const LoadStatePtr& state, bool isOk);
    void Fail(const LoadStatePtr& state, const std::string& message, const std::string& detail);
    void Track(Engine::AssetCatalogue::Handle handle);

    void LoadLevelsConfig(const LoadStatePtr& state);
    void LoadSurpriseIcons(const LoadStatePtr& state);
    void LoadLanguages(const LoadStatePtr& state);
    // Loads an atlas (json + png) and hands its sprites, in name order, to done; an empty list on failure.
    void LoadAtlasSprites(const std::string& atlasPath, std::vector<std::string> names,
                          std::function<void(std::vector<Engine::Sprite>, std::string error)> done);
    bool MakeWallpaper(const std::vector<std::uint8_t>& bytes, std::string& error);
    // Stops a running icon-set load; its result ends as not loaded.
    void CancelIconSetLoad();

    void BuildFreshBoardSizes();
    void SaveBoardSizes() const;
    Utils::RandomSource& Random() const;

    Dependencies deps;
    std::vector<Engine::AssetCatalogue::Handle> pendingHandles;

    std::shared_ptr<Engine::FontFace> arialUnicodeFont, museoSansRounded300Font, museoSansRounded900Font,
        museoSansRounded1000Font, notoSansBoldFont, languageScreenFont;
    std::map<std::string, std::shared_ptr<Engine::FontFace>> unicodeFontByLanguage;

    std::vector<Engine::Sprite> iconSetSpriteList;
    std::vector<Engine::AssetCatalogue::Handle> iconSetSpritesAOHList;
    int iconSetNum = 0;
    int prevIconSetNum = 0;
    bool isLoadingIconSetSprites = false;
    bool isFontsAlertShown = false;  // a second try after a failure logs, but alerts no more
    std::uint64_t iconSetLoadGeneration = 0;
    LoadStatePtr iconSetLoadState;  // the icon-set load still running, if any

    nlohmann::json firstLevelsObjArray = nlohmann::json::array();
    int totalFirstLevels = 0;
    nlohmann::json boardSizesArray = nlohmann::json::array();
    std::vector<Engine::Sprite> surpriseIconSetSpriteList;
    struct PoolFree {
        void operator()(std::uint8_t* p) const { std::free(p); }
    };
    std::unique_ptr<std::uint8_t, PoolFree> bytePool;
    Engine::Sprite wallpaperSprite;
    std::uint64_t wallpaperLoadGeneration = 0;
    nlohmann::json languageCollectionObj = nlohmann::json::object();
    const nlohmann::json* languageObj = nullptr;
    std::string currentLanguage;
};

}  // namespace Vandelorp::Content
