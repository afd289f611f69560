// The Noto faces of Debian's fonts-noto-core / fonts-noto-cjk that the text
// tests draw with; tests skip when a file is missing.
#pragma once

#include "engine/font_face.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Vandelorp::Engine::TestFonts {

inline const std::string LATIN = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";
inline const std::string ARABIC = "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf";
inline const std::string THAI = "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf";
inline const std::string CJK = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

// The face, or null when the file is not installed (the caller skips).
inline std::shared_ptr<FontFace> Load(const std::string& path, int faceIndex = 0) {
    if (!std::filesystem::exists(path)) return nullptr;
    return FontFace::LoadFile(path, faceIndex);
}

}  // namespace Vandelorp::Engine::TestFonts
