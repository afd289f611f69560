// Lays a text out in pixels with a font face and its fallbacks: paragraphs,
// line breaking at the break opportunities ICU finds (words of Thai by its
// dictionary, Chinese and Japanese between characters but never before
// closing punctuation or a small kana; Korean words and katakana words are
// cut only where no other break fits the line), no last line of one or two
// characters where balanced lines avoid it, bidirectional runs in visual
// order, each shaped by SDL_ttf/HarfBuzz with its own direction and script;
// and renders it as white glyphs for tinting.
#pragma once

#include <SDL.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/bidi_text.h"
#include "engine/font_face.h"

namespace Vandelorp::Engine {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextLayoutOptions {
    int pixelSize = 16;
    int wrapWidth = 0;  // pixels; 0 lays each paragraph on one line
    TextDirection direction = TextDirection::Auto;
    HorizontalAlign align = HorizontalAlign::Left;  // of the lines within the block
    float lineSpacing = 1.0f;
    // ICU locale id for line breaking ("ja", "th", ...); empty: the rules for all languages.
    std::string locale;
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
    int ascent = 0;  // of the run's glyph picture: its baseline's row
};

struct TextLayoutLine {
    std::string text;                 // the line's characters in logical order, trailing spaces dropped
    std::vector<TextLayoutRun> runs;  // left to right
    int width = 0;
    int y = 0;       // top of the line in the block
    int ascent = 0;  // the line's baseline below its top (the faces' line metrics)
    int height = 0;
    // How far the line's glyphs reach above and below its baseline (their
    // outlines' boxes; marks placed by shaping may reach a little further).
    int inkAscent = 0;
    int inkDescent = 0;
    // Where the glyphs begin and end across the line, from its left (the
    // first and last glyphs' side bearings taken off its width).
    int inkLeft = 0;
    int inkRight = 0;
};

class TextLayout {
public:
    // False, with the reason in error, if the face cannot be opened at the size.
    bool Build(const FontFace& face, std::string_view utf8, const TextLayoutOptions& options,
               std::string* error = nullptr);

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    // The rows the glyphs cover, from the block's top (the top may be
    // negative, the bottom beyond the height); both 0 for an empty text.
    int GetInkTop() const { return inkTop; }
    int GetInkBottom() const { return inkBottom; }
    const std::vector<TextLayoutLine>& GetLines() const { return lines; }
    const TextLayoutOptions& GetOptions() const { return options; }

    // White glyphs (alpha = coverage) on transparent white, ARGB8888, of
    // (width + 2 padding) x (height + 2 padding) with the block's top-left at
    // (padding, padding); with outline > 0 the glyphs are drawn that many
    // pixels bolder (the outline layer). Where glyphs reach above the first
    // line or below the last (marks stacked over capitals, Thai and Arabic
    // marks below the line) the picture grows to hold them; blockOrigin, if
    // given, receives where the block's top-left lies in it. Null for an empty
    // layout or on failure.
    SDL_Surface* Render(int outline = 0, int padding = 0, SDL_Point* blockOrigin = nullptr) const;

private:
    TextLayoutOptions options;
    std::vector<TextLayoutLine> lines;
    int width = 0;
    int height = 0;
    int inkTop = 0;
    int inkBottom = 0;
};

}  // namespace Vandelorp::Engine
