/*
 * Runs the level screen: it builds and places its parts, cycles the levels, opens and closes the
 * bonus rooms and routes input. Init creates the nodes, InitElements places them once the dialog
 * host is set, and StartLevel refuses to run before that. The header holds the screen state, and
 * OnChangeScreenState shows or hides the parts to match it. Touches wait in touchDataList from
 * press to release and go to the dash, the board or the current room. A completed board starts a
 * routine that waits for a free moment, advances the saved level and opens the win dialog.
 */
#include "game_screen/game_screen_manager.h"

#include <algorithm>

#include "board/board.h"
#include "board/free_shuffle_rule.h"
#include "content/cloud_services_manager.h"
#include "core/log.h"
#include "core/random_source.h"
#include "data/data_manager.h"
#include "device/audio_manager.h"
#include "device/vibration_manager.h"
#include "dialogs/dialogs_screen_manager.h"
#include "engine/engine.h"
#include "engine/view_fit.h"
#include "game_screen/art_loader.h"
#include "game_screen/board_audio_link.h"
#include "game_screen/board_data_adapter.h"
#include "game_screen/board_vibration_link.h"
#include "game_screen/cheers.h"
#include "game_screen/dash.h"
#include "game_screen/dash_button.h"
#include "game_screen/dialogs_host_link.h"
#include "game_screen/header_cover.h"
#include "game_screen/prog_indicator.h"
#include "game_screen/room_prog_indicator_link.h"
#include "game_screen/time_indicator.h"
#include "game_screen/tooltips.h"
#include "game_screen/wallpaper.h"
#include "rooms/chest_room.h"
#include "rooms/free_gift_room.h"
#include "rooms/surprise_room.h"
#include "rooms/surprise_room_board.h"
#include "rooms/tutorial_room.h"
#include "services/attribution_events.h"
#include "services/social_events.h"

namespace Vandelorp::GameScreen {

using namespace Engine;
using Utils::Constants;
using Utils::Log;
using ScreenState = GameScreenManager::ScreenState;
using FontType = Constants::FontType;

namespace {

// Height / width of the wallpaper pictures (made at 1080 x 1920).
constexpr float WALLPAPER_ASPECT = 16.0f / 9.0f;

// Levels whose win is reported as "puzzle_<L>_completed".
constexpr int MILESTONE_LEVELS[] = {10,  20,  30,  40,  50,  100, 200,  250,  300, 400,
                                    500, 600, 700, 750, 800, 900, 1000, 1500, 2000};

// Levels 10 to 50 in steps of ten have an event here and another in PuzzlesCompletedEvent, and
// RecordWinEvents sends both: level 20 gives two attribution events on top of the general one.
std::optional<Constants::AttributionEvent> PuzzleCompletedEvent(int levelNum) {
    switch (levelNum) {
        case 10:
            return Constants::ATTRIBUTION_EVENT_10_PUZZLE_COMPLETED;
        case 20:
            return Constants::ATTRIBUTION_EVENT_20_PUZZLE_COMPLETED;
        case 30:
            return Constants::ATTRIBUTION_EVENT_30_PUZZLE_COMPLETED;
        case 40:
            return Constants::ATTRIBUTION_EVENT_40_PUZZLE_COMPLETED;
        case 50:
            return Constants::ATTRIBUTION_EVENT_50_PUZZLE_COMPLETED;
        default:
            return std::nullopt;
    }
}

// This list is separate from MILESTONE_LEVELS and does not match it: 75 and 12000 are found just
// here, 200 and 300 just there. A new milestone may need adding in both places.
std::optional<Constants::AttributionEvent> PuzzlesCompletedEvent(int levelNum) {
    switch (levelNum) {
        case 10:
            return Constants::ATTRIBUTION_EVENT_10_PUZZLES_COMPLETED;
        case 20:
            return Constants::ATTRIBUTION_EVENT_20_PUZZLES_COMPLETED;
        case 30:
            return Constants::ATTRIBUTION_EVENT_30_PUZZLES_COMPLETED;
        case 40:
            return Constants::ATTRIBUTION_EVENT_40_PUZZLES_COMPLETED;
        case 50:
            return Constants::ATTRIBUTION_EVENT_50_PUZZLES_COMPLETED;
        case 75:
            return Constants::ATTRIBUTION_EVENT_75_PUZZLES_COMPLETED;
        case 100:
            return Constants::ATTRIBUTION_EVENT_100_PUZZLES_COMPLETED;
        case 250:
            return Constants::ATTRIBUTION_EVENT_250_PUZZLES_COMPLETED;
        case 1500:
            return Constants::ATTRIBUTION_EVENT_1500_PUZZLES_COMPLETED;
        case 2000:
            return Constants::ATTRIBUTION_EVENT_2000_PUZZLES_COMPLETED;
        case 12000:
            return Constants::ATTRIBUTION_EVENT_12K_PUZZLES_COMPLETED;
        default:
            return std::nullopt;
    }
}

}  // namespace

GameScreenManager::GameScreenManager() = default;

GameScreenManager::~GameScreenManager() {
    // WinWhenReady polls a lambda that holds this, so it must not be resumed once the manager is
    // gone.
    routines.StopAll();
}

// Takes over the dependencies, loads the art and creates the nodes, but places nothing; that is
// left to InitElements. On failure it returns false with the reason in error. The dialogs, the
// ads, the cloud save and the attribution and social events are not checked here, so code that
// uses them has to allow for null.
bool GameScreenManager::Init(Dependencies dependencies, std::string& error) {
    deps = std::move(dependencies);
    if (!deps.engine || !deps.dataManager || !deps.assetsManager || !deps.cloudServicesManager || !deps.audioManager ||
        !deps.vibrationManager || !deps.nav) {
        error =
            "the game screen needs the engine, the player data, the assets, the cloud services, audio, vibration "
            "and the header";
        return false;
    }
    // A host given with the dependencies replaces any dialogs and boardDialogs given beside it,
    // because SetDialogs overwrites both.
    if (deps.dialogsScreenManager) SetDialogsScreenManager(*deps.dialogsScreenManager);
    Vandelorp::Engine::Engine& engine = *deps.engine;
    // All three art sets are loaded before the first node is created, so a failure here adds
    // nothing to the scene.
    if (!ArtLoader::LoadGameScreenArt(engine.GetAssets(), art, error)) return false;
    if (!ArtLoader::LoadBoardArt(engine.GetAssets(), boardArt, error)) return false;
    if (!RoomArt::Load(engine.GetAssets(), roomArt, error)) return false;
    routines.SetScheduler(engine.GetRoutines());

    root = engine.GetScene().GetWorldRoot().CreateChild<SceneNode>(NODE_NAME);
    wallpaper = root->CreateChild<Wallpaper>();
    headerCover = root->CreateChild<HeaderCover>();
    timeIndicator = root->CreateChild<TimeIndicator>();
    progIndicator = root->CreateChild<ProgIndicator>(engine.GetTweens());
    board = root->CreateChild<Board::Board>(engine.GetTweens(), engine.GetRoutines(), boardArt,
                                            Utils::RandomSource::Shared());
    cheers = root->CreateChild<Cheers>();
    dash = root->CreateChild<Dash>(engine.GetTweens());
    tooltips = root->CreateChild<Tooltips>();
    // The bonus rooms, laid out with the rest in InitElements.
    chestRoom = root->CreateChild<ChestRoom>();
    freeGiftRoom = root->CreateChild<FreeGiftRoom>();
    surpriseRoom = root->CreateChild<SurpriseRoom>();
    tutorialRoom = root->CreateChild<TutorialRoom>();
    for (SceneNode* room : std::initializer_list<SceneNode*>{chestRoom, freeGiftRoom, surpriseRoom, tutorialRoom})
        room->SetActive(false);

    // The board's adapters are made here because InitElements dereferences them for board->Init.
    // They are owned by the manager, as the board is handed the objects themselves.
    boardData = std::make_unique<BoardDataAdapter>(*deps.dataManager);
    boardAudio = std::make_unique<BoardAudioLink>(*deps.audioManager);
    boardVibration = std::make_unique<BoardVibrationLink>(*deps.vibrationManager);

    timeIndicator->Init(*this, *deps.audioManager, engine.GetRoutines(), art.timerClock);
    cheers->Init(
        {*deps.cloudServicesManager, art, engine.GetTweens(), *deps.audioManager, Utils::RandomSource::Shared()});
    dash->Init({*this, engine.GetClock(), *deps.dataManager, *deps.assetsManager, *deps.cloudServicesManager,
                *deps.vibrationManager, deps.attributionEvents, deps.socialEvents},
               art);
    // SetDialogs may have run before the dash existed, in which case it could only store the
    // pointer; the dash gets it now.
    dash->SetDialogs(deps.dialogs);

    touchDataList.clear();
    isGameActive = false;
    isPendingWinGame = false;
    winCount = 0;
    outOfMovesCount = 0;
    // Until InitElements sets this flag, Update and OnChangeScreenState return at once and
    // StartLevel logs an error. The root stays inactive for the same stretch, so half-placed parts
    // are not shown.
    isElementsInit = false;
    root->SetActive(false);
    return true;
}

// The two pointers serve different users: dialogs goes to this class and the dash, boardDialogs to
// the board. The board receives its pointer once, in InitElements, so a later change reaches the
// dash but not the board.
void GameScreenManager::SetDialogs(IGameScreenDialogs* dialogs, Board::IBoardDialogs* boardDialogs) {
    deps.dialogs = dialogs;
    deps.boardDialogs = boardDialogs;
    if (dash) dash->SetDialogs(dialogs);
}

// The game screen talks to the host through a link owned here, while the board gets the host
// itself. The host is not owned and must outlive the manager.
void GameScreenManager::SetDialogsScreenManager(DialogsScreen::DialogsScreenManager& host) {
    deps.dialogsScreenManager = &host;
    dialogsLink = std::make_unique<DialogsHostLink>(host);
    SetDialogs(dialogsLink.get(), &host);
}

void GameScreenManager::InitElements() {
    // The layout is done once, and a second call does nothing. When the board's dialogs are
    // missing the flag stays false, so the call can be repeated after SetDialogs.
    if (!root || isElementsInit) return;
    if (!deps.boardDialogs) {
        Log::Error("the game screen cannot lay out its board without the dialog host");
        return;
    }
    auto& engine = *deps.engine;
    const Camera& camera = engine.GetCamera();
    // W and h are the 9:16 design area's: the board and the elements keep
    // their size on every screen shape, and only the wallpaper and the
    // header band reach out to the window's edges.
    const float W = camera.GetHalfWidth() * 2.0f;
    const float h = camera.GetHalfHeight();
    const HeaderLayout header = deps.nav->GetHeaderLayout();

    // 1. Wallpaper, covering the window (a taller or wider window crops the picture).
    wallpaper->SetLocalPosition(Vec3{0, 0, 5});
    engine.GetScene().FitToView(*wallpaper, [picture = wallpaper](const Camera& view) {
        const Rect visible = view.GetVisibleRectWorld();
        // A view 20 units wide gives a scale of 20 / 16 = 1.25; at 16 or less the scale stays 1.
        // The picture is then stretched to the visible area and enlarged to its own aspect, so it
        // covers the window without being distorted.
        picture->SetLocalScale(visible.w > 16.0f ? visible.w / 16.0f : 1.0f);
        ViewFit::Stretch(*picture, visible);
        picture->SetSize(ViewFit::CoverSize(picture->GetSize(), WALLPAPER_ASPECT));
    });
    // 2. Header cover: the band from the header's lower edge up to the window's top.
    headerCover->SetLocalPosition(Vec3{0, header.headerEndYPos + (h - header.headerEndYPos) * 0.5f, 4});
    // The header's edge is captured by value, since the local header is gone if the callback runs
    // again after this method has returned.
    engine.GetScene().FitToView(*headerCover, [cover = headerCover, end = header.headerEndYPos](const Camera& view) {
        const Rect band = ViewFit::InParentOf(*cover, ViewFit::Above(view.GetVisibleRectWorld(), end));
        cover->SetLocalPosition(Vec2{band.x + band.w * 0.5f, band.y + band.h * 0.5f});
        cover->SetBandSize({band.w, band.h});
    });
    // 3. Timer and star bar on the header's centre line.
    const float s = W < 16.0f ? W / 16.0f : 1.0f;
    timeIndicator->SetLocalPosition(Vec3{-3.7f * s, header.headerCenterYPos, 3});
    timeIndicator->SetLocalScale(s);
    progIndicator->SetLocalPosition(Vec3{0.3f * s, header.headerCenterYPos, 3});
    progIndicator->SetLocalScale(s);
    progIndicator->Init(Constants::ProgIndicatorType::GAME, art);
    // 4. The height left below the header, and the element scale. A window
    //    taller than 9:16 moves the header up and the button bar down by the
    //    extra height; the sizes come from the height inside the design area.
    const float safeTop = 2.0f * header.headerCenterYPos - header.headerEndYPos;
    const float extra = std::max(0.0f, safeTop - h) + std::max(0.0f, std::abs(header.safeAreaEndYPos) - h);
    const float fullH = header.headerEndYPos + std::abs(header.safeAreaEndYPos);
    const float H = fullH - extra;
    // The smaller of the two ratios wins, so the elements fit in both directions, and 1 is the
    // upper limit. W = 16 with H = 20.826 gives 0.9.
    const float e = (W / 16.0f < 1.0f || H / 23.14f < 1.0f) ? std::min(W / 16.0f, H / 23.14f) : 1.0f;
    // 5. The board, centred between the header and the button bar.
    board->Init(Board::BoardCollaborators{*boardData, *this, *timeIndicator, *progIndicator, *dash, *tooltips, *cheers,
                                          *deps.boardDialogs, *boardAudio, *boardVibration},
                0.937f * W, 0.823f * H);
    // Half of extra moves the board to the middle of the taller space, and the dash below takes
    // all of it. With the numbers above the board lies at 13 - 11.175 - 1.5 = 0.325 and the dash
    // at 13 - 23.05 - 3 = -13.05.
    board->SetLocalPosition(Vec3{0, header.headerEndYPos - 0.447f * H - extra * 0.5f, 2});
    // 6. Cheers, dash bar (on the safe area's bottom), tooltips.
    cheers->SetLocalPosition(Vec3{0, header.headerEndYPos - 0.2f * H - extra * 0.5f, 1});
    cheers->SetLocalScale(e);
    dash->SetLocalPosition(Vec3{0, header.headerEndYPos - 0.922f * H - extra, 3});
    dash->SetLocalScale(e);
    tooltips->SetLocalPosition(Vec3{0, 0, -1});
    tooltips->Init({*dash, *deps.nav, *deps.dataManager, *deps.assetsManager, *deps.engine, art}, e);
    // 7. The bonus rooms, over the whole height between the header and the safe area's bottom.
    InitRooms(W, fullH, e, s);

    // The fonts come after InitRooms, because ApplyFonts also dereferences the star bars and the
    // timer made there. The value is the one OnLanguageChanged stored, even if that call came
    // before the layout.
    ApplyFonts(isUseUniFont);
    root->SetActive(true);
    isElementsInit = true;
}

// H is the full height here, including the extra that InitElements takes off for the board. The
// board, the timer and the star bar must already be placed, since their positions and scales are
// copied rather than worked out again.
void GameScreenManager::InitRooms(float W, float H, float e, float s) {
    Vandelorp::Engine::Engine& engine = *deps.engine;
    const HeaderLayout header = deps.nav->GetHeaderLayout();
    // Starting from an empty context keeps nothing from an earlier one. adsManager and cloudSave
    // are copied unchecked and may be null.
    roomContext = RoomContext{};
    roomContext.engine = &engine;
    roomContext.dataManager = deps.dataManager;
    roomContext.assetsManager = deps.assetsManager;
    roomContext.host = this;
    roomContext.art = &roomArt;
    roomContext.boardArt = &boardArt;
    roomContext.audioManager = deps.audioManager;
    roomContext.vibrationManager = deps.vibrationManager;
    roomContext.adsManager = deps.adsManager;
    roomContext.cloudSave = deps.cloudSave;
    RoomLayout& layout = roomContext.layout;
    layout.headerCenterYPos = header.headerCenterYPos;
    layout.headerEndYPos = header.headerEndYPos;
    layout.boardMaxWidth = board->GetMaxWidth();
    layout.boardMaxHeight = board->GetMaxHeight();
    const Vec3 boardPos = board->GetLocalPosition();
    layout.boardLocalPos = {boardPos.x, boardPos.y};
    layout.timeIndicatorLocalPos = timeIndicator->GetLocalPosition();
    layout.timeIndicatorScale = timeIndicator->GetLocalScale().x;
    layout.progIndicatorLocalPos = progIndicator->GetLocalPosition();
    layout.progIndicatorScale = progIndicator->GetLocalScale().x;

    // The rooms' own star bars and the tutorial's timer; each room takes
    // its parts under itself and places them.
    surpriseProgIndicator = root->CreateChild<ProgIndicator>(engine.GetTweens());
    surpriseProgIndicator->Init(Constants::ProgIndicatorType::SURPRISE_ROOM, art);
    // The links are owned by the manager, and the rooms get raw pointers to them in their Parts
    // below. They therefore have to exist before the rooms' Init.
    surpriseProgLink = std::make_unique<RoomProgIndicatorLink>(*deps.dataManager, *deps.cloudServicesManager, *dash,
                                                               *surpriseProgIndicator);
    tutorialProgIndicator = root->CreateChild<ProgIndicator>(engine.GetTweens());
    tutorialProgIndicator->Init(Constants::ProgIndicatorType::TUTORIAL_ROOM, art);
    tutorialProgLink = std::make_unique<RoomProgIndicatorLink>(*deps.dataManager, *deps.cloudServicesManager, *dash,
                                                               *tutorialProgIndicator);
    tutorialTimeIndicator = root->CreateChild<TimeIndicator>();
    tutorialTimeIndicator->Init(*this, *deps.audioManager, engine.GetRoutines(), art.timerClock);

    chestRoom->SetLocalPosition(Vec3{0, 0, 4});
    // A room that fails is logged and the others are still set up. InitElements finishes all the
    // same, so the levels do not depend on a room.
    if (!chestRoom->Init(roomContext, e, H)) Log::Error("the chest room could not be laid out");
    freeGiftRoom->SetLocalPosition(Vec3{0, 0, 4});
    if (!freeGiftRoom->Init(roomContext, e, W, H)) Log::Error("the free gift room could not be laid out");
    surpriseRoom->SetLocalPosition(Vec3{0, 0, 2});
    SurpriseRoom::Parts surpriseParts;
    surpriseParts.roomProgIndicator = surpriseProgLink.get();
    surpriseParts.dash = dash;
    surpriseParts.tooltips = tooltips;
    surpriseParts.cheers = cheers;
    if (!surpriseRoom->Init(roomContext, surpriseParts, s)) Log::Error("the surprise room could not be laid out");
    tutorialRoom->SetLocalPosition(Vec3{0, 0, 0});
    TutorialRoom::Parts tutorialParts;
    tutorialParts.roomProgIndicator = tutorialProgLink.get();
    tutorialParts.timeIndicator = tutorialTimeIndicator;
    if (!tutorialRoom->Init(roomContext, tutorialParts, W)) Log::Error("the tutorial room could not be laid out");
}

// --- Level parameters ---------------------------------------------------------

LevelParams GameScreenManager::ReadLevelParams(int levelNum) const {
    // A null level means the configuration has no entry for this number; LevelParams::Read then
    // works from the board-size list.
    const nlohmann::json* level = deps.assetsManager->GetLevelObj(levelNum);
    const CloudServices::CloudServicesManager& cloud = *deps.cloudServicesManager;
    // The board-size list is only read for a level the configuration does not cover.
    const std::array<int, 2> size = level ? std::array<int, 2>{0, 0} : deps.assetsManager->GetBoardSize();
    LevelParams p = LevelParams::Read(levelNum, level, size,
                                      cloud.RemoteConfigGetLongValue(Constants::REMOTE_CONFIG_KEY_TIME_PER_MATCH),
                                      cloud.RemoteConfigGetLongValue(Constants::REMOTE_CONFIG_KEY_STARS_PER_MATCH));
    // The entry exists but its grid cannot be used. Reading again with null treats the level as
    // one without an entry, and this time the board size is fetched, as the first read was given
    // {0, 0}.
    if (level && !p.isConfigured) {
        Log::Warning("level " + std::to_string(levelNum) + " has no usable gridSize: the board-size list is used");
        p = LevelParams::Read(levelNum, nullptr, deps.assetsManager->GetBoardSize(),
                              cloud.RemoteConfigGetLongValue(Constants::REMOTE_CONFIG_KEY_TIME_PER_MATCH),
                              cloud.RemoteConfigGetLongValue(Constants::REMOTE_CONFIG_KEY_STARS_PER_MATCH));
    }
    return p;
}

// --- The level cycle ----------------------------------------------------------

void GameScreenManager::StartLevel() {
    if (!isElementsInit) {
        Log::Error("StartLevel before the game screen was laid out");
        return;
    }
    const int levelNum = deps.dataManager->GetLevelNum();
    levelParams = ReadLevelParams(levelNum);
    // The level's parts are shown by the current screen state, not forced on: a level started
    // while a room or another screen is up keeps that screen's arrangement.
    OnChangeScreenState();
    timeIndicator->StartLevel(levelParams.totalSeconds, levelParams.extraSeconds);
    AddScheduledRewards(levelNum);
    progIndicator->StartLevel(levelNum, levelParams.targetStarsCount);
    if (!board->StartLevel(levelNum, levelParams.cols, levelParams.rows, levelParams.iconTypeCount,
                           levelParams.tileMoveDirection, deps.assetsManager->GetIconSetSpriteList())) {
        Log::Error("level " + std::to_string(levelNum) + " could not be dealt (no icon set loaded)");
    } else if (board->CheckIfOutOfMoves()) {
        // This covers a board that has no match right after dealing. It is logged under a name of
        // its own, apart from the event in OnBoardOutOfMoves.
        deps.cloudServicesManager->AnalyticsLogCustomEvent(
            "no_match_available_on_creation", {{"puzzle_number", std::int64_t{levelNum}},
                                               {"grid_size", board->GetBoardSize()},
                                               {"icon_type_count", std::int64_t{board->GetIconTypeCount()}}});
    }
    dash->StartLevel();
    // Set last, because it opens the way in Update for touches, keys and the clock, which need the
    // board and the dash to be ready.
    isGameActive = true;
}

// Puts on the star bar those of the level's rewards that are due at this level. Hints and shuffles
// have separate settings, and a reward of another type is skipped.
void GameScreenManager::AddScheduledRewards(int levelNum) {
    const CloudServices::CloudServicesManager& cloud = *deps.cloudServicesManager;
    for (const ProgReward& reward : levelParams.rewards) {
        std::string_view perStageKey, rewardKey;
        if (reward.rewardType == Constants::PROG_REWARD_TYPE_HINT) {
            perStageKey = Constants::REMOTE_CONFIG_KEY_REWARD_SHOW_FREQ_SEARCH;
            rewardKey = Constants::REMOTE_CONFIG_KEY_REWARD_SEARCH;
        } else if (reward.rewardType == Constants::PROG_REWARD_TYPE_SHUFFLE) {
            perStageKey = Constants::REMOTE_CONFIG_KEY_REWARD_SHOW_FREQ_SHUFFLE;
            rewardKey = Constants::REMOTE_CONFIG_KEY_REWARD_SHUFFLE;
        } else {
            continue;
        }
        bool isShown = false;
        // From 1 up, this setting means the reward appears at the one level the player data has
        // picked for its type. Below 1, the fixed interval in the other branch decides.
        if (cloud.RemoteConfigGetLongValue(perStageKey) >= 1) {
            isShown = deps.dataManager->GetProgRewardShowLevel(reward.rewardType) == levelNum;
        } else {
            const std::int64_t every = cloud.RemoteConfigGetLongValue(rewardKey);
            // With an interval of 5, level 15 shows the reward and level 16 does not. Zero means
            // no reward at all, and testing it first also avoids a division by zero.
            isShown = every != 0 && levelNum % every == 0;
        }
        if (isShown) progIndicator->AddReward(reward.rewardType, static_cast<float>(reward.percent));
    }
}

void GameScreenManager::ClearLevel() {
    // A win still waiting (the level was started over meanwhile) must not
    // carry over to the fresh board.
    routines.StopAll();
    isGameActive = false;
    touchDataList.clear();
    timeIndicator->Clear();
    progIndicator->Clear();
    board->Clear();
    dash->Clear();
    tooltips->Clear();
    chestRoom->Clear();
    freeGiftRoom->Clear();
    surpriseRoom->Clear();
    // OnBoardComplete and OnTimesUp both ignore their calls while this is set, so without the
    // reset the next level could be neither won nor lost.
    isPendingWinGame = false;
}

void GameScreenManager::ClearAndStartLevel() {
    ClearLevel();
    StartLevel();
}

// Takes back what EndPlay did when the time ran out: the board is shown again and input is
// accepted. Nothing is cleared, so the level goes on with the same tiles.
void GameScreenManager::ExtendTimeAndContinueLevel() {
    board->ShowAllElements();
    timeIndicator->OnContinueLevel();
    deps.audioManager->PlayExtraTime();
    isGameActive = true;
}

// The condition WinWhenReady waits for. A room, the side menu, a dialog or a board still at work
// each hold the win back, so the win dialog does not open over them.
bool GameScreenManager::CheckIfAllowedToFinishGame() const {
    return GetScreenState() == ScreenState::GAME && !IsSideMenuShown() && !IsDialogShowing() && !board->CheckIfBusy();
}

bool GameScreenManager::CheckIfAllowedToShowRoom() const {
    return !IsDialogShowing() && !IsSideMenuShown();
}

ScreenState GameScreenManager::GetScreenState() const {
    // The header is the one holder of the state and no copy is kept here, so a change made through
    // it elsewhere is seen at the next call.
    return deps.nav->GetScreenState();
}

void GameScreenManager::OnBoardComplete() {
    // A repeated call must not start a second routine, which would advance the level twice. The
    // flag stays set until ClearLevel and also makes OnTimesUp return, so a clock that runs out
    // while the win waits cannot lose the level.
    if (isPendingWinGame) return;
    isPendingWinGame = true;
    timeIndicator->OnWinLevel();
    routines.Start(WinWhenReady());
}

Routine GameScreenManager::WinWhenReady() {
    // The wait may last many frames. If the level is started over in the meantime, StopAll in
    // ClearLevel ends the routine here and the win is dropped.
    co_await WaitUntil([this] { return CheckIfAllowedToFinishGame(); });
    EndPlay();
    ++winCount;
    PrepareNextLevelAndShowWinDialog();
}

// The common end of play for a win, a loss and a rebuild. Emptying touchDataList means a finger
// still down cannot click when it lifts, as OnTouchEnded finds no entry for it.
void GameScreenManager::EndPlay() {
    isGameActive = false;
    touchDataList.clear();
    board->HideAllElements(false);
    tooltips->Hide();
}

void GameScreenManager::PrepareNextLevelAndShowWinDialog() {
    Data::DataManager& data = *deps.dataManager;
    Content::AssetsManager& assets = *deps.assetsManager;
    // These four values are read first, because the icon set and the level number change below,
    // while the dialog and the events still have to describe the level just played.
    const int levelNum = data.GetLevelNum();
    const int playedIconSet = assets.GetIconSetNum();
    const std::string gridSize = board->GetBoardSize();
    const float fill = progIndicator->GetStarPerc();

    // The board size just played is taken off the list only past the first levels, whose number
    // the assets give.
    if (levelNum > assets.GetTotalFirstLevels()) assets.RemoveBoardSize();
    assets.ClearIconSetSprites();
    assets.LoadIconSetSprites(levelNum + 1);
    // The comparison also catches a saved number above the maximum. Levels do not grow past it:
    // play goes back to LEVEL_NUM_AFTER_MAX, and both sets of show levels are told about the jump
    // by true.
    if (levelNum >= MAX_LEVEL_NUM) {
        data.SetLevelNum(LEVEL_NUM_AFTER_MAX);
        data.SetProgRewardShowLevel(true);
        data.SetSpecialTilesShowLevels(true);
    } else {
        data.IncrementLevelNum();
        data.SetProgRewardShowLevel(false);
        data.SetSpecialTilesShowLevels(false);
    }
    // The win dialog credits and saves the level's rewards as it is set up:
    // after the level has advanced, so the one record written holds both (a
    // level won and not yet advanced would pay its rewards again).
    if (deps.dialogs) deps.dialogs->ShowLevelWinDialog(levelNum, fill, progIndicator->GetRawRewardsPropList());
    // Without a dialog host this is what writes the advanced level, so the win is kept in that
    // case too.
    data.SaveLocalData();
    data.SaveCloudDataAsync();

    deps.cloudServicesManager->AnalyticsLogCustomEvent("puzzle_complete", {{"puzzle_number", std::int64_t{levelNum}},
                                                                           {"icon_set", std::int64_t{playedIconSet}},
                                                                           {"grid_size", gridSize}});
    RecordWinEvents(levelNum, fill >= 1.0f);
}

// Reports a win to analytics and, where present, to the attribution and social services. Level 10
// gives the cloud "puzzle_10_completed", attribution the general event and both numbered ones, and
// social "Puzzle Completed" and "10_puzzle_completed". Level 75 gives no numbered cloud event, one
// numbered attribution event and one social event.
void GameScreenManager::RecordWinEvents(int levelNum, bool isBarFull) {
    CloudServices::CloudServicesManager& cloud = *deps.cloudServicesManager;
    Attribution::IAttributionEvents* attribution = deps.attributionEvents;
    SocialSdk::ISocialEvents* social = deps.socialEvents;
    const nlohmann::ordered_json puzzleParams{{"Puzzle-Number", levelNum}};
    if (attribution) attribution->TrackEvent(Constants::ATTRIBUTION_EVENT_PUZZLE_COMPLETED, puzzleParams);
    if (social) social->LogEvent("Puzzle Completed", puzzleParams);
    if (std::find(std::begin(MILESTONE_LEVELS), std::end(MILESTONE_LEVELS), levelNum) != std::end(MILESTONE_LEVELS))
        cloud.AnalyticsLogCustomEvent("puzzle_" + std::to_string(levelNum) + "_completed");
    if (levelNum == 1) {
        cloud.AnalyticsLogCustomEvent("first_puzzle_completed");
        if (attribution) attribution->TrackEvent(Constants::ATTRIBUTION_EVENT_FIRST_PUZZLE_COMPLETED);
        if (social) social->LogEvent("first_puzzle_completed");
    }
    const auto single = PuzzleCompletedEvent(levelNum);
    const auto plural = PuzzlesCompletedEvent(levelNum);
    if (attribution && single) attribution->TrackEvent(*single);
    if (attribution && plural) attribution->TrackEvent(*plural);
    // The social service gets a single event even when both numbered events exist, as its name is
    // built from the level number.
    if (social && (single || plural)) social->LogEvent(std::to_string(levelNum) + "_puzzle_completed");
    if (isBarFull) {
        if (attribution) attribution->TrackEvent(Constants::ATTRIBUTION_EVENT_100_PERCENT_COMPLETED);
        if (social) social->LogEvent("100 Percent Completed");
    }
}

void GameScreenManager::OnTimesUp() {
    // A completed board that is still waiting for its win dialog takes precedence over the clock.
    if (isPendingWinGame) return;
    EndPlay();
    if (!deps.dialogs) return;
    // Levels 1 to 4 end with the lose dialog; from level 5 on the player gets the continue dialog
    // instead. Play has ended in both cases, even if there is no dialog host.
    if (deps.dataManager->GetLevelNum() < 5) {
        deps.dialogs->ShowLevelLoseDialog();
    } else {
        deps.dialogs->ShowTimesUpContinueDialog();
    }
}

// isShow tells about the UI in front, not about the level: true hides the board and the dash,
// false brings them back. It returns false, with nothing hidden, while the board is checking the
// selected tiles, so the caller must not go ahead then.
bool GameScreenManager::OnShowOrHideUI(bool isShow) {
    if (isShow) {
        if (board->IsCheckingSelectedTiles()) return false;
        board->HideAllElements(true);
        dash->HideAllElements(false);
        return true;
    }
    // What comes back depends on the state. In the other rooms and screens the board and dash stay
    // as OnChangeScreenState left them.
    const ScreenState state = GetScreenState();
    if (state == ScreenState::GAME) {
        board->ShowAllElements();
        dash->ShowAllElements();
    } else if (state == ScreenState::GAME_SURPRISE_ROOM) {
        // The surprise room plays on with the dash's shuffle and hint.
        dash->HideAllElements(true);
    }
    return true;
}

// Matches the parts to the header's current state. Each case that changes something sets all six
// parts, so the result does not depend on the state before; keep that when adding a case. The
// rooms are not shown here but by their own Show methods.
void GameScreenManager::OnChangeScreenState() {
    if (!isElementsInit) return;
    const ScreenState state = GetScreenState();
    switch (state) {
        case ScreenState::GAME:
            wallpaper->Show();
            headerCover->Show();
            timeIndicator->Show();
            progIndicator->Show();
            board->ShowAllElements();
            dash->ShowAllElements();
            break;
        // The timer stays visible in these two rooms, but its time stands still, because Update
        // advances it in the GAME state alone.
        case ScreenState::GAME_CHEST_ROOM:
        case ScreenState::GAME_FREE_GIFT_ROOM:
            wallpaper->Hide();
            headerCover->Show();
            timeIndicator->Show();
            progIndicator->Show();
            board->HideAllElements(true);
            dash->HideAllElements(false);
            break;
        case ScreenState::GAME_SURPRISE_ROOM:
            wallpaper->Hide();
            headerCover->Hide();
            timeIndicator->Hide();
            progIndicator->Hide();
            board->HideAllElements(false);
            dash->HideAllElements(true);
            break;
        case ScreenState::GAME_TUTORIAL_ROOM:
            wallpaper->Show();
            headerCover->Show();
            timeIndicator->Hide();
            progIndicator->Hide();
            board->HideAllElements(false);
            dash->HideAllElements(false);
            break;
        case ScreenState::LANGUAGE_SELECT:
            wallpaper->Hide();
            headerCover->Hide();
            timeIndicator->Hide();
            progIndicator->Hide();
            board->HideAllElements(false);
            dash->HideAllElements(false);
            break;
        case ScreenState::WALLPAPER_SELECT:
            wallpaper->Show();
            headerCover->Show();
            timeIndicator->Show();
            progIndicator->Show();
            board->HideAllElements(true);
            dash->HideAllElements(false);
            break;
        // What is on the screen stays as it was.
        case ScreenState::TERMS_OR_CONSENT:
        case ScreenState::NONE:
            break;
    }
}

// --- Board callbacks ----------------------------------------------------------

bool GameScreenManager::CheckIfFreeShuffleAllowed() const {
    return Board::FreeShuffleRule::IsAllowed(
        deps.dataManager->GetLevelNum(), outOfMovesCount,
        deps.cloudServicesManager->RemoteConfigGetLongValue(Constants::REMOTE_CONFIG_KEY_FREE_SHUFFLE));
}

void GameScreenManager::OnBoardFreeShufflePerformed() {
    deps.cloudServicesManager->AnalyticsLogCustomEvent("free_shuffle_granted", "puzzle_number",
                                                       std::int64_t{deps.dataManager->GetLevelNum()});
}

void GameScreenManager::OnBoardOutOfMoves() {
    // Just a report: play stays active and no flag changes here.
    deps.cloudServicesManager->AnalyticsLogCustomEvent(
        "no_match_available", {{"puzzle_number", std::int64_t{deps.dataManager->GetLevelNum()}},
                               {"grid_size", board->GetBoardSize()},
                               {"icon_type_count", std::int64_t{board->GetIconTypeCount()}}});
}

// --- Rooms ----------------------------------------------------------------------

void GameScreenManager::SetScreenState(ScreenState state) {
    // The header must change first, because OnChangeScreenState reads the state back from it.
    deps.nav->SetScreenState(state);
    OnChangeScreenState();
}

void GameScreenManager::ReturnToLevel() {
    deps.nav->SetScreenState(ScreenState::GAME);
    // A selection made before the room was opened is dropped, so the player comes back to a board
    // with no tile picked.
    board->ClearSelectedTiles();
    OnChangeScreenState();
}

void GameScreenManager::ShowChestRoom() {
    SetScreenState(ScreenState::GAME_CHEST_ROOM);
    // The keys move into the room: the slots empty now, the saved count falls
    // chest by chest (a game closed in the room keeps the keys not yet used).
    dash->VacateChestKeySlots();
    chestRoom->Show();
}

void GameScreenManager::HideChestRoom() {
    // Not while a watched video's key may still come: it would find the room gone.
    if (GetScreenState() != ScreenState::GAME_CHEST_ROOM || chestRoom->IsAwaitingVideoReward()) return;
    Data::DataManager& data = *deps.dataManager;
    // Keys left unused are given up with the room.
    dash->ClearChestKeys();
    // Nothing is credited here. The counts tell which numbers on the dash must be refreshed from
    // the player data, and they are read before the room is hidden.
    const int hints = chestRoom->GetHintRewardCount();
    const int shuffles = chestRoom->GetShuffleRewardCount();
    const int wallpapers = chestRoom->GetWallpaperRewardCount();
    if (shuffles > 0) dash->SetShuffleCountText(data.GetShuffleCount());
    if (hints > 0) dash->SetHintCountText(data.GetHintCount());
    // This goes through the show-or-queue call because another dialog may already be up.
    if (wallpapers > 0 && deps.dialogs) deps.dialogs->ShowOrQueueWPUnlockDialog(data.GetBasicWallpaperUnlockedIndex());
    if (hints + shuffles + wallpapers > 0) roomContext.SaveCloudDataAsync();
    chestRoom->Hide();
    ReturnToLevel();
    deps.audioManager->PlayUIHide();
}

void GameScreenManager::ShowFreeGiftRoom() {
    SetScreenState(ScreenState::GAME_FREE_GIFT_ROOM);
    // Counted and saved before the room appears, so a game closed inside the room has still used
    // up this showing.
    deps.dataManager->IncrementFreeGiftShowCount();
    deps.dataManager->SaveLocalData();
    freeGiftRoom->Show();
}

void GameScreenManager::HideFreeGiftRoom() {
    // Leaving is refused while an ad is up or a video's reward may still come. A second call does
    // nothing either, as the state is GAME by then.
    if (GetScreenState() != ScreenState::GAME_FREE_GIFT_ROOM || roomContext.IsShowingRewardedAd() ||
        freeGiftRoom->IsAwaitingVideoReward())
        return;
    Data::DataManager& data = *deps.dataManager;
    // For hints and shuffles this just refreshes the dash from the player data; the cloud save is
    // asked for here in the wallpaper case alone.
    switch (freeGiftRoom->GetRewardType()) {
        case Constants::RewardType::HINT:
            dash->SetHintCountText(data.GetHintCount());
            break;
        case Constants::RewardType::SHUFFLE:
            dash->SetShuffleCountText(data.GetShuffleCount());
            break;
        case Constants::RewardType::WALLPAPER:
            if (deps.dialogs) deps.dialogs->ShowOrQueueWPUnlockDialog(data.GetBasicWallpaperUnlockedIndex());
            roomContext.SaveCloudDataAsync();
            break;
        default:
            break;
    }
    freeGiftRoom->Hide();
    ReturnToLevel();
    deps.audioManager->PlayUIHide();
}

void GameScreenManager::OnHideSurpriseUnlockDialog(bool isShowSurpriseRoom) {
    // The board is told whether or not the player goes on to the room. When the answer is no, the
    // level simply continues in its present state.
    board->OnHideSurpriseUnlockDialog();
    if (!isShowSurpriseRoom) return;
    SetScreenState(ScreenState::GAME_SURPRISE_ROOM);
    surpriseRoom->Show();
}

void GameScreenManager::HideSurpriseRoom() {
    // A repeated call, or one from another state, must not pull the player back to the level.
    if (GetScreenState() != ScreenState::GAME_SURPRISE_ROOM) return;
    surpriseRoom->Hide();
    ReturnToLevel();
    // The room's rewards were credited when its board was cleared; a flight
    // cut short must not leave the dash behind the record.
    ShowCountsOnDash();
}

void GameScreenManager::ShowTutorialRoom() {
    // From the level only: a room or screen in front would be left behind
    // under the tutorial with no way back to it.
    if (GetScreenState() != ScreenState::GAME || board->CheckIfBusy()) return;
    SetScreenState(ScreenState::GAME_TUTORIAL_ROOM);
    tutorialRoom->Show();
    deps.audioManager->PlayClick();
}

void GameScreenManager::HideTutorialRoom() {
    if (GetScreenState() != ScreenState::GAME_TUTORIAL_ROOM || tutorialRoom->CheckIfBusy()) return;
    deps.audioManager->PlayUIHide();
    tutorialRoom->Hide();
    TutorialRoom::RecordFirstCompletion(*deps.dataManager, *deps.cloudServicesManager, deps.attributionEvents,
                                        deps.socialEvents);
    // ReturnToLevel is not used here, so this way back does not clear the board's selected tiles.
    deps.nav->SetScreenState(ScreenState::GAME);
    OnChangeScreenState();
}

bool GameScreenManager::CheckIfNeedToUseLightSelectedColorForTiles() const {
    return isLightSelectedColor;
}

void GameScreenManager::OnRoomRewardAfterLeaving(Constants::RewardType rewardType) {
    // The room is already closed when this reward arrives, so the dash is brought up to date from
    // the saved data. The wallpaper dialog opens in the GAME state alone, but the cloud save is
    // asked for in every case.
    dash->ShowSavedState();
    if (rewardType == Constants::RewardType::WALLPAPER && deps.dialogs && GetScreenState() == ScreenState::GAME)
        deps.dialogs->ShowOrQueueWPUnlockDialog(deps.dataManager->GetBasicWallpaperUnlockedIndex());
    roomContext.SaveCloudDataAsync();
}

bool GameScreenManager::PerformShuffle() {
    // The dash's shuffle works in the surprise room too, where it must act on the room's tiles and
    // not on the hidden level. PerformHint chooses in the same way.
    if (GetScreenState() == ScreenState::GAME_SURPRISE_ROOM) return surpriseRoom->PerformShuffle();
    return board->PerformShuffle(false);
}

bool GameScreenManager::PerformHint() {
    if (GetScreenState() == ScreenState::GAME_SURPRISE_ROOM) return surpriseRoom->PerformHint();
    return board->PerformHint();
}

void GameScreenManager::ShowCountsOnDash() {
    if (!isElementsInit) return;  // the first level start shows them
    dash->SetHintCountText(deps.dataManager->GetHintCount());
    dash->SetShuffleCountText(deps.dataManager->GetShuffleCount());
}

// --- Icon sets, wallpaper, language ---------------------------------------------

void GameScreenManager::ChangeIconSetToRandom(std::function<void(bool)> onDone) {
    Content::AssetsManager& assets = *deps.assetsManager;
    assets.ClearIconSetSprites();
    // onDone is moved into the callback, which may run after this call has returned. If the load
    // fails, the board is not touched and onDone still hears false.
    assets.LoadIconSetSprites(0, [this, onDone = std::move(onDone)](bool isOk) {
        if (isOk) board->ChangeIconSet(deps.assetsManager->GetIconSetSpriteList());
        if (onDone) onDone(isOk);
    });
}

// Reloads the icons and starts the level that the player data now holds. onDone, if given, is told
// whether the icons loaded.
void GameScreenManager::Rebuild(std::function<void(bool)> onDone) {
    // Input stops before the old icons are cleared, so no tile can be clicked while the new ones
    // load. The failure branch below has to undo this, or the level would stay hidden and dead.
    EndPlay();
    Content::AssetsManager& assets = *deps.assetsManager;
    assets.ClearIconSetSprites();
    assets.LoadIconSetSprites(deps.dataManager->GetLevelNum(), [this, onDone = std::move(onDone)](bool isOk) {
        if (isOk) {
            ClearAndStartLevel();
        } else {
            // The icons could not be reloaded: the level goes on with the
            // tiles as they are (they keep their pictures), the dash with
            // the counts the restored data holds.
            board->ShowAllElements();
            ShowCountsOnDash();
            isGameActive = true;
        }
        if (onDone) onDone(isOk);
    });
}

void GameScreenManager::SetWallpaper(const Sprite& wallpaperSprite, int wallpaperIndex, bool isDarkMode) {
    wallpaper->SetSprite(wallpaperSprite, wallpaperIndex, isDarkMode);
    // True just for wallpaper 0 in dark mode: index 3 in dark mode and index 0 in light mode both
    // give false. The value is kept for CheckIfNeedToUseLightSelectedColorForTiles, while the
    // board is told directly once it is laid out.
    isLightSelectedColor = isDarkMode && wallpaperIndex == 0;
    if (isElementsInit) board->SetTileSelectedColor(isDarkMode && wallpaperIndex == 0);
}

void GameScreenManager::OnRAAvailabilityChanged(bool isAvailable) {
    // The call can come before Init has created the room.
    if (chestRoom) chestRoom->OnRAAvailabilityChanged(isAvailable);
}

void GameScreenManager::OnLanguageChanged(bool isUni) {
    // Stored in any case: before the layout there is nothing to apply it to, and InitElements
    // picks the value up later.
    isUseUniFont = isUni;
    if (isElementsInit) ApplyFonts(isUni);
}

std::shared_ptr<FontFace> GameScreenManager::Font(FontType type) const {
    return deps.assetsManager->GetFontAsset(type);
}

void GameScreenManager::ApplyFonts(bool isUni) {
    // Numbers read the same in every language: the rounded faces.
    timeIndicator->SetFont(Font(FontType::MUSEO_SANS_ROUNDED_1000));
    progIndicator->SetFont(Font(FontType::MUSEO_SANS_ROUNDED_1000));
    // The dash gets its font before the counts are set, because DashButton measures a word with
    // the font it has at the time its text is set.
    dash->SetFont(Font(FontType::MUSEO_SANS_ROUNDED_1000));
    // The badges' "FREE" in the new language (the rounded faces' fallback draws other scripts).
    dash->SetHintCountText(deps.dataManager->GetHintCount());
    dash->SetShuffleCountText(deps.dataManager->GetShuffleCount());
    tooltips->OnLanguageChanged(isUni);
    chestRoom->OnLanguageChanged(isUni);
    freeGiftRoom->OnLanguageChanged(isUni);
    tutorialRoom->OnLanguageChanged(isUni);
    const auto rounded = Font(FontType::MUSEO_SANS_ROUNDED_1000);
    surpriseProgIndicator->SetFont(rounded);
    tutorialProgIndicator->SetFont(rounded);
    tutorialTimeIndicator->SetFont(rounded);
}

Vec2 GameScreenManager::GetDashButtonPos(DashButtonType buttonType) const {
    return deps.engine->GetCamera().WorldToCanvas(dash->GetButtonPos(buttonType));
}

// --- Every frame ----------------------------------------------------------------

bool GameScreenManager::IsPlayable() const {
    return isGameActive && !IsDialogShowing() && !IsSideMenuShown() && !IsFullScreenAdShowing();
}

void GameScreenManager::Update(bool isTouchInputTaken) {
    if (!isElementsInit) return;
    if (IsPlayable()) {
        if (!isTouchInputTaken) UpdateTouch();
        // The state is read after the touches, since a click in this very frame may have opened a
        // room; the time must then not advance.
        if (GetScreenState() == ScreenState::GAME) {
            timeIndicator->UpdateTime(deps.engine->GetClock().GetFrameTime());
        } else if (timeIndicator->IsCountdownActive()) {
            timeIndicator->SetIsCountdownActive(false, false);
        }
        HandleKeys();
    } else if (timeIndicator->IsCountdownActive()) {
        // The second argument separates two cases: under a dialog over a running level it is
        // false, after EndPlay it is true.
        timeIndicator->SetIsCountdownActive(false, !isGameActive);
    }
}

void GameScreenManager::HandleKeys() {
    const ScreenState state = GetScreenState();
    // Checked again although Update has done so, because a touch handled just before may have
    // opened a dialog or ended play.
    if (!IsPlayable()) return;
    const Input& input = deps.engine->GetInput();
    if (state == ScreenState::GAME_SURPRISE_ROOM) {
        // The surprise room takes the hint and shuffle keys but has no use for Escape, which
        // stands for the pause button in the level.
        if (input.WasKeyPressed(SDLK_h)) dash->OnButtonClicked(&dash->GetButton(DashButtonType::HINT));
        if (input.WasKeyPressed(SDLK_s)) dash->OnButtonClicked(&dash->GetButton(DashButtonType::SHUFFLE));
        return;
    }
    if (state != ScreenState::GAME) return;
    if (input.WasKeyPressed(SDLK_h)) dash->OnButtonClicked(&dash->GetButton(DashButtonType::HINT));
    if (input.WasKeyPressed(SDLK_s)) dash->OnButtonClicked(&dash->GetButton(DashButtonType::SHUFFLE));
    // The H or S key pressed in the same frame may have opened a dialog above, so a pause must not
    // follow on top of it.
    if (input.WasKeyPressed(SDLK_ESCAPE) && IsPlayable())
        dash->OnButtonClicked(&dash->GetButton(DashButtonType::PAUSE));
}

// Tiles and dash buttons are recognised by a piece of their node name, so renaming a node can make
// it deaf to touches. The key slots of the chest button carry a similar name, but it is the button
// itself that is hit.
bool GameScreenManager::IsTile(const SceneNode& node) {
    return node.GetName().find(TILE_ELEMENT) != std::string::npos;
}

bool GameScreenManager::IsDashButton(const SceneNode& node) {
    return node.GetName().find(DASH_BUTTON_ELEMENT) != std::string::npos;
}

GameScreenManager::RoomKind GameScreenManager::RoomOfState(ScreenState state) {
    switch (state) {
        case ScreenState::GAME_CHEST_ROOM:
            return RoomKind::CHEST;
        case ScreenState::GAME_FREE_GIFT_ROOM:
            return RoomKind::FREE_GIFT;
        case ScreenState::GAME_SURPRISE_ROOM:
            return RoomKind::SURPRISE;
        case ScreenState::GAME_TUTORIAL_ROOM:
            return RoomKind::TUTORIAL;
        default:
            return RoomKind::NONE;
    }
}

GameScreenManager::RoomKind GameScreenManager::RoomOf(const SceneNode& node) const {
    // The node hit may lie deep inside a room, so the search climbs through its parents until it
    // meets one of the four rooms. A node outside them ends at null and gives NONE.
    for (const SceneNode* n = &node; n; n = n->GetParent()) {
        if (n == chestRoom) return RoomKind::CHEST;
        if (n == freeGiftRoom) return RoomKind::FREE_GIFT;
        if (n == surpriseRoom) return RoomKind::SURPRISE;
        if (n == tutorialRoom) return RoomKind::TUTORIAL;
    }
    return RoomKind::NONE;
}

// Calls f with the room as its own class, so a generic lambda can use methods the four rooms share
// by name. For NONE f is not called, so a caller that wants a result must set a default first, as
// IsTouchableIn does with false.
template <class F>
void GameScreenManager::WithRoom(RoomKind kind, F&& f) const {
    switch (kind) {
        case RoomKind::CHEST:
            f(*chestRoom);
            break;
        case RoomKind::FREE_GIFT:
            f(*freeGiftRoom);
            break;
        case RoomKind::SURPRISE:
            f(*surpriseRoom);
            break;
        case RoomKind::TUTORIAL:
            f(*tutorialRoom);
            break;
        case RoomKind::NONE:
            break;
    }
}

bool GameScreenManager::IsTouchableIn(ScreenState state, const SceneNode& node) const {
    // In the level, tiles and dash buttons react. In a room, a node must lie inside the room that
    // belongs to the state, and that room then decides; the surprise room accepts the dash buttons
    // as well.
    if (state == ScreenState::GAME) return IsTile(node) || IsDashButton(node);
    if (state == ScreenState::GAME_SURPRISE_ROOM && IsDashButton(node)) return true;
    const RoomKind kind = RoomOfState(state);
    if (kind == RoomKind::NONE || RoomOf(node) != kind) return false;
    bool isTouchable = false;
    WithRoom(kind, [&](auto& room) { isTouchable = room.IsTouchable(node); });
    return isTouchable;
}

// The finger-up feedback of an element still in the scene: a dash button's
// in any state, a room element's to its room, a level tile's to the board.
void GameScreenManager::ReleaseElement(SceneNode* node) {
    if (IsDashButton(*node)) {
        dash->OnButtonReleased(node);
        return;
    }
    // The room is asked before the name, so a node named like a tile but lying in a room is
    // released by that room and not by the level's board.
    const RoomKind kind = RoomOf(*node);
    if (kind != RoomKind::NONE) {
        WithRoom(kind, [&](auto& room) { room.OnElementReleased(node); });
    } else if (IsTile(*node)) {
        board->OnTileReleased(node);
    }
}

SceneNode* GameScreenManager::HitTest(Vec2 position) const {
    return deps.engine->GetScene().HitTest(position);
}

void GameScreenManager::UpdateTouch() {
    const std::vector<Touch>& touches = deps.engine->GetInput().GetTouches();
    // The return also skips the clean-up below. A finger that lifts during such a frame clicks
    // nothing, and its entry is removed in a later frame with fewer touches, when its id is no
    // longer present.
    if (static_cast<int>(touches.size()) > MAX_TOUCHES) return;  // three fingers or more: nothing this frame
    for (const Touch& touch : touches) {
        switch (touch.phase) {
            case TouchPhase::Began:
                OnTouchBegan(touch.fingerId, touch.position);
                break;
            case TouchPhase::Ended:
                OnTouchEnded(touch.fingerId, touch.position);
                break;
            default:
                break;
        }
    }
    // A finger that is gone without an Ended (cancelled, lost) clicks
    // nothing; its element only loses the press feedback.
    for (auto it = touchDataList.begin(); it != touchDataList.end();) {
        const bool isPresent =
            std::any_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == it->fingerId; });
        if (isPresent) {
            ++it;
            continue;
        }
        // The node is taken from the entry before erase makes the iterator invalid, and dropped if
        // it has been destroyed in the meantime.
        SceneNode* released = it->IsTransformAlive() ? it->transform : nullptr;
        it = touchDataList.erase(it);
        if (released) ReleaseElement(released);
    }
}

void GameScreenManager::OnTouchBegan(int fingerId, Vec2 position) {
    // A press anywhere closes an open tip, even where nothing is hit.
    tooltips->Hide();
    SceneNode* hit = HitTest(position);
    if (!hit) return;
    const ScreenState state = GetScreenState();
    if (!IsTouchableIn(state, *hit)) return;
    // The lifetime is kept beside the raw pointer, so that IsTransformAlive can later tell whether
    // the node still exists.
    TouchData data{fingerId, hit, hit->GetLifetime()};
    const bool isHeld = std::any_of(touchDataList.begin(), touchDataList.end(),
                                    [&](const TouchData& t) { return t.fingerId == fingerId; });
    // One entry per finger: if the finger already has one, the element it pressed first stays the
    // one it can click.
    if (!isHeld) touchDataList.push_back(data);
    // The dash comes before the state test because its buttons can also be pressed in the surprise
    // room, which must not receive them as its own elements.
    if (IsDashButton(*hit)) {
        dash->OnButtonPressed(hit);
    } else if (state == ScreenState::GAME) {
        board->OnTilePressed(hit);
    } else {
        WithRoom(RoomOfState(state), [&](auto& room) { room.OnElementPressed(hit); });
    }
}

void GameScreenManager::OnTouchEnded(int fingerId, Vec2 position) {
    auto it = std::find_if(touchDataList.rbegin(), touchDataList.rend(),
                           [&](const TouchData& t) { return t.fingerId == fingerId; });
    if (it == touchDataList.rend()) return;
    const TouchData data = *it;
    // Converts the reverse iterator into the forward one for the same element: with three entries
    // and a match on the last, this erases index 2. The entry was copied and goes before the
    // click, since a click may end play and clear the list.
    touchDataList.erase(std::next(it).base());
    const ScreenState state = GetScreenState();
    SceneNode* hit = HitTest(position);
    // A click needs the finger to lift over the element it pressed, the element to exist still and
    // the present state to accept it. Sliding off, or a room opening in between, cancels the
    // click.
    if (hit && hit == data.transform && data.IsTransformAlive() && IsTouchableIn(state, *hit)) {
        if (IsDashButton(*hit)) {
            dash->OnButtonClicked(hit);
        } else if (state == ScreenState::GAME) {
            board->OnTileClicked(hit);
        } else {
            WithRoom(RoomOfState(state), [&](auto& room) { room.OnElementClicked(hit); });
        }
    }
    // The release follows whether or not there was a click, so the press feedback does not stay
    // on. The lifetime is checked anew because the click itself may have destroyed the node.
    if (data.IsTransformAlive()) ReleaseElement(data.transform);
}

}  // namespace Vandelorp::GameScreen
