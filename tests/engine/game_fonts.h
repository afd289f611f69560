// The game's own font faces (assets/Fonts, in the source tree), which the
// text tests draw with: they are always there, so no test depends on a
// system font package.
#pragma once

#include <memory>
#include <string>

#include "engine/font_face.h"

namespace Vandelorp::Engine::GameFonts {

inline const std::string DIR = std::string(VANDELORP_SOURCE_DIR) + "/assets/Fonts/";
// The bold sans (Latin, Greek, Cyrillic, Vietnamese).
inline const std::string LATIN = DIR + "NotoSans-Bold.ttf";
// The rounded face the six Latin languages are drawn in.
inline const std::string ROUNDED = DIR + "Nunito-Black.ttf";
// The Unicode face: Latin, Cyrillic, Thai, Arabic and the game's Japanese,
// Korean and Chinese characters in their Japanese forms.
inline const std::string UNICODE_FACE = DIR + "VandelorpUnicode-Bold.ttf";
// The Unicode face for Chinese (simplified forms of the game's Chinese texts).
inline const std::string UNICODE_SC = DIR + "VandelorpUnicodeSC-Bold.ttf";

// The face; null, with the reason in error, if it cannot be read.
inline std::shared_ptr<FontFace> Load(const std::string& path, std::string* error = nullptr) {
    return FontFace::LoadFile(path, 0, error);
}

}  // namespace Vandelorp::Engine::GameFonts
