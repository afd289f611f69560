// The pictures of the app shell (splash, navigation header, side menu,
// language screen), one atlas read once at start: UI/shell.png with its
// frames in UI/shell.json. A missing picture is an empty sprite, which draws
// nothing, so the shell still works when the art is absent.
#pragma once

#include <map>
#include <string>

#include "engine/sprite.h"

namespace Vandelorp::Engine {
class AssetCatalogue;
}

namespace Vandelorp::NavScreen {

class ShellArt {
public:
    static constexpr const char* ATLAS_PATH = "UI/shell";

    // Reads the atlas synchronously; false with the reason when it is missing or damaged.
    bool Load(const Engine::AssetCatalogue& catalogue, std::string* error = nullptr);
    // The sprite of that name, or an empty sprite.
    Engine::Sprite Get(const std::string& name) const;
    bool IsLoaded() const { return !sprites.empty(); }

private:
    std::map<std::string, Engine::Sprite> sprites;
};

}  // namespace Vandelorp::NavScreen
