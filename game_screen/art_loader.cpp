/*
 * Turns the game's sprite atlases into the pictures that the board and the game screen draw. Each
 * loader reads its atlases into name-to-sprite maps, then copies sprites out by name through a
 * SpriteTable, which gathers the names it can't find instead of stopping. An unreadable atlas ends
 * the load at once, while missing sprites are reported together at the end, after the rest of the
 * art has been filled in.
 */
#include "game_screen/art_loader.h"

#include "core/special_tiles.h"
#include "dialogs/atlas_reader.h"
#include "engine/asset_catalogue.h"

namespace Vandelorp::GameScreen {

using Engine::Sprite;

namespace {

// Looks one sprite up; a missing one is added to `missing`.
class SpriteTable {
public:
    // Keeps a reference, not a copy, so the map must outlive the table.
    explicit SpriteTable(const std::map<std::string, Sprite>& s) : sprites(s) {}
    Sprite Get(const std::string& name) {
        auto it = sprites.find(name);
        if (it != sprites.end()) return it->second;
        missing += (missing.empty() ? "" : ", ") + name;
        // The caller gets a default Sprite and carries on; the failure shows only in `missing`.
        return {};
    }
    std::vector<Sprite> Frames(const std::string& prefix) {
        std::vector<Sprite> frames;
        // Numbering must start at 0 without gaps: with "fx-fire-0", "fx-fire-1" and "fx-fire-3"
        // the result is two frames.
        for (int i = 0;; ++i) {
            auto it = sprites.find(prefix + std::to_string(i));
            if (it == sprites.end()) break;
            frames.push_back(it->second);
        }
        if (frames.empty()) missing += (missing.empty() ? "" : ", ") + prefix + "0";
        return frames;
    }
    std::string missing;

private:
    const std::map<std::string, Sprite>& sprites;
};

}  // namespace

bool ArtLoader::LoadAtlas(const Engine::AssetCatalogue& catalogue, const std::string& path,
                          std::map<std::string, Sprite>& sprites, std::string& error) {
    // One reader for every atlas of the game, so each index is checked alike
    // (text coordinates refused, rectangles inside the picture without overflow).
    return DialogsScreen::AtlasReader::Read(catalogue, path, sprites, error);
}

bool ArtLoader::LoadBoardArt(const Engine::AssetCatalogue& catalogue, Board::BoardArt& art, std::string& error) {
    std::map<std::string, Sprite> sprites;
    if (!LoadAtlas(catalogue, TILES_ATLAS, sprites, error)) return false;
    // Goes into the same map as the tiles, because the one table below looks up names from both
    // atlases.
    if (!LoadAtlas(catalogue, EFFECTS_ATLAS, sprites, error)) return false;
    SpriteTable t(sprites);
    art.tileFace = t.Get("tile-face");
    art.tileSelected = t.Get("tile-selected");
    art.tileHint = t.Get("tile-hint");
    art.tileSpecialOutline = t.Get("tile-special-outline");
    for (const Utils::SpecialTile& tile : Utils::SpecialTiles::ALL) {
        const std::string name(tile.art);
        // For an animated tile the art name is a prefix completed by the frame number; otherwise
        // it is the whole sprite name and gives a list of one.
        art.SetSpecialFrames(tile.type, tile.isAnimated ? t.Frames(name) : std::vector<Sprite>{t.Get(name)});
    }
    art.star = t.Get("star");
    art.explosionFrames = t.Frames("fx-explosion-");
    art.fireFrames = t.Frames("fx-fire-");
    art.lightningEffectFrames = t.Frames("fx-lightning-");
    if (!t.missing.empty()) {
        error = "the board's atlases lack " + t.missing;
        return false;
    }
    return true;
}

bool ArtLoader::LoadGameScreenArt(const Engine::AssetCatalogue& catalogue, GameScreenArt& art, std::string& error) {
    std::map<std::string, Sprite> sprites;
    if (!LoadAtlas(catalogue, GAME_SCREEN_ATLAS, sprites, error)) return false;
    std::map<std::string, Sprite> tiles;
    if (!LoadAtlas(catalogue, TILES_ATLAS, tiles, error)) return false;
    SpriteTable t(sprites);
    art.dashPause = t.Get("dash-pause");
    art.dashCustomize = t.Get("dash-customize");
    art.dashChest = t.Get("dash-chest");
    art.dashShuffle = t.Get("dash-shuffle");
    art.dashHint = t.Get("dash-hint");
    art.keyVacant = t.Get("dash-key-vacant");
    art.keyOccupied = t.Get("dash-key-occupied");
    art.timerClock = t.Get("timer-clock");
    art.rewardHint = t.Get("reward-hint");
    art.rewardShuffle = t.Get("reward-shuffle");
    art.barGlow = t.Get("bar-glow");
    art.tooltipTail = t.Get("tooltip-tail");
    // Emptied first, as the loop appends and a second load would double the pictures.
    art.cheers.clear();
    for (int i = 1;; ++i) {
        auto it = sprites.find("cheer-" + std::to_string(i));
        if (it == sprites.end()) break;
        art.cheers.push_back(it->second);
    }
    // Called only for its side effect: with no cheer at all, "cheer-1" is noted as missing.
    if (art.cheers.empty()) t.Get("cheer-1");
    SpriteTable tileTable(tiles);
    // The star is in the tiles atlas, hence the second map and table.
    art.star = tileTable.Get("star");
    if (!t.missing.empty() || !tileTable.missing.empty()) {
        error = "the game screen's atlas lacks " + t.missing + tileTable.missing;
        return false;
    }
    return true;
}

}  // namespace Vandelorp::GameScreen
