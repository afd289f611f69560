// One line per script of the game's languages drawn with the game's faces into a PNG for a
// person to look at (set VANDELORP_TEXT_DEMO_PNG to choose the file; by
// default it goes to the test's temporary folder).
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/font_library.h"
#include "engine/scene.h"
#include "engine/screenshot.h"
#include "engine/shape_node.h"
#include "engine/text_node.h"
#include "engine/utf8.h"
#include "game_fonts.h"

namespace Vandelorp::Engine {
namespace {

TEST(TextDemoTest, EveryLanguageRenders) {
    FontLibrary fonts;
    std::string error;
    ASSERT_TRUE(fonts.LoadFile("Rounded", GameFonts::ROUNDED, 0, &error)) << error;
    ASSERT_TRUE(fonts.LoadFile("Unicode", GameFonts::UNICODE_FACE, 0, &error)) << error;
    // The rounded face first, the Unicode face for every other script.
    ASSERT_TRUE(fonts.SetFallbacks("Rounded", {"Unicode"}));

    Scene scene;
    scene.SetBackgroundColor(Color::FromBytes(40, 44, 70));
    const char* lines[] = {"المستوى 12 Level",
                           "ระดับ 12 ยินดีต้อนรับสู่ด่านที่นี่",
                           "レベル12 よくできました！",
                           "12 질문이나 아이디어가 있나요?",
                           "宝箱を3つ選んでね！",
                           "Cấp độ 12 — Chúc mừng bạn!",
                           "Poziom 12 — Zażółć gęślą jaźń",
                           "Seviye 12 — Işık ğüşiöç İ",
                           "Уровень 12 — Поздравляем!"};
    std::vector<TextNode*> labels;
    float y = 840;
    for (const char* line : lines) {
        auto* band = scene.GetCanvasRoot().CreateChild<ShapeNode>("Band", ShapeKind::RoundedRectangle, Vec2{1000, 140});
        band->SetLocalPosition(Vec2{0, y});
        band->SetCornerRadius(30);
        band->SetColor(Color::FromBytes(70, 76, 120));
        auto* label = band->CreateChild<TextNode>("Line", line);
        label->SetFont(fonts.Get("Rounded"));
        label->SetFontSize(72);
        label->SetBoxSize({960, 130});
        label->SetBestFit(true, 30);
        label->SetOutline(3, Color::FromBytes(20, 20, 40));
        labels.push_back(label);
        y -= 180;
    }
    // A wrapped right-to-left paragraph: the first line on top, each line read from the right.
    auto* paragraph =
        scene.GetCanvasRoot().CreateChild<TextNode>("Paragraph", "شاهد فيديو للحصول على تلميح مجاني في المستوى 12");
    paragraph->SetFont(fonts.Get("Rounded"));
    paragraph->SetFontSize(56);
    paragraph->SetBoxSize({700, 200});
    paragraph->SetWrapping(true);
    paragraph->SetAlignment(HorizontalAlign::Right, VerticalAlign::Top);
    paragraph->SetLocalPosition(Vec2{0, y - 40});
    const char* chosen = std::getenv("VANDELORP_TEXT_DEMO_PNG");
    const std::string path = chosen && *chosen ? chosen : ::testing::TempDir() + "/text_demo.png";
    ASSERT_TRUE(Screenshot::Save(scene, 540, 960, path, &error)) << error;
    std::cout << "text demo written to " << path << "\n";
    EXPECT_GT(paragraph->GetRenderedSize().y, 100);  // two lines at least
    for (const TextNode* label : labels) {
        for (char32_t c : Utf8::Decode(label->GetText()))
            EXPECT_TRUE(c == U' ' || fonts.Get("Rounded")->HasGlyph(c) || fonts.Get("Unicode")->HasGlyph(c))
                << "no face has U+" << std::hex << static_cast<unsigned>(c);
        EXPECT_GT(label->GetRenderedSize().x, 100) << label->GetText();
        EXPECT_TRUE(label->FitsBox(label->GetRenderedPixelsPerUnit())) << label->GetText();
    }
}

}  // namespace
}  // namespace Vandelorp::Engine
