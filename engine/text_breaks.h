// Where a paragraph may be broken into lines, and where its characters as a
// reader sees them (grapheme clusters: a Thai consonant with its marks, a
// Hangul syllable, an emoji sequence) begin, by ICU's break iterators: the
// Unicode line breaking rules with the Thai dictionary, and the strict
// Chinese and Japanese rules (no line starts with closing punctuation, a small
// kana or the prolonged sound mark).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Vandelorp::Engine {

class TextBreaks {
public:
    // For a paragraph of n code points, n + 1 flags: [k] is true where a line
    // may begin at code point k (never at 0; always at n, the paragraph's
    // end). A break after spaces falls after the last of them. locale is an
    // ICU locale id ("ja", "th"; empty: the root rules). The iterators are
    // made once per locale and thread and kept.
    static std::vector<bool> LineBreaks(std::u32string_view paragraph, const std::string& locale = "");
    // n + 1 flags: [k] is true where a grapheme cluster begins or the text ends.
    static std::vector<bool> ClusterBoundaries(std::u32string_view paragraph);
};

}  // namespace Vandelorp::Engine
