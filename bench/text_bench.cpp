// Text layout with the game's faces: a dialog's wrapped paragraph in the
// scripts the game is drawn in (ICU's break opportunities, HarfBuzz shaping
// through SDL_ttf, the glyphs' reach), a paragraph whose short last line is
// balanced away, a label the best fit shrinks, and the break opportunities
// alone. A label is laid out when its text, size or language changes, so a
// language change lays out every label of every screen in one frame.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "engine/font_face.h"
#include "engine/text_breaks.h"
#include "engine/text_layout.h"
#include "engine/text_node.h"
#include "engine/utf8.h"

using namespace Vandelorp::Engine;

namespace {

const std::string FONTS = std::string(VANDELORP_SOURCE_DIR) + "/assets/Fonts/";

const FontFace& Face(const std::string& file) {
    static std::map<std::string, std::shared_ptr<FontFace>> faces;
    auto& face = faces[file];
    if (!face) face = FontFace::LoadFile(FONTS + file);
    return *face;
}

struct Paragraph {
    const char* face;
    const char* text;
};

// The help dialog's text, as each language's table has it.
const std::map<std::string, Paragraph> HELP = {
    {"en", {"Nunito-Black.ttf", "Questions or ideas? Send us an e-mail and we will get back to you."}},
    {"th", {"VandelorpUnicode-Bold.ttf", "มีคำถามหรือไอเดียไหม? ส่งอีเมลหาเรา แล้วเราจะติดต่อกลับ"}},
    {"ja",
     {"VandelorpUnicode-Bold.ttf", "ご質問やアイデアはありますか？メールでお送りいただければ、折り返しご連絡します。"}},
    {"ar", {"VandelorpUnicode-Bold.ttf", "لديك سؤال أو فكرة؟ أرسل إلينا بريدًا إلكترونيًا وسنرد عليك."}},
    {"ko", {"VandelorpUnicode-Bold.ttf", "질문이나 아이디어가 있나요? 이메일을 보내 주시면 답변드릴게요."}},
};

void BM_TextLayout_HelpParagraph(benchmark::State& state, const std::string& code) {
    const Paragraph& p = HELP.at(code);
    const FontFace& face = Face(p.face);
    TextLayoutOptions options;
    options.pixelSize = 27;  // the help dialog's body at 540 x 960
    options.wrapWidth = 370;
    options.align = HorizontalAlign::Center;
    for (auto _ : state) {
        TextLayout layout;
        layout.Build(face, p.text, options);
        benchmark::DoNotOptimize(layout.GetHeight());
    }
}
BENCHMARK_CAPTURE(BM_TextLayout_HelpParagraph, en, std::string("en"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TextLayout_HelpParagraph, th, std::string("th"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TextLayout_HelpParagraph, ja, std::string("ja"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TextLayout_HelpParagraph, ar, std::string("ar"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TextLayout_HelpParagraph, ko, std::string("ko"))->Unit(benchmark::kMicrosecond);

// The customise tip in Japanese at the width that would leave "るよ！" alone
// on its last line: the layout tries narrower widths to balance the lines.
void BM_TextLayout_BalancedWidow(benchmark::State& state) {
    const FontFace& face = Face("VandelorpUnicode-Bold.ttf");
    const std::string text = "ここでアイコンと背景を変えられるよ！";
    TextLayoutOptions options;
    options.pixelSize = 30;
    TextLayout head;
    head.Build(face, "ここでアイコンと背景を変えられ", options);
    options.wrapWidth = head.GetWidth() + 1;
    for (auto _ : state) {
        TextLayout layout;
        layout.Build(face, text, options);
        benchmark::DoNotOptimize(layout.GetLines().size());
    }
}
BENCHMARK(BM_TextLayout_BalancedWidow)->Unit(benchmark::kMicrosecond);

// A wrapped label that does not fit at its size: the best fit tries sizes
// down to 80 % of it.
void BM_TextNode_BestFit(benchmark::State& state) {
    auto face = FontFace::LoadFile(FONTS + "VandelorpUnicode-Bold.ttf");
    TextNode label("Label", "Войди: сохрани прогресс и получи эксклюзивный фон!");
    label.SetFont(face);
    label.SetFontSize(54);
    label.SetBoxSize({740, 170});
    label.SetWrapping(true);
    label.SetBestFit(true, 24);
    for (auto _ : state) benchmark::DoNotOptimize(label.Measure(0.5f));
}
BENCHMARK(BM_TextNode_BestFit)->Unit(benchmark::kMicrosecond);

// The break opportunities alone (the iterator is made once and kept).
void BM_TextBreaks_Thai(benchmark::State& state) {
    const std::u32string text = Utf8::Decode("ลงชื่อเข้าใช้เพื่อบันทึกความคืบหน้าและรับพื้นหลังสุดพิเศษ!");
    for (auto _ : state) benchmark::DoNotOptimize(TextBreaks::LineBreaks(text));
}
BENCHMARK(BM_TextBreaks_Thai)->Unit(benchmark::kMicrosecond);

}  // namespace
