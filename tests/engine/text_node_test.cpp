// Text labels: shrink to fit, alignment in the box, and rendering at the
// drawn pixel size.
#include "engine/text_node.h"

#include <gtest/gtest.h>

#include "engine/font_library.h"
#include "engine/null_renderer.h"
#include "engine/scene.h"
#include "engine/screenshot.h"
#include "game_fonts.h"

namespace Vandelorp::Engine {
namespace {

class TextNodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        face = GameFonts::Load(GameFonts::LATIN, &error);
        ASSERT_NE(face, nullptr) << error;
    }
    TextNode* AddLabel(const std::string& text, float size) {
        auto* node = scene.GetCanvasRoot().CreateChild<TextNode>("Label", text);
        node->SetFont(face);
        node->SetFontSize(size);
        return node;
    }
    std::shared_ptr<FontFace> face;
    Scene scene;  // 540 x 960: half a pixel per canvas unit
};

// A label measured again unchanged gives its last size without a new
// layout; any change of what the layout reads gives the size a fresh label
// of those settings has.
TEST_F(TextNodeTest, MeasureAgainFollowsEveryChange) {
    auto* label = AddLabel("FREE", 40);
    const Vec2 first = label->Measure(0.5f);
    EXPECT_EQ(label->Measure(0.5f), first);
    const auto fresh = [&](const std::string& text, float size, Vec2 box, bool isWrapping) {
        auto* other = AddLabel(text, size);
        other->SetBoxSize(box);
        other->SetWrapping(isWrapping);
        const Vec2 measured = other->Measure(0.5f);
        other->Destroy();
        return measured;
    };
    struct Case {
        std::string text;
        float size;
        Vec2 box;
        bool isWrapping;
    };
    for (const Case& c : {Case{"FREE", 40, {}, false}, Case{"GRATIS", 40, {}, false}, Case{"GRATIS", 60, {}, false},
                          Case{"GRATIS GRATIS", 60, {150, 0}, true}, Case{"FREE", 40, {}, false}}) {
        label->SetText(c.text);
        label->SetFontSize(c.size);
        label->SetBoxSize(c.box);
        label->SetWrapping(c.isWrapping);
        EXPECT_EQ(label->Measure(0.5f), fresh(c.text, c.size, c.box, c.isWrapping)) << c.text << " " << c.size;
    }
    EXPECT_EQ(label->Measure(0.5f), first);
    EXPECT_NE(label->Measure(1.0f), first) << "another scale is laid out again";
}

TEST_F(TextNodeTest, BestFitShrinksOnlyATextThatDoesNotFitAndNeverBelowFourFifths) {
    NullRenderer renderer;
    // A text that fits its box keeps its size (100 canvas units: 50 px).
    auto* label = AddLabel("Watch a video", 100);
    label->SetBoxSize({800, 150});
    label->SetWrapping(true);
    label->SetBestFit(true, 20);
    scene.Draw(renderer);
    EXPECT_EQ(label->GetRenderedPixelSize(), 50);
    EXPECT_TRUE(label->FitsBox(0.5f));

    // One that fits at a size between 80 % and its own takes the largest such size.
    label->SetText("Watch a video to get a free hint");
    label->SetBoxSize({780, 260});
    label->SetBestFit(false);
    EXPECT_GT(label->Measure(0.5f).y, 260) << "three lines of 50 px";
    label->SetBestFit(true, 20);
    scene.Draw(renderer);
    const int fitted = label->GetRenderedPixelSize();
    EXPECT_LT(fitted, 50);
    EXPECT_GE(fitted, 40);
    EXPECT_TRUE(label->FitsBox(0.5f));
    const Vec2 size = label->Measure(0.5f);
    EXPECT_LE(size.x, 780);
    EXPECT_LE(size.y, 260);
    label->SetBestFit(false);
    label->SetFontSize((fitted + 1) / 0.5f);
    const Vec2 larger = label->Measure(0.5f);
    EXPECT_TRUE(larger.x > 780 || larger.y > 260) << "one pixel larger would not fit";

    // One that does not fit even at 80 % is drawn at 80 %, whatever smaller
    // minimum its caller allows: such a text needs shortening, not tiny letters.
    label->SetText(std::string(200, 'W'));
    label->SetFontSize(100);
    label->SetBestFit(true, 20);
    scene.Draw(renderer);
    EXPECT_EQ(label->GetRenderedPixelSize(), 40);
    EXPECT_FALSE(label->FitsBox(0.5f));
    // A larger minimum still holds.
    label->SetBestFit(true, 90);
    scene.Draw(renderer);
    EXPECT_EQ(label->GetRenderedPixelSize(), 45);
}

TEST_F(TextNodeTest, ALineWhoseGlyphsFitItsBoxIsNotShrunkForItsLineBox) {
    // A level number in a box as tall as its font size: the digits fit, the
    // line box (1.36 em, room for accents and descenders) does not.
    NullRenderer renderer;
    auto* label = AddLabel("12", 100);  // 50 px
    label->SetBoxSize({300, 100});
    label->SetBestFit(true, 20);
    scene.Draw(renderer);
    EXPECT_EQ(label->GetRenderedPixelSize(), 50);
    EXPECT_GT(label->GetRenderedSize().y, 100) << "the line box is taller than the box";
    EXPECT_TRUE(label->FitsBox(0.5f));
    // With a descender the glyphs no longer fit where the line is centred.
    label->SetText("Hg");
    scene.Draw(renderer);
    EXPECT_LT(label->GetRenderedPixelSize(), 50);
    EXPECT_GE(label->GetRenderedPixelSize(), 40);
}

TEST_F(TextNodeTest, RendersAtTheDrawnPixelSizeOnceTheScaleHolds) {
    auto* label = AddLabel("Good job!", 80);
    NullRenderer renderer;
    scene.Draw(renderer);
    EXPECT_EQ(label->GetRenderedPixelSize(), 40);
    // A pop-in: while the scale moves the glyphs already made are stretched ...
    label->SetLocalScale(1.5f);
    scene.Draw(renderer);
    EXPECT_EQ(label->GetRenderedPixelSize(), 40);
    // ... and made again at the new size once it holds.
    scene.Draw(renderer);
    EXPECT_EQ(label->GetRenderedPixelSize(), 60);
    // A screenshot at another size is always rendered exactly.
    SDL_Surface* shot = Screenshot::Render(scene, 1080, 1920);
    ASSERT_NE(shot, nullptr);
    SDL_FreeSurface(shot);
    EXPECT_EQ(label->GetRenderedPixelSize(), 120);
    // A text change renders at once.
    label->SetText("Great!");
    scene.Draw(renderer);
    EXPECT_EQ(label->GetRenderedPixelSize(), 60);
}

TEST_F(TextNodeTest, AlignmentPlacesTheTextInItsBox) {
    // Box 800 x 400 canvas units centred at the origin: 400 x 200 px at (70..470, 380..580).
    auto* label = AddLabel("Hi", 80);
    label->SetBoxSize({800, 400});
    const auto litColumns = [&](HorizontalAlign h, VerticalAlign v, int* top, int* bottom) {
        label->SetAlignment(h, v);
        SDL_Surface* s = Screenshot::Render(scene, 540, 960);
        int left = 9999, right = -1;
        *top = 9999, *bottom = -1;
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                if ((static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x] & 0xFF) > 128) {
                    left = std::min(left, x), right = std::max(right, x);
                    *top = std::min(*top, y), *bottom = std::max(*bottom, y);
                }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
        return std::pair{left, right};
    };
    int top = 0, bottom = 0;
    auto [l1, r1] = litColumns(HorizontalAlign::Left, VerticalAlign::Top, &top, &bottom);
    EXPECT_NEAR(l1, 72, 4);
    EXPECT_LT(r1, 150);
    EXPECT_NEAR(top, 388, 8);  // below the line's ascent area
    auto [l2, r2] = litColumns(HorizontalAlign::Right, VerticalAlign::Bottom, &top, &bottom);
    EXPECT_NEAR(r2, 468, 4);
    EXPECT_GT(l2, 390);
    EXPECT_NEAR(bottom, 570, 12);
    auto [l3, r3] = litColumns(HorizontalAlign::Center, VerticalAlign::Middle, &top, &bottom);
    EXPECT_NEAR((l3 + r3) / 2.0, 270, 3);
    EXPECT_NEAR((top + bottom) / 2.0, 480, 8);
    EXPECT_TRUE(label->HitTestLocal({-390, 190}));
    EXPECT_FALSE(label->HitTestLocal({-410, 0}));
}

TEST(FontLibraryTest, FacesByIdAndSafeFallbackChains) {
    FontLibrary fonts;
    std::string error;
    EXPECT_FALSE(fonts.LoadFile("Missing", "/nonexistent/font.ttf", 0, &error));
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
    EXPECT_EQ(fonts.Get("Missing"), nullptr);
    ASSERT_TRUE(fonts.LoadFile("Latin", GameFonts::LATIN, 0, &error)) << error;
    ASSERT_TRUE(fonts.LoadFile("Arabic", GameFonts::UNICODE_FACE, 0, &error)) << error;
    EXPECT_TRUE(fonts.SetFallbacks("Latin", {"Arabic"}));
    EXPECT_EQ(fonts.Get("Latin")->GetFallbacks().front(), fonts.Get("Arabic"));
    EXPECT_FALSE(fonts.SetFallbacks("Arabic", {"Latin"}));  // would be a cycle
    EXPECT_FALSE(fonts.SetFallbacks("Latin", {"Unknown"}));
    EXPECT_TRUE(fonts.Get("Arabic")->HasGlyph(U'م'));
    EXPECT_FALSE(fonts.Get("Latin")->HasGlyph(U'م'));
    // Not a font at all.
    EXPECT_EQ(FontFace::FromBytes("junk", {1, 2, 3, 4}, 0, &error), nullptr);
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace Vandelorp::Engine
