#include "engine/text_layout.h"

#include <SDL_ttf.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "engine/text_breaks.h"
#include "engine/utf8.h"

namespace Vandelorp::Engine {

namespace {

bool IsBreakSpace(char32_t c) {
    return c == U' ' || c == 0x3000 || (c >= 0x2000 && c <= 0x200B);
}

bool IsPunctuationOrSpace(char32_t c) {
    const auto category = hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
    switch (category) {
        case HB_UNICODE_GENERAL_CATEGORY_CONNECT_PUNCTUATION:
        case HB_UNICODE_GENERAL_CATEGORY_DASH_PUNCTUATION:
        case HB_UNICODE_GENERAL_CATEGORY_CLOSE_PUNCTUATION:
        case HB_UNICODE_GENERAL_CATEGORY_FINAL_PUNCTUATION:
        case HB_UNICODE_GENERAL_CATEGORY_INITIAL_PUNCTUATION:
        case HB_UNICODE_GENERAL_CATEGORY_OTHER_PUNCTUATION:
        case HB_UNICODE_GENERAL_CATEGORY_OPEN_PUNCTUATION:
        case HB_UNICODE_GENERAL_CATEGORY_SPACE_SEPARATOR:
        case HB_UNICODE_GENERAL_CATEGORY_CONTROL:
        case HB_UNICODE_GENERAL_CATEGORY_FORMAT:
            return true;
        default:
            return false;
    }
}

bool IsHangul(char32_t c) {
    return (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) ||
           (c >= 0xA960 && c <= 0xA97F) || (c >= 0xD7B0 && c <= 0xD7FF);
}

bool IsKatakana(char32_t c) {
    return (c >= 0x30A1 && c <= 0x30FA) || c == 0x30FC || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF66 && c <= 0xFF9F);
}

// A last line of at most this many characters (punctuation not counted) is a
// widow, when balanced lines can give it more.
constexpr int WIDOW_CHARACTERS = 2;

struct Wrapped {
    std::vector<std::pair<int, int>> lines;  // start, length (trailing spaces included)
    int forcedCuts = 0;                      // lines cut inside a word wider than the line
};

struct Shaper {
    std::u32string_view paragraph;
    const BidiText::Paragraph& analysis;
    const std::vector<int>& faceOf;
    const std::vector<const FontFace*>& chain;
    int pixelSize;
    std::vector<bool> lineBreaks;                           // a line may begin at k
    std::vector<bool> clusters;                             // a grapheme cluster begins at k
    mutable std::unordered_map<std::uint64_t, int> widths;  // by start and length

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

    // The width of [start, start + length) without its trailing spaces; kept,
    // as wrapping at several widths measures the same pieces again.
    int Measure(int start, int length) const {
        length = TrimmedLength(paragraph, start, length);
        const std::uint64_t key = static_cast<std::uint64_t>(start) << 32 | static_cast<std::uint32_t>(length);
        if (auto it = widths.find(key); it != widths.end()) return it->second;
        int w = 0;
        Runs(start, length, &w);
        widths.emplace(key, w);
        return w;
    }

    // The last of the candidate line ends (ascending) whose line from start
    // fits the width, or -1: a line is no narrower for holding more, so the
    // search halves.
    int LastFitting(int start, const std::vector<int>& ends, int wrapWidth) const {
        int low = 0, high = static_cast<int>(ends.size()) - 1, found = -1;
        while (low <= high) {
            const int mid = low + (high - low) / 2;
            if (Measure(start, ends[mid] - start) <= wrapWidth)
                found = mid, low = mid + 1;
            else
                high = mid - 1;
        }
        return found;
    }

    // Breaks that cut a word, taken only where no other fits the line: Korean
    // is written with spaces between words, so a break between two Hangul
    // syllables cuts one (as Korean is usually set on screens); a run of
    // katakana is one word, mostly a loan word ("シャッフル").
    bool IsInsideWord(int k) const {
        const char32_t before = paragraph[k - 1], after = paragraph[k];
        return (IsHangul(before) && IsHangul(after)) || (IsKatakana(before) && IsKatakana(after));
    }

    // Greedy wrap: each line takes as many break opportunities as fit; a word
    // wider than the line is cut at the last grapheme cluster that fits.
    Wrapped Wrap(int wrapWidth) const {
        Wrapped result;
        const int n = static_cast<int>(paragraph.size());
        if (wrapWidth <= 0 || n == 0) {
            result.lines.emplace_back(0, n);
            return result;
        }
        int start = 0;
        std::vector<int> ends;
        while (start < n) {
            ends.clear();
            for (int k = start + 1; k <= n; ++k)
                if (lineBreaks[k]) ends.push_back(k);
            int best = -1;
            const int last = LastFitting(start, ends, wrapWidth);
            for (int i = last; i >= 0 && best < 0; --i)
                if (ends[i] == n || !IsInsideWord(ends[i])) best = ends[i];
            if (best < 0 && last >= 0) best = ends[last];  // only breaks inside words fit
            if (best < 0) {
                ++result.forcedCuts;
                ends.clear();
                for (int k = start + 1; k <= n; ++k)
                    if (clusters[k]) ends.push_back(k);
                const int cut = LastFitting(start, ends, wrapWidth);
                best = cut >= 0 ? ends[cut] : (ends.empty() ? n : ends.front());
            }
            result.lines.emplace_back(start, best - start);
            start = best;
            while (start < n && IsBreakSpace(paragraph[start])) ++start;  // a wrapped line starts at its word
        }
        return result;
    }

    // Characters of a line as a reader counts them: grapheme clusters that
    // are not punctuation or spaces.
    int Characters(std::pair<int, int> line) const {
        int count = 0;
        for (int k = line.first; k < line.first + line.second; ++k)
            if (clusters[k] && !IsPunctuationOrSpace(paragraph[k])) ++count;
        return count;
    }

    // The greedy wrap, or, when its last line is a widow, the lines of the
    // narrowest width that keeps their number (balanced lines) if that gives
    // the last line more characters without cutting a word.
    Wrapped WrapWithoutWidow(int wrapWidth) const {
        Wrapped greedy = Wrap(wrapWidth);
        const size_t count = greedy.lines.size();
        if (count < 2) return greedy;
        const int widow = Characters(greedy.lines.back());
        if (widow > WIDOW_CHARACTERS) return greedy;
        // Greedy wrapping never needs fewer lines at a larger width, so the
        // narrowest width with as many lines is found by bisection; count lines
        // hold the whole paragraph, so none is narrower than its share.
        const int n = static_cast<int>(paragraph.size());
        int low = std::clamp(Measure(0, n) / static_cast<int>(count), 1, wrapWidth), high = wrapWidth;
        while (low < high) {
            const int mid = low + (high - low) / 2;
            const Wrapped trial = Wrap(mid);
            if (trial.lines.size() <= count && trial.forcedCuts <= greedy.forcedCuts)
                high = mid;
            else
                low = mid + 1;
        }
        Wrapped balanced = Wrap(high);
        if (balanced.lines.size() == count && balanced.forcedCuts <= greedy.forcedCuts &&
            Characters(balanced.lines.back()) > widow)
            return balanced;
        return greedy;
    }
};

// The first and last rows of an ARGB8888 picture with any coverage; false if it has none.
bool InkRows(SDL_Surface* glyphs, int* first, int* last) {
    SDL_LockSurface(glyphs);
    const auto isInked = [&](int row) {
        const auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(glyphs->pixels) +
                                                         static_cast<size_t>(row) * glyphs->pitch);
        return std::any_of(in, in + glyphs->w, [](Uint32 p) { return (p >> 24) != 0; });
    };
    int a = 0, b = glyphs->h - 1;
    while (a <= b && !isInked(a)) ++a;
    while (b >= a && !isInked(b)) --b;
    SDL_UnlockSurface(glyphs);
    *first = a, *last = b;
    return a <= b;
}

// Adds the coverage (alpha) of a run's glyphs (ARGB8888) to the target at
// (x, y): a = a_src + a_dst (1 - a_src), colour left white.
void CompositeAlpha(SDL_Surface* source, SDL_Surface* target, int x, int y) {
    SDL_LockSurface(source);
    SDL_LockSurface(target);
    const int x0 = std::max(0, -x), y0 = std::max(0, -y);
    const int x1 = std::min(source->w, target->w - x), y1 = std::min(source->h, target->h - y);
    for (int row = y0; row < y1; ++row) {
        const auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(source->pixels) +
                                                         static_cast<size_t>(row) * source->pitch);
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) +
                                              static_cast<size_t>(row + y) * target->pitch) +
                    x;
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
}

// The line's ink from its shaped glyphs' outline boxes (HarfBuzz, in font
// units, scaled to the size): how far they reach above and below the
// baseline, and where across the line they begin and end.
void MeasureInk(TextLayoutLine& line, int pixelSize) {
    struct Buffer {
        hb_buffer_t* buffer = hb_buffer_create();
        ~Buffer() { hb_buffer_destroy(buffer); }
    };
    thread_local Buffer kept;  // one per thread, reused
    hb_buffer_t* buffer = kept.buffer;
    bool isInked = false;
    double top = 0, bottom = 0, left = 0, right = 0;
    for (const TextLayoutRun& run : line.runs) {
        hb_font_t* font = run.face->GetShapingFont();
        if (!font) {
            // Unmeasurable: the run's line box and width.
            const FontLineMetrics m = run.face->GetLineMetrics(pixelSize);
            top = std::max(top, double(m.ascent)), bottom = std::max(bottom, double(m.descent));
            if (!isInked) left = run.x;
            right = run.x + run.width;
            isInked = true;
            continue;
        }
        const double scale = double(pixelSize) / run.face->GetUnitsPerEm();
        hb_buffer_clear_contents(buffer);
        hb_buffer_add_utf8(buffer, run.text.c_str(), static_cast<int>(run.text.size()), 0, -1);
        hb_buffer_set_direction(buffer, run.isRightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_buffer_set_script(buffer, hb_script_from_string(run.script.c_str(), -1));
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(font, buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
        double x = 0;  // font units from the run's left; glyphs come in visual order
        for (unsigned i = 0; i < count; ++i) {
            hb_glyph_extents_t e{};
            if (hb_font_get_glyph_extents(font, infos[i].codepoint, &e) && e.width != 0 && e.height != 0) {
                const double x0 = x + positions[i].x_offset + std::min(e.x_bearing, e.x_bearing + e.width);
                const double x1 = x + positions[i].x_offset + std::max(e.x_bearing, e.x_bearing + e.width);
                const double y0 = positions[i].y_offset + std::max(e.y_bearing, e.y_bearing + e.height);
                const double y1 = positions[i].y_offset + std::min(e.y_bearing, e.y_bearing + e.height);
                top = std::max(top, y0 * scale), bottom = std::max(bottom, -y1 * scale);
                if (!isInked) left = run.x + x0 * scale;
                right = std::max(isInked ? right : 0.0, run.x + x1 * scale);
                isInked = true;
            }
            x += positions[i].x_advance;
        }
    }
    line.inkAscent = static_cast<int>(std::ceil(top));
    line.inkDescent = static_cast<int>(std::ceil(bottom));
    line.inkLeft = isInked ? static_cast<int>(std::floor(left)) : 0;
    line.inkRight = isInked ? static_cast<int>(std::ceil(right)) : line.width;
}

}  // namespace

bool TextLayout::Build(const FontFace& face, std::string_view utf8, const TextLayoutOptions& o, std::string* error) {
    options = o;
    lines.clear();
    width = height = inkTop = inkBottom = 0;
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
    bool hasInk = false;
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

        Shaper shaper{paragraph, analysis, faceOf, chain, o.pixelSize, {}, {}, {}};
        if (o.wrapWidth > 0) {
            shaper.lineBreaks = TextBreaks::LineBreaks(paragraph, o.locale);
            shaper.clusters = TextBreaks::ClusterBoundaries(paragraph);
        }
        const FontLineMetrics baseMetrics = face.GetLineMetrics(o.pixelSize);
        for (auto [start, length] : shaper.WrapWithoutWidow(o.wrapWidth).lines) {
            TextLayoutLine line;
            const int trimmed = Shaper::TrimmedLength(paragraph, start, length);
            line.text = Utf8::Encode(paragraph.substr(start, trimmed));
            line.runs = shaper.Runs(start, trimmed, &line.width);
            int ascent = baseMetrics.ascent, descent = baseMetrics.descent, skip = baseMetrics.lineSkip;
            for (const TextLayoutRun& run : line.runs) {
                const FontLineMetrics m = run.face->GetLineMetrics(o.pixelSize);
                ascent = std::max(ascent, m.ascent);
                descent = std::max(descent, m.descent);
                skip = std::max(skip, m.lineSkip);
            }
            MeasureInk(line, o.pixelSize);
            line.y = y;
            line.ascent = ascent;
            line.height = std::max(1, static_cast<int>(std::lround(skip * o.lineSpacing)));
            y += line.height;
            height = std::max(height, line.y + std::max(line.height, ascent + descent));
            width = std::max(width, line.width);
            if (line.inkAscent + line.inkDescent > 0) {
                const int top = line.y + line.ascent - line.inkAscent, bottom = line.y + line.ascent + line.inkDescent;
                inkTop = hasInk ? std::min(inkTop, top) : top;
                inkBottom = hasInk ? std::max(inkBottom, bottom) : bottom;
                hasInk = true;
            }
            lines.push_back(std::move(line));
        }
        paragraphStart = end + 1;
    }
    return true;
}

SDL_Surface* TextLayout::Render(int outline, int padding, SDL_Point* blockOrigin) const {
    if (width <= 0 || height <= 0) return nullptr;
    outline = std::max(outline, 0);
    padding = std::max(padding, 0);
    // Every run's glyphs first, to learn how far their ink reaches beyond the
    // block: a run's picture has its baseline at the run's ascent.
    struct Piece {
        SDL_Surface* glyphs;
        int x, y;  // top-left in block pixels
    };
    std::vector<Piece> pieces;
    int reachTop = 0, reachBottom = height;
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
            if (glyphs->format->format != SDL_PIXELFORMAT_ARGB8888) {
                SDL_Surface* converted = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
                SDL_FreeSurface(glyphs);
                if (!converted) continue;
                glyphs = converted;
            }
            const Piece piece{glyphs, lineX + run.x - outline, line.y + line.ascent - run.ascent - outline};
            int first = 0, last = 0;
            if (InkRows(glyphs, &first, &last)) {
                reachTop = std::min(reachTop, piece.y + first);
                reachBottom = std::max(reachBottom, piece.y + last + 1);
            }
            pieces.push_back(piece);
        }
    }
    const int top = std::max(padding, -reachTop), bottom = std::max(padding, reachBottom - height);
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, width + 2 * padding, top + height + bottom, 32, SDL_PIXELFORMAT_ARGB8888);
    if (target) {
        // Transparent white, and glyphs only add coverage: every pixel stays
        // white, so only alpha carries the glyphs and the text can be tinted.
        SDL_FillRect(target, nullptr, 0x00FFFFFFu);
        for (const Piece& piece : pieces) CompositeAlpha(piece.glyphs, target, padding + piece.x, top + piece.y);
        if (blockOrigin) *blockOrigin = {padding, top};
    }
    for (const Piece& piece : pieces) SDL_FreeSurface(piece.glyphs);
    return target;
}

}  // namespace Vandelorp::Engine
