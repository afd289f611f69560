#include "dialogs/atlas_reader.h"

#include <memory>
#include <mutex>
#include <utility>

#include "content/asset_parsers.h"
#include "engine/asset_catalogue.h"
#include "engine/texture.h"

namespace Vandelorp::DialogsScreen {

using Engine::Sprite;

namespace {

// An atlas already read and still in use somewhere: its picture and where
// each sprite lies in it. Several screens read the same atlas (the rooms,
// the daily reward and surprise unlock dialogs share the rooms' atlas): they
// share the one decoded picture instead of decoding and keeping a copy each.
struct ReadAtlas {
    std::weak_ptr<Engine::Texture> texture;
    std::map<std::string, SDL_Rect> regions;
};

std::mutex readAtlasesMutex;
std::map<std::pair<const Engine::AssetCatalogue*, std::string>, ReadAtlas> readAtlases;

bool TakeFromReadAtlas(const Engine::AssetCatalogue& catalogue, const std::string& path,
                       std::map<std::string, Sprite>& sprites) {
    const std::lock_guard lock(readAtlasesMutex);
    const auto it = readAtlases.find({&catalogue, path});
    if (it == readAtlases.end()) return false;
    const std::shared_ptr<Engine::Texture> texture = it->second.texture.lock();
    if (!texture) {
        readAtlases.erase(it);  // nothing uses it any more: read it afresh
        return false;
    }
    std::map<std::string, Sprite> read;
    for (const auto& [name, region] : it->second.regions) read[name] = Sprite(texture, region, name);
    sprites.merge(read);
    return true;
}

void RememberReadAtlas(const Engine::AssetCatalogue& catalogue, const std::string& path,
                       const std::shared_ptr<Engine::Texture>& texture, const std::map<std::string, Sprite>& read) {
    ReadAtlas entry{texture, {}};
    for (const auto& [name, sprite] : read) entry.regions[name] = sprite.GetRegion();
    const std::lock_guard lock(readAtlasesMutex);
    readAtlases[{&catalogue, path}] = std::move(entry);
}

}  // namespace

bool AtlasReader::Read(const Engine::AssetCatalogue& catalogue, const std::string& path,
                       std::map<std::string, Sprite>& sprites, std::string& error) {
    if (TakeFromReadAtlas(catalogue, path, sprites)) return true;
    const Engine::TextAsset json = catalogue.LoadText(path + ".json");
    if (!json.isOk) {
        error = json.error;
        return false;
    }
    // Decoded when first drawn: most atlases belong to screens and dialogs
    // that are not up yet (the rooms' large picture among them).
    Engine::AssetResult<std::shared_ptr<Engine::Texture>> png = catalogue.LoadPictureOnDemand(path + ".png");
    if (!png.isOk) {
        error = png.error;
        return false;
    }
    const std::optional<std::map<std::string, Content::AssetParsers::AtlasRect>> regions =
        Content::AssetParsers::ParseAtlasIndex(json.value, nullptr);
    if (!regions) {
        error = path + ".json is not a JSON object";
        return false;
    }
    const std::shared_ptr<Engine::Texture> texture = std::move(png.value);
    std::map<std::string, Sprite> read;
    for (const auto& [name, r] : *regions) {
        if (!r.FitsIn(texture->GetWidth(), texture->GetHeight())) {
            error = path + ".json: the rectangle of " + name + " lies outside the picture";
            return false;
        }
        read[name] = Sprite(texture, SDL_Rect{r.x, r.y, r.w, r.h}, name);
    }
    RememberReadAtlas(catalogue, path, texture, read);
    sprites.merge(read);
    return true;
}

Sprite AtlasReader::Take(const std::map<std::string, Sprite>& sprites, const std::string& name, std::string& missing) {
    const auto it = sprites.find(name);
    if (it != sprites.end()) return it->second;
    missing += (missing.empty() ? "" : ", ") + name;
    return {};
}

}  // namespace Vandelorp::DialogsScreen
