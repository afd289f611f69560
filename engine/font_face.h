// One font face (a TTF/OTF file, or one face of a TTC collection) opened at
// the pixel sizes text is drawn at, with an optional chain of fallback faces
// for characters it lacks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;  // as SDL_ttf declares it; only the text code opens fonts

namespace Vandelorp::Engine {

class FontFace {
public:
    static constexpr size_t MAX_OPEN_SIZES = 12;
    // A font file bigger than this is refused (a whole CJK face is about 20 MB).
    static constexpr size_t MAX_FONT_FILE_BYTES = 64 * 1024 * 1024;

    // Reads the whole file; null, with the reason in error, if it is missing
    // or not a font SDL_ttf can open.
    static std::shared_ptr<FontFace> LoadFile(const std::string& path, int faceIndex = 0,
                                              std::string* error = nullptr);
    // A face from bytes already in memory (e.g. from the asset catalogue).
    static std::shared_ptr<FontFace> FromBytes(std::string name, std::vector<std::uint8_t> bytes, int faceIndex = 0,
                                               std::string* error = nullptr);

    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& GetName() const { return name; }

    // The face at pixelSize (1..1000), opened on first use; the least recently
    // used of MAX_OPEN_SIZES sizes is closed. Null if SDL_ttf fails.
    TTF_Font* GetSized(int pixelSize) const;
    bool HasGlyph(char32_t codePoint) const;

    // Faces tried, in order, for characters this one lacks.
    void SetFallbacks(std::vector<std::shared_ptr<FontFace>> faces) { fallbacks = std::move(faces); }
    const std::vector<std::shared_ptr<FontFace>>& GetFallbacks() const { return fallbacks; }

private:
    FontFace(std::string name, std::vector<std::uint8_t> bytes, int faceIndex);

    struct Sized {
        int pixelSize;
        TTF_Font* font;
        unsigned long lastUse;
    };

    std::string name;
    std::vector<std::uint8_t> bytes;
    int faceIndex;
    bool isTtfInitialised = false;
    mutable std::vector<Sized> sizes;
    mutable unsigned long useCounter = 0;
    std::vector<std::shared_ptr<FontFace>> fallbacks;
};

}  // namespace Vandelorp::Engine
