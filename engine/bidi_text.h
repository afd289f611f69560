// Bidirectional text: splits a line into runs of one direction and one script
// and orders them for display, left to right (SDL_ttf shapes each run but has
// no bidi of its own, so "Level 12" inside an Arabic line would otherwise come
// out reversed).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Vandelorp::Engine {

// Paragraph direction: from the first strong character, or forced.
enum class TextDirection { Auto, LeftToRight, RightToLeft };

// A piece of a line in one direction and script. start and length index the
// paragraph's code points (logical order); the run's text is shaped in its own
// direction by the font back end.
struct TextRun {
    int start = 0;
    int length = 0;
    int level = 0;       // bidi embedding level; odd is right to left
    std::string script;  // ISO 15924 tag for shaping ("Arab", "Thai", "Latn", "Zyyy" when only common characters)
    bool IsRightToLeft() const { return (level & 1) != 0; }
    bool operator==(const TextRun&) const = default;
};

class BidiText {
public:
    // A paragraph's resolved bidi levels, one per code point.
    struct Paragraph {
        std::vector<std::uint8_t> levels;
        bool isRightToLeft = false;  // the paragraph's base direction
    };

    // Resolves the levels of one paragraph (no line breaks inside).
    static Paragraph Analyse(std::u32string_view paragraph, TextDirection direction);

    // The runs of the line paragraph[lineStart, lineStart + lineLength) in
    // visual order (leftmost first): split wherever the level or the script
    // changes, trailing white space at the line's end put back on the
    // paragraph level, then reordered from the highest level down.
    static std::vector<TextRun> VisualRuns(std::u32string_view paragraph, const Paragraph& analysis, int lineStart,
                                           int lineLength);
    // The same for a line that is a whole paragraph.
    static std::vector<TextRun> VisualRuns(std::u32string_view line, TextDirection direction);

    // ISO 15924 tag of a code point's script, or "" for characters shared by
    // all scripts (spaces, digits, punctuation) and combining marks.
    static std::string ScriptOf(char32_t codePoint);
};

}  // namespace Vandelorp::Engine
