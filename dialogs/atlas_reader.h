// Reads a picture atlas (a PNG and a JSON object of sprite name -> pixel
// rectangle {x, y, w, h}) from the asset catalogue into named sprites. The
// reward dialogs and the bonus rooms read their pictures with it.
#pragma once

#include <map>
#include <string>

#include "engine/sprite.h"

namespace Vandelorp::Engine {
class AssetCatalogue;
}

namespace Vandelorp::DialogsScreen {

class AtlasReader {
public:
    // Every sprite of "<path>.png" / "<path>.json" by name. False, with the
    // reason, when either file is missing or malformed or a rectangle lies
    // outside the picture; nothing is added then. An atlas read before whose
    // picture is still in use is not decoded again: its sprites share it.
    static bool Read(const Engine::AssetCatalogue& catalogue, const std::string& path,
                     std::map<std::string, Engine::Sprite>& sprites, std::string& error);

    // A sprite of the map; a missing one is named in `missing` (comma separated).
    static Engine::Sprite Take(const std::map<std::string, Engine::Sprite>& sprites, const std::string& name,
                               std::string& missing);
};

}  // namespace Vandelorp::DialogsScreen
