// Text layout with the game's own faces: line breaking (words, Thai words,
// the Chinese and Japanese rules, no short last line), shaping of Arabic and
// Thai, bidi run order with fallback faces, line metrics, and the white glyph
// picture with every glyph whole on its baseline.
#include "engine/text_layout.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/utf8.h"
#include "game_fonts.h"

namespace Vandelorp::Engine {
namespace {

std::shared_ptr<FontFace> Face(const std::string& path) {
    std::string error;
    auto face = GameFonts::Load(path, &error);
    EXPECT_NE(face, nullptr) << error;
    return face;
}

TextLayout Lay(const FontFace& face, const std::string& text, int pixelSize, int wrapWidth = 0,
               const std::string& locale = "") {
    TextLayout layout;
    TextLayoutOptions options;
    options.pixelSize = pixelSize;
    options.wrapWidth = wrapWidth;
    options.locale = locale;
    std::string error;
    EXPECT_TRUE(layout.Build(face, text, options, &error)) << error;
    return layout;
}

std::string Joined(const TextLayout& layout, const std::string& separator) {
    std::string all;
    for (const auto& line : layout.GetLines()) all += (all.empty() ? "" : separator) + line.text;
    return all;
}

// Where each line after the first begins, in code points of text (the spaces
// a line broke at are skipped); fails the test if the lines are not the text.
std::vector<int> LineStarts(const TextLayout& layout, const std::u32string& text) {
    std::vector<int> starts;
    size_t at = 0;
    for (const auto& line : layout.GetLines()) {
        while (at < text.size() && text[at] == U' ') ++at;
        const std::u32string part = Utf8::Decode(line.text);
        EXPECT_EQ(text.compare(at, part.size(), part), 0) << "line \"" << line.text << "\" is not the text's next part";
        if (at > 0) starts.push_back(static_cast<int>(at));
        at += part.size();
    }
    EXPECT_EQ(at, text.size()) << "the lines do not hold the whole text";
    return starts;
}

// Grapheme clusters that are not punctuation: the characters a reader counts.
int Characters(const std::string& line) {
    int count = 0;
    for (char32_t c : Utf8::Decode(line))
        if (c != U' ' && std::u32string_view(U"！？。、，．!?.,:;「」（）").find(c) == std::u32string_view::npos &&
            !(c >= 0x0E31 && c <= 0x0E3A) && !(c >= 0x0E47 && c <= 0x0E4E))
            ++count;
    return count;
}

TEST(TextLayoutTest, WrapsAtSpacesAndCutsWordsWiderThanTheLine) {
    auto latin = Face(GameFonts::LATIN);
    const std::string sentence = "the quick brown fox jumps over the lazy dog";
    const TextLayout words = Lay(*latin, sentence, 20, 120);
    EXPECT_GE(words.GetLines().size(), 3u);
    for (const auto& line : words.GetLines()) {
        EXPECT_LE(line.width, 120) << line.text;
        EXPECT_NE(line.text.front(), ' ');
        EXPECT_NE(line.text.back(), ' ');
    }
    EXPECT_EQ(Joined(words, " "), sentence);
    EXPECT_LE(words.GetWidth(), 120);
    EXPECT_EQ(Lay(*latin, sentence, 20).GetLines().size(), 1u);  // no wrap width: one line

    const TextLayout cut = Lay(*latin, "Supercalifragilistic", 20, 50);
    EXPECT_GE(cut.GetLines().size(), 3u);
    for (const auto& line : cut.GetLines()) EXPECT_LE(line.width, 50) << line.text;
    EXPECT_EQ(Joined(cut, ""), "Supercalifragilistic");

    const TextLayout paragraphs = Lay(*latin, "one\ntwo", 20);
    ASSERT_EQ(paragraphs.GetLines().size(), 2u);
    EXPECT_GT(paragraphs.GetLines()[1].y, paragraphs.GetLines()[0].y);
}

TEST(TextLayoutTest, ThaiAndKoreanBreakOnlyBetweenWords) {
    auto face = Face(GameFonts::UNICODE_FACE);
    // Texts of the game's Thai and Korean tables with the boundaries of their
    // words (Thai is written without spaces; Korean may break between
    // syllables, but a line that can break at a space does).
    const char* phrases[] = {
        "질문이나 |아이디어가 |있나요? |이메일을 |보내 |주시면 |답변드릴게요.",
        "더 |이상 |움직일 |수 |없어요! |섞기를 |누르세요.",
        "여기서 |아이콘과 |배경을 |바꿔요!",
        "มี|คำถาม|หรือ|ไอ|เดีย|ไหม? |ส่ง|อีเมล|หา|เรา |แล้ว|เรา|จะ|ติดต่อ|กลับ",
        "ดู|โฆษณา|เพื่อ|รับ|ชุด|ไอคอน|ใหม่",
        "ลงชื่อ|เข้า|ใช้|เพื่อ|บันทึก|ความ|คืบ|หน้า|และ|รับ|พื้น|หลัง|สุด|พิเศษ!",
        "ถ้า|คุณ|ชอบ|เกม|นี้ |ช่วย|สละ|เวลา|ให้|คะแนน|สัก|นิด|นะ |ขอบคุณ!",
        "มี|เกม|เวอร์ชัน|ใหม่|แล้ว |โปรด|อัปเดต|เพื่อ|เล่น|ต่อ",
        "กุญแจ|หมด|แล้ว! |ดู|โฆษณา|เพื่อ|รับ|เพิ่ม|อีก |1 |ดอก",
        "เลือก|ของ|ขวัญ|เพื่อ|รับ|รางวัล|ของ|วัน|นี้!",
        "เปลี่ยน|ไอคอน|และ|พื้น|หลัง|ได้ที่|นี่!",
    };
    for (const char* phrase : phrases) {
        std::u32string text;
        std::set<int> boundaries;
        int widestWord = 0;
        std::string word;
        for (char32_t c : Utf8::Decode(phrase)) {
            if (c != U'|') {
                text += c;
                Utf8::Append(word, c);
                continue;
            }
            boundaries.insert(static_cast<int>(text.size()));
            widestWord = std::max(widestWord, Lay(*face, word, 30).GetWidth());
            word.clear();
        }
        widestWord = std::max(widestWord, Lay(*face, word, 30).GetWidth());
        const std::string utf8 = Utf8::Encode(text);
        const int full = Lay(*face, utf8, 30).GetWidth();
        for (int width = widestWord + 2; width < full; width += 7) {
            const TextLayout layout = Lay(*face, utf8, 30, width);
            for (int start : LineStarts(layout, text))
                EXPECT_TRUE(boundaries.count(start)) << "a line begins inside a word at " << start << " in " << phrase
                                                     << " at width " << width << ": " << Joined(layout, " / ");
            for (const auto& line : layout.GetLines()) EXPECT_LE(line.width, width) << line.text;
        }
    }
}

TEST(TextLayoutTest, NoLineOfChineseOrJapaneseBeginsWithClosingPunctuationOrASmallKanaNorCutsAKatakanaWord) {
    auto japanese = Face(GameFonts::UNICODE_FACE);
    auto chinese = Face(GameFonts::UNICODE_SC);
    const std::u32string_view forbidden =
        U"、。，．！？）」』】〕〉》…：；ーぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ";
    // Also with the language's own locale: ICU's rules for Japanese would
    // otherwise break before a small kana.
    const struct {
        const FontFace& face;
        const char* text;
        const char* locale;
    } cases[] = {
        {*japanese, "手詰まり！シャッフルをタップしよう。", ""},
        {*japanese, "広告を見て無料でシャッフルしよう。", "ja"},
        {*japanese, "ゲームを気に入っていただけたら、ぜひ評価をお願いします。ありがとうございます！", ""},
        {*japanese, "ゲームを気に入っていただけたら、ぜひ評価をお願いします。ありがとうございます！", "ja"},
        {*japanese, "サインインして進行状況を保存し、限定背景をもらおう！", ""},
        {*japanese, "サインインして進行状況を保存し、限定背景をもらおう！", "ja"},
        {*japanese, "新しいバージョンが配信されています。プレイを続けるにはアップデートしてください。", ""},
        {*japanese, "ご質問やアイデアはありますか？メールでお送りいただければ、折り返しご連絡します。", "ja"},
        {*chinese, "有问题或建议？给我们发邮件，我们会尽快回复你。", ""},
        {*chinese, "如果你喜欢这款游戏，请花一点时间给我们评分。谢谢！", "zh"},
        {*chinese, "钥匙用完了！观看广告再得一把。", ""},
    };
    for (const auto& c : cases) {
        const std::u32string text = Utf8::Decode(c.text);
        const int em = Lay(c.face, Utf8::Encode(text.substr(0, 1)), 30).GetWidth();
        const int full = Lay(c.face, c.text, 30).GetWidth();
        for (int width = 3 * em; width < full; width += 5) {
            const TextLayout layout = Lay(c.face, c.text, 30, width, c.locale);
            EXPECT_GE(layout.GetLines().size(), 2u);
            for (int start : LineStarts(layout, text)) {
                EXPECT_EQ(forbidden.find(text[start]), std::u32string_view::npos)
                    << "a line begins with " << Utf8::Encode(text.substr(start, 1)) << " at width " << width << ": "
                    << Joined(layout, " / ");
                // A katakana word ("シャッフル", "アップデート") is not cut where the line can break elsewhere.
                const auto isKatakana = [](char32_t k) { return (k >= 0x30A1 && k <= 0x30FA) || k == 0x30FC; };
                if (width >= 8 * em) {
                    EXPECT_FALSE(isKatakana(text[start - 1]) && isKatakana(text[start]))
                        << "a katakana word is cut at width " << width << ": " << Joined(layout, " / ");
                }
            }
            for (const auto& line : layout.GetLines()) EXPECT_LE(line.width, width) << line.text;
        }
    }
}

TEST(TextLayoutTest, ALastLineOfOneOrTwoCharactersIsAvoidedByBalancingTheLines) {
    auto unicode = Face(GameFonts::UNICODE_FACE);
    auto chinese = Face(GameFonts::UNICODE_SC);
    auto rounded = Face(GameFonts::ROUNDED);
    // Each text at the width that leaves its end alone on the last line when
    // lines are simply filled one after the other.
    const struct {
        const FontFace& face;
        const char* text;
        const char* end;
    } cases[] = {
        {*unicode, "ここでアイコンと背景を変えられるよ！", "るよ！"},
        {*chinese, "没有可走的了！点一下洗牌。", "牌。"},
        {*unicode, "ดูโฆษณาเพื่อรับการสลับฟรี", "ฟรี"},
        {*rounded, "Match two tiles with the same icon to clear them all. Go!", " Go!"},
    };
    for (const auto& c : cases) {
        const std::string text = c.text;
        const std::string head = text.substr(0, text.size() - std::string(c.end).size());
        const int width = Lay(c.face, head, 30).GetWidth() + 1;
        const TextLayout layout = Lay(c.face, text, 30, width);
        ASSERT_EQ(layout.GetLines().size(), 2u) << c.text << ": " << Joined(layout, " / ");
        EXPECT_GT(Characters(layout.GetLines().back().text), 2) << Joined(layout, " / ");
        for (const auto& line : layout.GetLines()) EXPECT_LE(line.width, width) << line.text;
        EXPECT_EQ(Joined(layout, text.find(' ') != std::string::npos ? " " : ""), text);
    }
    // Where no other break keeps the number of lines, the short line stays.
    const TextLayout two = Lay(*rounded, "Wonderful ok", 30, Lay(*rounded, "Wonderful", 30).GetWidth() + 1);
    ASSERT_EQ(two.GetLines().size(), 2u);
    EXPECT_EQ(two.GetLines().back().text, "ok");
}

TEST(TextLayoutTest, ArabicLettersAreJoined) {
    auto face = Face(GameFonts::UNICODE_FACE);
    // With zero-width non-joiners between them the letters take their
    // isolated forms, which are wider than the joined word.
    const int joined = Lay(*face, "سلام", 40).GetWidth();
    const int isolated = Lay(*face, "س\u200Cل\u200Cا\u200Cم", 40).GetWidth();
    EXPECT_GT(joined, 0);
    EXPECT_LT(joined, isolated);
}

TEST(TextLayoutTest, ThaiMarksSitOnTheirConsonant) {
    auto face = Face(GameFonts::UNICODE_FACE);
    // Above-base vowel and tone mark add no width: they are placed over the consonant.
    EXPECT_NEAR(Lay(*face, "กี่", 40).GetWidth(), Lay(*face, "ก", 40).GetWidth(), 1);
}

TEST(TextLayoutTest, MixedLineRunsLeftToRightWithFallbackFaces) {
    auto latin = Face(GameFonts::LATIN);
    auto unicode = Face(GameFonts::UNICODE_FACE);
    latin->SetFallbacks({unicode});
    const TextLayout layout = Lay(*latin, "المستوى 12 Level", 24);
    ASSERT_EQ(layout.GetLines().size(), 1u);
    const auto& runs = layout.GetLines()[0].runs;
    ASSERT_GE(runs.size(), 3u);
    EXPECT_EQ(runs.front().text, "Level");
    EXPECT_EQ(runs.front().face, latin.get());
    EXPECT_FALSE(runs.front().isRightToLeft);
    EXPECT_EQ(runs.back().text, "المستوى ");
    EXPECT_EQ(runs.back().face, unicode.get());
    EXPECT_EQ(runs.back().script, "Arab");
    EXPECT_TRUE(runs.back().isRightToLeft);
    int x = 0;
    for (const auto& run : runs) {
        EXPECT_EQ(run.x, x) << run.text;
        x += run.width;
    }
    EXPECT_EQ(layout.GetWidth(), x);
    latin->SetFallbacks({});
}

TEST(TextLayoutTest, TheUnicodeFacesSpaceLinesLikeTheRoundedFace) {
    // The merged faces once took the tallest ascent and deepest descent of
    // their parts (a line of 2.1 em against 1.36 em), so every label in them
    // was shrunk to fit its box and drawn double-spaced.
    auto rounded = Face(GameFonts::ROUNDED);
    const TextLayout reference = Lay(*rounded, "Hg\nHg", 100);
    ASSERT_EQ(reference.GetLines().size(), 2u);
    const int advance = reference.GetLines()[1].y - reference.GetLines()[0].y;
    EXPECT_NEAR(advance, 136, 3);
    const struct {
        std::string path;
        std::vector<std::string> texts;
    } faces[] = {
        {GameFonts::UNICODE_FACE, {"Hg", "ไทย", "日本", "عربى", "Việt", "Ёжик"}},
        {GameFonts::UNICODE_SC, {"Hg", "中文"}},
        {GameFonts::LATIN, {"Hg", "Việt"}},
    };
    for (const auto& [path, texts] : faces) {
        auto face = Face(path);
        for (const std::string& text : texts) {
            const TextLayout layout = Lay(*face, text + "\n" + text, 100);
            ASSERT_EQ(layout.GetLines().size(), 2u);
            EXPECT_NEAR(layout.GetLines()[1].y - layout.GetLines()[0].y, advance, advance * 0.03)
                << path << " " << text;
            EXPECT_NEAR(layout.GetHeight(), reference.GetHeight(), reference.GetHeight() * 0.03) << path << " " << text;
        }
    }
}

// Rows [first, last] with coverage in columns [x0, x1) of a picture.
std::pair<int, int> InkRows(SDL_Surface* s, int x0, int x1) {
    int first = -1, last = -1;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, s->w); ++x)
            if ((static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x] >> 24) > 100) {
                if (first < 0) first = y;
                last = y;
                break;
            }
    SDL_UnlockSurface(s);
    return {first, last};
}

int Covered(SDL_Surface* s) {
    int covered = 0;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            covered += (static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x] >> 24) > 100;
    SDL_UnlockSurface(s);
    return covered;
}

TEST(TextLayoutTest, GlyphsReachingBeyondTheLineAreDrawnWholeOnTheBaseline) {
    auto face = Face(GameFonts::UNICODE_FACE);
    // An alef with hamza and damma rises well above the line's ascent; the
    // Thai ฎ and the vowel below reach under its descent.
    for (const std::string text : {"xأُ", "xฎุ"}) {
        const TextLayout layout = Lay(*face, text, 100);
        ASSERT_EQ(layout.GetLines().size(), 1u);
        const auto& runs = layout.GetLines()[0].runs;
        ASSERT_EQ(runs.size(), 2u) << text;
        SDL_Point origin{};
        SDL_Surface* picture = layout.Render(0, 0, &origin);
        ASSERT_NE(picture, nullptr);
        EXPECT_GT(picture->h, layout.GetHeight()) << text << ": the picture grows to hold the glyphs";
        EXPECT_EQ(origin.x, 0);
        // Every pixel SDL_ttf draws for the run is in the picture.
        TTF_Font* font = face->GetSized(100);
        TTF_SetFontDirection(font, runs[1].isRightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
        TTF_SetFontScriptName(font, runs[1].script.c_str());
        SDL_Surface* alone = TTF_RenderUTF8_Blended(font, runs[1].text.c_str(), {255, 255, 255, 255});
        ASSERT_NE(alone, nullptr);
        SDL_Surface* x = TTF_RenderUTF8_Blended(font, "x", {255, 255, 255, 255});
        EXPECT_NEAR(Covered(picture), Covered(alone) + Covered(x), 8) << text;
        SDL_FreeSurface(alone);
        SDL_FreeSurface(x);
        // The x and the letter after it stand on one baseline.
        const auto [xTop, xBottom] = InkRows(picture, runs[0].x, runs[0].x + runs[0].width);
        const int baseline = origin.y + layout.GetLines()[0].ascent;
        EXPECT_NEAR(xBottom + 1, baseline, 2) << text;
        if (text == "xأُ") {
            const auto [alefTop, alefBottom] = InkRows(picture, runs[1].x, runs[1].x + runs[1].width);
            EXPECT_NEAR(alefBottom, xBottom, 2) << "the alef sits on the x's baseline";
            EXPECT_LT(alefTop, origin.y) << "the damma is above the line box";
        }
        SDL_FreeSurface(picture);
    }
}

TEST(TextLayoutTest, RenderedGlyphsAreWhiteOnTransparent) {
    auto latin = Face(GameFonts::LATIN);
    const TextLayout layout = Lay(*latin, "Hi", 30);
    SDL_Point origin{};
    SDL_Surface* s = layout.Render(0, 2, &origin);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, layout.GetWidth() + 4);
    EXPECT_EQ(s->h, layout.GetHeight() + 4);
    EXPECT_EQ(origin.x, 2);
    EXPECT_EQ(origin.y, 2);
    int covered = 0;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const Uint32 p = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
            EXPECT_EQ(p & 0x00FFFFFF, 0x00FFFFFFu);
            covered += (p >> 24) > 128;
        }
    SDL_UnlockSurface(s);
    EXPECT_GT(covered, 30);
    SDL_FreeSurface(s);
    EXPECT_EQ(Lay(*latin, "", 30).Render(), nullptr);
}

}  // namespace
}  // namespace Vandelorp::Engine
