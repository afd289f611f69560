#include "engine/font_face.h"

#include "engine/file_access.h"

#include <SDL_ttf.h>

#include <algorithm>

namespace Vandelorp::Engine {

namespace {

void SetError(std::string* error, const std::string& message) {
    if (error) *error = message;
}

}  // namespace

FontFace::FontFace(std::string n, std::vector<std::uint8_t> b, int index)
    : name(std::move(n)), bytes(std::move(b)), faceIndex(index) {
    isTtfInitialised = TTF_Init() == 0;  // counted by SDL_ttf; undone in the destructor
}

FontFace::~FontFace() {
    for (const Sized& s : sizes) TTF_CloseFont(s.font);
    if (isTtfInitialised) TTF_Quit();
}

std::shared_ptr<FontFace> FontFace::LoadFile(const std::string& path, int faceIndex, std::string* error) {
    std::vector<std::uint8_t> data;
    std::string why;
    if (ReadRegularFileBytes(path, MAX_FONT_FILE_BYTES, data, why) != FileReadStatus::OK) {
        SetError(error, "cannot read font file " + why);
        return nullptr;
    }
    return FromBytes(path, std::move(data), faceIndex, error);
}

std::shared_ptr<FontFace> FontFace::FromBytes(std::string n, std::vector<std::uint8_t> data, int faceIndex,
                                              std::string* error) {
    if (data.empty()) {
        SetError(error, "font " + n + " is empty");
        return nullptr;
    }
    std::shared_ptr<FontFace> face(new FontFace(n, std::move(data), faceIndex));
    if (!face->isTtfInitialised) {
        SetError(error, std::string("cannot start SDL_ttf: ") + TTF_GetError());
        return nullptr;
    }
    if (!face->GetSized(16)) {
        SetError(error, "font " + n + " cannot be opened: " + TTF_GetError());
        return nullptr;
    }
    return face;
}

TTF_Font* FontFace::GetSized(int pixelSize) const {
    if (pixelSize < 1 || pixelSize > 1000 || !isTtfInitialised) return nullptr;
    ++useCounter;
    for (Sized& s : sizes)
        if (s.pixelSize == pixelSize) {
            s.lastUse = useCounter;
            return s.font;
        }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    TTF_Font* font = TTF_OpenFontIndexRW(rw, 1, pixelSize, faceIndex);
    if (!font) return nullptr;
    if (sizes.size() >= MAX_OPEN_SIZES) {
        auto oldest = std::min_element(sizes.begin(), sizes.end(),
                                       [](const Sized& a, const Sized& b) { return a.lastUse < b.lastUse; });
        TTF_CloseFont(oldest->font);
        sizes.erase(oldest);
    }
    sizes.push_back({pixelSize, font, useCounter});
    return font;
}

bool FontFace::HasGlyph(char32_t cp) const {
    TTF_Font* font = sizes.empty() ? GetSized(16) : sizes.back().font;
    return font && TTF_GlyphIsProvided32(font, cp) != 0;
}

}  // namespace Vandelorp::Engine
