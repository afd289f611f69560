// Lays a text out in pixels with a font face and its fallbacks: paragraphs,
// word wrapping (per character cluster for Chinese, Japanese and Thai),
// bidirectional runs in visual order, each shaped by SDL_ttf/HarfBuzz with its
// own direction and script; and renders it as white glyphs for tinting.
#pragma once

#include "engine/bidi_text.h"
#include "engine/font_face.h"

#include <SDL.h>

#include <string>
#include <string_view>
#include <vector>

namespace Vandelorp::Engine {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextLayoutOptions {
    int pixelSize = 16;
    int wrapWidth = 0;  // pixels; 0 lays each paragraph on one line
    TextDirection direction = TextDirection::Auto;
    HorizontalAlign align = HorizontalAlign::Left;  // of the lines within the block
    float lineSpacing = 1.0f;
    bool operator==(const TextLayoutOptions&) const = default;
};

// One shaped piece of a line, placed at x (pixels from the line's left).
struct TextLayoutRun {
    std::string text;  // UTF-8, logical order
    bool isRightToLeft = false;
    std::string script;
    const FontFace* face = nullptr;
    int x = 0;
    int width = 0;
    int ascent = 0;
};

struct TextLayoutLine {
    std::string text;  // the line's characters in logical order, trailing spaces dropped
    std::vector<TextLayoutRun> runs;  // left to right
    int width = 0;
    int y = 0;  // top of the line in the block
    int ascent = 0;
    int height = 0;
};

class TextLayout {
public:
    // False, with the reason in error, if the face cannot be opened at the size.
    bool Build(const FontFace& face, std::string_view utf8, const TextLayoutOptions& options,
               std::string* error = nullptr);

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    const std::vector<TextLayoutLine>& GetLines() const { return lines; }
    const TextLayoutOptions& GetOptions() const { return options; }

    // White glyphs (alpha = coverage) on transparent white, ARGB8888, of
    // (width + 2 padding) x (height + 2 padding) with the text's top-left at
    // (padding, padding); with outline > 0 the glyphs are drawn that many
    // pixels bolder (the outline layer). Null for an empty layout or on failure.
    SDL_Surface* Render(int outline = 0, int padding = 0) const;

private:
    TextLayoutOptions options;
    std::vector<TextLayoutLine> lines;
    int width = 0;
    int height = 0;
};

}  // namespace Vandelorp::Engine
