#include "dialogs/atlas_reader.h"

#include "content/asset_parsers.h"
#include "engine/asset_catalogue.h"
#include "engine/texture.h"

namespace Vandelorp::DialogsScreen {

using Engine::Sprite;

bool AtlasReader::Read(const Engine::AssetCatalogue& catalogue, const std::string& path,
                       std::map<std::string, Sprite>& sprites, std::string& error) {
    const Engine::TextAsset json = catalogue.LoadText(path + ".json");
    if (!json.isOk) {
        error = json.error;
        return false;
    }
    Engine::ImageAsset png = catalogue.LoadImage(path + ".png");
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
    std::string textureError;
    const std::shared_ptr<Engine::Texture> texture = Engine::Texture::Adopt(png.value.release(), &textureError);
    if (!texture) {
        error = path + ".png: " + textureError;
        return false;
    }
    std::map<std::string, Sprite> read;
    for (const auto& [name, r] : *regions) {
        if (!r.FitsIn(texture->GetWidth(), texture->GetHeight())) {
            error = path + ".json: the rectangle of " + name + " lies outside the picture";
            return false;
        }
        read[name] = Sprite(texture, SDL_Rect{r.x, r.y, r.w, r.h}, name);
    }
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
