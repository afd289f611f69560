#include "engine/text_layout.h"

#include "engine/utf8.h"

#include <SDL_ttf.h>
#include <hb.h>

#include <algorithm>
#include <cmath>

namespace Vandelorp::Engine {

namespace {

bool IsBreakSpace(char32_t c) { return c == U' ' || c == 0x3000 || (c >= 0x2000 && c <= 0x200B); }

bool IsMark(char32_t c) {
    const auto category = hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
    return category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F);
}

// Scripts written without spaces between words: a line may break between
// any two character clusters.
bool IsClusterBreakScript(char32_t c) {
    return (c >= 0x0E00 && c <= 0x0E7F) ||                  // Thai
           (c >= 0x3000 && c <= 0x30FF) ||                  // CJK punctuation, kana
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

bool IsNoBreakBefore(char32_t c) {
    static constexpr std::u32string_view closing = U"、。，．！？）」』】〕〉》ー…・：；,.!?)]}%";
    return closing.find(c) != std::u32string_view::npos || (c >= 0x3041 && c <= 0x3049 && (c & 1)) ||
           c == 0x3063 || c == 0x30C3;  // small kana
}

bool IsNoBreakAfter(char32_t c) {
    static constexpr std::u32string_view opening = U"（「『【〔〈《([{";
    return opening.find(c) != std::u32string_view::npos || (c >= 0x0E40 && c <= 0x0E44);  // Thai leading vowels
}

bool IsClusterBoundary(std::u32string_view p, int k) {
    return k <= 0 || k >= static_cast<int>(p.size()) || !IsMark(p[k]);
}

bool CanBreakBefore(std::u32string_view p, int k) {
    const int n = static_cast<int>(p.size());
    if (k >= n) return true;
    if (k <= 0) return false;
    const char32_t prev = p[k - 1], cur = p[k];
    if (IsBreakSpace(cur)) return false;  // break after the spaces
    if (IsBreakSpace(prev)) return true;
    if (IsMark(cur) || IsNoBreakBefore(cur) || IsNoBreakAfter(prev)) return false;
    if (IsClusterBreakScript(prev) || IsClusterBreakScript(cur)) return true;
    return prev == U'-' || prev == 0x2010 || prev == 0x2013 || prev == 0x2014;
}

struct Shaper {
    std::u32string_view paragraph;
    const BidiText::Paragraph& analysis;
    const std::vector<int>& faceOf;
    const std::vector<const FontFace*>& chain;
    int pixelSize;

    static int TrimmedLength(std::u32string_view p, int start, int length) {
        while (length > 0 && IsBreakSpace(p[start + length - 1])) --length;
        return length;
    }

    // Visual runs of [start, start + length), split further by face.
    std::vector<TextLayoutRun> Runs(int start, int length, int* totalWidth) const {
        std::vector<TextLayoutRun> out;
        int x = 0;
        for (const TextRun& r : BidiText::VisualRuns(paragraph, analysis, start, length)) {
            std::vector<std::pair<int, int>> pieces;  // logical order
            for (int i = r.start; i < r.start + r.length;) {
                int j = i + 1;
                while (j < r.start + r.length && faceOf[j] == faceOf[i]) ++j;
                pieces.emplace_back(i, j - i);
                i = j;
            }
            if (r.IsRightToLeft()) std::reverse(pieces.begin(), pieces.end());
            for (auto [s, l] : pieces) {
                TextLayoutRun run;
                run.text = Utf8::Encode(paragraph.substr(s, l));
                run.isRightToLeft = r.IsRightToLeft();
                run.script = r.script;
                run.face = chain[faceOf[s]];
                TTF_Font* font = run.face->GetSized(pixelSize);
                if (!font) continue;
                TTF_SetFontDirection(font, run.isRightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
                TTF_SetFontScriptName(font, run.script.c_str());
                int w = 0, h = 0;
                if (TTF_SizeUTF8(font, run.text.c_str(), &w, &h) != 0) w = 0;
                run.x = x;
                run.width = w;
                run.ascent = TTF_FontAscent(font);
                x += w;
                out.push_back(std::move(run));
            }
        }
        if (totalWidth) *totalWidth = x;
        return out;
    }

    int Measure(int start, int length) const {
        int w = 0;
        Runs(start, TrimmedLength(paragraph, start, length), &w);
        return w;
    }

    // Greedy word wrap: each line takes as many break opportunities as fit;
    // a word wider than the line is cut at the last character cluster that fits.
    std::vector<std::pair<int, int>> Wrap(int wrapWidth) const {
        std::vector<std::pair<int, int>> result;
        const int n = static_cast<int>(paragraph.size());
        if (wrapWidth <= 0 || n == 0) {
            result.emplace_back(0, n);
            return result;
        }
        int start = 0;
        while (start < n) {
            int best = -1;
            for (int k = start + 1; k <= n; ++k) {
                if (!CanBreakBefore(paragraph, k)) continue;
                if (Measure(start, k - start) <= wrapWidth)
                    best = k;
                else
                    break;
            }
            if (best < 0) {
                best = start + 1;
                while (best < n && !IsClusterBoundary(paragraph, best)) ++best;
                for (int k = best + 1; k <= n; ++k) {
                    if (!IsClusterBoundary(paragraph, k)) continue;
                    if (Measure(start, k - start) > wrapWidth) break;
                    best = k;
                }
            }
            result.emplace_back(start, best - start);
            start = best;
            while (start < n && IsBreakSpace(paragraph[start])) ++start;  // a wrapped line starts at its word
        }
        return result;
    }
};

// Adds the coverage (alpha) of a run's glyphs to the target at (x, y):
// a = a_src + a_dst (1 - a_src), colour left white.
void CompositeAlpha(SDL_Surface* glyphs, SDL_Surface* target, int x, int y) {
    SDL_Surface* source = glyphs->format->format == SDL_PIXELFORMAT_ARGB8888
                              ? glyphs
                              : SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!source) return;
    SDL_LockSurface(source);
    SDL_LockSurface(target);
    const int x0 = std::max(0, -x), y0 = std::max(0, -y);
    const int x1 = std::min(source->w, target->w - x), y1 = std::min(source->h, target->h - y);
    for (int row = y0; row < y1; ++row) {
        const auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(source->pixels) +
                                                         static_cast<size_t>(row) * source->pitch);
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) +
                                              static_cast<size_t>(row + y) * target->pitch) + x;
        for (int col = x0; col < x1; ++col) {
            const Uint32 a = in[col] >> 24;
            if (a == 0) continue;
            const Uint32 b = out[col] >> 24;
            const Uint32 combined = a + (b * (255 - a) + 127) / 255;
            out[col] = (std::min<Uint32>(combined, 255) << 24) | 0x00FFFFFFu;
        }
    }
    SDL_UnlockSurface(target);
    SDL_UnlockSurface(source);
    if (source != glyphs) SDL_FreeSurface(source);
}

}  // namespace

bool TextLayout::Build(const FontFace& face, std::string_view utf8, const TextLayoutOptions& o, std::string* error) {
    options = o;
    lines.clear();
    width = height = 0;
    TTF_Font* base = face.GetSized(o.pixelSize);
    if (!base) {
        if (error) *error = "font " + face.GetName() + " cannot be opened at size " + std::to_string(o.pixelSize);
        return false;
    }
    std::vector<const FontFace*> chain{&face};
    for (const auto& f : face.GetFallbacks())
        if (f) chain.push_back(f.get());

    std::u32string text = Utf8::Decode(utf8);
    std::erase(text, U'\r');
    std::replace(text.begin(), text.end(), U'\t', U' ');

    int y = 0;
    size_t paragraphStart = 0;
    while (paragraphStart <= text.size()) {
        size_t end = text.find(U'\n', paragraphStart);
        if (end == std::u32string::npos) end = text.size();
        const std::u32string_view paragraph = std::u32string_view(text).substr(paragraphStart, end - paragraphStart);
        const BidiText::Paragraph analysis = BidiText::Analyse(paragraph, o.direction);

        // Each character's face: the first of the chain that has it; shared
        // characters (spaces, digits, marks) stay with the face before them.
        std::vector<int> faceOf(paragraph.size(), 0);
        for (size_t i = 0; i < paragraph.size(); ++i) {
            const char32_t c = paragraph[i];
            if (i > 0 && BidiText::ScriptOf(c).empty() && chain[faceOf[i - 1]]->HasGlyph(c)) {
                faceOf[i] = faceOf[i - 1];
                continue;
            }
            for (size_t k = 0; k < chain.size(); ++k)
                if (chain[k]->HasGlyph(c)) {
                    faceOf[i] = static_cast<int>(k);
                    break;
                }
        }

        const Shaper shaper{paragraph, analysis, faceOf, chain, o.pixelSize};
        for (auto [start, length] : shaper.Wrap(o.wrapWidth)) {
            TextLayoutLine line;
            const int trimmed = Shaper::TrimmedLength(paragraph, start, length);
            line.text = Utf8::Encode(paragraph.substr(start, trimmed));
            line.runs = shaper.Runs(start, trimmed, &line.width);
            int ascent = TTF_FontAscent(base), descent = -TTF_FontDescent(base), skip = TTF_FontLineSkip(base);
            for (const TextLayoutRun& run : line.runs)
                if (TTF_Font* f = run.face->GetSized(o.pixelSize)) {
                    ascent = std::max(ascent, TTF_FontAscent(f));
                    descent = std::max(descent, -TTF_FontDescent(f));
                    skip = std::max(skip, TTF_FontLineSkip(f));
                }
            line.y = y;
            line.ascent = ascent;
            line.height = std::max(1, static_cast<int>(std::lround(skip * o.lineSpacing)));
            y += line.height;
            height = std::max(height, line.y + std::max(line.height, ascent + descent));
            width = std::max(width, line.width);
            lines.push_back(std::move(line));
        }
        paragraphStart = end + 1;
    }
    return true;
}

SDL_Surface* TextLayout::Render(int outline, int padding) const {
    if (width <= 0 || height <= 0) return nullptr;
    outline = std::max(outline, 0);
    padding = std::max(padding, 0);
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, width + 2 * padding, height + 2 * padding, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!target) return nullptr;
    // Transparent white, and glyphs only add coverage: every pixel stays
    // white, so only alpha carries the glyphs and the text can be tinted.
    SDL_FillRect(target, nullptr, 0x00FFFFFFu);
    const SDL_Color white{255, 255, 255, 255};
    for (const TextLayoutLine& line : lines) {
        const int lineX = options.align == HorizontalAlign::Left     ? 0
                          : options.align == HorizontalAlign::Center ? (width - line.width) / 2
                                                                     : width - line.width;
        for (const TextLayoutRun& run : line.runs) {
            if (run.width <= 0 || std::all_of(run.text.begin(), run.text.end(), [](char c) { return c == ' '; }))
                continue;
            TTF_Font* font = run.face->GetSized(options.pixelSize);
            if (!font) continue;
            TTF_SetFontDirection(font, run.isRightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
            TTF_SetFontScriptName(font, run.script.c_str());
            if (outline > 0) TTF_SetFontOutline(font, outline);
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, run.text.c_str(), white);
            if (outline > 0) TTF_SetFontOutline(font, 0);
            if (!glyphs) continue;
            CompositeAlpha(glyphs, target, padding + lineX + run.x - outline,
                           padding + line.y + line.ascent - run.ascent - outline);
            SDL_FreeSurface(glyphs);
        }
    }
    return target;
}

}  // namespace Vandelorp::Engine
