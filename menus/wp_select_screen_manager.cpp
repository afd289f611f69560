/*
 * Runs the wallpaper screen: a scrolling grid of thumbnails under a header, and the routine that
 * applies the one tapped. Init comes first, since it stores the dependencies, loads the pictures
 * and creates the nodes that the other methods use. InitButtons then fills the grid, and
 * RefreshButtons gives each thumbnail its picture, lock, badge and selection from the data
 * manager. A tap comes back through OnButtonClicked and sets isBusy until the load has ended.
 * Drags, the wheel and the fling all change one scroll offset, which ApplyScroll turns into the
 * panel's position and the set of active thumbnails.
 */
#include "menus/wp_select_screen_manager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/log.h"
#include "data/data_manager.h"
#include "device/audio_manager.h"
#include "device/vibration_manager.h"
#include "engine/asset_catalogue.h"
#include "engine/camera.h"
#include "engine/input.h"
#include "engine/routine_scheduler.h"
#include "engine/scene.h"
#include "engine/shape_node.h"
#include "engine/text_node.h"
#include "engine/texture.h"
#include "engine/view_fit.h"
#include "engine/worker_threads.h"
#include "menus/wallpaper_button.h"

namespace Vandelorp::WPSelectScreen {

using namespace Engine;
using Utils::Constants;
using Utils::Log;

namespace {
constexpr Color BACKGROUND_COLOR = Color::FromBytes(228, 236, 248);
constexpr Color TITLE_COLOR = Color::FromBytes(44, 58, 96);
constexpr const char* THUMBNAILS_DIR = "Wallpapers/Thumbnails/";
}  // namespace

WPSelectScreenManager::WPSelectScreenManager() = default;

WPSelectScreenManager::~WPSelectScreenManager() {
    // A selection waiting for its load still uses this object, so it must not be resumed once the
    // members are gone.
    routines.StopAll();
}

void WPSelectScreenManager::Init(Dependencies dependencies) {
    // Stored before anything else, because the scheduler, the catalogue used by LoadThumbnails and
    // the scene are all read from here.
    deps.emplace(std::move(dependencies));
    routines.SetScheduler(deps->routines);
    LoadThumbnails();

    SceneNode& canvas = deps->scene.GetCanvasRoot();
    root = canvas.CreateChild<SceneNode>(ROOT_NAME);
    root->SetLocalPosition(Vec3{0, 0, ROOT_Z});
    // The backdrop covers the whole window and takes every touch that misses
    // a thumbnail, so nothing behind the screen is touched.
    auto* background = root->CreateChild<ShapeNode>("Background", ShapeKind::Rectangle);
    background->SetColor(BACKGROUND_COLOR);
    // A larger z lies further back, so the backdrop stays behind the grid, while the cover's -5
    // puts that in front.
    background->SetLocalPosition(Vec3{0, 0, 10});
    background->SetHittable(true);
    deps->scene.FitToView(
        *background, [background](const Camera& view) { ViewFit::Stretch(*background, view.GetVisibleRectCanvas()); });

    // The backdrop uses the whole visible rectangle, but the grid keeps to the safe one. The node
    // sits at the safe area's centre, so its children count from the middle: with a safe height of
    // 1920 and a header of 200, viewTop is 960 - 200 = 760, viewHeight is 1720, and the grid's
    // lower edge is 760 - 1720 = -960, the safe area's bottom.
    const Rect safe = deps->scene.GetCamera().GetSafeRectCanvas();
    safeSize = {safe.w, safe.h};
    safeArea = root->CreateChild<SceneNode>("SafeArea");
    safeArea->SetLocalPosition(Vec2{safe.x + safe.w / 2, safe.y + safe.h / 2});
    viewTop = safeSize.y / 2 - deps->headerHeight;
    // A header taller than the safe area gives a height of zero instead of a negative one.
    viewHeight = std::max(0.0f, safeSize.y - deps->headerHeight);

    // The grid scrolls inside the area below the header; the cover across
    // the top, drawn over it, hides (and takes the touches of) whatever
    // scrolls up under the header.
    mask = safeArea->CreateChild<SceneNode>("Mask");
    mask->SetHittable(true);
    // The rectangle starts at its lower left corner, hence viewTop - viewHeight for y.
    mask->SetHitArea({-safeSize.x / 2, viewTop - viewHeight, safeSize.x, viewHeight});
    scrollRect = mask->CreateChild<SceneNode>("Scroll");
    // The panel's origin is the top centre of the content, so the title and the rows are placed at
    // negative y and scrolling only has to move this one node.
    panelTransform = scrollRect->CreateChild<SceneNode>("Panel");
    titleText = panelTransform->CreateChild<TextNode>("TitleText");
    titleText->SetFontSize(84);
    titleText->SetBoxSize({safeSize.x - 2 * SIDE_MARGIN, TITLE_HEIGHT - 30});
    titleText->SetBestFit(true, 40);
    titleText->SetColor(TITLE_COLOR);
    titleText->SetLocalPosition(Vec2{0, -TITLE_HEIGHT / 2});

    // The cover reaches from the grid's top edge to the window's top, across the window.
    auto* cover = safeArea->CreateChild<ShapeNode>("TopCover", ShapeKind::Rectangle);
    cover->SetColor(BACKGROUND_COLOR);
    cover->SetLocalPosition(Vec3{0, viewTop, -5});
    cover->SetHittable(true);
    auto* coverShadow = safeArea->CreateChild<ShapeNode>("TopCoverShadow", ShapeKind::Rectangle);
    coverShadow->SetColor(Color{0.05f, 0.09f, 0.22f, 0.07f});
    coverShadow->SetLocalPosition(Vec3{0, viewTop - 6, -5});
    // viewTop counts from the safe area's centre, while the visible rectangle is in canvas units;
    // adding that centre converts it. The callback captures the result, so the header's edge stays
    // as computed here and only the visible rectangle is taken from the view.
    const float viewTopCanvas = safe.y + safe.h / 2 + viewTop;
    deps->scene.FitToView(*cover, [cover, coverShadow, viewTopCanvas](const Camera& view) {
        const Rect visible = view.GetVisibleRectCanvas();
        ViewFit::Stretch(*cover, ViewFit::Above(visible, viewTopCanvas));
        // A faint strip 12 units high directly below the cover, as a soft edge where the
        // thumbnails slide under it.
        ViewFit::Stretch(*coverShadow, Rect{visible.x, viewTopCanvas - 12, visible.w, 12});
    });

    root->SetActive(false);
    isBusy = false;
    isFromLevelWin = false;
    // Comes last because it writes to the title node; it gives the title its first text and font.
    OnLanguageChanged(false);
}

Sprite WPSelectScreenManager::LoadThumbnail(const std::string& name) const {
    // Decoded when the wallpaper screen first draws it, not while the game starts.
    const std::string path = THUMBNAILS_DIR + name + ".webp";
    Vandelorp::Engine::AssetResult<std::shared_ptr<Texture>> picture = deps->catalogue.LoadPictureOnDemand(path);
    // A picture that can't be loaded costs only its own thumbnail: the caller gets an empty sprite
    // and goes on with the next.
    if (!picture.isOk) {
        Log::Warning("wallpaper screen: " + picture.error);
        return {};
    }
    return Sprite(std::move(picture.value), path);
}

void WPSelectScreenManager::LoadThumbnails() {
    // Pairs each file name with the member it fills, so a single loop does the loading. The
    // pointers stay valid while the list grows, because they point at members and not into the
    // list.
    std::vector<std::pair<std::string, Sprite*>> wanted{{"locked", &iconLockedSprite}};
    for (int i = 0; i < BASIC_COUNT; ++i)
        wanted.emplace_back(std::to_string(i), &basicIconSpriteArray[static_cast<std::size_t>(i)]);
    // The file is named after the wallpaper's index but the array starts at zero, so slot 0 holds
    // the picture of WALLPAPER_EXTRA_MIN_INDEX. GetWallpaperIconSprite subtracts the same minimum.
    for (int i = 0; i < EXTRA_COUNT; ++i)
        wanted.emplace_back(std::to_string(Constants::WALLPAPER_EXTRA_MIN_INDEX + i),
                            &extraIconSpriteArray[static_cast<std::size_t>(i)]);
    // These pictures all belong to one wallpaper index; the data manager's picture number decides
    // which of them is shown.
    for (int i = 0; i < EXCLUSIVE_AD_PICTURE_COUNT; ++i)
        wanted.emplace_back("exclusive-ad-" + std::to_string(i),
                            &exclusiveAdIconSpritesArray[static_cast<std::size_t>(i)]);
    wanted.emplace_back("exclusive-bundle", &exclusiveBonusIconSprite);
    wanted.emplace_back("sign-in", &signInIconSprite);
    for (const auto& [name, sprite] : wanted) *sprite = LoadThumbnail(name);
}

// Appends one thumbnail for each available wallpaper, in display order, and lays them out. The
// list must be empty beforehand, or the grid would hold duplicates. Pictures and selection are
// still unset afterwards; RefreshButtons supplies them.
void WPSelectScreenManager::InitButtons() {
    std::vector<int> indices;
    // Both answers are kept, so that Show can tell whether the grid still has the right entries.
    isBuiltSignedIn = deps->dataManager.CheckIfAuthPropsSet();
    isBuiltExclusiveAdUnlocked = deps->dataManager.GetIsExclusiveAdWallpaperUnlocked();
    if (isBuiltSignedIn) indices.push_back(Constants::WALLPAPER_SIGN_IN_INDEX);
    if (isBuiltExclusiveAdUnlocked) indices.push_back(Constants::WALLPAPER_EXCLUSIVE_AD_INDEX);
    indices.push_back(Constants::WALLPAPER_EXCLUSIVE_BONUS_INDEX);
    for (int i = Constants::WALLPAPER_EXTRA_MIN_INDEX; i <= Constants::WALLPAPER_EXTRA_MAX_INDEX; ++i)
        indices.push_back(i);
    for (int i = Constants::WALLPAPER_BASIC_MIN_INDEX; i <= Constants::WALLPAPER_BASIC_MAX_INDEX; ++i)
        indices.push_back(i);
    const std::shared_ptr<FontFace> badgeFont =
        deps->assetsManager.GetFontAsset(Constants::FontType::MUSEO_SANS_ROUNDED_1000);
    for (int index : indices) {
        // Held by pointer because the click handler captures the button's address, which must not
        // change when the list grows.
        auto button = std::make_unique<WallpaperButton>(*panelTransform);
        button->Init(*this, index);
        button->SetBadgeFont(badgeFont);
        wallpaperButtonList.push_back(std::move(button));
    }
    LayOutButtons();
}

void WPSelectScreenManager::RebuildButtons() {
    // The old thumbnails' nodes leave the scene at the end of the frame;
    // until then they are inactive and answer no click.
    for (auto& button : wallpaperButtonList) button->Destroy();
    // Cleared only after each Destroy has cut its click handler, and before InitButtons, which
    // appends.
    wallpaperButtonList.clear();
    InitButtons();
    RefreshButtons();
}

void WPSelectScreenManager::LayOutButtons() {
    const int count = static_cast<int>(wallpaperButtonList.size());
    // Rounds up, so a last row that is only partly filled counts: 7 thumbnails in 3 columns give
    // (7 + 2) / 3 = 3 rows.
    const int rows = (count + COLUMN_COUNT - 1) / COLUMN_COUNT;
    const float pitchX = WallpaperButton::SIZE.x + COLUMN_GAP;
    const float pitchY = WallpaperButton::SIZE.y + ROW_GAP;
    for (int i = 0; i < count; ++i) {
        const int row = i / COLUMN_COUNT, column = i % COLUMN_COUNT;
        // Columns are centred on the panel: three of them sit at -1, 0 and 1 times the pitch, two
        // at -0.5 and 0.5, which is why the division is done in floats. Each y is the thumbnail's
        // centre, below the title strip.
        wallpaperButtonList[static_cast<std::size_t>(i)]->GetRoot().SetLocalPosition(
            Vec2{(column - (COLUMN_COUNT - 1) / 2.0f) * pitchX,
                 -(TITLE_HEIGHT + row * pitchY + WallpaperButton::SIZE.y / 2)});
    }
    // Each row's pitch includes a gap, so the one after the last row is taken off again; an empty
    // grid has none to take off.
    contentHeight = TITLE_HEIGHT + rows * pitchY - (rows > 0 ? ROW_GAP : 0) + BOTTOM_MARGIN;
    // Content shorter than the view gives 0, and the grid then can't scroll.
    maxScrollOffset = std::max(0.0f, contentHeight - viewHeight);
    // Keeps the current position where the new height allows it, and also sets which of the new
    // thumbnails are active.
    SetScrollOffset(scrollOffset);
}

// Brings all thumbnails in line with the stored progress, selection and mode without rebuilding
// them.
void WPSelectScreenManager::RefreshButtons() {
    const Data::DataManager& data = deps->dataManager;
    const int u = data.GetBasicWallpaperUnlockedIndex();
    const int w = data.GetWallpaperIndex();
    const bool isDarkMode = IsDarkMode();
    for (auto& button : wallpaperButtonList) {
        const int i = button->index;
        const bool isNew = data.CheckIfWallpaperIsNew(i);
        bool isUnlocked = true;
        Sprite picture;
        // Basic wallpapers unlock in order: with u = 4, numbers 0 to 4 show their pictures and the
        // rest show the lock. Other kinds count as unlocked, since InitButtons adds the sign-in
        // and ad entries only while they are available.
        if (i <= Constants::WALLPAPER_BASIC_MAX_INDEX) {
            isUnlocked = i <= u;
            picture = isUnlocked ? basicIconSpriteArray[static_cast<std::size_t>(i)] : iconLockedSprite;
        } else {
            picture = GetWallpaperIconSprite(i);
        }
        // This call sets the badge and the next one may hide it, so a thumbnail whose selection
        // changes here ends up without one. In the other order the badge would come back.
        button->SetIsUnlockedAndIconSprite(isUnlocked, picture, i, isNew, isDarkMode);
        button->SetIsSelected(i == w);
    }
}

// Finds a wallpaper's own picture from its index, whether or not it is unlocked; the lock is
// chosen in RefreshButtons. An index of no known kind gives an empty sprite.
Sprite WPSelectScreenManager::GetWallpaperIconSprite(int wallpaperIndex) const {
    if (wallpaperIndex >= Constants::WALLPAPER_BASIC_MIN_INDEX &&
        wallpaperIndex <= Constants::WALLPAPER_BASIC_MAX_INDEX)
        return basicIconSpriteArray[static_cast<std::size_t>(wallpaperIndex)];
    if (wallpaperIndex == Constants::WALLPAPER_SIGN_IN_INDEX) return signInIconSprite;
    if (wallpaperIndex == Constants::WALLPAPER_EXCLUSIVE_AD_INDEX) {
        // The stored number is forced into the array's range, so -1 picks the first picture and a
        // number that is too large picks the last.
        const int picture =
            std::clamp(deps->dataManager.GetExclusiveAdWallpaperIndex(), 0, EXCLUSIVE_AD_PICTURE_COUNT - 1);
        return exclusiveAdIconSpritesArray[static_cast<std::size_t>(picture)];
    }
    if (wallpaperIndex == Constants::WALLPAPER_EXCLUSIVE_BONUS_INDEX) return exclusiveBonusIconSprite;
    if (wallpaperIndex >= Constants::WALLPAPER_EXTRA_MIN_INDEX &&
        wallpaperIndex <= Constants::WALLPAPER_EXTRA_MAX_INDEX)
        return extraIconSpriteArray[static_cast<std::size_t>(wallpaperIndex - Constants::WALLPAPER_EXTRA_MIN_INDEX)];
    return {};
}

bool WPSelectScreenManager::IsActive() const {
    // False before Init too, when there is no root yet; scrolling and Update rely on that.
    return root && root->IsActive();
}

WallpaperButton* WPSelectScreenManager::FindButton(int wallpaperIndex) const {
    // Null when the grid has no such entry, such as the sign-in wallpaper in a grid built while
    // signed out. A pointer found here lasts only until the next RebuildButtons.
    for (const auto& button : wallpaperButtonList)
        if (button->index == wallpaperIndex) return button.get();
    return nullptr;
}

void WPSelectScreenManager::Show() {
    // A sign-out rebuilds nothing by itself: the grid catches up when it opens.
    if (isBuiltSignedIn != deps->dataManager.CheckIfAuthPropsSet() ||
        isBuiltExclusiveAdUnlocked != deps->dataManager.GetIsExclusiveAdWallpaperUnlocked())
        RebuildButtons();
    // Needed even when the entries are unchanged, because unlocks, the selection or dark mode may
    // have changed while the screen was closed.
    RefreshButtons();
    root->SetActive(true);
    deps->audioManager.PlayClick();
}

void WPSelectScreenManager::Hide() {
    // Ends the fling and goes back to the top, so the screen opens there next time. A selection
    // that is still loading is not stopped and finishes while the screen is hidden.
    StopScrolling();
    SetScrollOffset(0);
    isFromLevelWin = false;
    deps->audioManager.PlayUIHide();
    root->SetActive(false);
}

void WPSelectScreenManager::SetIsFromLevelWin(bool isOn) {
    isFromLevelWin = isOn;
}

void WPSelectScreenManager::OnButtonClicked(int index) {
    routines.Start(ApplySelection(index));
}

// Highlights the tapped thumbnail at once, waits for the load, then sets the highlight again from
// the stored index. If 3 is in use and 7 is tapped, 7 lights up immediately; should its load fail,
// the stored index is still 3, so 7 goes back and 3 lights up again.
Routine WPSelectScreenManager::ApplySelection(int index) {
    isBusy = true;
    deps->vibrationManager.Vibrate();
    Data::DataManager& data = deps->dataManager;
    for (auto& button : wallpaperButtonList) button->SetIsSelected(button->index == index);
    // The badge goes for good, whether or not the picture loads.
    if (data.CheckIfWallpaperIsNew(index)) {
        data.RemoveFromNewWallpaperIndexList(index);
        data.SaveLocalData();
    }
    // The wait's condition holds only a plain pointer: the routine's frame keeps the result alive.
    const Content::LoadResultPtr result = deps->loadAndSetWallpaper ? deps->loadAndSetWallpaper(index) : nullptr;
    const Content::LoadResult* load = result.get();
    bool isOk = false;
    if (load) {
        co_await WaitUntil([load] { return load->isDone; });
        isOk = load->isOk;
    } else if (!deps->loadAndSetWallpaper) {
        Log::Warning("wallpaper screen: nothing applies wallpaper " + std::to_string(index));
    }
    // The frame shows the wallpaper the game shows: after a failed load the
    // old one (the background and the stored index stay as they were).
    if (!isOk) Log::Warning("wallpaper screen: wallpaper " + std::to_string(index) + " did not load");
    const int applied = data.GetWallpaperIndex();
    // Walks the list afresh by index, because RebuildButtons may have replaced the thumbnails
    // during the wait.
    for (auto& button : wallpaperButtonList) button->SetIsSelected(button->index == applied);
    // Each way through the routine ends here; if the flag stayed set, thumbnails would ignore
    // further taps.
    isBusy = false;
}

// ------------------------------------------------------------------ scrolling

void WPSelectScreenManager::SetScrollOffset(float offset) {
    // Offset 0 shows the top of the content, and larger values move the panel up, as far as its
    // end.
    scrollOffset = std::clamp(offset, 0.0f, maxScrollOffset);
    ApplyScroll();
}

void WPSelectScreenManager::ApplyScroll() {
    if (!panelTransform) return;
    const float panelY = viewTop + scrollOffset;
    panelTransform->SetLocalPosition(Vec2{0, panelY});
    // Thumbnails outside the visible area are neither drawn nor hit.
    const float visibleBottom = viewTop - viewHeight;
    for (auto& button : wallpaperButtonList) {
        const float y = panelY + button->GetRoot().GetLocalPosition().y;
        // The margins of 20 and 30 cover what sticks out of the frame, such as the badge above and
        // the shadow below, so these don't vanish while still in view. With viewTop at 760, a
        // thumbnail centred at 1050 has its bottom at 1050 - 260 - 30 = 760 and is just switched
        // off.
        const float top = y + WallpaperButton::SIZE.y / 2 + 20, bottom = y - WallpaperButton::SIZE.y / 2 - 30;
        button->GetRoot().SetActive(bottom < viewTop && top > visibleBottom);
    }
    const float titleY = panelY + titleText->GetLocalPosition().y;
    // Works out to an offset below TITLE_HEIGHT: once the content has moved up by the title's full
    // strip, the title is hidden.
    titleText->SetActive(titleY - TITLE_HEIGHT / 2 < viewTop);
}

void WPSelectScreenManager::StopScrolling() {
    // The drag sums are dropped along with the speed, or a drag from before closing could start a
    // fling after the screen opens again.
    scrollVelocity = 0;
    dragThisFrame = 0;
    isDraggedThisFrame = false;
}

void WPSelectScreenManager::OnDrag(float deltaUp) {
    if (!IsActive()) return;
    SetScrollOffset(scrollOffset + deltaUp);
    // The grid has already followed the finger; the sum is for Update, which turns all drags since
    // its last run into one speed.
    dragThisFrame += deltaUp;
    isDraggedThisFrame = true;
}

void WPSelectScreenManager::OnWheel(float notchesUp) {
    if (!IsActive()) return;
    // The wheel takes over from a running fling, which would otherwise keep pulling the grid
    // along.
    scrollVelocity = 0;
    SetScrollOffset(scrollOffset - notchesUp * WHEEL_NOTCH_UNITS);
}

// Runs once a frame: applies the wheel, then either measures the finger's speed, brakes under a
// resting finger, or carries the fling on. A drag in this frame takes precedence over the other
// two.
void WPSelectScreenManager::Update(const Input& input, float deltaSeconds, bool isFingerHeld) {
    if (!IsActive()) {
        StopScrolling();
        return;
    }
    float notches = 0;
    for (const WheelScroll& wheel : input.GetWheelScrolls()) notches += wheel.notchesY;
    if (notches != 0) OnWheel(notches);

    if (isDraggedThisFrame) {
        // The fling's speed follows the finger, smoothed over a few frames.
        const float speed = deltaSeconds > 0 ? dragThisFrame / deltaSeconds : 0;
        // Half the old speed plus half the new: a steady 12 units per 1/60 second is 720 units a
        // second, and the value climbs 360, 540, 630 towards it. One jerky frame therefore can't
        // set the fling alone.
        scrollVelocity = 0.5f * scrollVelocity + 0.5f * speed;
    } else if (isFingerHeld) {
        // A finger that rests on the grid slows it to a stop.
        scrollVelocity *= 0.5f;
    } else if (scrollVelocity != 0 && deltaSeconds > 0) {
        const float before = scrollOffset;
        SetScrollOffset(scrollOffset + scrollVelocity * deltaSeconds);
        // Raising the rate to the elapsed time makes the slowdown depend on time, not on frame
        // count: two half-length frames multiply to the same factor as one whole frame.
        scrollVelocity *= std::pow(FLING_DECELERATION_RATE, deltaSeconds);
        // An unchanged offset means the clamp held it at the top or bottom, so the fling ends
        // there.
        if (std::fabs(scrollVelocity) < FLING_MIN_SPEED || scrollOffset == before) scrollVelocity = 0;
    }
    // Cleared after use, so the next frame counts as dragged only if OnDrag runs again.
    dragThisFrame = 0;
    isDraggedThisFrame = false;
}

void WPSelectScreenManager::OnLanguageChanged(bool isUseUniFont) {
    // Before Init there is neither a title node nor an assets manager to ask.
    if (!deps) return;
    titleText->SetText(deps->assetsManager.GetLanguageString("kChangeBackground"));
    titleText->SetFont(deps->assetsManager.GetFontAsset(isUseUniFont ? Constants::FontType::ARIAL_UNICODE
                                                                     : Constants::FontType::MUSEO_SANS_ROUNDED_1000));
}

}  // namespace Vandelorp::WPSelectScreen
