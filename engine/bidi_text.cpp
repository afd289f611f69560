/*
 * Resolves embedding levels with FriBidi, looks up scripts through HarfBuzz, and cuts a line into
 * runs in display order. Analyse works on a whole paragraph; its result then serves VisualRuns for
 * each line the paragraph is wrapped into. Levels are matched to characters by their index in the
 * paragraph, so both calls need the same text. No state is kept between calls.
 */
#include "engine/bidi_text.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>

namespace Vandelorp::Engine {

BidiText::Paragraph BidiText::Analyse(std::u32string_view paragraph, TextDirection direction) {
    Paragraph result;
    const int n = static_cast<int>(paragraph.size());
    // FRIBIDI_PAR_ON leaves the choice to FriBidi, which writes the direction it resolved back
    // into base.
    FriBidiParType base = direction == TextDirection::LeftToRight   ? FRIBIDI_PAR_LTR
                          : direction == TextDirection::RightToLeft ? FRIBIDI_PAR_RTL
                                                                    : FRIBIDI_PAR_ON;
    // Filled before the early returns, so levels holds one entry per code point even when FriBidi
    // fails.
    result.levels.assign(n, direction == TextDirection::RightToLeft ? 1 : 0);
    if (n == 0) {
        result.isRightToLeft = direction == TextDirection::RightToLeft;
        return result;
    }
    std::vector<FriBidiChar> chars(paragraph.begin(), paragraph.end());
    std::vector<FriBidiCharType> types(n);
    std::vector<FriBidiBracketType> brackets(n);
    std::vector<FriBidiLevel> levels(n);
    fribidi_get_bidi_types(chars.data(), n, types.data());
    fribidi_get_bracket_types(chars.data(), n, types.data(), brackets.data());
    // Returns the highest level plus one, so zero can only mean failure.
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data()) == 0) {
        // Only on allocation failure: keep the whole paragraph on its base level.
        result.isRightToLeft = direction == TextDirection::RightToLeft;
        return result;
    }
    result.isRightToLeft = FRIBIDI_IS_RTL(base);
    for (int i = 0; i < n; ++i) result.levels[i] = static_cast<std::uint8_t>(levels[i]);
    return result;
}

std::string BidiText::ScriptOf(char32_t cp) {
    const hb_script_t script = hb_unicode_script(hb_unicode_funcs_get_default(), cp);
    if (script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN) return "";
    const hb_tag_t tag = hb_script_to_iso15924_tag(script);
    // The tag packs four ASCII letters with the first in the top byte: 0x41726162 unpacks to
    // "Arab".
    std::string out(4, ' ');
    out[0] = static_cast<char>((tag >> 24) & 0xFF);
    out[1] = static_cast<char>((tag >> 16) & 0xFF);
    out[2] = static_cast<char>((tag >> 8) & 0xFF);
    out[3] = static_cast<char>(tag & 0xFF);
    return out;
}

namespace {

// Also accepts invisible directional controls, so a trailing space followed by a closing isolate
// mark still counts as the end of the line.
bool IsWhiteSpace(char32_t cp) {
    return FRIBIDI_IS_EXPLICIT_OR_BN_OR_WS(fribidi_get_bidi_type(cp)) || FRIBIDI_IS_ISOLATE(fribidi_get_bidi_type(cp));
}

}  // namespace

std::vector<TextRun> BidiText::VisualRuns(std::u32string_view paragraph, const Paragraph& analysis, int lineStart,
                                          int lineLength) {
    std::vector<TextRun> runs;
    const int paragraphSize = static_cast<int>(paragraph.size());
    // The start is clamped first because the length limit depends on it: start 10 and length 5 in
    // a paragraph of 12 gives length 2.
    lineStart = std::clamp(lineStart, 0, paragraphSize);
    lineLength = std::clamp(lineLength, 0, paragraphSize - lineStart);
    if (lineLength == 0) return runs;
    const int baseLevel = analysis.isRightToLeft ? 1 : 0;

    std::vector<int> levels(lineLength);
    for (int i = 0; i < lineLength; ++i) {
        const size_t at = static_cast<size_t>(lineStart + i);
        // Code points the analysis does not cover fall back to the base level.
        levels[i] = at < analysis.levels.size() ? analysis.levels[at] : baseLevel;
    }
    // Trailing white space of a line sits on the paragraph level, so a wrapped
    // right-to-left line does not start with the space it broke at.
    for (int i = lineLength - 1; i >= 0 && IsWhiteSpace(paragraph[lineStart + i]); --i) levels[i] = baseLevel;

    // Scripts: common characters (spaces, digits, punctuation) join the script
    // before them inside the same level, or the one after when they lead.
    std::vector<std::string> scripts(lineLength);
    for (int i = 0; i < lineLength; ++i) scripts[i] = ScriptOf(paragraph[lineStart + i]);
    // Going forwards, each filled entry feeds the next, so a whole stretch of spaces takes the
    // script before it. Digits in Arabic text sit on level 2 beside letters on level 1, so they
    // don't join "Arab" and end up as "Zyyy".
    for (int i = 1; i < lineLength; ++i)
        if (scripts[i].empty() && levels[i] == levels[i - 1]) scripts[i] = scripts[i - 1];
    // Only characters that lead their level stretch are still empty here; going backwards carries
    // the script to the first of them.
    for (int i = lineLength - 2; i >= 0; --i)
        if (scripts[i].empty() && levels[i] == levels[i + 1]) scripts[i] = scripts[i + 1];
    for (auto& s : scripts)
        if (s.empty()) s = "Zyyy";

    for (int i = 0; i < lineLength;) {
        int j = i + 1;
        while (j < lineLength && levels[j] == levels[i] && scripts[j] == scripts[i]) ++j;
        runs.push_back({lineStart + i, j - i, levels[i], scripts[i]});
        i = j;
    }

    // Reverse every maximal sequence of runs at or above each level, from the
    // highest level down to the lowest odd one.
    int highest = 0, lowestOdd = 255;
    // Without an odd level lowestOdd stays 255, and the loop below leaves the logical order alone.
    for (const TextRun& r : runs) {
        highest = std::max(highest, r.level);
        if (r.level & 1) lowestOdd = std::min(lowestOdd, r.level);
    }
    // Runs A, B, C, D on levels 1, 2, 2, 1 become A, C, B, D at level 2 and D, B, C, A at level 1,
    // so B still reads before C. Only the order of runs changes; start and length keep pointing at
    // logical positions.
    for (int level = highest; level >= lowestOdd && level > 0; --level) {
        for (size_t i = 0; i < runs.size();) {
            if (runs[i].level < level) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < runs.size() && runs[j].level >= level) ++j;
            std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(i), runs.begin() + static_cast<std::ptrdiff_t>(j));
            i = j;
        }
    }
    return runs;
}

std::vector<TextRun> BidiText::VisualRuns(std::u32string_view line, TextDirection direction) {
    return VisualRuns(line, Analyse(line, direction), 0, static_cast<int>(line.size()));
}

}  // namespace Vandelorp::Engine
