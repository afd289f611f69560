#include "engine/text_breaks.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <map>
#include <memory>

namespace Vandelorp::Engine {

namespace {

enum class Kind { Line, Character };

// Break iterators are costly to make (the rules and, for Thai, the
// dictionary are loaded): one of each kind per locale and thread, made on
// first use. Null if ICU cannot make one (no data).
icu::BreakIterator* Iterator(Kind kind, const std::string& locale) {
    thread_local std::map<std::pair<Kind, std::string>, std::unique_ptr<icu::BreakIterator>> cache;
    auto key = std::make_pair(kind, locale);
    if (auto it = cache.find(key); it != cache.end()) return it->second.get();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale where(locale.c_str());
    std::unique_ptr<icu::BreakIterator> made;
    if (kind == Kind::Line) {
        // The strict rules: the default for Japanese breaks before small kana.
        where.setKeywordValue("lb", "strict", status);
        if (U_SUCCESS(status)) made.reset(icu::BreakIterator::createLineInstance(where, status));
    } else {
        made.reset(icu::BreakIterator::createCharacterInstance(where, status));
    }
    if (U_FAILURE(status)) made.reset();
    return (cache[key] = std::move(made)).get();
}

// The paragraph in UTF-16 and, for each UTF-16 unit that begins a code
// point, that code point's index (-1 on a trailing surrogate).
struct Utf16Text {
    icu::UnicodeString text;
    std::vector<int> codePointAt;

    explicit Utf16Text(std::u32string_view paragraph) {
        for (size_t i = 0; i < paragraph.size(); ++i) {
            const char32_t c = paragraph[i] <= 0x10FFFF && (paragraph[i] < 0xD800 || paragraph[i] > 0xDFFF)
                                   ? paragraph[i]
                                   : char32_t{0xFFFD};
            text.append(static_cast<UChar32>(c));
            codePointAt.push_back(static_cast<int>(i));
            if (c > 0xFFFF) codePointAt.push_back(-1);
        }
        codePointAt.push_back(static_cast<int>(paragraph.size()));
    }
};

std::vector<bool> Boundaries(Kind kind, std::u32string_view paragraph, const std::string& locale) {
    const size_t n = paragraph.size();
    std::vector<bool> flags(n + 1, false);
    flags[n] = true;
    if (n == 0) return flags;
    icu::BreakIterator* iterator = Iterator(kind, locale);
    if (!iterator && !locale.empty()) iterator = Iterator(kind, "");
    if (!iterator) {
        // Without ICU's data: lines break after spaces, clusters are code points.
        for (size_t k = 1; k < n; ++k)
            flags[k] = kind == Kind::Character || (u_isUWhiteSpace(static_cast<UChar32>(paragraph[k - 1])) &&
                                                   !u_isUWhiteSpace(static_cast<UChar32>(paragraph[k])));
        flags[0] = kind == Kind::Character;
        return flags;
    }
    const Utf16Text utf16(paragraph);
    iterator->setText(utf16.text);
    for (int32_t at = iterator->first(); at != icu::BreakIterator::DONE; at = iterator->next()) {
        if (at < 0 || at >= static_cast<int32_t>(utf16.codePointAt.size())) continue;
        const int k = utf16.codePointAt[static_cast<size_t>(at)];
        if (k >= 0) flags[static_cast<size_t>(k)] = true;
    }
    // Leave no reference to the string behind in the cached iterator.
    static const icu::UnicodeString empty;
    iterator->setText(empty);
    if (kind == Kind::Line) flags[0] = false;
    return flags;
}

}  // namespace

std::vector<bool> TextBreaks::LineBreaks(std::u32string_view paragraph, const std::string& locale) {
    return Boundaries(Kind::Line, paragraph, locale);
}

std::vector<bool> TextBreaks::ClusterBoundaries(std::u32string_view paragraph) {
    return Boundaries(Kind::Character, paragraph, "");
}

}  // namespace Vandelorp::Engine
