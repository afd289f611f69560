#include "menus/shell_art.h"

#include "engine/asset_catalogue.h"
#include "engine/texture.h"

#include <nlohmann/json.hpp>

namespace Vandelorp::NavScreen {

bool ShellArt::Load(const Engine::AssetCatalogue& catalogue, std::string* error) {
    sprites.clear();
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    const Engine::TextAsset frames = catalogue.LoadText(std::string(ATLAS_PATH) + ".json");
    if (!frames.isOk) return fail(frames.error);
    Engine::ImageAsset picture = catalogue.LoadImage(std::string(ATLAS_PATH) + ".png");
    if (!picture.isOk) return fail(picture.error);
    const nlohmann::json table = nlohmann::json::parse(frames.value, nullptr, false);
    if (!table.is_object()) return fail(std::string(ATLAS_PATH) + ".json is not a JSON object");
    std::string textureError;
    std::shared_ptr<Engine::Texture> texture = Engine::Texture::Adopt(picture.value.release(), &textureError);
    if (!texture) return fail(textureError);
    for (const auto& [name, frame] : table.items()) {
        if (!frame.is_object()) continue;
        const auto read = [&frame](const char* key) {
            return frame.contains(key) && frame[key].is_number_integer() ? frame[key].get<int>() : -1;
        };
        const SDL_Rect region{read("x"), read("y"), read("w"), read("h")};
        if (region.x < 0 || region.y < 0 || region.w <= 0 || region.h <= 0 ||
            region.x + region.w > texture->GetWidth() || region.y + region.h > texture->GetHeight())
            continue;  // a frame outside the picture is left out rather than clipped
        sprites.emplace(name, Engine::Sprite(texture, region, name));
    }
    if (sprites.empty()) return fail(std::string(ATLAS_PATH) + ".json names no frame inside the picture");
    return true;
}

Engine::Sprite ShellArt::Get(const std::string& name) const {
    auto it = sprites.find(name);
    return it == sprites.end() ? Engine::Sprite() : it->second;
}

}  // namespace Vandelorp::NavScreen
