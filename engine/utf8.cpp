/*
 * Converts between UTF-8 bytes and code points. Decode reads a sequence's length from its lead
 * byte and checks the whole sequence before accepting it, while Encode passes each code point
 * through Append. Both directions turn surrogates and values above 0x10FFFF into REPLACEMENT.
 */
#include "engine/utf8.h"

namespace Vandelorp::Engine {

std::u32string Utf8::Decode(std::string_view text) {
    std::u32string out;
    // An upper bound: each pass pushes one code point and consumes at least one byte.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t cp = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, cp = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, cp = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, cp = lead & 0x07, minimum = 0x10000;
        }
        // Length is still 0 for a stray continuation byte or a lead of 0xF8 and up. The size test
        // keeps text[i + k] in range when the text ends mid-sequence.
        bool isValid = length > 0 && i + length <= text.size();
        for (int k = 1; isValid && k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) isValid = false;
            cp = (cp << 6) | (next & 0x3F);
        }
        // Bytes C0 80 give cp 0, below the minimum of 0x80, so they are refused as overlong.
        if (isValid && (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) isValid = false;
        if (isValid) {
            out.push_back(cp);
            i += length;
        } else {
            out.push_back(REPLACEMENT);
            // Skipping only the lead lets a good character after it survive: E2 41 gives
            // REPLACEMENT, then 'A'.
            ++i;
        }
    }
    return out;
}

void Utf8::Append(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = REPLACEMENT;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        // For U+00E9 the top bits give C3 and the low six give A9.
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Utf8::Encode(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) Append(out, cp);
    return out;
}

}  // namespace Vandelorp::Engine
