// The wallpaper select screen: a full-screen scrolling grid of wallpaper
// thumbnails. Tapping an unlocked thumbnail makes that wallpaper the game's
// background at once; locked basic wallpapers show a lock. Opened from the
// side menu, the customise dialog and the wallpaper unlock dialog, closed
// with the header's exit button; when it was opened for a wallpaper won at a
// level win, closing it starts the next level. The grid scrolls with a drag
// (and its fling), or the mouse wheel.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "content/assets_manager.h"
#include "core/constants.h"
#include "dialogs/dialogs_collaborators.h"
#include "engine/asset_catalogue.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "engine/routine_owner.h"
#include "engine/sprite.h"

namespace Vandelorp::Engine {
class AssetCatalogue;
class Input;
class RoutineScheduler;
class Scene;
class SceneNode;
class ShapeNode;
class TextNode;
}  // namespace Vandelorp::Engine
namespace Vandelorp::Device {
class AudioManager;
class VibrationManager;
}  // namespace Vandelorp::Device
namespace Vandelorp::Data {
class DataManager;
}

namespace Vandelorp::WPSelectScreen {

class WallpaperButton;

class WPSelectScreenManager : public DialogsScreen::IWPSelectScreen {
public:
    static constexpr const char* ROOT_NAME = "WPSelectScreen";
    // Canvas depth: with the full screens, behind the navigation header (-20) and the dialogs.
    static constexpr float ROOT_Z = -10.0f;
    static constexpr int COLUMN_COUNT = 3;
    static constexpr float SIDE_MARGIN = 60.0f;
    static constexpr float COLUMN_GAP = 30.0f;
    static constexpr float ROW_GAP = 40.0f;
    static constexpr float TITLE_HEIGHT = 170.0f;
    static constexpr float BOTTOM_MARGIN = 80.0f;
    // Canvas units one notch of the mouse wheel scrolls.
    static constexpr float WHEEL_NOTCH_UNITS = 240.0f;
    // A fling keeps this fraction of its speed after each second.
    static constexpr float FLING_DECELERATION_RATE = 0.135f;
    static constexpr float FLING_MIN_SPEED = 20.0f;
    static constexpr int EXCLUSIVE_AD_PICTURE_COUNT = 7;
    static constexpr int EXTRA_COUNT =
        Utils::Constants::WALLPAPER_EXTRA_MAX_INDEX - Utils::Constants::WALLPAPER_EXTRA_MIN_INDEX + 1;
    static constexpr int BASIC_COUNT = Utils::Constants::WALLPAPER_BASIC_MAX_INDEX + 1;

    struct Dependencies {
        Engine::Scene& scene;
        Engine::RoutineScheduler& routines;
        const Engine::AssetCatalogue& catalogue;  // the thumbnails
        Data::DataManager& dataManager;
        Content::AssetsManager& assetsManager;  // title text and fonts
        Device::AudioManager& audioManager;
        Device::VibrationManager& vibrationManager;
        // MainManager.LoadAndSetWallpaper: loads, stores and shows a
        // wallpaper; done with isOk false when the picture failed to load.
        std::function<Content::LoadResultPtr(int wallpaperIndex)> loadAndSetWallpaper;
        // MainManager.isDarkMode (null: light).
        std::function<bool()> isDarkMode;
        // The navigation header's height at the top of the safe area: the
        // grid scrolls away under a cover of that height.
        float headerHeight = 200.0f;
    };

    WPSelectScreenManager();
    ~WPSelectScreenManager() override;
    WPSelectScreenManager(const WPSelectScreenManager&) = delete;
    WPSelectScreenManager& operator=(const WPSelectScreenManager&) = delete;

    // Caches the references, reads the thumbnails, builds the screen in the
    // safe area and deactivates it; not busy, not from a level win.
    void Init(Dependencies dependencies);
    // Builds the thumbnails: 66 when signed in, 67 when the exclusive-ad
    // wallpaper is unlocked, 68, 100..109, then 0..65.
    void InitButtons();
    // Destroys every thumbnail and builds them again (after a sign-in or sign-out, or an unlock).
    void RebuildButtons() override;
    // Every thumbnail's lock, picture, badge and selection from the player data.
    void RefreshButtons();
    // basic index -> its thumbnail; 66 sign-in; 67 the exclusive-ad picture
    // the player has; 68 the bonus; 100..109 the extras; other -> none.
    Engine::Sprite GetWallpaperIconSprite(int wallpaperIndex) const override;

    // Refresh (rebuilt first when the player signed in or out, or unlocked
    // the exclusive-ad wallpaper, since the grid was built), activate, click sound.
    void Show();
    // Stops the scroll and goes back to the top, clears isFromLevelWin, hide sound, deactivates.
    void Hide();
    void SetIsFromLevelWin(bool isFromLevelWin) override;
    // A thumbnail was tapped: selects it and applies the wallpaper.
    void OnButtonClicked(int index);

    // Scrolling. OnDrag: the finger moved up by deltaUp canvas units this
    // frame (positive scrolls the grid up). OnWheel: notches turned up
    // (positive) shows the grid's top. Update: wheel events of the frame and
    // the fling after a drag ends (isFingerHeld: a finger is still on the screen).
    void OnDrag(float deltaUp);
    void OnWheel(float notchesUp);
    void Update(const Engine::Input& input, float deltaSeconds, bool isFingerHeld);
    void StopScrolling();
    // Where the grid is scrolled to: 0 at the top, GetMaxScrollOffset() at the end.
    float GetScrollOffset() const { return scrollOffset; }
    float GetMaxScrollOffset() const { return maxScrollOffset; }
    void SetScrollOffset(float offset);

    void OnLanguageChanged(bool isUseUniFont);

    bool isBusy = false;
    bool isFromLevelWin = false;

    bool IsActive() const;
    Engine::SceneNode* GetRoot() const { return root; }
    // The area that scrolls by dragging (the "Mask" under the safe area).
    Engine::SceneNode* GetScrollArea() const { return mask; }
    const std::vector<std::unique_ptr<WallpaperButton>>& GetButtons() const { return wallpaperButtonList; }
    WallpaperButton* FindButton(int wallpaperIndex) const;

private:
    void LoadThumbnails();
    Engine::Sprite LoadThumbnail(const std::string& name) const;
    void LayOutButtons();
    void ApplyScroll();
    Engine::Routine ApplySelection(int index);
    bool IsDarkMode() const { return deps && deps->isDarkMode && deps->isDarkMode(); }

    std::optional<Dependencies> deps;

    // The thumbnails (Wallpapers/Thumbnails).
    Engine::Sprite iconLockedSprite;
    std::array<Engine::Sprite, BASIC_COUNT> basicIconSpriteArray{};
    std::array<Engine::Sprite, EXTRA_COUNT> extraIconSpriteArray{};
    std::array<Engine::Sprite, EXCLUSIVE_AD_PICTURE_COUNT> exclusiveAdIconSpritesArray{};
    Engine::Sprite exclusiveBonusIconSprite;
    Engine::Sprite signInIconSprite;

    Engine::SceneNode* root = nullptr;
    Engine::SceneNode* safeArea = nullptr;
    Engine::SceneNode* mask = nullptr;
    Engine::SceneNode* scrollRect = nullptr;
    Engine::SceneNode* panelTransform = nullptr;
    Engine::TextNode* titleText = nullptr;
    Engine::Vec2 safeSize{};
    float viewTop = 0;     // the visible area's top edge in safe-area units
    float viewHeight = 0;  // and its height

    std::vector<std::unique_ptr<WallpaperButton>> wallpaperButtonList;
    // What the grid was built for: a sign-in and an unlocked exclusive-ad wallpaper add thumbnails.
    bool isBuiltSignedIn = false;
    bool isBuiltExclusiveAdUnlocked = false;
    float contentHeight = 0;
    float scrollOffset = 0;
    float maxScrollOffset = 0;
    float scrollVelocity = 0;  // canvas units per second, positive scrolls up
    float dragThisFrame = 0;
    bool isDraggedThisFrame = false;
    Engine::RoutineOwner routines;
};

}  // namespace Vandelorp::WPSelectScreen
