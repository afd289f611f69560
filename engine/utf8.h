// UTF-8 <-> code point conversion for the text layer (invalid bytes become U+FFFD).
#pragma once

#include <string>
#include <string_view>

namespace Vandelorp::Engine {

class Utf8 {
public:
    static constexpr char32_t REPLACEMENT = 0xFFFD;

    // Decodes UTF-8; malformed or overlong sequences and surrogates decode to
    // U+FFFD one byte at a time, so nothing read from a language table can
    // make the layout stop early.
    static std::u32string Decode(std::string_view text);
    static std::string Encode(std::u32string_view text);
    static void Append(std::string& out, char32_t codePoint);
};

}  // namespace Vandelorp::Engine
