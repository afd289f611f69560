// The game's content: level configuration, board sizes, icon sets, languages,
// wallpaper and fonts.
#include "content/assets_manager.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <filesystem>
#include <optional>
#include <system_error>

#ifdef __linux__
#include <sys/mman.h>
#endif

#include "content/asset_parsers.h"
#include "core/log.h"
#include "engine/file_access.h"
#include "engine/freed_memory.h"
#include "engine/texture.h"

namespace Vandelorp::Content {

using Utils::Constants;
using Utils::Log;

namespace {

constexpr const char* ERROR_TITLE = "Error";
constexpr const char* OK_BUTTON = "OK";
constexpr const char* MESSAGE_CONFIG = "Assets (config) failed to load.";
constexpr const char* MESSAGE_SURPRISE = "Assets (surprise) failed to load.";
constexpr const char* MESSAGE_LANGUAGES = "Assets (languages) failed to load.";
constexpr const char* MESSAGE_ICON_SET = "Assets (icon set) failed to load.";
constexpr const char* MESSAGE_WALLPAPER = "Wallpaper asset failed to load.";

// Adds up the copies column of the table. It is constexpr so that the check below runs while
// compiling.
constexpr int BoardSizeTableTotal() {
    int total = 0;
    for (const auto& entry : AssetsManager::BOARD_SIZE_TABLE) total += entry[2];
    return total;
}
// 7+6+10+10+13+5+26+2+3+9+9 = 100. Changing a count in the table without changing
// BOARD_SIZE_LIST_LENGTH stops the build here.
static_assert(BoardSizeTableTotal() == AssetsManager::BOARD_SIZE_LIST_LENGTH);

// The sprites of an atlas: frames maps each name to its pixel rectangle.
bool SpritesFromAtlas(const std::string& framesText, Engine::SurfacePtr picture, const std::vector<std::string>& names,
                      std::vector<Engine::Sprite>& out, std::string& error) {
    // The index is parsed before the picture is turned into a texture, so a damaged index costs no
    // texture.
    const std::optional<std::map<std::string, AssetParsers::AtlasRect>> frames =
        AssetParsers::ParseAtlasIndex(framesText, nullptr);
    if (!frames) {
        error = "the atlas frames are not a JSON object";
        return false;
    }
    // The size has to be read now: release() below empties the pointer, and the rectangles are
    // checked against these bounds afterwards.
    const int width = picture ? picture->w : 0;
    const int height = picture ? picture->h : 0;
    // release() gives the surface up to Adopt, so nothing in this function frees it on any later
    // path.
    std::shared_ptr<Engine::Texture> texture = Engine::Texture::Adopt(picture.release(), &error);
    if (!texture) return false;
    // From here a missing or misplaced sprite returns false with out partly filled. Callers pass a
    // local list and drop it on failure, so half a set never reaches a member.
    out.clear();
    out.reserve(names.size());
    for (const std::string& name : names) {
        auto it = frames->find(name);
        if (it == frames->end()) {
            error = "sprite " + name + " is missing";
            return false;
        }
        const AssetParsers::AtlasRect& r = it->second;
        if (!r.FitsIn(width, height)) {
            error = "sprite " + name + " lies outside its atlas";
            return false;
        }
        // All sprites of one atlas are built on the same texture and differ in rectangle and name.
        // The order follows names, not the atlas index, so names[0] ends up as out[0].
        out.emplace_back(texture, SDL_Rect{r.x, r.y, r.w, r.h}, name);
    }
    return true;
}

}  // namespace

// What the callbacks of one load share. The caller gets result as a pointer to const, while onDone
// waits here until Finish takes it. The callbacks capture the shared pointer, which keeps the
// state alive from one step to the next.
struct AssetsManager::LoadState {
    std::shared_ptr<LoadResult> result = std::make_shared<LoadResult>();
    DoneFunction onDone;
};

// The callbacks capture this, so none may be delivered once the manager is gone. Icon-set loads
// keep their handles in a list of their own, hence the two loops.
AssetsManager::~AssetsManager() {
    for (Engine::AssetCatalogue::Handle& h : pendingHandles) h.Cancel();
    for (Engine::AssetCatalogue::Handle& h : iconSetSpritesAOHList) h.Cancel();
}

void AssetsManager::Init(Dependencies dependencies) {
    deps = std::move(dependencies);
    iconSetSpriteList.clear();
    iconSetSpritesAOHList.clear();
    surpriseIconSetSpriteList.clear();
    boardSizesArray = nlohmann::json::array();
    languageCollectionObj = nlohmann::json::object();
    // This points into languageCollectionObj, which the line above has just replaced, so the old
    // address must not be kept. Until SetCurrentLanguage finds a table, every text reads as empty.
    languageObj = nullptr;
    // Page-aligned and never written here: the system gives the pages only
    // when a wallpaper is decoded into them, and takes them back after.
    if (!bytePool) bytePool.reset(static_cast<std::uint8_t*>(std::aligned_alloc(POOL_PAGE_BYTES, BYTE_POOL_SIZE)));
    iconSetNum = 0;
    prevIconSetNum = 0;
    isLoadingIconSetSprites = false;
}

Utils::RandomSource& AssetsManager::Random() const {
    // Both the board-size shuffle and the choice of a random icon set draw from this source, so an
    // injected one governs both.
    return deps.random ? *deps.random : Utils::RandomSource::Shared();
}

// ---- asynchronous plumbing ------------------------------------------------------------

AssetsManager::LoadStatePtr AssetsManager::BeginLoad(DoneFunction onDone) {
    auto state = std::make_shared<LoadState>();
    state->onDone = std::move(onDone);
    return state;
}

// The result is filled in before onDone runs, so the callback and a routine polling the result see
// the same outcome. The function is moved into a local first, so what it captures is let go when
// this call returns, not when the last holder of the state goes.
void AssetsManager::Finish(const LoadStatePtr& state, bool isOk) {
    state->result->isDone = true;
    state->result->isOk = isOk;
    if (state->onDone) {
        DoneFunction done = std::move(state->onDone);
        done(isOk);
    }
}

// The detail goes to the log only; the player sees the plain message. The alert is requested
// before Finish, so it precedes whatever onDone(false) sets off.
void AssetsManager::Fail(const LoadStatePtr& state, const std::string& message, const std::string& detail) {
    Log::Error(message + (detail.empty() ? "" : " (" + detail + ")"));
    if (deps.showAlert) deps.showAlert(ERROR_TITLE, message, OK_BUTTON);
    Finish(state, false);
}

// Keeps the handle so that the destructor can cancel the load. Finished handles are dropped here,
// at the next request, which keeps the list from growing over a long session.
void AssetsManager::Track(Engine::AssetCatalogue::Handle handle) {
    std::erase_if(pendingHandles, [](const Engine::AssetCatalogue::Handle& h) { return !h.IsPending(); });
    pendingHandles.push_back(std::move(handle));
}

void AssetsManager::LoadAtlasSprites(const std::string& atlasPath, std::vector<std::string> names,
                                     std::function<void(std::vector<Engine::Sprite>, std::string)> done) {
    // Both halves are asked for at once; the catalogue delivers them in order.
    auto framesText = std::make_shared<Engine::TextAsset>();
    // The text callback only parks its result in framesText; all checking waits for the picture.
    // The shared pointer is needed because both callbacks run after this function has returned.
    Track(deps.catalogue->LoadTextAsync(atlasPath + ".json",
                                        [framesText](Engine::TextAsset text) { *framesText = std::move(text); }));
    // This callback relies on the text having been delivered already. Each path through it calls
    // done once, with either a full list or an empty one and the reason.
    Track(deps.catalogue->LoadImageAsync(atlasPath + ".png", [atlasPath, framesText, names = std::move(names),
                                                              done = std::move(done)](Engine::ImageAsset png) {
        std::vector<Engine::Sprite> sprites;
        // When both halves failed, the error of the index is the one reported.
        if (!framesText->isOk) return done({}, framesText->error);
        if (!png.isOk) return done({}, png.error);
        std::string error;
        if (!SpritesFromAtlas(framesText->value, std::move(png.value), names, sprites, error))
            return done({}, atlasPath + ": " + error);
        done(std::move(sprites), "");
    }));
}

// ---- initial assets ---------------------------------------------------------------------

LoadResultPtr AssetsManager::LoadInitialAssets(DoneFunction onDone) {
    // Each step starts the next from its own callback, and one state passes through them all. A
    // step that fails simply starts nothing further, so the load ends once: in Fail, or in the
    // Finish after the last language table.
    LoadStatePtr state = BeginLoad(std::move(onDone));
    LoadResultPtr result = state->result;
    LoadLevelsConfig(state);
    return result;
}

void AssetsManager::LoadLevelsConfig(const LoadStatePtr& state) {
    Track(deps.catalogue->LoadTextAsync(LEVELS_CONFIG_PATH, [this, state](Engine::TextAsset text) {
        if (!text.isOk) return Fail(state, MESSAGE_CONFIG, text.error);
        std::string error;
        std::optional<nlohmann::json> levels = AssetParsers::ParseLevelsConfig(text.value, &error);
        // A damaged configuration is treated like a missing one: the game cannot run levels from it.
        if (!levels) return Fail(state, MESSAGE_CONFIG, std::string(LEVELS_CONFIG_PATH) + ": " + error);
        // The members change only after the text has parsed, so a failed load leaves the previous
        // levels and their count as they were.
        firstLevelsObjArray = std::move(*levels);
        totalFirstLevels = static_cast<int>(firstLevelsObjArray.size());
        LoadSurpriseIcons(state);
    }));
}

void AssetsManager::LoadSurpriseIcons(const LoadStatePtr& state) {
    std::vector<std::string> names;
    // Gives "icon-surprise-1" to "icon-surprise-13"; the atlas must hold every one of them, or the
    // whole step fails.
    for (int i = 1; i <= SURPRISE_ICON_COUNT; ++i) names.push_back("icon-surprise-" + std::to_string(i));
    LoadAtlasSprites("IconSetAtlases/iconset-surprise", std::move(names),
                     [this, state](std::vector<Engine::Sprite> sprites, std::string error) {
                         // An empty list can stand for failure because thirteen names are asked
                         // for: a successful load never delivers none.
                         if (sprites.empty()) return Fail(state, MESSAGE_SURPRISE, error);
                         surpriseIconSetSpriteList = std::move(sprites);
                         LoadLanguages(state);
                     });
}

void AssetsManager::LoadLanguages(const LoadStatePtr& state) {
    // Every table is asked for at once, from the last code to the first; they
    // arrive in that order and the first failure ends the step.
    auto remaining = std::make_shared<int>(Constants::LANG_COUNT);
    // remaining and failed are shared by the callbacks of all the tables, which run after this
    // function has returned.
    auto failed = std::make_shared<bool>(false);
    for (int k = Constants::LANG_COUNT - 1; k >= 0; --k) {
        const std::string code(Constants::LANG_CODES_ARRAY[k]);
        Track(deps.catalogue->LoadTextAsync("Languages/" + code + ".json",
                                            [this, state, code, remaining, failed](Engine::TextAsset text) {
                                                // Tables that arrive after a failure are ignored.
                                                // Without this, a second bad table would raise
                                                // another alert and finish the same load again.
                                                if (*failed) return;
                                                std::string error = text.error;
                                                std::optional<nlohmann::json> table;
                                                if (text.isOk) {
                                                    table = AssetParsers::ParseLanguageTable(text.value, &error);
                                                    if (!table) error = code + ".json: " + error;
                                                }
                                                if (!table) {
                                                    *failed = true;
                                                    return Fail(state, MESSAGE_LANGUAGES, error);
                                                }
                                                // Tables stored before a later one fails stay in the
                                                // collection, although the load as a whole ends as
                                                // not loaded.
                                                languageCollectionObj[code] = std::move(*table);
                                                // Only the last table to arrive gets past this line.
                                                // With three tables the counter goes 2, 1, 0, and
                                                // the third delivery goes on to the steps below.
                                                if (--*remaining > 0) return;
                                                // By now every table is stored, so finding the
                                                // default one does not depend on the order of
                                                // arrival.
                                                SetCurrentLanguage(std::string(Constants::LANG_CODE_DEFAULT));
                                                // Runs synchronously and reports no failure: an
                                                // unreadable list is replaced by a fresh one, so it
                                                // cannot turn this load into a failed one.
                                                LoadBoardSizes();
                                                Finish(state, true);
                                            }));
    }
}

// ---- levels -------------------------------------------------------------------------------

const nlohmann::json* AssetsManager::GetLevelObj(int levelNum) const {
    return AssetParsers::GetLevelObj(firstLevelsObjArray, levelNum);
}

// ---- board sizes ----------------------------------------------------------------------------

void AssetsManager::LoadBoardSizes() {
    // Only a list that parses and is not empty is taken over. A missing file is not logged, since
    // there is none before the first save.
    Engine::FileReadResult file;
    if (!deps.boardSizesFile.empty())
        file = Engine::ReadRegularFile(deps.boardSizesFile, MAX_BOARD_SIZES_FILE_BYTES, Engine::FileLinks::REFUSE);
    if (!file.IsOk() && file.status != Engine::FileReadStatus::MISSING && !deps.boardSizesFile.empty())
        Log::Error("Error reading boardsizes text file - " + file.error);
    if (file.IsOk()) {
        std::string error;
        std::optional<nlohmann::json> list = AssetParsers::ParseBoardSizes(file.bytes, &error);
        // An empty list is read fine but holds nothing to play: a fresh one follows, without a complaint.
        if (list && !list->empty()) {
            boardSizesArray = std::move(*list);
            return;
        }
        if (!list) Log::Error("Error parsing boardsizes text file - " + error);
    }
    // Reached when there is no usable list. The fresh one is saved at once, so the next start
    // reads the same order instead of shuffling again; it replaces whatever the file held.
    BuildFreshBoardSizes();
    SaveBoardSizes();
}

void AssetsManager::BuildFreshBoardSizes() {
    // One queue for each table row, holding its copies: {7, 4, 7} becomes seven entries of 7 rows
    // by 4 columns.
    std::vector<std::deque<std::array<int, 2>>> queues;
    for (const auto& [rows, cols, count] : BOARD_SIZE_TABLE)
        queues.emplace_back(static_cast<std::size_t>(count), std::array<int, 2>{rows, cols});
    std::vector<std::array<int, 2>> list;
    // Takes one entry from each queue in turn until all are empty. The first two rounds give 11
    // entries each; the third gives 10, as 12 by 7 has only two copies. The largest count is 26,
    // so round 27 finds nothing and ends the loop.
    for (bool isAnyLeft = true; isAnyLeft;) {
        isAnyLeft = false;
        for (auto& q : queues) {
            if (q.empty()) continue;
            list.push_back(q.front());
            q.pop_front();
            isAnyLeft = true;
        }
    }
    Utils::RandomSource& random = Random();
    // A Fisher-Yates shuffle from the back: the entry drawn from the first n goes to position n -
    // 1 and stays there. With n = 100, p is 0 to 99 and position 99 is settled. The result also
    // depends on the starting order, so changing the rounds above changes the list a given random
    // sequence produces.
    for (int n = static_cast<int>(list.size()); n >= 2; --n) {
        const int p = random.Range(0, n);
        std::swap(list[static_cast<std::size_t>(p)], list[static_cast<std::size_t>(n - 1)]);
    }
    boardSizesArray = nlohmann::json::array();
    // Each entry becomes a two-element JSON array such as [7, 4], the form that GetBoardSize reads
    // by index and SaveBoardSizes writes out.
    for (const auto& [rows, cols] : list) boardSizesArray.push_back({rows, cols});
}

void AssetsManager::SaveBoardSizes() const {
    // Without a path the list lives in memory only.
    if (deps.boardSizesFile.empty()) return;
    // Written to a temporary file and renamed, so a crash mid-write never leaves half a list.
    const std::filesystem::path target(deps.boardSizesFile);
    std::error_code ec;
    // The error code overload keeps a failure here from throwing. It is not examined, because a
    // folder that could not be made shows up as a failed write just below.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    // A failed write is only logged: play goes on with the list in memory, and the next
    // RemoveBoardSize tries to save again.
    std::string error;
    if (!Engine::ReplaceFileAtomically(target.string(), boardSizesArray.dump(), error))
        Log::Error("Error writing boardsizes text file - " + error);
}

std::array<int, 2> AssetsManager::GetBoardSize() {
    // Covers a call made before any list was loaded. The list built here is not saved until
    // RemoveBoardSize runs.
    if (boardSizesArray.empty()) BuildFreshBoardSizes();
    // The entry is only read, so repeated calls give the same size until RemoveBoardSize drops it.
    const nlohmann::json& e = boardSizesArray.front();
    return {e[0].get<int>(), e[1].get<int>()};
}

void AssetsManager::RemoveBoardSize() {
    if (!boardSizesArray.empty()) boardSizesArray.erase(boardSizesArray.begin());
    // Refilling before the save means that neither the list nor the file is left empty: dropping
    // the last entry puts 100 new ones in its place. If the list was empty on entry, nothing is
    // dropped from the fresh one.
    if (boardSizesArray.empty()) BuildFreshBoardSizes();
    SaveBoardSizes();
}

// ---- icon sets ------------------------------------------------------------------------------

LoadResultPtr AssetsManager::LoadIconSetSprites(int levelNum, DoneFunction onDone) {
    LoadStatePtr state = BeginLoad(std::move(onDone));
    LoadResultPtr result = state->result;
    // A newer request replaces one still running, which ends as not loaded.
    CancelIconSetLoad();
    // The callback below captures this number and compares it with the member, which tells a
    // delivery of this load from one that has been replaced.
    const std::uint64_t generation = ++iconSetLoadGeneration;
    iconSetLoadState = state;

    isLoadingIconSetSprites = true;
    // Saved before iconSetNum changes below. It is the set last requested, whether or not its
    // sprites arrived.
    prevIconSetNum = iconSetNum;
    const auto& order = Constants::ICON_SET_ORDER_ARRAY;
    const int count = static_cast<int>(order.size());
    int setNum;
    if (levelNum != 0) {
        // Levels walk through the order and start over at its end. The second addition and
        // remainder keep k in range for negative numbers. With five sets, level 1 gives 0, level 6
        // gives 0 again, and level -1 gives (-2 + 5) % 5 = 3.
        const int k = ((levelNum - 1) % count + count) % count;
        setNum = order[static_cast<std::size_t>(k)];
    } else {
        // iconSetNum still holds the current set here, so leaving it out means that the same icons
        // never come twice in a row. The order must contain at least one other set to draw from.
        std::vector<int> others;
        for (int n : order)
            if (n != iconSetNum) others.push_back(n);
        setNum = others[static_cast<std::size_t>(Random().Range(0, static_cast<int>(others.size())))];
    }
    // The number changes with the request, not with the delivery: while the load runs,
    // GetIconSetNum already names the new set although its sprites are not there yet.
    iconSetNum = setNum;

    std::vector<std::string> names;
    // Set 3, for example, gives "icon-3-1", "icon-3-2" and so on up to the size of that set.
    for (int i = 1; i <= Constants::IconSetSize(setNum); ++i)
        names.push_back("icon-" + std::to_string(setNum) + "-" + std::to_string(i));
    const std::string atlas = "IconSetAtlases/iconset-" + std::to_string(setNum);
    auto framesText = std::make_shared<Engine::TextAsset>();
    // These handles stay out of pendingHandles so that CancelIconSetLoad can stop this load alone,
    // without touching languages or wallpapers.
    iconSetSpritesAOHList.push_back(deps.catalogue->LoadTextAsync(
        atlas + ".json", [framesText](Engine::TextAsset text) { *framesText = std::move(text); }));
    iconSetSpritesAOHList.push_back(deps.catalogue->LoadImageAsync(
        atlas + ".png", [this, state, generation, framesText, names, atlas](Engine::ImageAsset png) {
            // A delivery that has been replaced must leave the members alone, since they belong to
            // the newer load by now.
            if (generation != iconSetLoadGeneration) return Finish(state, false);
            // The handles and the running state are cleared before anything below can call onDone.
            // A callback that asks for the next set then finds no load running, and this one is
            // not finished a second time.
            iconSetSpritesAOHList.clear();
            iconSetLoadState.reset();
            std::vector<Engine::Sprite> sprites;
            // From here an empty error means that all is well so far; a failed index is reported
            // ahead of a failed picture.
            std::string error = !framesText->isOk ? framesText->error : (!png.isOk ? png.error : "");
            if (error.empty() && !SpritesFromAtlas(framesText->value, std::move(png.value), names, sprites, error))
                error = atlas + ": " + error;
            // On failure the set stays "loading": no level may start without its icons.
            if (!error.empty()) return Fail(state, MESSAGE_ICON_SET, error);
            iconSetSpriteList = std::move(sprites);
            // Cleared before Finish, because onDone may start another load, which sets the flag
            // again.
            isLoadingIconSetSprites = false;
            Finish(state, true);
            // A level boundary: the previous set's atlas (and what the last
            // level freed) goes back to the system.
            Engine::ReturnFreedMemoryToSystem();
        }));
    return result;
}

// Leaves isLoadingIconSetSprites to its callers: LoadIconSetSprites sets it for the new load, and
// ClearIconSetSprites clears it.
void AssetsManager::CancelIconSetLoad() {
    for (Engine::AssetCatalogue::Handle& h : iconSetSpritesAOHList) h.Cancel();
    iconSetSpritesAOHList.clear();
    // Makes a callback of the stopped load that still arrives fail the generation check.
    ++iconSetLoadGeneration;
    // The state leaves the member before Finish runs onDone, so a callback that gets back here
    // does not find the same load still running.
    if (LoadStatePtr running = std::move(iconSetLoadState)) {
        iconSetLoadState.reset();
        Finish(running, false);
    }
}

void AssetsManager::ClearIconSetSprites() {
    // Must be read before the cancel, which empties iconSetLoadState. After a failed load nothing
    // is running, so the loading flag is left as it is, and only a successful load clears it.
    const bool wasRunning = iconSetLoadState != nullptr;
    CancelIconSetLoad();
    if (wasRunning) isLoadingIconSetSprites = false;  // nothing is loading any more
    iconSetSpriteList.clear();
}

// ---- wallpaper ------------------------------------------------------------------------------

std::string AssetsManager::GetWallpaperAssetName(int index, int exclusiveAdWallpaperIndex) {
    // Only the exclusive-ad case uses the second argument. An ordinary index is its own name, so
    // 12 leads to "Wallpapers/12.bytes".
    switch (index) {
        case Constants::WALLPAPER_SIGN_IN_INDEX:
            return "sign-in";
        case Constants::WALLPAPER_EXCLUSIVE_AD_INDEX:
            return "exclusive-ad-" + std::to_string(exclusiveAdWallpaperIndex);
        case Constants::WALLPAPER_EXCLUSIVE_BONUS_INDEX:
            return "exclusive-bundle";
        default:
            return std::to_string(index);
    }
}

LoadResultPtr AssetsManager::LoadWallpaperSprite(int index, DoneFunction onDone) {
    LoadStatePtr state = BeginLoad(std::move(onDone));
    LoadResultPtr result = state->result;
    // The player's ad picture is looked up when the request is made, so a change while the bytes
    // are loading does not affect it.
    const int adIndex = deps.getExclusiveAdWallpaperIndex ? deps.getExclusiveAdWallpaperIndex() : 0;
    const std::string path = "Wallpapers/" + GetWallpaperAssetName(index, adIndex) + ".bytes";
    // An earlier request is not cancelled but outnumbered. If requests 1 and 2 overlap, the
    // delivery of 1 finds the member at 2 and ends as not loaded without touching the wallpaper.
    const std::uint64_t generation = ++wallpaperLoadGeneration;
    Track(deps.catalogue->LoadBytesAsync(path, [this, state, generation](Engine::BytesAsset bytes) {
        if (!bytes.isOk) return Fail(state, MESSAGE_WALLPAPER, bytes.error);
        // A later request has been made meanwhile: this picture is no longer wanted.
        if (generation != wallpaperLoadGeneration) return Finish(state, false);
        std::string error;
        if (!MakeWallpaper(bytes.value, error)) return Fail(state, MESSAGE_WALLPAPER, bytes.path + ": " + error);
        Finish(state, true);
    }));
    return result;
}

bool AssetsManager::MakeWallpaper(const std::vector<std::uint8_t>& bytes, std::string& error) {
    int width = 0, height = 0;
    // The picture is decoded in the scratch buffer first, so a picture that
    // turns out damaged leaves the current wallpaper in place.
    if (!bytePool) {
        error = "no memory for the decode buffer";
        return false;
    }
    const std::span<std::uint8_t> pool(bytePool.get(), BYTE_POOL_SIZE);
    const bool isDecoded = AssetParsers::DecodeWallpaperInto(bytes, pool, width, height, error);
    // What is in the buffer is needed only until it is copied below.
    struct ReleasePages {
        std::span<std::uint8_t> pool;
        ~ReleasePages() {
#ifdef __linux__
            ::madvise(pool.data(), pool.size(), MADV_DONTNEED);
#endif
        }
    } releasePages{pool};
    if (!isDecoded) return false;
    // The decoded rows lie packed at four bytes a pixel: a width of 1080 gives 4320 bytes a row.
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    // Only one wallpaper picture is held: the old one goes before the new one is made.
    wallpaperSprite = Engine::Sprite();
    // The old picture is already gone here, so a failure to make the surface or the texture leaves
    // an empty sprite, unlike a failed decode. The pixels are copied unchanged, so the decoder's
    // byte order has to match this format.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        error = std::string("no surface: ") + SDL_GetError();
        return false;
    }
    // Copied row by row because SDL may pad the rows of a surface, making pitch larger than
    // stride. At a width of 1080, row 2 starts at byte 8640 of the pool but at 2 * pitch in the
    // surface.
    for (int y = 0; y < height; ++y)
        std::memcpy(static_cast<uint8_t*>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch,
                    pool.data() + static_cast<std::size_t>(y) * stride, stride);
    std::shared_ptr<Engine::Texture> texture = Engine::Texture::Adopt(surface, &error);
    if (!texture) return false;
    wallpaperSprite = Engine::Sprite(texture, "Wallpaper");
    return true;
}

// ---- languages ------------------------------------------------------------------------------

void AssetsManager::SetCurrentLanguage(const std::string& code) {
    // The code is kept even when it has no table: texts then read as empty, while the font, script
    // and direction still follow the code.
    currentLanguage = code;
    auto it = languageCollectionObj.find(code);
    // Points into the collection instead of copying the table, so this has to be called again
    // whenever the collection is replaced.
    languageObj = it != languageCollectionObj.end() && it->is_object() ? &*it : nullptr;
}

std::string AssetsManager::GetLanguageString(const std::string& key) const {
    return languageObj ? AssetParsers::GetLanguageString(*languageObj, key) : "";
}

// ---- fonts ----------------------------------------------------------------------------------

bool AssetsManager::LoadFonts() {
    // Returns false so that each failing check can log, alert and leave in a single return
    // statement.
    auto fail = [this](const std::string& detail) {
        Log::Error("fonts failed to load (" + detail + ")");
        // Start-up asks again when the first load failed; the player is told once.
        if (deps.showAlert && !isFontsAlertShown)
            deps.showAlert(ERROR_TITLE, "Assets (fonts) failed to load.", OK_BUTTON);
        isFontsAlertShown = true;
        return false;
    };
    Engine::TextAsset manifestText = deps.catalogue->LoadText(FONTS_MANIFEST_PATH);
    if (!manifestText.isOk) return fail(manifestText.error);
    // With exceptions turned off, broken JSON gives a discarded value, which is not an object and
    // so fails the next check.
    const nlohmann::json manifest = nlohmann::json::parse(manifestText.value, nullptr, false);
    // contains() has to come first: the manifest is const, and operator[] on a const object must
    // not be given a missing key.
    if (!manifest.is_object() || !manifest.contains("faces") || !manifest["faces"].is_object())
        return fail(std::string(FONTS_MANIFEST_PATH) + " is not a font manifest");

    // Faces already read, by file name. Types or languages that name the same file share one face,
    // and the file is read once.
    std::map<std::string, std::shared_ptr<Engine::FontFace>> byFile;
    std::string error;
    auto face = [&](const nlohmann::json& fileName) -> std::shared_ptr<Engine::FontFace> {
        // Leaves error untouched, which is why a missing manifest entry ends in the generic "a
        // font type has no face" message.
        if (!fileName.is_string()) return nullptr;
        const std::string file = fileName.get<std::string>();
        if (auto it = byFile.find(file); it != byFile.end()) return it->second;
        Engine::BytesAsset bytes = deps.catalogue->LoadBytes("Fonts/" + file);
        if (!bytes.isOk) {
            error = bytes.error;
            return nullptr;
        }
        auto loaded = Engine::FontFace::FromBytes(file, std::move(bytes.value), 0, &error);
        if (loaded) byFile[file] = loaded;
        return loaded;
    };
    const nlohmann::json& faces = manifest["faces"];
    // A missing key yields a null JSON value, which face() turns into a null pointer. All five are
    // tried before the check below, so error then holds the last failure that set it.
    arialUnicodeFont = face(faces.value("ARIAL_UNICODE", nlohmann::json()));
    museoSansRounded300Font = face(faces.value("MUSEO_SANS_ROUNDED_300", nlohmann::json()));
    museoSansRounded900Font = face(faces.value("MUSEO_SANS_ROUNDED_900", nlohmann::json()));
    museoSansRounded1000Font = face(faces.value("MUSEO_SANS_ROUNDED_1000", nlohmann::json()));
    notoSansBoldFont = face(faces.value("NOTO_SANS_BOLD", nlohmann::json()));
    if (!arialUnicodeFont || !museoSansRounded300Font || !museoSansRounded900Font || !museoSansRounded1000Font ||
        !notoSansBoldFont)
        return fail(error.empty() ? "a font type has no face" : error);

    // Emptied so that a repeated call does not keep languages the manifest no longer names.
    unicodeFontByLanguage.clear();
    if (auto it = manifest.find("unicodeFaceByLanguage"); it != manifest.end() && it->is_object()) {
        for (const auto& [code, file] : it->items()) {
            std::shared_ptr<Engine::FontFace> f = face(file);
            if (!f) return fail(error);
            // A character a language's own face lacks falls back to the shared Unicode face.
            f->SetFallbacks({arialUnicodeFont});
            unicodeFontByLanguage[code] = f;
        }
    }
    // This face is optional: when it is absent or unreadable, the language screen uses the Unicode
    // face and the load still succeeds.
    languageScreenFont = manifest.contains("languageScreenFace") ? face(manifest["languageScreenFace"]) : nullptr;
    if (!languageScreenFont) languageScreenFont = arialUnicodeFont;
    // The rounded faces cover the Latin languages; anything else in a text
    // (a name, a symbol) is drawn from the Unicode face.
    for (const auto& f : {museoSansRounded300Font, museoSansRounded900Font, museoSansRounded1000Font, notoSansBoldFont})
        f->SetFallbacks({arialUnicodeFont});
    return true;
}

std::shared_ptr<Engine::FontFace> AssetsManager::GetFontAsset(Constants::FontType type) const {
    switch (type) {
        // The only type whose face depends on the language, so callers have to ask again after
        // SetCurrentLanguage.
        case Constants::FontType::ARIAL_UNICODE: {
            auto it = unicodeFontByLanguage.find(currentLanguage);
            return it != unicodeFontByLanguage.end() ? it->second : arialUnicodeFont;
        }
        case Constants::FontType::MUSEO_SANS_ROUNDED_300:
            return museoSansRounded300Font;
        case Constants::FontType::MUSEO_SANS_ROUNDED_900:
            return museoSansRounded900Font;
        case Constants::FontType::MUSEO_SANS_ROUNDED_1000:
            return museoSansRounded1000Font;
        case Constants::FontType::NOTO_SANS_BOLD:
            return notoSansBoldFont;
    }
    return nullptr;
}

// The language table decides both (core/language_table.h).
std::string AssetsManager::GetCurrentScript() const {
    // Goes by the language code alone, as does the direction below, so both answer even when no
    // table of texts is loaded.
    return std::string(Constants::LanguageScript(currentLanguage));
}

bool AssetsManager::GetIsCurrentLanguageRightToLeft() const {
    return Constants::IsRightToLeftLanguage(currentLanguage);
}

}  // namespace Vandelorp::Content
