// Text layout with the Noto faces: wrapping, shaping of Arabic and Thai,
// bidi run order with fallback faces, and the white glyph picture.
#include "engine/text_layout.h"
#include "noto_fonts.h"

#include <gtest/gtest.h>

namespace Vandelorp::Engine {
namespace {

#define LOAD_OR_SKIP(var, path)                                                            \
    auto var = TestFonts::Load(path);                                                      \
    if (!var) GTEST_SKIP() << "font " << (path) << " is not installed (Debian fonts-noto)"

TextLayout Lay(const FontFace& face, const std::string& text, int pixelSize, int wrapWidth = 0) {
    TextLayout layout;
    TextLayoutOptions options;
    options.pixelSize = pixelSize;
    options.wrapWidth = wrapWidth;
    std::string error;
    EXPECT_TRUE(layout.Build(face, text, options, &error)) << error;
    return layout;
}

std::string Joined(const TextLayout& layout, const std::string& separator) {
    std::string all;
    for (const auto& line : layout.GetLines()) all += (all.empty() ? "" : separator) + line.text;
    return all;
}

TEST(TextLayoutTest, WrapsAtSpacesAndCutsWordsWiderThanTheLine) {
    LOAD_OR_SKIP(latin, TestFonts::LATIN);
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

TEST(TextLayoutTest, ChineseWrapsBetweenCharactersButNotBeforeClosingPunctuation) {
    LOAD_OR_SKIP(cjk, TestFonts::CJK);
    const std::string text = "你好，世界。今天天气很好，我们去公园散步吧。";
    const TextLayout layout = Lay(*cjk, text, 20, 90);
    EXPECT_GE(layout.GetLines().size(), 3u);
    for (const auto& line : layout.GetLines()) {
        EXPECT_LE(line.width, 90) << line.text;
        EXPECT_NE(line.text.rfind("，", 0), 0u) << "line starts with a comma: " << line.text;
        EXPECT_NE(line.text.rfind("。", 0), 0u) << "line starts with a full stop: " << line.text;
    }
    EXPECT_EQ(Joined(layout, ""), text);
}

TEST(TextLayoutTest, ArabicLettersAreJoined) {
    LOAD_OR_SKIP(arabic, TestFonts::ARABIC);
    // With zero-width non-joiners between them the letters take their
    // isolated forms, which are wider than the joined word.
    const int joined = Lay(*arabic, "سلام", 40).GetWidth();
    const int isolated = Lay(*arabic, "س\u200Cل\u200Cا\u200Cم", 40).GetWidth();
    EXPECT_GT(joined, 0);
    EXPECT_LT(joined, isolated);
}

TEST(TextLayoutTest, ThaiMarksSitOnTheirConsonant) {
    LOAD_OR_SKIP(thai, TestFonts::THAI);
    // Above-base vowel and tone mark add no width: they are placed over the consonant.
    EXPECT_NEAR(Lay(*thai, "กี่", 40).GetWidth(), Lay(*thai, "ก", 40).GetWidth(), 1);
}

TEST(TextLayoutTest, MixedLineRunsLeftToRightWithFallbackFaces) {
    LOAD_OR_SKIP(latin, TestFonts::LATIN);
    LOAD_OR_SKIP(arabic, TestFonts::ARABIC);
    latin->SetFallbacks({arabic});
    const TextLayout layout = Lay(*latin, "المستوى 12 Level", 24);
    ASSERT_EQ(layout.GetLines().size(), 1u);
    const auto& runs = layout.GetLines()[0].runs;
    ASSERT_GE(runs.size(), 3u);
    EXPECT_EQ(runs.front().text, "Level");
    EXPECT_EQ(runs.front().face, latin.get());
    EXPECT_FALSE(runs.front().isRightToLeft);
    EXPECT_EQ(runs.back().text, "المستوى ");
    EXPECT_EQ(runs.back().face, arabic.get());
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

TEST(TextLayoutTest, RenderedGlyphsAreWhiteOnTransparent) {
    LOAD_OR_SKIP(latin, TestFonts::LATIN);
    const TextLayout layout = Lay(*latin, "Hi", 30);
    SDL_Surface* s = layout.Render(0, 2);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, layout.GetWidth() + 4);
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
