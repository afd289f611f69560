/*
 * Builds a scrolling list of language buttons once, hidden, and then keeps three things in step:
 * the marked button, the stored language code and the texts on the screens. A tap marks the
 * button, SetLanguage stores the code and switches the texts, and MainManager passes the change to
 * the screens, this one included. Marking and storing are separate steps, so code that changes the
 * language calls Select as well as SetLanguage. Scrolling by drag, key, wheel or jump to a button
 * goes through ScrollBy, which keeps the offset within its limits, moves the content and refreshes
 * the fades and the scroll bar.
 */
#include "app/language_screen_manager.h"

#include <algorithm>

#include "app/main_manager.h"
#include "content/assets_manager.h"
#include "core/constants.h"
#include "core/log.h"
#include "data/data_manager.h"
#include "device/audio_manager.h"
#include "device/device_services.h"
#include "device/vibration_manager.h"
#include "engine/button_node.h"
#include "engine/engine.h"
#include "engine/shape_node.h"
#include "engine/text_node.h"
#include "engine/view_fit.h"
#include "menus/canvas_button_input.h"
#include "menus/nav_screen_manager.h"
#include "menus/shell_art.h"

namespace Vandelorp::App {

using Engine::ButtonNode;
using Engine::Camera;
using Engine::Color;
using Engine::SceneNode;
using Engine::ShapeNode;
using Engine::TextNode;
using Engine::Vec2;
using Engine::Vec3;
using Utils::Constants;
using FontType = Constants::FontType;

namespace {
constexpr float TITLE_BAR_HEIGHT = 160.0f;  // under the navigation header
// Measured up from the bottom of the safe area. The 140-unit reset button is centred in it, which
// leaves 80 units above and below.
constexpr float RESET_BAR_HEIGHT = 300.0f;
constexpr float RESET_WIDTH = 640.0f;
constexpr float RESET_HEIGHT = 140.0f;
// Equal to BUTTON_SPACING, so one press of an arrow key moves the list by one row.
constexpr float KEY_SCROLL_STEP = 180.0f;
constexpr float WHEEL_SCROLL_STEP = 120.0f;  // canvas units per notch
// The backdrop, both bars and the fades share this colour. A different one for the bars or fades
// would show up as a visible band at the list's edges.
constexpr Color BACKGROUND = Color::FromBytes(246, 248, 250);
}  // namespace

// LanguageIndex is negative for a code outside the table. Being static, this also serves
// MainManager, which checks the device's language with it before storing that.
bool LanguageScreenManager::IsKnownLanguage(const std::string& code) {
    return Constants::LanguageIndex(code) >= 0;
}

bool LanguageScreenManager::IsUseUniFont(const std::string& code) {
    return Constants::IsUseUniFontLanguage(code);
}

// Call this once, before the other methods that use the collaborators; a second call would build a
// second screen and append its buttons to the same list. The referenced collaborators must outlive
// this object, since only references are kept.
void LanguageScreenManager::Init(Collaborators collaborators) {
    // The struct holds references, which cannot be reseated, so it is constructed in place rather
    // than assigned.
    deps.emplace(collaborators);
    Engine::Engine& engine = deps->engine;
    const Camera& camera = engine.GetCamera();
    const NavScreen::ShellArt& art = deps->shellArt;

    root = engine.GetScene().GetCanvasRoot().CreateChild<SceneNode>(ROOT_NAME);
    root->SetLocalPosition(Vec3{0, 0, ROOT_Z});
    auto* background = root->CreateChild<ShapeNode>("LanguageBackground", Engine::ShapeKind::Rectangle);
    background->SetColor(BACKGROUND);
    // On this screen a smaller z is nearer the viewer: backdrop 2, touch blocker 1.5, list 1,
    // fades 0.5, scroll bar 0.4, bars 0, title and reset button -1. A new node needs a z that fits
    // this order.
    background->SetLocalPosition(Vec3{0, 0, 2});
    auto* blocker = root->CreateChild<ButtonNode>("LanguageTouchBlocker");
    blocker->SetColor({0, 0, 0, 0});
    blocker->SetLocalPosition(Vec3{0, 0, 1.5f});

    const Device::SafeAreaRect device =
        deps->deviceServices.GetSafeArea(camera.GetWindowWidth(), camera.GetWindowHeight());
    safeAreaFitter.Init(device, static_cast<float>(camera.GetWindowWidth()),
                        static_cast<float>(camera.GetWindowHeight()));
    // The layout is computed once from this rectangle, so the camera's safe area and layout area
    // must be settled first. MainManager::Init does both before it calls this Init.
    const Engine::Rect safe = camera.GetSafeRectCanvas();
    safeArea = root->CreateChild<SceneNode>("SafeArea");
    safeArea->SetLocalPosition(Vec2{safe.x + safe.w / 2, safe.y + safe.h / 2});

    // The list scrolls between the title bar and the reset bar; both bars are
    // opaque and lie in front of it, so the buttons slide under them.
    const float headerHeight = NavScreen::NavScreenManager::HEADER_HEIGHT;
    // The y values here are relative to the centre of the safe area, with y pointing up. For a
    // safe area 1920 high and a header of 200, the top is 960 - 200 - 160 = 600, the bottom is
    // -960 + 300 = -660, and the list is 1260 high, centred at -30.
    const float listTop = safe.h / 2 - headerHeight - TITLE_BAR_HEIGHT;
    const float listBottom = -safe.h / 2 + RESET_BAR_HEIGHT;
    scrollAreaHeight = listTop - listBottom;
    scrollArea = safeArea->CreateChild<SceneNode>(SCROLL_AREA_NAME);
    scrollArea->SetLocalPosition(Vec3{0, (listTop + listBottom) / 2, 1});
    scrollArea->SetHitArea({-safe.w / 2, -scrollAreaHeight / 2, safe.w, scrollAreaHeight});
    // The content's origin sits on the list's top edge, so the buttons have negative y values.
    // ScrollBy adds the scroll offset to this resting height.
    contentTopY = scrollAreaHeight / 2;
    content = scrollArea->CreateChild<SceneNode>(CONTENT_NAME);
    content->SetLocalPosition(Vec2{0, contentTopY});

    // The bars reach the window's edges beyond the safe area (the safe area's
    // centre lies at safeCentre on the canvas).
    const float safeCentre = safe.y + safe.h / 2;
    auto* topBar = safeArea->CreateChild<ShapeNode>("TitleBar", Engine::ShapeKind::Rectangle);
    topBar->SetColor(BACKGROUND);
    topBar->SetLocalPosition(Vec3{0, listTop, 0});
    auto* bottomBar = safeArea->CreateChild<ShapeNode>("ResetBar", Engine::ShapeKind::Rectangle);
    bottomBar->SetColor(BACKGROUND);
    bottomBar->SetLocalPosition(Vec3{0, listBottom, 0});
    // The edges are converted from safe-area to canvas coordinates because the visible rectangle
    // is in canvas units. Everything is captured by value, so the callback does not depend on
    // Init's local variables.
    engine.GetScene().FitToView(*root, [background, blocker, topBar, bottomBar, top = safeCentre + listTop,
                                        bottom = safeCentre + listBottom](const Camera& view) {
        const Engine::Rect visible = view.GetVisibleRectCanvas();
        Engine::ViewFit::Stretch(*background, visible);
        Engine::ViewFit::Stretch(*blocker, visible);
        Engine::ViewFit::Stretch(*topBar, Engine::ViewFit::Above(visible, top));
        Engine::ViewFit::Stretch(*bottomBar, Engine::ViewFit::Below(visible, bottom));
    });
    // A finger on a bar never reaches a button scrolled under it.
    topBar->SetHittable(true);
    bottomBar->SetHittable(true);

    // Needs scrollAreaHeight, from which the track's length is computed, and must come before the
    // first UpdateScrollCue has anything to show.
    BuildScrollCue(safe.w, listTop, listBottom);

    // The title and the reset label get no text or final face here; OnLanguageChanged supplies
    // both once a language is current.
    titleText = safeArea->CreateChild<TextNode>(TITLE_TEXT_NAME);
    titleText->SetFontSize(80);
    titleText->SetBoxSize({safe.w - 120, TITLE_BAR_HEIGHT - 20});
    titleText->SetBestFit(true, 40);
    titleText->SetColor(Color::FromBytes(44, 56, 72));
    titleText->SetLocalPosition(Vec3{0, listTop + TITLE_BAR_HEIGHT / 2, -1});

    resetButton = safeArea->CreateChild<ButtonNode>(RESET_BUTTON_NAME);
    resetButton->SetSize({RESET_WIDTH, RESET_HEIGHT});
    resetButton->SetCornerRadius(RESET_HEIGHT / 2);
    resetButton->SetColor(Color::FromBytes(245, 166, 35));
    resetButton->SetLocalPosition(Vec3{0, -safe.h / 2 + RESET_BAR_HEIGHT / 2, -1});
    // The callback holds this object's address, as the drag callback below does, so the manager
    // must stay in place for as long as either can be called.
    resetButton->SetOnClick([this] { OnResetButtonClicked(); });
    resetText = resetButton->CreateChild<TextNode>("Text");
    resetText->SetFontSize(56);
    resetText->SetBoxSize({RESET_WIDTH - 60, RESET_HEIGHT - 30});
    resetText->SetBestFit(true, 30);
    resetText->SetColor(Color::White());

    const auto languageFont = deps->assetsManager.GetLanguageScreenFont();
    for (int k = 0; k < Constants::LANG_COUNT; ++k) {
        auto button = std::make_unique<LanguageButton>();
        // Rows follow the order of the language table: centres at -100, -280, -460 and so on.
        // ScrollToButton works out a button's place from its index in the list, so the two must
        // keep the same order and spacing.
        button->Init(*this, *content, std::string(Constants::LANG_NAMES_ARRAY[k]),
                     std::string(Constants::LANG_CODES_ARRAY[k]), 0, FIRST_BUTTON_Y - BUTTON_SPACING * k,
                     art.Get("lang-button-default"), art.Get("lang-button-selected"));
        // Set once and left alone by OnLanguageChanged, so the language names stay in this face
        // whichever language is chosen.
        button->GetLabel()->SetFont(languageFont);
        languageButtonList.push_back(std::move(button));
    }
    // Only marks the button; nothing is stored or loaded. InitNonDefaultLanguage relies on this
    // mark when it returns early for English.
    Select(std::string(Constants::LANG_CODE_DEFAULT));
    UpdateScrollCue();

    NavScreen::CanvasButtonInput& input = deps->buttonInput;
    input.AddRoot(*root);
    input.AddDragArea(*scrollArea, [this](float deltaUp) { ScrollBy(deltaUp); });
    root->SetActive(false);
}

// Returns null when no button has the code. The list keeps ownership of the button returned.
LanguageButton* LanguageScreenManager::FindButton(const std::string& code) const {
    for (const auto& button : languageButtonList)
        if (button->GetCode() == code) return button.get();
    return nullptr;
}

// One pass sets and clears the marks, so the previous selection needs no tracking. A code without
// a button would leave the whole list unmarked.
void LanguageScreenManager::Select(const std::string& code) {
    for (const auto& button : languageButtonList) button->SetAsSelected(button->GetCode() == code);
}

// Called by MainManager once the player's record is available. For English it tells no screen to
// read its texts; the caller then does that itself.
void LanguageScreenManager::InitNonDefaultLanguage() {
    Data::DataManager& data = deps->dataManager;
    std::string code = data.GetLangCode();
    if (!IsKnownLanguage(code)) {
        // A hand-edited record, or one a later version wrote: the game has no
        // texts for that code, so it plays in English and the next save says so.
        std::string shown;
        // Limits the log line to 24 bytes of printable ASCII. Other bytes become question marks,
        // so a line break in the record cannot split the message.
        for (char c : code.substr(0, 24)) shown += c >= 0x20 && c < 0x7F ? c : '?';
        Utils::Log::Warning("the stored language \"" + shown + "\" is not one of the game's languages; using English");
        code = std::string(Constants::LANG_CODE_DEFAULT);
        // Must happen before the return below: the caller compares the stored code with English to
        // decide whether the screens still need their texts, and an unknown code would fail that
        // test.
        data.SetLangCode(code);
    }
    if (code == Constants::LANG_CODE_DEFAULT) return;
    if (LanguageButton* button = FindButton(code)) {
        Select(code);
        ScrollToButton(*button);
    }
    // The code is already the stored one, so this saves nothing and goes straight to loading the
    // texts and notifying the screens.
    SetLanguage(code);
}

void LanguageScreenManager::SetLanguage(const std::string& requested) {
    const std::string code = IsKnownLanguage(requested) ? requested : std::string(Constants::LANG_CODE_DEFAULT);
    Data::DataManager& data = deps->dataManager;
    // Only the save depends on a change. The steps below run regardless, because at start-up the
    // stored code is already right while its texts are not yet current.
    if (data.GetLangCode() != code) {
        data.SetLangCode(code);
        data.SaveLocalData();
    }
    // Must come before the notification, since the screens fetch their strings from the assets
    // manager while handling it.
    deps->assetsManager.SetCurrentLanguage(code);
    deps->mainManager.OnLanguageChanged(IsUseUniFont(code));
}

void LanguageScreenManager::OnLanguageButtonClicked(LanguageButton& button) {
    deps->vibrationManager.Vibrate();
    Select(button.GetCode());
    SetLanguage(button.GetCode());
}

void LanguageScreenManager::OnResetButtonClicked() {
    deps->audioManager.PlayClick();
    deps->vibrationManager.Vibrate();
    const std::string english(Constants::LANG_CODE_DEFAULT);
    // The click and vibration have already answered the tap; with English in use the list neither
    // scrolls nor reloads its texts.
    if (deps->dataManager.GetLangCode() == english) return;
    Select(english);
    if (LanguageButton* button = FindButton(english)) ScrollToButton(*button);
    SetLanguage(english);
}

// The scroll offset is not reset, so the list reopens where it was left.
void LanguageScreenManager::Show() {
    root->SetActive(true);
    deps->audioManager.PlayClick();
}

void LanguageScreenManager::Hide() {
    deps->audioManager.PlayUIHide();
    root->SetActive(false);
    deps->buttonInput.CancelAll();
}

// The null test makes this false before Init, which lets Update be called that early.
bool LanguageScreenManager::CheckIfShowing() const {
    return root && root->IsActive();
}

// Reached through MainManager, after SetLanguage has made the new strings current. At start-up in
// English, MainManager calls it without SetLanguage.
void LanguageScreenManager::OnLanguageChanged(bool isUseUniFont) {
    Content::AssetsManager& assets = deps->assetsManager;
    resetText->SetFont(assets.GetFontAsset(isUseUniFont ? FontType::ARIAL_UNICODE : FontType::MUSEO_SANS_ROUNDED_900));
    titleText->SetFont(assets.GetFontAsset(isUseUniFont ? FontType::ARIAL_UNICODE : FontType::MUSEO_SANS_ROUNDED_1000));
    resetText->SetText(assets.GetLanguageString(RESET_TEXT_KEY));
    titleText->SetText(assets.GetLanguageString(TITLE_TEXT_KEY));
}

// The content runs from the list's top to 50 units below the last button. With fifteen languages
// that is 100 + 180 * 14 + 70 + 50 = 2740, so a view 1260 high can scroll by 1480. A view taller
// than the content gives 0.
float LanguageScreenManager::GetMaxScrollOffset() const {
    const float contentHeight = -FIRST_BUTTON_Y + BUTTON_SPACING * (Constants::LANG_COUNT - 1) +
                                LanguageButton::HEIGHT / 2 - FIRST_BUTTON_Y / 2;
    return std::max(0.0f, contentHeight - scrollAreaHeight);
}

// Callers may ask for more than is left, as the End key does; the clamp stops the list at its end.
void LanguageScreenManager::ScrollBy(float deltaUp) {
    scrollOffset = std::clamp(scrollOffset + deltaUp, 0.0f, GetMaxScrollOffset());
    content->SetLocalPosition(Vec2{0, contentTopY + scrollOffset});
    UpdateScrollCue();
}

void LanguageScreenManager::BuildScrollCue(float width, float listTop, float listBottom) {
    // A fade into the background at each edge where the list is cut: bands
    // of the background colour side by side, nearly opaque at the bar and
    // clear towards the list (each pixel is covered once, so the colour
    // stays the background's). Drawn over the list, under the bars.
    auto buildFade = [&](const char* name, float edgeY, float towardsList) {
        auto* fade = safeArea->CreateChild<SceneNode>(name);
        fade->SetLocalPosition(Vec3{0, edgeY, 0.5f});
        constexpr int BANDS = 20;
        // 150 / 20 gives bands 7.5 units high.
        const float band = SCROLL_FADE_HEIGHT / BANDS;
        for (int k = 0; k < BANDS; ++k) {
            auto* shape = fade->CreateChild<ShapeNode>("Band" + std::to_string(k), Engine::ShapeKind::Rectangle,
                                                       Vec2{width, band});
            const float clear = (k + 0.5f) / BANDS;  // 0 at the bar, 1 towards the list
            Color c = BACKGROUND;
            // Squaring makes the fade drop quickly near the bar and trail off gently: the alpha is
            // about 0.90 in the first band, 0.21 in the eleventh and almost 0 in the last.
            c.a = SCROLL_FADE_OPACITY * (1 - clear) * (1 - clear);
            shape->SetColor(c);
            // Band centres lie from 3.75 to 146.25 units from the edge. The sign points into the
            // list: -1 goes down from the top edge, 1 goes up from the bottom edge.
            shape->SetLocalPosition(Vec2{0, towardsList * (k + 0.5f) * band});
        }
        return fade;
    };
    topFade = buildFade(TOP_FADE_NAME, listTop, -1);
    bottomFade = buildFade(BOTTOM_FADE_NAME, listBottom, 1);

    // A thin bar along the list's right side: its thumb is the part of the list in view.
    scrollBar = safeArea->CreateChild<SceneNode>(SCROLL_BAR_NAME);
    scrollBar->SetLocalPosition(Vec3{width / 2 - SCROLL_BAR_MARGIN, (listTop + listBottom) / 2, 0.4f});
    scrollBarTrackHeight = scrollAreaHeight - 2 * SCROLL_BAR_INSET;
    auto* track = scrollBar->CreateChild<ShapeNode>("Track", Engine::ShapeKind::RoundedRectangle,
                                                    Vec2{SCROLL_BAR_WIDTH, scrollBarTrackHeight});
    track->SetCornerRadius(SCROLL_BAR_WIDTH / 2);
    track->SetColor(Color::FromBytes(44, 56, 72, 28));
    // Starts as long as the track; UpdateScrollCue gives it its real length and place.
    scrollThumb = scrollBar->CreateChild<ShapeNode>(SCROLL_THUMB_NAME, Engine::ShapeKind::RoundedRectangle,
                                                    Vec2{SCROLL_BAR_WIDTH, scrollBarTrackHeight});
    scrollThumb->SetCornerRadius(SCROLL_BAR_WIDTH / 2);
    scrollThumb->SetColor(Color::FromBytes(44, 56, 72, 120));
}

void LanguageScreenManager::UpdateScrollCue() {
    if (!scrollBar) return;
    const float maxOffset = GetMaxScrollOffset();
    // Only a list longer than its view scrolls, and only then is there a cue.
    const bool isOverflowing = maxOffset > 0.5f;
    scrollBar->SetActive(isOverflowing);
    // The half-unit tolerance keeps rounding from leaving a fade on at an end. With a maximum of
    // 1480, offset 0 shows only the bottom fade, 700 shows both and 1480 only the top one.
    topFade->SetActive(isOverflowing && scrollOffset > 0.5f);
    bottomFade->SetActive(isOverflowing && scrollOffset < maxOffset - 0.5f);
    // Also keeps the division by maxOffset below from ever seeing zero.
    if (!isOverflowing) return;
    const float contentHeight = maxOffset + scrollAreaHeight;
    // The thumb takes the same share of the track as the view takes of the content: 1212 * 1260 /
    // 2740 is about 557. The minimum of 28 keeps it visible for a very long list.
    const float thumbHeight = std::max(SCROLL_BAR_WIDTH * 2, scrollBarTrackHeight * scrollAreaHeight / contentHeight);
    scrollThumb->SetSize({SCROLL_BAR_WIDTH, thumbHeight});
    const float travel = scrollBarTrackHeight - thumbHeight;
    // Positions are relative to the track's centre. With about 655 units of travel, the thumb's
    // centre goes from 327 at the top of the list to -327 at the end.
    scrollThumb->SetLocalPosition(Vec2{0, travel / 2 - travel * (scrollOffset / maxOffset)});
}

// Scrolls no further than needed, and not at all when the button and its margin are already in
// view. A button that is not in the list changes nothing.
void LanguageScreenManager::ScrollToButton(const LanguageButton& button) {
    for (std::size_t k = 0; k < languageButtonList.size(); ++k) {
        if (languageButtonList[k].get() != &button) continue;
        const float centre = -FIRST_BUTTON_Y + BUTTON_SPACING * static_cast<float>(k);  // below the list's top
        // A margin of 20 units keeps the button clear of the bars. The first button spans 10 to
        // 190, so jumping back to it stops at offset 10, not 0.
        const float top = centre - LanguageButton::HEIGHT / 2 - 20, bottom = centre + LanguageButton::HEIGHT / 2 + 20;
        if (top < scrollOffset) ScrollBy(top - scrollOffset);
        // Reads the offset again, after any change by the line above. For the fifteenth button in
        // a view 1260 high, the bottom is 2620 + 70 + 20 = 2710, which gives offset 1450.
        if (bottom > scrollOffset + scrollAreaHeight) ScrollBy(bottom - scrollOffset - scrollAreaHeight);
        return;
    }
}

// MainManager calls this last in its frame and skips it when the input is already taken. Several
// keys or wheel notches in one frame add up, each step clamped in turn.
void LanguageScreenManager::Update() {
    if (!CheckIfShowing()) return;
    const Engine::Input& input = deps->engine.GetInput();
    if (input.WasKeyPressed(SDLK_DOWN)) ScrollBy(KEY_SCROLL_STEP);
    if (input.WasKeyPressed(SDLK_UP)) ScrollBy(-KEY_SCROLL_STEP);
    // Four fifths of the view, so the last fifth stays visible as a point of reference after a
    // page step.
    if (input.WasKeyPressed(SDLK_PAGEDOWN)) ScrollBy(scrollAreaHeight * 0.8f);
    if (input.WasKeyPressed(SDLK_PAGEUP)) ScrollBy(-scrollAreaHeight * 0.8f);
    if (input.WasKeyPressed(SDLK_HOME)) ScrollBy(-scrollOffset);
    // Overshoots unless the list is at its top, and relies on ScrollBy's clamp to land exactly on
    // the end.
    if (input.WasKeyPressed(SDLK_END)) ScrollBy(GetMaxScrollOffset());
    // The mouse wheel turned up (away) brings the list's top back into view.
    for (const Engine::WheelScroll& wheel : input.GetWheelScrolls()) ScrollBy(-wheel.notchesY * WHEEL_SCROLL_STEP);
}

}  // namespace Vandelorp::App
