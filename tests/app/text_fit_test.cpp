// Every text of every screen and dialog the game can show is right in every
// language of the language table: it fits its box, drawn at no less than
// 80 % of its size; every character drawn is in the face it is drawn in; no
// line begins with a character its language does not let a line begin with
// (closing punctuation, a small kana, a Thai vowel or tone mark) and none ends
// with an opening bracket; and no text of another language still shows the
// English text. A fault names the screen, the language, the text's key (or
// its node, for a text the code sets) and the text.
#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game.h"
#include "app/splash_screen_manager.h"
#include "content/assets_manager.h"
#include "core/constants.h"
#include "devtools/screen_showcase.h"
#include "engine/engine.h"
#include "engine/screenshot.h"
#include "engine/text_layout.h"
#include "engine/text_node.h"
#include "engine/utf8.h"
#include "harness/scenario.h"

#if defined(__SANITIZE_ADDRESS__)
#define VANDELORP_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANDELORP_ADDRESS_SANITIZER 1
#endif
#endif

namespace Vandelorp::Testing {
namespace {

using Utils::Constants;

// A screen the check opens: a `--show` target, or the game screen on a level.
struct Screen {
    std::string name;
    std::string showName;
    int levelIndex = -1;  // -1: a new player's level
};

void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name;
}

std::vector<Screen> Screens() {
    std::vector<Screen> screens;
    for (const auto& target : App::CommandLine::SHOW_TARGETS)
        screens.push_back({std::string(target.name), std::string(target.name)});
    // Level 53 has the largest board, 14 x 8; with no hints and shuffles left
    // the dash offers them free.
    screens.push_back({"game-14x8", "", 52});
    return screens;
}

struct ShownText {
    std::string path;  // node names from the root, "/"-separated
    const Engine::TextNode* node;
};

void CollectShownTexts(const Engine::SceneNode& node, const std::string& path, std::vector<ShownText>& out) {
    if (!node.IsActive() || node.GetAlpha() <= 0.01f) return;
    const std::string here = path + "/" + node.GetName();
    if (const auto* text = dynamic_cast<const Engine::TextNode*>(&node))
        if (node.IsVisible() && !text->GetText().empty()) out.push_back({here, text});
    for (const auto& child : node.GetChildren()) CollectShownTexts(*child, here, out);
}

bool IsDrawnCharacter(char32_t c) {
    // Spaces, controls and format characters (joiners, direction marks) have no glyph to miss.
    const auto category = static_cast<UCharCategory>(u_charType(static_cast<UChar32>(c)));
    return !u_isUWhiteSpace(static_cast<UChar32>(c)) && category != U_CONTROL_CHAR && category != U_FORMAT_CHAR;
}

// A character no line may begin with: closing punctuation and marks, the
// Japanese characters that never start a line (small kana, the long vowel
// mark, iteration marks), combining marks (Thai vowels and tone marks above
// and below) and the Thai vowels that follow their consonant.
bool IsForbiddenAtLineStart(char32_t c) {
    const auto cp = static_cast<UChar32>(c);
    switch (static_cast<ULineBreak>(u_getIntPropertyValue(cp, UCHAR_LINE_BREAK))) {
        case U_LB_CLOSE_PUNCTUATION:
        case U_LB_CLOSE_PARENTHESIS:
        case U_LB_EXCLAMATION:
        case U_LB_INFIX_NUMERIC:
        case U_LB_NONSTARTER:
        case U_LB_CONDITIONAL_JAPANESE_STARTER:
        case U_LB_COMBINING_MARK:
            return true;
        default:
            break;
    }
    const auto category = static_cast<UCharCategory>(u_charType(cp));
    if (category == U_NON_SPACING_MARK || category == U_COMBINING_SPACING_MARK || category == U_ENCLOSING_MARK ||
        category == U_END_PUNCTUATION || category == U_FINAL_PUNCTUATION)
        return true;
    return c == U'\u0E30' || c == U'\u0E32' || c == U'\u0E33' || c == U'\u0E45' || c == U'\u0E46';
}

// An opening bracket or quotation mark, which no line may end with.
bool IsOpening(char32_t c) {
    const auto cp = static_cast<UChar32>(c);
    const auto category = static_cast<UCharCategory>(u_charType(cp));
    return u_getIntPropertyValue(cp, UCHAR_LINE_BREAK) == U_LB_OPEN_PUNCTUATION || category == U_START_PUNCTUATION ||
           category == U_INITIAL_PUNCTUATION;
}

bool HasLetters(const std::u32string& text) {
    return std::any_of(text.begin(), text.end(), [](char32_t c) { return u_isalpha(static_cast<UChar32>(c)) != 0; });
}

// The key of a text in a language table, or empty.
std::string KeyOf(const nlohmann::json& table, const std::string& text) {
    if (table.is_object())
        for (const auto& [key, value] : table.items())
            if (value.is_string() && value.get<std::string>() == text) return key;
    return "";
}

class TextCheckTest : public ::testing::TestWithParam<Screen> {};

TEST_P(TextCheckTest, EveryTextIsRightInEveryLanguage) {
#ifdef VANDELORP_ADDRESS_SANITIZER
    // A check of the content (a start of the game per screen and language);
    // the code it runs is run under the sanitizers by the other scenario tests.
    GTEST_SKIP() << "content check: run in the normal build";
#endif
    const Screen& screen = GetParam();
    constexpr int WIDTH = 540, HEIGHT = 960;
    // Names shown as they are in every language: the game's and the languages' own.
    std::vector<std::string> names(Constants::LANG_NAMES_ARRAY.begin(), Constants::LANG_NAMES_ARRAY.end());
    names.emplace_back(App::SplashScreenManager::TITLE_TEXT);

    std::vector<std::string> faults;
    std::map<std::string, std::string> englishByPath;  // what each node shows in English
    nlohmann::json englishTable;
    // English first: the other languages are compared with it.
    std::vector<std::string> codes{std::string(Constants::LANG_CODE_DEFAULT)};
    for (const auto code : Constants::LANG_CODES_ARRAY)
        if (code != Constants::LANG_CODE_DEFAULT) codes.emplace_back(code);
    for (const std::string& code : codes) {
        ScenarioOptions options = TutorialDone();
        options.state["langCode"] = code;
        if (screen.levelIndex >= 0) {
            options.state["levelIndex"] = screen.levelIndex;
            options.state["hintCount"] = 0;
            options.state["shuffleCount"] = 0;
        }
        options.showName = screen.showName;
        Scenario s(options);
        // The screen opens a second after the game screen is up (the splash
        // and the terms pages never get there); then its animations end.
        s.RunUntil([&] { return s.GetGame().IsGameScreenStarted(); }, 8);
        s.Advance(DevTools::ScreenShowcase::OPEN_DELAY_SECONDS + 1.5);
        const nlohmann::json& collection = s.Parts().GetAssetsManager().GetLanguageCollection();
        const nlohmann::json table = collection.value(code, nlohmann::json::object());
        if (code == Constants::LANG_CODE_DEFAULT) englishTable = table;
        const auto fault = [&](const ShownText& t, const std::string& what) {
            std::string key = KeyOf(table, t.node->GetText());
            if (key.empty()) key = KeyOf(englishTable, t.node->GetText());
            faults.push_back(screen.name + " [" + code + "] " + (key.empty() ? "(no key)" : key) + " at " + t.path +
                             " \"" + t.node->GetText() + "\": " + what);
        };
        // Drawn at the window's size and at twice it (a phone's): every shown
        // label lays itself out there.
        Engine::Scene& scene = s.GetEngine().GetScene();
        std::size_t checked = 0;
        for (const int scale : {1, 2}) {
            SDL_FreeSurface(Engine::Screenshot::Render(scene, WIDTH * scale, HEIGHT * scale));
            std::vector<ShownText> texts;
            CollectShownTexts(scene.GetCanvasRoot(), "", texts);
            CollectShownTexts(scene.GetWorldRoot(), "", texts);
            checked += texts.size();
            const std::string at = " (at " + std::to_string(WIDTH * scale) + ")";
            for (const ShownText& t : texts) {
                const Engine::TextNode* text = t.node;
                if (text->GetRenderedPixelSize() <= 0) continue;
                // Never shrunk below 80 % (a pixel of rounding allowed) ...
                const float pixel = 1 / text->GetRenderedPixelsPerUnit();
                if (text->GetRenderedFontSize() + pixel < text->GetFontSize() * Engine::TextNode::BEST_FIT_FLOOR)
                    fault(t, "drawn at " + std::to_string(text->GetRenderedFontSize() / text->GetFontSize()) +
                                 " of its size" + at);
                // ... and inside its box there.
                const Engine::Vec2 box = text->GetBoxSize();
                if (box.x > 0 && box.y > 0 && !text->FitsBox(text->GetRenderedPixelsPerUnit()))
                    fault(t, "does not fit its box" + at);
                Engine::TextLayout layout;
                if (!text->LayOutAsDrawn(layout)) {
                    fault(t, "cannot be laid out" + at);
                    continue;
                }
                const auto& lines = layout.GetLines();
                for (std::size_t i = 0; i < lines.size(); ++i) {
                    // Every character in the face its run is drawn in.
                    for (const Engine::TextLayoutRun& run : lines[i].runs)
                        for (const char32_t c : Engine::Utf8::Decode(run.text))
                            if (IsDrawnCharacter(c) && (!run.face || !run.face->HasGlyph(c))) {
                                char hex[16];
                                std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(c));
                                fault(t, std::string("has no glyph for ") + hex + " in " +
                                             (run.face ? run.face->GetName() : "no face") + at);
                            }
                    // Where the lines break.
                    const std::u32string line = Engine::Utf8::Decode(lines[i].text);
                    const auto first = std::find_if(line.begin(), line.end(), IsDrawnCharacter);
                    if (i > 0 && first != line.end() && IsForbiddenAtLineStart(*first))
                        fault(t, "line " + std::to_string(i + 1) + " begins with \"" +
                                     Engine::Utf8::Encode(std::u32string(1, *first)) + "\"" + at);
                    const auto last = std::find_if(line.rbegin(), line.rend(), IsDrawnCharacter);
                    if (i + 1 < lines.size() && last != line.rend() && IsOpening(*last))
                        fault(t, "line " + std::to_string(i + 1) + " ends with \"" +
                                     Engine::Utf8::Encode(std::u32string(1, *last)) + "\"" + at);
                }
                if (scale != 1) continue;
                // Not the English text in another language (names and numbers aside).
                const std::string& shown = text->GetText();
                if (code == Constants::LANG_CODE_DEFAULT) {
                    englishByPath[t.path] = shown;
                    continue;
                }
                if (!HasLetters(Engine::Utf8::Decode(shown)) ||
                    std::find(names.begin(), names.end(), shown) != names.end())
                    continue;
                const std::string englishKey = KeyOf(englishTable, shown);
                const bool isTranslatedKey =
                    !englishKey.empty() && table.contains(englishKey) && table[englishKey].get<std::string>() != shown;
                const auto english = englishByPath.find(t.path);
                if (isTranslatedKey || (english != englishByPath.end() && english->second == shown))
                    fault(t, "is still the English text");
            }
        }
        // The screen was up: it showed texts at both sizes.
        EXPECT_GE(checked, 2u) << screen.name << " [" << code << "] showed no texts";
    }
    std::string all;
    for (const std::string& f : faults) all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << all;
}

INSTANTIATE_TEST_SUITE_P(Screens, TextCheckTest, ::testing::ValuesIn(Screens()), [](const auto& info) {
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
});

}  // namespace
}  // namespace Vandelorp::Testing
