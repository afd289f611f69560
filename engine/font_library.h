// The fonts the game draws with, registered by id ("NotoSansBold", ...) and
// loaded from TTF/OTF/TTC files or bytes, with fallback chains between them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/font_face.h"

namespace Vandelorp::Engine {

class FontLibrary {
public:
    // Loads the file as id (replacing an earlier face of that id). False,
    // with the reason in error, if the font cannot be read.
    bool LoadFile(const std::string& id, const std::string& path, int faceIndex = 0, std::string* error = nullptr);
    void Add(const std::string& id, std::shared_ptr<FontFace> face);
    // The face registered as id, or null.
    std::shared_ptr<FontFace> Get(const std::string& id) const;
    // Characters missing from id's face are drawn with the first of these
    // faces that has them. False (nothing changed) if an id is unknown or
    // the chain would lead back to id.
    bool SetFallbacks(const std::string& id, const std::vector<std::string>& fallbackIds);

private:
    std::map<std::string, std::shared_ptr<FontFace>> faces;
};

}  // namespace Vandelorp::Engine
