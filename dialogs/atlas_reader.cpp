#include "dialogs/atlas_reader.h"

#include "engine/asset_catalogue.h"
#include "engine/texture.h"

#include <nlohmann/json.hpp>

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
    const nlohmann::json regions = nlohmann::json::parse(json.value, nullptr, false);
    if (!regions.is_object()) {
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
    for (const auto& [name, r] : regions.items()) {
        if (!r.is_object()) continue;
        const auto field = [&r](const char* key, int fallback) {
            const auto it = r.find(key);
            return it != r.end() && it->is_number_integer() ? it->get<int>() : fallback;
        };
        const int x = field("x", -1), y = field("y", -1), w = field("w", 0), h = field("h", 0);
        if (x < 0 || y < 0 || w <= 0 || h <= 0 || w > texture->GetWidth() - x || h > texture->GetHeight() - y) {
            error = path + ".json: the rectangle of " + name + " lies outside the picture";
            return false;
        }
        read[name] = Sprite(texture, SDL_Rect{x, y, w, h}, name);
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
