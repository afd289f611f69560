#include "engine/font_face.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>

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
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        SetError(error, "cannot open font file " + path);
        return nullptr;
    }
    const std::streamoff size = in.tellg();
    std::vector<std::uint8_t> data(size > 0 ? static_cast<size_t>(size) : 0);
    in.seekg(0);
    if (size < 0 || !in.read(reinterpret_cast<char*>(data.data()), size)) {
        SetError(error, "cannot read font file " + path);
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
