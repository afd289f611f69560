// What a player sees of the dialogs and screens, checked as geometry on the
// scene the whole headless game builds: titles clear of the exit button,
// buttons clear of each other's shadows, even spacing, the draw order of
// the win dialog's confetti, the shuffle toast's layout with and without its
// message, the language list's scroll cue, one body text style in every
// dialog, and a hint that shows on a full board.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "app/language_screen_manager.h"
#include "board/board.h"
#include "board/board_tile_view.h"
#include "content/assets_manager.h"
#include "core/constants.h"
#include "devtools/screen_showcase.h"
#include "dialogs/daily_reward_dialog.h"
#include "dialogs/daily_reward_gift_button.h"
#include "dialogs/dialog_button.h"
#include "dialogs/dialog_style.h"
#include "dialogs/dialogs_screen_manager.h"
#include "dialogs/rate_app_dialog.h"
#include "dialogs/utility_dialogs.h"
#include "engine/button_node.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/particle_emitter.h"
#include "engine/screenshot.h"
#include "engine/shape_node.h"
#include "engine/text_node.h"
#include "game_screen/game_screen_manager.h"
#include "harness/scenario.h"
#include "harness/surface_pixels.h"

namespace Vandelorp::Testing {
namespace {

using Engine::Rect;
using Engine::SceneNode;
using Engine::TextNode;
using Engine::Vec2;
using Utils::Constants;

struct Window {
    int width, height;
};
// The two phones are 9:16 and 9:20, so layouts are tried with little and with much spare height.
constexpr Window PHONE_SMALL{540, 960};
constexpr Window PHONE_TALL{1080, 2400};

// A rectangle of a node's own units in the coordinates of `frame` (an
// ancestor of the node): the box the node's transforms carry it to.
Rect RectIn(const SceneNode& frame, const SceneNode& node, Rect local) {
    // Read from right to left: the node's units go to the world first, then from the world into
    // the frame. Both rectangles in a comparison must be taken in the same frame.
    const Engine::Transform2D toFrame = frame.GetWorldTransform().Inverse() * node.GetWorldTransform();
    const Vec2 corners[] = {toFrame.Apply({local.x, local.y}), toFrame.Apply({local.x + local.w, local.y}),
                            toFrame.Apply({local.x, local.y + local.h}),
                            toFrame.Apply({local.x + local.w, local.y + local.h})};
    // All four corners are measured because a rotation can make any of them the outermost. A 2 by
    // 1 box at the origin, turned a quarter left, comes out as x -1, y 0, width 1, height 2.
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// The y axis points up and a rectangle's y is its lower edge, so the top is y plus height. The
// gaps measured in the tests rely on this.
float Top(const Rect& r) {
    return r.y + r.h;
}
float Right(const Rect& r) {
    return r.x + r.w;
}

// Strict comparisons: rectangles that only share an edge do not intersect, so one ending at x = 10
// is clear of one starting there.
bool Intersects(const Rect& a, const Rect& b) {
    return a.x < Right(b) && b.x < Right(a) && a.y < Top(b) && b.y < Top(a);
}

std::string Describe(const Rect& r) {
    return "[" + std::to_string(r.x) + ", " + std::to_string(r.y) + " .. " + std::to_string(Right(r)) + ", " +
           std::to_string(Top(r)) + "]";
}

// The block of letters a text drew last (centred in its box, as the dialogs' texts are).
Rect DrawnTextRect(const TextNode& text) {
    // The rectangle is worked out from the node's centre, which holds only for centred text, so
    // another alignment is reported as a failure. The rendered size comes from the last drawing,
    // so the scene must have been drawn since the text last changed.
    EXPECT_EQ(text.GetHorizontalAlign(), Engine::HorizontalAlign::Center) << text.GetName();
    const Vec2 block = text.GetRenderedSize();
    return {-block.x / 2, -block.y / 2, block.x, block.y};
}

// Where a title's letters are: its drawn block, within its box (a text that
// fits has its glyphs inside the box; the block may reach past it only by
// the empty advance of a last full-width sign).
Rect TitleArea(const TextNode& text) {
    const Vec2 box = text.GetBoxSize();
    Rect r = DrawnTextRect(text);
    // Only the width is cut to the box. A block 320 wide in a box 300 wide spans -160 to 160 and
    // is cut to -150 to 150.
    const float left = std::max(r.x, -box.x / 2), right = std::min(r.x + r.w, box.x / 2);
    return {left, r.y, right - left, r.h};
}

// Clear of the exit button: the title's letters with this much room on every side.
constexpr float TITLE_ROOM = 16;

// Adds the margin on both sides, so a 10 by 10 box grown by 16 becomes 42 by 42 around the same
// centre.
Rect Grown(const Rect& r, float by) {
    return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by};
}

// The box a text is laid out in (centred on the node).
Rect TextBox(const TextNode& text) {
    // Unlike DrawnTextRect, this does not depend on the words, so the spacing it measures stays
    // the same for short and long translations.
    const Vec2 box = text.GetBoxSize();
    return {-box.x / 2, -box.y / 2, box.x, box.y};
}

Rect LocalRectOf(const Engine::SpriteNode& node) {
    return node.GetLocalRect();
}

template <typename T>
T& FindIn(SceneNode& parent, const std::string& name) {
    // Returns a reference, so there is no null to hand back: a missing node or one of another type
    // throws, and gtest reports that as a failure of the test. The names in the message tell which
    // part of the scene changed.
    SceneNode* node = parent.FindByName(name);
    EXPECT_NE(node, nullptr) << name << " under " << parent.GetName();
    auto* typed = dynamic_cast<T*>(node);
    if (!typed) throw std::runtime_error(name + " under " + parent.GetName() + " is missing or of another kind");
    return *typed;
}

// A game past its tutorial in that language and window, with that screen opened
// and its animations over, drawn once (so every text has laid itself out).
struct OpenScreen {
    // The options are finished inside the initialiser, because the scenario is built from them and
    // has no default state to fill in later. The caller's own settings are kept; only the
    // language, the shown screen and the window size are set over them.
    OpenScreen(const std::string& show, const std::string& lang, Window window, ScenarioOptions options = {})
        : windowSize(window), scenario([&] {
              options = TutorialDone(options);
              options.state["langCode"] = lang;
              options.showName = show;
              options.windowWidth = window.width;
              options.windowHeight = window.height;
              return options;
          }()) {
        scenario.RunUntil([&] { return scenario.GetGame().IsGameScreenStarted(); }, 8);
        // The screen opens after the showcase's delay, and the extra second and a half lets its
        // opening animation end. Measuring earlier would catch the dialog while it is still
        // moving.
        scenario.Advance(DevTools::ScreenShowcase::OPEN_DELAY_SECONDS + 1.5);
        Draw();
    }
    // The picture itself is thrown away; drawing is what makes texts lay themselves out. Call it
    // again after anything that changes a text, or the measured sizes are those of the previous
    // drawing.
    void Draw() {
        SDL_Surface* picture =
            Engine::Screenshot::Render(scenario.GetEngine().GetScene(), windowSize.width, windowSize.height);
        ASSERT_NE(picture, nullptr);
        SDL_FreeSurface(picture);
    }
    SceneNode& Node(const std::string& name) {
        SceneNode* node = scenario.Find(name);
        if (!node) throw std::runtime_error(name + " is not in the scene");
        return *node;
    }
    Window windowSize;
    Scenario scenario;
};

struct LangWindow {
    std::string lang;
    Window window;
};

// gtest finds this by argument lookup, so it has to stay in the same namespace as LangWindow.
// Without it a failing parameter would be printed as raw bytes.
void PrintTo(const LangWindow& p, std::ostream* os) {
    *os << p.lang << " at " << p.window.width << "x" << p.window.height;
}

// Pairs each language with both windows, so a new code in the array is tested at both sizes with
// no change here.
std::vector<LangWindow> EveryLanguageAtBothSizes() {
    std::vector<LangWindow> all;
    for (std::string_view code : Constants::LANG_CODES_ARRAY)
        for (Window w : {PHONE_SMALL, PHONE_TALL}) all.push_back({std::string(code), w});
    return all;
}

// gtest allows only letters, digits and underscores in a parameter's name and needs each name to
// be unique, as in en_540x960.
std::string LangWindowName(const ::testing::TestParamInfo<LangWindow>& info) {
    return info.param.lang + "_" + std::to_string(info.param.window.width) + "x" +
           std::to_string(info.param.window.height);
}

// ---- The daily reward dialog -------------------------------------------------

class DailyRewardLayoutTest : public ::testing::TestWithParam<LangWindow> {};

TEST_P(DailyRewardLayoutTest, TitleBesideTheExitButtonAndContentSpreadOverTheDialog) {
    OpenScreen screen("daily", GetParam().lang, GetParam().window);
    SceneNode& dialog = screen.Node("DailyRewardDialog");
    SceneNode& body = FindIn<SceneNode>(dialog, "Body");
    auto& title = FindIn<TextNode>(body, "TitleText");
    auto& exit = FindIn<DialogsScreen::DialogButton>(body, "ExitButton");
    // An undrawn title has an empty block that would clear the exit button by itself, so the test
    // stops here instead of passing on nothing.
    ASSERT_GT(title.GetRenderedPixelSize(), 0) << "the title was drawn";
    EXPECT_TRUE(title.FitsBox(title.GetRenderedPixelsPerUnit())) << title.GetText();
    // Both rectangles are taken into the body's coordinates, so the margin is in design units and
    // means the same in either window.
    const Rect titleRect = RectIn(body, title, TitleArea(title));
    const Rect exitRect = RectIn(body, exit, exit.GetDrawnRect());
    EXPECT_FALSE(Intersects(Grown(titleRect, TITLE_ROOM), exitRect))
        << "\"" << title.GetText() << "\" " << Describe(titleRect) << " runs into the exit button "
        << Describe(exitRect);

    // Before a gift is chosen: the row of gifts stands as far below the sub
    // text as above the panel's lower edge.
    const Vec2 panel = DialogsScreen::DailyRewardDialog::DESIGN_SIZE;
    auto& subText = FindIn<TextNode>(body, "SubText");
    auto& gifts = FindIn<SceneNode>(body, "DailyRewardGiftButtons");
    // The first gift stands for the whole row when the vertical spacing is measured.
    auto& gift = FindIn<Engine::SpriteNode>(gifts, "DailyRewardGiftButton1");
    const Rect subRect = RectIn(body, subText, TextBox(subText));
    const Rect giftRect = RectIn(body, gift, LocalRectOf(gift));
    // The body's origin is the middle of the panel, so the lower edge lies at minus half its
    // height. One gap runs from the gift's top to the sub text's bottom, the other from that edge
    // to the gift's bottom.
    const float above = subRect.y - Top(giftRect), below = giftRect.y - (-panel.y / 2);
    EXPECT_GT(above, 0) << "the gifts are below the sub text";
    // The two gaps may differ by up to 40 design units, so the row need not be centred exactly.
    EXPECT_NEAR(above, below, 40) << "the gifts stand in the middle of the space under the sub text";

    // The doubling offer in: every part inside the panel, none on another,
    // and no third of the panel left empty.
    ASSERT_TRUE(dynamic_cast<Engine::ButtonNode&>(gift).Click()) << "a gift is chosen";
    // The dialog is busy for a while after a choice. The test waits that out, with a second more
    // for the offer to settle, and then draws again because the texts have changed.
    screen.scenario.Advance(DialogsScreen::DailyRewardDialog::BUSY_SECONDS + 1);
    screen.Draw();
    auto& doubleText = FindIn<TextNode>(body, "DoubleYourRewardText");
    auto& watch = FindIn<DialogsScreen::DialogButton>(body, "WatchVideoButton");
    ASSERT_TRUE(watch.IsActiveInHierarchy()) << "the doubling offer shows after a gift is chosen";
    const Rect parts[] = {RectIn(body, subText, TextBox(subText)), RectIn(body, gift, LocalRectOf(gift)),
                          RectIn(body, doubleText, TextBox(doubleText)), RectIn(body, watch, watch.GetDrawnRect())};
    // The same lower left corner as the panel, with 230 units taken off the height for the header.
    // Its top is therefore half the panel's height minus 230.
    const Rect inside{-panel.x / 2, -panel.y / 2, panel.x, panel.y - 230};  // under the header band
    // Starts at the top of the region so that the first part already lowers it. After the loop it
    // holds the lowest edge of the four parts.
    float lowest = Top(inside);
    for (std::size_t i = 0; i < std::size(parts); ++i) {
        EXPECT_GE(parts[i].y, inside.y + 20) << "part " << i << " " << Describe(parts[i]) << " inside the panel";
        EXPECT_LE(Top(parts[i]), Top(inside)) << "part " << i << " " << Describe(parts[i]) << " under the header";
        // Starting from i + 1 compares each pair once and keeps a part from being compared with
        // itself: four parts make six pairs.
        for (std::size_t j = i + 1; j < std::size(parts); ++j)
            EXPECT_FALSE(Intersects(parts[i], parts[j])) << "parts " << i << " and " << j << " overlap";
        lowest = std::min(lowest, parts[i].y);
    }
    // The parts may be inside and apart and still be crowded at the top, so the lowest one has to
    // reach into the bottom eighth of the panel.
    EXPECT_LT(lowest - inside.y, panel.y / 8) << "the panel's lower part holds the doubling offer";
}

INSTANTIATE_TEST_SUITE_P(Languages, DailyRewardLayoutTest, ::testing::ValuesIn(EveryLanguageAtBothSizes()),
                         LangWindowName);

// ---- Titles and exit buttons of the other dialogs ------------------------------

struct TitleCase {
    const char* show;
    const char* dialog;
};

class DialogTitleTest : public ::testing::TestWithParam<LangWindow> {};

TEST_P(DialogTitleTest, EveryTitleKeepsClearOfItsExitButton) {
    const TitleCase cases[] = {
        {"help", "HelpDialog"},           {"hint", "HintDialog"},         {"shuffle", "ShuffleDialog"},
        {"customize", "CustomizeDialog"}, {"wpunlock", "WPUnlockDialog"}, {"pause", "PausedDialog"},
        {"lose", "LevelLoseDialog"},      {"win", "LevelWinDialog"},      {"critical", "CriticalUpdateDialog"}};
    // Each dialog gets a game of its own, so one left open cannot cover or move the next.
    for (const TitleCase& c : cases) {
        OpenScreen screen(c.show, GetParam().lang, GetParam().window);
        SceneNode& body = FindIn<SceneNode>(screen.Node(c.dialog), "Body");
        auto& title = FindIn<TextNode>(body, "TitleText");
        auto& exit = FindIn<DialogsScreen::DialogButton>(body, "ExitButton");
        // A dialog whose title was not drawn, or whose exit button is hidden in this state, has
        // nothing to collide and is passed over.
        if (title.GetRenderedPixelSize() <= 0 || !exit.IsActiveInHierarchy()) continue;
        EXPECT_TRUE(title.FitsBox(title.GetRenderedPixelsPerUnit())) << c.show << ": " << title.GetText();
        const Rect titleRect = RectIn(body, title, TitleArea(title));
        const Rect exitRect = RectIn(body, exit, exit.GetDrawnRect());
        EXPECT_FALSE(Intersects(Grown(titleRect, TITLE_ROOM), exitRect))
            << c.show << ": \"" << title.GetText() << "\" " << Describe(titleRect) << " runs into "
            << Describe(exitRect);
    }
}

// Each parameter starts nine games, one for each dialog in the table, so these six already make
// 54. Adding a language here costs nine more.
INSTANTIATE_TEST_SUITE_P(Languages, DialogTitleTest,
                         ::testing::Values(LangWindow{"en", PHONE_SMALL}, LangWindow{"ru", PHONE_SMALL},
                                           LangWindow{"de", PHONE_TALL}, LangWindow{"ar", PHONE_SMALL},
                                           LangWindow{"th", PHONE_TALL}, LangWindow{"ja", PHONE_SMALL}),
                         LangWindowName);

// ---- The rate dialog ---------------------------------------------------------

class RateDialogLayoutTest : public ::testing::TestWithParam<LangWindow> {};

TEST_P(RateDialogLayoutTest, NoThanksStandsClearBelowRateNowAndItsShadow) {
    OpenScreen screen("rate", GetParam().lang, GetParam().window);
    SceneNode& body = FindIn<SceneNode>(screen.Node("RateAppDialog"), "Body");
    auto& rateNow = FindIn<DialogsScreen::DialogButton>(body, "RateUsButton");
    auto& noThanks = FindIn<DialogsScreen::DialogButton>(body, "NoThanksButton");
    auto& subText = FindIn<TextNode>(body, "SubText");
    const Rect rateRect = RectIn(body, rateNow, rateNow.GetDrawnRect());
    const Rect noRect = RectIn(body, noThanks, noThanks.GetDrawnRect());
    // The gap runs from the lower edge of Rate Now down to the top of the button under it. It
    // turns negative when the two overlap, so this one check also rules out an overlap.
    EXPECT_GE(rateRect.y - Top(noRect), 30) << "Rate Now " << Describe(rateRect) << ", No, thanks " << Describe(noRect);
    EXPECT_FALSE(Intersects(RectIn(body, subText, TextBox(subText)), rateRect));
    const Vec2 panel = screen.scenario.Parts().GetUtilityDialogs().GetRateAppDialog()->GetDesignSize();
    // Twenty units above the panel's lower edge, which lies at minus half the height because the
    // body is centred on the panel.
    EXPECT_GE(noRect.y, -panel.y / 2 + 20) << "No, thanks inside the panel";
}

INSTANTIATE_TEST_SUITE_P(Languages, RateDialogLayoutTest,
                         ::testing::Values(LangWindow{"en", PHONE_SMALL}, LangWindow{"ru", PHONE_TALL}),
                         LangWindowName);

// ---- The win dialog's confetti -------------------------------------------------

void CollectDrawOrder(SceneNode& node, std::vector<SceneNode*>& order) {
    // An inactive node hides everything under it, so its whole branch is left out of the order.
    if (!node.IsActive()) return;
    // A parent is listed before its children and siblings follow their draw order, so a later
    // place in the list means drawn on top.
    order.push_back(&node);
    for (SceneNode* child : node.ChildrenInDrawOrder()) CollectDrawOrder(*child, order);
}

TEST(ConfettiTest, FliesBehindTheWinDialogsButtonsAndTexts) {
    OpenScreen screen("win", "en", PHONE_SMALL);
    DialogsScreen::DialogsScreenManager& host = screen.scenario.Parts().GetDialogsScreenManager();
    // The confetti starts some time after the dialog opens. The test waits for it and then lets it
    // fly for half a second before it looks at the scene.
    ASSERT_TRUE(screen.scenario.RunUntil([&] { return host.CheckIfConfettiIsEnabled(); }, 10))
        << "the win dialog releases its confetti";
    screen.scenario.Advance(0.5);
    SceneNode& dialog = screen.Node("LevelWinDialog");
    std::vector<SceneNode*> order;
    CollectDrawOrder(screen.scenario.GetEngine().GetScene().GetCanvasRoot(), order);
    // A node's place in the drawing order of the whole canvas. The emitters and the dialog's parts
    // are looked up in the same list, so they can be compared wherever the emitters hang in the
    // tree.
    auto indexOf = [&](const SceneNode* n) { return std::find(order.begin(), order.end(), n) - order.begin(); };
    std::vector<const SceneNode*> emitters;
    // Emitters are picked by their parent's name, so particles of other effects on the canvas are
    // not counted. The exact count asserted below fails when that parent is renamed.
    for (SceneNode* n : order)
        if (auto* e = dynamic_cast<Engine::ParticleEmitter*>(n);
            e && n->GetParent() && n->GetParent()->GetName().find("Confetti") != std::string::npos)
            emitters.push_back(e);
    ASSERT_EQ(emitters.size(), 2u) << "both confetti emitters are drawn";
    std::vector<SceneNode*> inDialog;
    CollectDrawOrder(dialog, inDialog);
    int checked = 0;
    for (SceneNode* n : inDialog) {
        // Only buttons and texts have to stay in front. Panels and pictures are left out, so
        // confetti may fly over those.
        const bool isButtonOrText = dynamic_cast<Engine::ButtonNode*>(n) || dynamic_cast<TextNode*>(n);
        if (!isButtonOrText) continue;
        ++checked;
        for (const SceneNode* e : emitters) EXPECT_LT(indexOf(e), indexOf(n)) << "confetti drawn over " << n->GetName();
    }
    // Without this the loop would pass when it found no button or text to compare.
    EXPECT_GE(checked, 3) << "Next Puzzle, the title and the counter";
}

// ---- The shuffle toast ---------------------------------------------------------

struct ToastParts {
    // All five rectangles are in the coordinates of the toast's body, so they can be compared
    // directly.
    Rect panel, strip, button, message, exit;
    bool isMessageShown;
};

ToastParts MeasureToast(OpenScreen& screen) {
    SceneNode& toast = screen.Node("ShuffleToast");
    SceneNode& body = FindIn<SceneNode>(toast, "Body");
    auto& panel = FindIn<Engine::ShapeNode>(body, "Panel");
    auto& strip = FindIn<Engine::ShapeNode>(body, "Strip");
    auto& button = FindIn<DialogsScreen::DialogButton>(body, "WatchVideoButton");
    auto& exit = FindIn<DialogsScreen::DialogButton>(body, "ExitButton");
    auto& message = FindIn<TextNode>(body, "MessageText");
    // The message's box is measured even when it is hidden, so its rectangle means something only
    // when isMessageShown is true. That takes both an active node and a text that is not empty.
    return {RectIn(body, panel, panel.GetLocalRect()),   RectIn(body, strip, strip.GetLocalRect()),
            RectIn(body, button, button.GetDrawnRect()), RectIn(body, message, TextBox(message)),
            RectIn(body, exit, exit.GetDrawnRect()),     message.IsActiveInHierarchy() && !message.GetText().empty()};
}

TEST(ShuffleToastTest, WithoutAMessageHoldsNoEmptyStripAndWithOneLaysItBetweenShuffleAndButton) {
    {
        OpenScreen screen("toast", "en", PHONE_SMALL);
        ASSERT_TRUE(screen.Node("ShuffleToast").IsActive()) << "the toast is up";
        const ToastParts t = MeasureToast(screen);
        EXPECT_FALSE(t.isMessageShown);
        // These two limits bound the free space on either side of the button. A toast that kept
        // its full width without a message would break one of them.
        EXPECT_LE(t.button.x - Right(t.strip), 60) << "no empty space between the shuffle and the button";
        EXPECT_LE(Right(t.panel) - Right(t.button), 60) << "no empty space right of the button";
        EXPECT_FALSE(Intersects(t.button, t.exit)) << "the exit button stands off the watch button";
    }
    {
        ScenarioOptions options;
        // The message comes from the remote configuration. The block above leaves it unset, and
        // that is the only difference between the two toasts.
        options.settings["remoteConfig"]["values"]["message_text"] = "Three free shuffles for one short video!";
        OpenScreen screen("toast", "en", PHONE_SMALL, options);
        const ToastParts t = MeasureToast(screen);
        EXPECT_TRUE(t.isMessageShown);
        // Together with the next line this fixes the order from left to right: shuffle strip,
        // message, button. The minimum width then rules out a message squeezed to nothing between
        // them.
        EXPECT_GE(t.message.x, Right(t.strip)) << "the message right of the shuffle";
        EXPECT_LE(Right(t.message), t.button.x) << "the message left of the button";
        EXPECT_GE(t.message.w, 250) << "room for the message";
        EXPECT_LE(Right(t.button), Right(t.panel));
    }
}

// ---- The language screen's scroll cue ------------------------------------------

TEST(LanguageScrollCueTest, ShowsOnlyWhereTheListIsCutOff) {
    {
        OpenScreen screen("language", "en", PHONE_SMALL);
        App::LanguageScreenManager& languages = screen.scenario.Parts().GetLanguageScreenManager();
        // The cue is only expected on a list that overflows, so a list that fits would make the
        // checks below meaningless.
        ASSERT_GT(languages.GetMaxScrollOffset(), 0) << "fifteen languages overflow a phone's screen";
        SceneNode& root = screen.Node(App::LanguageScreenManager::ROOT_NAME);
        // FindIn throws for a missing node, so a hidden cue must still exist in the tree. A
        // renamed part fails the test instead of passing as hidden.
        auto isShown = [&](const char* name) { return FindIn<SceneNode>(root, name).IsActiveInHierarchy(); };
        // The list may open scrolled, so moving back by the current offset brings it to the very
        // top first. The full scroll further down then ends exactly at the bottom.
        languages.ScrollBy(-languages.GetScrollOffset());
        EXPECT_TRUE(isShown(App::LanguageScreenManager::SCROLL_BAR_NAME));
        EXPECT_TRUE(isShown(App::LanguageScreenManager::BOTTOM_FADE_NAME)) << "more below";
        EXPECT_FALSE(isShown(App::LanguageScreenManager::TOP_FADE_NAME)) << "nothing above the first";
        auto& thumb = FindIn<Engine::ShapeNode>(root, App::LanguageScreenManager::SCROLL_THUMB_NAME);
        const float thumbTopY = thumb.GetLocalPosition().y;
        languages.ScrollBy(languages.GetMaxScrollOffset());
        EXPECT_TRUE(isShown(App::LanguageScreenManager::TOP_FADE_NAME)) << "more above";
        EXPECT_FALSE(isShown(App::LanguageScreenManager::BOTTOM_FADE_NAME)) << "nothing below the last";
        // With y pointing up, a thumb that has moved down has a smaller y.
        EXPECT_LT(thumb.GetLocalPosition().y, thumbTopY) << "the thumb follows the list down";
    }
    {
        // A window tall enough for all fifteen: nothing scrolls, no cue.
        OpenScreen screen("language", "en", Window{540, 3200});
        App::LanguageScreenManager& languages = screen.scenario.Parts().GetLanguageScreenManager();
        // An offset of exactly zero means the list fits, the one state in which the bar and both
        // fades must be gone together.
        ASSERT_EQ(languages.GetMaxScrollOffset(), 0);
        SceneNode& root = screen.Node(App::LanguageScreenManager::ROOT_NAME);
        for (const char* name : {App::LanguageScreenManager::SCROLL_BAR_NAME, App::LanguageScreenManager::TOP_FADE_NAME,
                                 App::LanguageScreenManager::BOTTOM_FADE_NAME})
            EXPECT_FALSE(FindIn<SceneNode>(root, name).IsActiveInHierarchy()) << name;
    }
}

// ---- One body text style -------------------------------------------------------

TEST(DialogBodyTextTest, EveryDialogSaysItInTheSameStyle) {
    // The critical update keeps its body text under another node name, so the name is part of the
    // table. A new dialog is covered only once it has a row here.
    const struct {
        const char* show;
        const char* dialog;
        const char* text;
    } cases[] = {{"help", "HelpDialog", "SubText"},
                 {"rate", "RateAppDialog", "SubText"},
                 {"signin", "SignInDialog", "SubText"},
                 {"continue", "TimesUpContinueDialog", "SubText"},
                 {"shuffle", "ShuffleDialog", "SubText"},
                 {"shufflemulti", "ShuffleMultiDialog", "SubText"},
                 {"customize", "CustomizeDialog", "SubText"},
                 {"wpunlock", "WPUnlockDialog", "SubText"},
                 {"surpriseunlock", "SurpriseUnlockDialog", "SubText"},
                 {"daily", "DailyRewardDialog", "SubText"},
                 {"critical", "CriticalUpdateDialog", "MessageText"}};
    for (const char* lang : {"en", "ja"}) {
        // The body face, or the Unicode face for the languages the rounded faces lack.
        for (const auto& c : cases) {
            // The expected face depends on the language alone and is the same for every dialog in
            // the table, which is the rule this test keeps.
            const auto font = App::LanguageScreenManager::IsUseUniFont(lang) ? Constants::FontType::ARIAL_UNICODE
                                                                             : DialogsScreen::DialogStyle::BODY_FONT;
            ScenarioOptions options;
            // Only the sign-in case runs with a cloud service configured, pointing at the local
            // machine. The others keep their default settings.
            if (std::string(c.show) == "signin")
                options.settings["cloud"] = {{"saveHost", "https://127.0.0.1:9"}, {"user", "u"}, {"password", "p"}};
            OpenScreen screen(c.show, lang, PHONE_SMALL, options);
            auto& text = FindIn<TextNode>(screen.Node(c.dialog), c.text);
            EXPECT_FALSE(text.GetText().empty()) << c.dialog;
            // Checked before the comparison, because two null fonts would count as equal.
            ASSERT_NE(text.GetFont(), nullptr) << c.dialog;
            // Compares the asset itself and not its name, so a second copy of the same face would
            // fail too.
            EXPECT_EQ(text.GetFont(), screen.scenario.Parts().GetAssetsManager().GetFontAsset(font))
                << lang << " " << c.dialog << ": another face";
            EXPECT_EQ(text.GetFontSize(), DialogsScreen::DialogStyle::BODY_FONT_SIZE) << c.dialog;
            EXPECT_EQ(text.GetColor(), DialogsScreen::DialogStyle::BODY_COLOR) << c.dialog;
            EXPECT_TRUE(text.IsWrapping()) << c.dialog;
        }
    }
}

// ---- The hint on a full board --------------------------------------------------

bool IsHintColour(Rgb c) {
    const Engine::Color h = Board::BoardTileView::HINT_COLOR;
    // The hint colour is held as fractions from 0 to 1 and the pixel as bytes, so the fractions
    // are scaled to 255 and rounded first.
    const int dr = c.r - int(std::lround(h.r * 255)), dg = c.g - int(std::lround(h.g * 255)),
              db = c.b - int(std::lround(h.b * 255));
    // A distance in colour space, compared as squares to spare the root: the limit is 45 * 45 =
    // 2025. A pixel off by 25 in every channel gives 1875 and passes, one off by 30 gives 2700 and
    // does not.
    return dr * dr + dg * dg + db * db < 45 * 45;
}

TEST(HintVisibilityTest, AHintedTileWearsAClearRimOfTheHintColourOnA14By8Board) {
    ScenarioOptions options = TutorialDone();
    options.state["levelIndex"] = 61;  // level 62, on the largest board
    Scenario s(options);
    ASSERT_TRUE(s.RunUntil([&] { return s.GetGame().IsGameScreenStarted(); }, 8));
    s.Advance(2);
    Board::Board& board = s.Parts().GetGameScreenManager().GetBoard();
    // At least 112 cells. On a smaller board the tiles would be drawn larger and the rim would be
    // easier to see.
    ASSERT_GE(board.GetTotalCols() * board.GetTotalRows(), 14 * 8) << "a full-size board";
    ASSERT_TRUE(board.PerformHint());
    ASSERT_EQ(board.GetHintTiles().size(), 2u);
    // Gives the hint's highlight time to appear before the picture is taken.
    s.Advance(0.3);
    // The camera's screen positions are used below as pixel positions in this picture, so its size
    // has to match the window the camera maps to.
    SDL_Surface* picture = Engine::Screenshot::Render(s.GetEngine().GetScene(), PHONE_SMALL.width, PHONE_SMALL.height);
    ASSERT_NE(picture, nullptr);
    // Optional help for a failing run: when the variable names a path, the picture is saved there
    // as a BMP.
    if (const char* dump = std::getenv("VANDELORP_HINT_PNG")) SDL_SaveBMP(picture, dump);
    const Engine::Camera& camera = s.GetEngine().GetScene().GetCamera();
    for (const Board::BoardTile* tile : board.GetHintTiles()) {
        const Board::BoardTileView* view = tile->GetView();
        ASSERT_NE(view, nullptr);
        // The ring just outside the tile's square, an eighth of a tile wide.
        const Vec2 centre = camera.WorldToScreen(view->GetWorldPosition());
        // A point half a tile to the right in the tile's own units, taken through the tile's
        // transform and the camera. Its distance from the centre is therefore half the tile's
        // drawn size in pixels, with any scaling included.
        const Vec2 edge = camera.WorldToScreen(view->GetWorldTransform().Apply({Constants::TILE_HALF_SIZE, 0}));
        // A quarter of the half size is an eighth of the tile. For a tile 40 pixels wide, half is
        // 20 and the ring is 5 pixels wide.
        const float half = std::abs(edge.x - centre.x), ring = half / 4;
        int inRing = 0, hinted = 0;
        for (int y = int(centre.y - half - ring); y <= int(centre.y + half + ring); ++y)
            for (int x = int(centre.x - half - ring); x <= int(centre.x + half + ring); ++x) {
                // Pixels outside the picture are left out of both counts, so a tile near the edge
                // is judged by the visible part of its ring.
                if (x < 0 || y < 0 || x >= picture->w || y >= picture->h) continue;
                // The half moves the measurement to the middle of the pixel, so the ring is even
                // on opposite sides of the tile.
                const float dx = std::abs(x + 0.5f - centre.x), dy = std::abs(y + 0.5f - centre.y);
                // The larger of the two distances measures squares around the centre, not circles.
                // With a half size of 20 and a ring of 5, pixels from just over 20 up to 25 away
                // are kept, which leaves out the tile's own face.
                if (std::max(dx, dy) <= half || std::max(dx, dy) > half + ring) continue;
                ++inRing;
                hinted += IsHintColour(PixelAt(picture, x, y)) ? 1 : 0;
            }
        // Keeps the division below from dividing by zero when the whole ring lies outside the
        // picture.
        ASSERT_GT(inRing, 0);
        // At least six pixels in ten have to show the hint colour, so up to four in ten may show
        // something else, such as a blended edge.
        EXPECT_GE(double(hinted) / inRing, 0.6)
            << "tile at " << centre.x << "," << centre.y << " (" << half * 2 << " px): " << hinted << " of " << inRing
            << " pixels round it in the hint colour";
    }
    SDL_FreeSurface(picture);
}

}  // namespace
}  // namespace Vandelorp::Testing
