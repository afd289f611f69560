// Splitting lines into direction/script runs and ordering them for display.
#include "engine/bidi_text.h"

#include <gtest/gtest.h>

#include "engine/utf8.h"

namespace Vandelorp::Engine {
namespace {

struct VisualRun {
    std::string text;
    bool isRightToLeft;
    bool operator==(const VisualRun&) const = default;
};

void PrintTo(const VisualRun& r, std::ostream* os) {
    *os << "{\"" << r.text << "\", " << (r.isRightToLeft ? "RTL" : "LTR") << "}";
}

std::vector<VisualRun> Visual(const std::string& utf8, TextDirection direction) {
    const std::u32string line = Utf8::Decode(utf8);
    std::vector<VisualRun> out;
    for (const TextRun& r : BidiText::VisualRuns(line, direction))
        out.push_back({Utf8::Encode(std::u32string_view(line).substr(r.start, r.length)), r.IsRightToLeft()});
    return out;
}

struct BidiCase {
    const char* label;
    const char* text;
    TextDirection direction;
    std::vector<VisualRun> expected;  // left to right on screen
};

class BidiRunsTest : public ::testing::TestWithParam<BidiCase> {};

TEST_P(BidiRunsTest, RunsInVisualOrder) {
    const BidiCase& c = GetParam();
    EXPECT_EQ(Visual(c.text, c.direction), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Lines, BidiRunsTest,
                         ::testing::Values(
                             // The level label of the Arabic table: the number and the Latin word
                             // keep their own order, the Arabic word ends up on the right.
                             BidiCase{"arabic_with_number_and_latin",
                                      "المستوى 12 Level",
                                      TextDirection::Auto,
                                      {{"Level", false}, {" ", true}, {"12", false}, {"المستوى ", true}}},
                             BidiCase{"pure_ltr", "Level 12", TextDirection::Auto, {{"Level 12", false}}},
                             BidiCase{"pure_rtl", "مرحبا بك", TextDirection::Auto, {{"مرحبا بك", true}}},
                             BidiCase{
                                 "rtl_forced_on_latin", "Level 12", TextDirection::RightToLeft, {{"Level 12", false}}},
                             // A number after Arabic in a left-to-right line sticks to the Arabic.
                             BidiCase{"arabic_inside_ltr_line",
                                      "Score: مرحبا 5",
                                      TextDirection::Auto,
                                      {{"Score: ", false}, {"5", false}, {"مرحبا ", true}}},
                             BidiCase{"thai_and_latin_split_by_script",
                                      "ระดับ 12 Level",
                                      TextDirection::Auto,
                                      {{"ระดับ 12 ", false}, {"Level", false}}}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(BidiTextTest, ParagraphDirectionComesFromTheFirstStrongCharacter) {
    EXPECT_TRUE(BidiText::Analyse(Utf8::Decode("  12 مرحبا Level"), TextDirection::Auto).isRightToLeft);
    EXPECT_FALSE(BidiText::Analyse(Utf8::Decode("12 Level مرحبا"), TextDirection::Auto).isRightToLeft);
    EXPECT_FALSE(BidiText::Analyse(Utf8::Decode("123"), TextDirection::Auto).isRightToLeft);
    EXPECT_TRUE(BidiText::Analyse(Utf8::Decode("123"), TextDirection::RightToLeft).isRightToLeft);
}

TEST(BidiTextTest, TrailingSpaceOfAWrappedLineStaysAtTheLineEnd) {
    // An Arabic paragraph that would be wrapped after "مرحبا ": the space is
    // on the paragraph level, so it sits at the left end (the line's end),
    // not between the words.
    const std::u32string paragraph = Utf8::Decode("Level مرحبا بك");
    const BidiText::Paragraph analysis = BidiText::Analyse(paragraph, TextDirection::RightToLeft);
    const auto runs = BidiText::VisualRuns(paragraph, analysis, 0, 6);  // "Level "
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].start, 5);  // the space, leftmost
    EXPECT_EQ(runs[1].start, 0);
    EXPECT_EQ(runs[1].length, 5);
}

TEST(BidiTextTest, ScriptsOfTheGameLanguages) {
    EXPECT_EQ(BidiText::ScriptOf(U'L'), "Latn");
    EXPECT_EQ(BidiText::ScriptOf(U'م'), "Arab");
    EXPECT_EQ(BidiText::ScriptOf(U'ก'), "Thai");
    EXPECT_EQ(BidiText::ScriptOf(U'漢'), "Hani");
    EXPECT_EQ(BidiText::ScriptOf(U'한'), "Hang");
    EXPECT_EQ(BidiText::ScriptOf(U'カ'), "Kana");
    EXPECT_EQ(BidiText::ScriptOf(U'Ж'), "Cyrl");
    EXPECT_EQ(BidiText::ScriptOf(U'7'), "");
    EXPECT_EQ(BidiText::ScriptOf(U' '), "");
}

TEST(Utf8Test, MalformedBytesBecomeReplacementCharacters) {
    EXPECT_EQ(Utf8::Decode("a\xC3\xA9z"), U"a\u00E9z");
    EXPECT_EQ(Utf8::Decode("\xF0\x9F\x98\x80"), U"\U0001F600");
    EXPECT_EQ(Utf8::Decode("a\xC3"), U"a\uFFFD");                    // cut short
    EXPECT_EQ(Utf8::Decode("\xC0\xAF"), U"\uFFFD\uFFFD");            // overlong
    EXPECT_EQ(Utf8::Decode("\xED\xA0\x80"), U"\uFFFD\uFFFD\uFFFD");  // a surrogate
    EXPECT_EQ(Utf8::Encode(U"Ła\u0E01\U0001F600"),
              "\xC5\x81"
              "a\xE0\xB8\x81\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace Vandelorp::Engine
