/*
 * Cuts one atlas picture into named sprites that share a texture: Load fills the map from the
 * frame table, and Get looks names up in it.
 */
#include "menus/shell_art.h"

#include "content/asset_parsers.h"
#include "engine/asset_catalogue.h"
#include "engine/texture.h"

namespace Vandelorp::NavScreen {

bool ShellArt::Load(const Engine::AssetCatalogue& catalogue, std::string* error) {
    // Cleared first, so a failed reload leaves the map empty and IsLoaded false instead of keeping
    // old pictures.
    sprites.clear();
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    const Engine::TextAsset frames = catalogue.LoadText(std::string(ATLAS_PATH) + ".json");
    if (!frames.isOk) return fail(frames.error);
    Engine::ImageAsset picture = catalogue.LoadImage(std::string(ATLAS_PATH) + ".png");
    if (!picture.isOk) return fail(picture.error);
    const auto table = Content::AssetParsers::ParseAtlasIndex(frames.value, nullptr);
    if (!table) return fail(std::string(ATLAS_PATH) + ".json is not a JSON object");
    std::string textureError;
    // The release() call gives up ownership of the picture, so picture.value holds nothing from
    // here on.
    std::shared_ptr<Engine::Texture> texture = Engine::Texture::Adopt(picture.value.release(), &textureError);
    if (!texture) return fail(textureError);
    for (const auto& [name, frame] : *table) {
        // A frame outside the picture is left out rather than clipped.
        if (!frame.FitsIn(texture->GetWidth(), texture->GetHeight())) continue;
        sprites.emplace(name, Engine::Sprite(texture, SDL_Rect{frame.x, frame.y, frame.w, frame.h}, name));
    }
    // A table whose frames were all skipped counts as a failure, so success means at least one
    // sprite.
    if (sprites.empty()) return fail(std::string(ATLAS_PATH) + ".json names no frame inside the picture");
    return true;
}

Engine::Sprite ShellArt::Get(const std::string& name) const {
    auto it = sprites.find(name);
    return it == sprites.end() ? Engine::Sprite() : it->second;
}

}  // namespace Vandelorp::NavScreen
