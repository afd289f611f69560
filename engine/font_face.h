// One font face (a TTF/OTF file, or one face of a TTC collection) opened at
// the pixel sizes text is drawn at, with an optional chain of fallback faces
// for characters it lacks.
//
// Two vertical measures: the line metrics that space lines of text (the
// typographic metrics when the face asks for them with OS/2 USE_TYPO_METRICS,
// else hhea, as FreeType reads them), and the box the glyph pictures are
// rendered in, which reaches round every glyph of the face (marks stacked over
// capitals, Thai and Arabic marks below the line), so that a run's picture
// always has its baseline at GetSized(size)'s ascent and nothing is cut off.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;   // as SDL_ttf declares it; only the text code opens fonts
typedef struct hb_font_t hb_font_t;  // as HarfBuzz declares it

namespace Vandelorp::Engine {

// Pixel measures of a face at one size.
struct FontLineMetrics {
    int ascent = 0;    // above the baseline
    int descent = 0;   // below the baseline (positive)
    int lineSkip = 0;  // baseline to baseline
};

class FontFace {
public:
    static constexpr size_t MAX_OPEN_SIZES = 12;
    // A font file bigger than this is refused (a whole CJK face is about 20 MB).
    static constexpr size_t MAX_FONT_FILE_BYTES = 64 * 1024 * 1024;

    // Reads the whole file; null, with the reason in error, if it is missing
    // or not a font SDL_ttf can open.
    static std::shared_ptr<FontFace> LoadFile(const std::string& path, int faceIndex = 0, std::string* error = nullptr);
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
    // The line metrics at pixelSize (zero if the face cannot be opened there).
    FontLineMetrics GetLineMetrics(int pixelSize) const;
    // The face for HarfBuzz in font units (GetUnitsPerEm() to an em), made on
    // first use, to measure where shaped glyphs reach; null if it cannot be made.
    hb_font_t* GetShapingFont() const;
    int GetUnitsPerEm() const { return unitsPerEm; }

    // Faces tried, in order, for characters this one lacks.
    void SetFallbacks(std::vector<std::shared_ptr<FontFace>> faces) { fallbacks = std::move(faces); }
    const std::vector<std::shared_ptr<FontFace>>& GetFallbacks() const { return fallbacks; }

private:
    FontFace(std::string name, std::vector<std::uint8_t> bytes, int faceIndex);
    // Reads the line metrics from the font's tables and widens the bytes'
    // hhea box round every glyph for the renderer (see above).
    void PrepareVerticalMetrics();

    struct Sized {
        int pixelSize;
        TTF_Font* font;
        unsigned long lastUse;
    };

    std::string name;
    std::vector<std::uint8_t> bytes;
    int faceIndex;
    bool isTtfInitialised = false;
    // Line metrics in font units; unitsPerEm 0: read them from SDL_ttf instead.
    int unitsPerEm = 0;
    int lineAscent = 0, lineDescent = 0, lineGap = 0;
    mutable std::vector<Sized> sizes;
    mutable hb_font_t* shapingFont = nullptr;
    mutable bool isShapingFontTried = false;
    mutable unsigned long useCounter = 0;
    std::vector<std::shared_ptr<FontFace>> fallbacks;
};

}  // namespace Vandelorp::Engine
