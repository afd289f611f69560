/*
 * Holds one font face in memory and opens it on demand at several pixel sizes for SDL_ttf, and
 * once in font units for HarfBuzz. The constructor starts SDL_ttf, reads the line metrics from the
 * tables and then patches the face's own copy of the bytes. That patch has to come before the
 * first GetSized or GetShapingFont, since the fonts they make read from the same buffer, which
 * must not change or move afterwards. FromBytes, which LoadFile also ends in, opens size 16 as a
 * test before it hands the face out.
 */
#include "engine/font_face.h"

#include <SDL_ttf.h>
#include <hb.h>

#include <algorithm>

#include "engine/file_access.h"

namespace Vandelorp::Engine {

namespace {

void SetError(std::string* error, const std::string& message) {
    if (error) *error = message;
}

// Big-endian reads and writes inside the font file; the caller checks bounds.
std::uint32_t ReadU16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at] << 8 | b[at + 1]);
}
int ReadS16(const std::vector<std::uint8_t>& b, std::size_t at) {
    // Narrowing to 16 bits first brings the sign back: 0xFF38 becomes -200, not 65336.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(ReadU16(b, at)));
}
std::uint32_t ReadU32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return ReadU16(b, at) << 16 | ReadU16(b, at + 2);
}
void WriteU16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t value) {
    b[at] = static_cast<std::uint8_t>(value >> 8 & 0xFF);
    b[at + 1] = static_cast<std::uint8_t>(value & 0xFF);
}

// A table of one face in an sfnt file (TTF, OTF, or one face of a TTC):
// its offset, or 0 if it is missing, shorter than minLength or outside the file.
std::size_t FindTable(const std::vector<std::uint8_t>& b, int faceIndex, const char* tag, std::size_t minLength) {
    const std::size_t size = b.size();
    std::size_t directory = 0;
    // A collection holds one directory offset per face from byte 12 on, so face 2's is read at
    // byte 20. In a plain font file the directory starts at 0 and faceIndex plays no part here.
    if (size >= 12 && b[0] == 't' && b[1] == 't' && b[2] == 'c' && b[3] == 'f') {
        const std::uint32_t faces = ReadU32(b, 8);
        if (faceIndex < 0 || static_cast<std::uint32_t>(faceIndex) >= faces ||
            12 + 4 * static_cast<std::size_t>(faceIndex) + 4 > size)
            return 0;
        directory = ReadU32(b, 12 + 4 * static_cast<std::size_t>(faceIndex));
    }
    if (directory + 12 > size) return 0;
    const std::size_t tables = ReadU16(b, directory + 4);
    for (std::size_t i = 0; i < tables; ++i) {
        const std::size_t record = directory + 12 + 16 * i;
        if (record + 16 > size) return 0;
        if (!std::equal(tag, tag + 4, b.begin() + static_cast<std::ptrdiff_t>(record))) continue;
        const std::size_t offset = ReadU32(b, record + 8), length = ReadU32(b, record + 12);
        // Callers read fixed positions below minLength without further checks, so that much must
        // lie inside the file. Testing offset > size first keeps the unsigned subtraction from
        // wrapping.
        if (offset == 0 || length < minLength || offset > size || size - offset < minLength) return 0;
        return offset;
    }
    return 0;
}

}  // namespace

FontFace::FontFace(std::string n, std::vector<std::uint8_t> b, int index)
    : name(std::move(n)), bytes(std::move(b)), faceIndex(index) {
    isTtfInitialised = TTF_Init() == 0;  // counted by SDL_ttf; undone in the destructor
    PrepareVerticalMetrics();
}

void FontFace::PrepareVerticalMetrics() {
    constexpr std::uint32_t USE_TYPO_METRICS = 1u << 7;
    const std::size_t head = FindTable(bytes, faceIndex, "head", 54);
    const std::size_t hhea = FindTable(bytes, faceIndex, "hhea", 36);
    const std::size_t os2 = FindTable(bytes, faceIndex, "OS/2", 78);
    if (!head || !hhea) return;  // SDL_ttf's own metrics serve
    const int em = static_cast<int>(ReadU16(bytes, head + 18));
    if (em < 16) return;
    const int yMin = ReadS16(bytes, head + 38), yMax = ReadS16(bytes, head + 42);
    const int hheaAscent = ReadS16(bytes, hhea + 4), hheaDescent = ReadS16(bytes, hhea + 6);
    const bool isTypo = os2 && (ReadU16(bytes, os2 + 62) & USE_TYPO_METRICS) != 0;
    // The order FreeType takes them in.
    if (isTypo || (hheaAscent == 0 && hheaDescent == 0 && os2)) {
        lineAscent = ReadS16(bytes, os2 + 68), lineDescent = ReadS16(bytes, os2 + 70),
        lineGap = ReadS16(bytes, os2 + 72);
        // The typographic fields are empty, so the OS/2 Windows pair is used. It stores the
        // descent as a positive number, hence the minus sign.
        if (!isTypo && lineAscent == 0 && lineDescent == 0)
            lineAscent = static_cast<int>(ReadU16(bytes, os2 + 74)),
            lineDescent = -static_cast<int>(ReadU16(bytes, os2 + 76)), lineGap = 0;
    } else {
        lineAscent = hheaAscent, lineDescent = hheaDescent, lineGap = ReadS16(bytes, hhea + 8);
    }
    // Leaving before unitsPerEm is set keeps it 0, so GetLineMetrics asks SDL_ttf and
    // GetShapingFont gives null. The bytes are still unpatched at this point.
    if (lineAscent <= lineDescent) return;
    unitsPerEm = em;
    // The renderer's box: hhea round every glyph, and the typographic metrics
    // switched off so that FreeType takes it.
    if (os2) WriteU16(bytes, os2 + 62, ReadU16(bytes, os2 + 62) & ~USE_TYPO_METRICS);
    // With an hhea ascent of 800, a yMax of 1050 and a line ascent of 900, top is 1050. The clamps
    // fit the signed 16-bit fields, and a top of at least 1 keeps ascent and descent from both
    // being 0, which would send FreeType to the OS/2 values.
    const int top = std::clamp(std::max({hheaAscent, yMax, lineAscent}), 1, 32767);
    const int bottom = std::clamp(std::min({hheaDescent, yMin, lineDescent}), -32768, 0);
    WriteU16(bytes, hhea + 4, static_cast<std::uint16_t>(static_cast<std::int16_t>(top)));
    WriteU16(bytes, hhea + 6, static_cast<std::uint16_t>(static_cast<std::int16_t>(bottom)));
}

FontLineMetrics FontFace::GetLineMetrics(int pixelSize) const {
    FontLineMetrics m;
    TTF_Font* font = GetSized(pixelSize);
    if (!font) return m;
    if (unitsPerEm <= 0) {
        m.ascent = TTF_FontAscent(font);
        m.descent = -TTF_FontDescent(font);
        m.lineSkip = TTF_FontLineSkip(font);
        return m;
    }
    // Rounded up to whole pixels, as FreeType rounds its own.
    const auto pixels = [&](long units) {
        // Integer division rounded up: 930 units at 20 pixels and 1000 units per em give (18600 +
        // 999) / 1000 = 19. Negative measures count as 0.
        return static_cast<int>((std::max(units, 0L) * pixelSize + unitsPerEm - 1) / unitsPerEm);
    };
    m.ascent = pixels(lineAscent);
    m.descent = pixels(-static_cast<long>(lineDescent));
    // Ascent and descent are rounded separately and can outgrow their rounded sum. At 20 pixels
    // and 1000 units per em, 910 and -210 give 19 + 5 = 24, but 1120 units give only 23; the
    // larger value keeps lines from overlapping.
    m.lineSkip =
        std::max(pixels(static_cast<long>(lineAscent) - lineDescent + std::max(lineGap, 0)), m.ascent + m.descent);
    return m;
}

FontFace::~FontFace() {
    // The fonts go before TTF_Quit and before the bytes they read, which as a member outlive this
    // body.
    if (shapingFont) hb_font_destroy(shapingFont);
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
    // This size stays in the cache, so a face that was handed out has at least one open font.
    if (!face->GetSized(16)) {
        SetError(error, "font " + n + " cannot be opened: " + TTF_GetError());
        return nullptr;
    }
    return face;
}

// The cache owns the returned font. A caller must not close it, nor keep it across calls for other
// sizes, since one of those may evict and close it.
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
    // The 1 makes SDL_ttf close rw itself, also when opening fails. The new font is opened before
    // an old one is evicted, so a failure leaves the cache as it was.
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

hb_font_t* FontFace::GetShapingFont() const {
    // A failed attempt is remembered too, so it is not repeated on each call.
    if (isShapingFontTried) return shapingFont;
    isShapingFontTried = true;
    if (unitsPerEm <= 0 || bytes.empty()) return nullptr;
    // The bytes live as long as the face, and so does the font made from them.
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(bytes.data()), static_cast<unsigned>(bytes.size()),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, static_cast<unsigned>(std::max(faceIndex, 0)));
    hb_blob_destroy(blob);
    // HarfBuzz answers unusable data with an empty face rather than null, so the glyph count is
    // the test. The font keeps its own reference to the face, and the face to the blob, so the
    // local ones can be dropped.
    if (hb_face_get_glyph_count(face) > 0) {
        shapingFont = hb_font_create(face);
        hb_font_set_scale(shapingFont, unitsPerEm, unitsPerEm);
    }
    hb_face_destroy(face);
    return shapingFont;
}

bool FontFace::HasGlyph(char32_t cp) const {
    // Which characters a face has does not depend on size, so an open font serves without counting
    // as a use.
    TTF_Font* font = sizes.empty() ? GetSized(16) : sizes.back().font;
    return font && TTF_GlyphIsProvided32(font, cp) != 0;
}

}  // namespace Vandelorp::Engine
