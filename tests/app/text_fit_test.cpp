// Every text of every screen and dialog the game can show fits its box in
// every language. A label is drawn at no less than 80 % of its size; a
// translation too long for its box at that size is a fault of the language
// table, found here with the screen, the label and the text.
#include "app/command_line.h"
#include "app/game.h"
#include "core/constants.h"
#include "engine/engine.h"
#include "engine/screenshot.h"
#include "engine/text_node.h"
#include "harness/scenario.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define VANDELORP_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANDELORP_ADDRESS_SANITIZER 1
#endif
#endif

namespace Vandelorp::Testing {
namespace {

void CollectShownTexts(const Engine::SceneNode& node, std::vector<const Engine::TextNode*>& out) {
    if (!node.IsActive() || node.GetAlpha() <= 0.01f) return;
    if (const auto* text = dynamic_cast<const Engine::TextNode*>(&node))
        if (node.IsVisible() && !text->GetText().empty()) out.push_back(text);
    for (const auto& child : node.GetChildren()) CollectShownTexts(*child, out);
}

class TextFitTest : public ::testing::TestWithParam<std::string_view> {};

TEST_P(TextFitTest, EveryShownTextFitsItsBox) {
#ifdef VANDELORP_ADDRESS_SANITIZER
    // A check of the content (465 starts of the game); the code it runs is
    // run under the sanitizers by the other scenario tests.
    GTEST_SKIP() << "content check: run in the normal build";
#endif
    const std::string code(GetParam());
    constexpr int WIDTH = 540, HEIGHT = 960;
    std::vector<std::string> faults;
    std::size_t checked = 0;
    for (const auto& target : App::CommandLine::SHOW_TARGETS) {
        ScenarioOptions options = TutorialDone();
        options.state["langCode"] = code;
        options.showName = std::string(target.name);
        Scenario s(options);
        // The screen opens a second after the game screen is up (the splash
        // and the terms pages never get there); then its animations end.
        s.RunUntil([&] { return s.GetGame().IsGameScreenStarted(); }, 8);
        s.Advance(GameScreen::ScreenShowcase::OPEN_DELAY_SECONDS + 1.5);
        // Drawn at the window's size and at twice it (a phone's): every shown
        // label lays itself out there.
        Engine::Scene& scene = s.GetEngine().GetScene();
        for (const int scale : {1, 2}) {
            SDL_FreeSurface(Engine::Screenshot::Render(scene, WIDTH * scale, HEIGHT * scale));
            std::vector<const Engine::TextNode*> texts;
            CollectShownTexts(scene.GetCanvasRoot(), texts);
            CollectShownTexts(scene.GetWorldRoot(), texts);
            checked += texts.size();
            for (const Engine::TextNode* text : texts) {
                if (text->GetRenderedPixelSize() <= 0) continue;
                const std::string where = std::string(target.name) + " at " + std::to_string(WIDTH * scale) + ": " +
                                          text->GetName() + " \"" + text->GetText() + "\"";
                // Never shrunk below 80 % (a pixel of rounding allowed) ...
                const float pixel = 1 / text->GetRenderedPixelsPerUnit();
                if (text->GetRenderedFontSize() + pixel < text->GetFontSize() * Engine::TextNode::BEST_FIT_FLOOR)
                    faults.push_back(where + " drawn at " +
                                     std::to_string(text->GetRenderedFontSize() / text->GetFontSize()) + " of its size");
                // ... and inside its box there.
                const Engine::Vec2 box = text->GetBoxSize();
                if (box.x > 0 && box.y > 0 && !text->FitsBox(text->GetRenderedPixelsPerUnit()))
                    faults.push_back(where + " does not fit its box");
            }
        }
    }
    // The screens were up: more than the header's four texts each, twice.
    EXPECT_GT(checked, 2 * 5 * App::CommandLine::SHOW_TARGETS.size());
    std::string all;
    for (const std::string& f : faults) all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << code << ": texts shrunk below 80 % of their size or not fitting there:" << all;
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFitTest, ::testing::ValuesIn(Utils::Constants::LANG_CODES_ARRAY),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace Vandelorp::Testing
