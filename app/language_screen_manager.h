// The language screen: the fifteen languages as buttons in a scrolling list
// (each name written as stored, in a face that has every script), one of them
// selected, a reset-to-English button, and the title. It is opened from the
// side menu and left with the header's exit button.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/language_button.h"
#include "device/safe_area_fitter.h"

namespace Vandelorp::Engine {
class ButtonNode;
class Engine;
class SceneNode;
class ShapeNode;
class TextNode;
}  // namespace Vandelorp::Engine

namespace Vandelorp::Content {
class AssetsManager;
}
namespace Vandelorp::Data {
class DataManager;
}
namespace Vandelorp::Device {
class AudioManager;
class IDeviceServices;
class VibrationManager;
}  // namespace Vandelorp::Device
namespace Vandelorp::NavScreen {
class CanvasButtonInput;
class ShellArt;
}  // namespace Vandelorp::NavScreen

namespace Vandelorp::App {

class MainManager;

class LanguageScreenManager {
public:
    static constexpr const char* ROOT_NAME = "LanguageScreen";
    static constexpr const char* SCROLL_AREA_NAME = "ScrollArea";
    static constexpr const char* CONTENT_NAME = "Content";
    static constexpr const char* RESET_BUTTON_NAME = "ResetButton";
    static constexpr const char* TITLE_TEXT_NAME = "TitleText";
    static constexpr const char* RESET_TEXT_KEY = "kResetDefault";
    static constexpr const char* TITLE_TEXT_KEY = "kLangSelect";
    // Container units: the first button's centre below the list's top and the step between buttons.
    static constexpr float FIRST_BUTTON_Y = -100.0f;
    static constexpr float BUTTON_SPACING = 180.0f;
    static constexpr float ROOT_Z = -10.0f;
    // The scroll cue of a list longer than its view: a fade where the list
    // is cut off (top, bottom) and a scroll bar along its right side.
    static constexpr const char* TOP_FADE_NAME = "TopFade";
    static constexpr const char* BOTTOM_FADE_NAME = "BottomFade";
    static constexpr const char* SCROLL_BAR_NAME = "ScrollBar";
    static constexpr const char* SCROLL_THUMB_NAME = "Thumb";
    static constexpr float SCROLL_FADE_HEIGHT = 150.0f;
    static constexpr float SCROLL_FADE_OPACITY = 0.95f;  // at the bar
    static constexpr float SCROLL_BAR_WIDTH = 14.0f;
    static constexpr float SCROLL_BAR_MARGIN = 40.0f;  // from the safe area's right edge to the bar's centre
    static constexpr float SCROLL_BAR_INSET = 24.0f;   // from the list's ends to the bar's

    // Whether a language's texts are drawn in the Unicode face (the language
    // table's face; all but the languages whose letters the rounded faces have).
    static bool IsUseUniFont(const std::string& code);
    // Whether the code is one of the languages of the language table.
    static bool IsKnownLanguage(const std::string& code);

    // Builds the screen on the canvas (hidden): a button per language, "en" selected.
    struct Collaborators {
        // A language chosen is handed to the root, which passes it on to every screen.
        MainManager& mainManager;
        Engine::Engine& engine;
        Device::IDeviceServices& deviceServices;
        const NavScreen::ShellArt& shellArt;
        Content::AssetsManager& assetsManager;
        Data::DataManager& dataManager;
        Device::AudioManager& audioManager;
        Device::VibrationManager& vibrationManager;
        NavScreen::CanvasButtonInput& buttonInput;
    };

    void Init(Collaborators collaborators);
    // When the game screen first opens: a stored language other than English
    // is applied. A stored code that is none of the fifteen is logged and
    // replaced by English (saved with the next save).
    void InitNonDefaultLanguage();
    // Stores the language (saving when it changed), makes its texts current and
    // tells every screen to re-read its texts; a code that is none of the
    // fifteen stands for English.
    void SetLanguage(const std::string& code);
    void Show();
    void Hide();
    bool CheckIfShowing() const;
    void OnLanguageChanged(bool isUseUniFont);
    void OnLanguageButtonClicked(LanguageButton& button);
    void OnResetButtonClicked();
    // Every frame while showing: the mouse wheel and the arrow and page keys scroll the list.
    void Update();

    // Scrolls the list by canvas units (positive: the list moves up), within its ends.
    void ScrollBy(float deltaUp);
    float GetScrollOffset() const { return scrollOffset; }
    float GetMaxScrollOffset() const;
    // Brings a button fully into the view.
    void ScrollToButton(const LanguageButton& button);

    LanguageButton* FindButton(const std::string& code) const;
    const std::vector<std::unique_ptr<LanguageButton>>& GetLanguageButtonList() const { return languageButtonList; }
    Engine::ButtonNode* GetResetButton() const { return resetButton; }
    Engine::TextNode* GetResetText() const { return resetText; }
    Engine::TextNode* GetTitleText() const { return titleText; }

    Device::SafeAreaFitter safeAreaFitter;

private:
    void Select(const std::string& code);
    void BuildScrollCue(float width, float listTop, float listBottom);
    // Shows the cue when the list overflows its view; the fades at the cut
    // edges, the thumb where the view is.
    void UpdateScrollCue();

    std::optional<Collaborators> deps;
    Engine::SceneNode* root = nullptr;
    Engine::SceneNode* safeArea = nullptr;
    Engine::SceneNode* scrollArea = nullptr;
    Engine::SceneNode* content = nullptr;
    Engine::ButtonNode* resetButton = nullptr;
    Engine::TextNode* resetText = nullptr;
    Engine::TextNode* titleText = nullptr;
    std::vector<std::unique_ptr<LanguageButton>> languageButtonList;
    Engine::SceneNode* topFade = nullptr;
    Engine::SceneNode* bottomFade = nullptr;
    Engine::SceneNode* scrollBar = nullptr;
    Engine::ShapeNode* scrollThumb = nullptr;
    float scrollBarTrackHeight = 0;
    float scrollAreaHeight = 0;
    float contentTopY = 0;
    float scrollOffset = 0;
};

}  // namespace Vandelorp::App
