// Scenarios through the whole headless game: the game board, alerts,
// sound settings and the virtual clock.
#include "app/game.h"
#include "board/board.h"
#include "board/board_helper.h"
#include "board/board_tile_view.h"
#include "game_screen/game_screen_manager.h"
#include "engine/scene_node.h"
#include "engine/silent_audio_recorder.h"
#include "harness/scenario.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include <unistd.h>

using namespace Vandelorp;
using Testing::Scenario;
using Testing::ScenarioOptions;

namespace {
// A one-sample-long silent WAV, enough for the recorder to accept a clip.
std::vector<char> TinyWav() {
    std::vector<char> wav;
    auto put32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) wav.push_back(static_cast<char>(v >> (8 * i))); };
    auto put16 = [&](std::uint16_t v) { for (int i = 0; i < 2; ++i) wav.push_back(static_cast<char>(v >> (8 * i))); };
    for (char c : std::string("RIFF")) wav.push_back(c);
    put32(38);
    for (char c : std::string("WAVEfmt ")) wav.push_back(c);
    put32(16); put16(1); put16(1); put32(22050); put32(44100); put16(2); put16(16);
    for (char c : std::string("data")) wav.push_back(c);
    put32(2); put16(0);
    return wav;
}
}  // namespace

TEST(ScenarioTest, VirtualClockAdvancesOneSixtiethPerFrame) {
    Scenario s;
    const double start = s.GetEngine().GetClock().GetGameTime();
    s.Frames(60);
    EXPECT_NEAR(s.GetEngine().GetClock().GetGameTime() - start, 1.0, 1e-6);
    EXPECT_NEAR(s.GetEngine().GetClock().GetRealTime(), s.GetEngine().GetClock().GetGameTime(), 1e-6);
}

TEST(ScenarioTest, TappingAJoinablePairOnTheGameBoardRemovesIt) {
    Scenario s(Vandelorp::Testing::TutorialDone());
    ASSERT_TRUE(s.RunUntil([&] { return s.GetGame().IsGameScreenStarted(); }));
    s.Advance(1.0);  // the deal animation
    Board::Board& board = s.GetGame().GetGameScreenManager().GetBoard();
    const int before = Board::BoardHelper::GetRemainingTilesCount(board.GetTileMap());
    ASSERT_GT(before, 0);

    auto pair = Board::BoardHelper::FindRandomPairTiles(board.GetTileMap());
    ASSERT_TRUE(pair);
    Engine::SceneNode* first = Board::Board::GetView(pair->first);
    s.TapNode(*first);
    s.TapNode(*Board::Board::GetView(pair->second));
    s.Advance(1.0);
    EXPECT_EQ(Board::BoardHelper::GetRemainingTilesCount(board.GetTileMap()), before - 2);
    EXPECT_TRUE(pair->first->IsEmpty());
}

TEST(ScenarioTest, AFingerThatSlidesOffATileDoesNotTapIt) {
    Scenario s(Vandelorp::Testing::TutorialDone());
    ASSERT_TRUE(s.RunUntil([&] { return s.GetGame().IsGameScreenStarted(); }));
    s.Advance(1.0);
    Board::Board& board = s.GetGame().GetGameScreenManager().GetBoard();
    auto pair = Board::BoardHelper::FindRandomPairTiles(board.GetTileMap());
    ASSERT_TRUE(pair);
    Engine::Input& input = s.GetEngine().GetInput();
    input.InjectTouch(0, Engine::TouchPhase::Began, s.ScreenPositionOf(*Board::Board::GetView(pair->first)));
    s.Frames(1);
    input.InjectTouch(0, Engine::TouchPhase::Ended, {2, 2});  // lifted in the corner, off every tile
    s.Frames(2);
    s.TapNode(*Board::Board::GetView(pair->second));
    EXPECT_EQ(board.GetSelectedTiles().size(), 1u) << "only the second tile was ever selected";
}

TEST(ScenarioTest, AnAlertTakesTouchesUntilItsButtonCloses) {
    Scenario s;
    ASSERT_TRUE(s.RunUntil([&] { return s.GetGame().IsGameScreenStarted(); }));
    s.Advance(1.0);
    Board::Board& board = s.GetGame().GetGameScreenManager().GetBoard();
    s.GetGame().GetAlertsManager().ShowAlert(std::string("Error"), "Something went wrong.", std::string("OK"));
    s.Frames(1);

    auto pair = Board::BoardHelper::FindRandomPairTiles(board.GetTileMap());
    ASSERT_TRUE(pair);
    s.TapNode(*Board::Board::GetView(pair->first));
    s.TapNode(*Board::Board::GetView(pair->second));
    EXPECT_TRUE(board.GetSelectedTiles().empty()) << "the board under the alert was not touched";

    ASSERT_TRUE(s.TapNode(App::AlertOverlay::BUTTON_NAME));
    s.Frames(1);
    EXPECT_FALSE(s.GetGame().GetAlertsManager().IsShowingAlert());
    EXPECT_EQ(s.Find(App::AlertOverlay::ROOT_NAME), nullptr);
    ASSERT_EQ(s.GetShownAlerts().size(), 1u);
    EXPECT_EQ(s.GetShownAlerts()[0].message, "Something went wrong.");
}

TEST(ScenarioTest, TurningTheSoundOffMutesEffectsAndMusicButNotTheCountdown) {
    const auto assets = std::filesystem::temp_directory_path() / "vandelorp_sound_assets";
    std::filesystem::create_directories(assets / "Sounds");
    const std::vector<char> wav = TinyWav();
    for (const std::string& name : App::AudioManager::ClipNames())
        std::ofstream(assets / "Sounds" / (name + ".ogg"), std::ios::binary).write(wav.data(), wav.size());

    ScenarioOptions options;
    options.assetsDir = assets;
    // A folder of the test's own: the second launch below starts once the first has ended.
    options.dataDir = std::filesystem::temp_directory_path() / ("vandelorp_sound_data_" + std::to_string(::getpid()));
    std::filesystem::remove_all(options.dataDir);
    auto first = std::make_unique<Scenario>(options);
    Scenario& s = *first;
    App::AudioManager& audio = s.GetGame().GetAudioManager();
    ASSERT_TRUE(s.RunUntil([&] { return audio.IsClipLoaded("win") && audio.IsClipLoaded("clockCountdown"); }));
    s.Frames(1);
    // This assets folder holds only sounds, so the start-up stays on the splash;
    // the game screen would apply the stored setting when it first opens.
    audio.InitProperties();
    ASSERT_TRUE(audio.isSFXOn);
    EXPECT_FLOAT_EQ(audio.GetSfxAudioSource()->GetVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio.GetMusicAudioSource()->GetVolume(), 0.5f);

    audio.PlaySurpriseMusic();
    EXPECT_FALSE(audio.ToggleIsSFXOn());
    EXPECT_FLOAT_EQ(audio.GetSfxAudioSource()->GetVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio.GetMusicAudioSource()->GetVolume(), 0.0f) << "the music playing goes silent at once";
    audio.PlayClockCountdown();
    EXPECT_FLOAT_EQ(audio.GetSfxLoopAudioSource()->GetVolume(), 1.0f);
    EXPECT_TRUE(audio.GetSfxLoopAudioSource()->IsPlaying());
    EXPECT_TRUE(audio.GetSfxLoopAudioSource()->IsLoop());
    const auto audible = s.GetSounds().GetPlayedClips("", true);
    EXPECT_EQ(std::count(audible.begin(), audible.end(), "clockCountdown"), 1);
    audio.StopClockCountdown();
    EXPECT_EQ(audio.GetSfxLoopAudioSource()->GetClip(), nullptr);

    // The setting is kept across launches.
    EXPECT_FALSE(s.GetGame().GetDataManager().GetIsSFXOn());
    first.reset();
    {
        Scenario second(options);
        ASSERT_TRUE(second.RunUntil([&] { return second.GetGame().GetDataManager().GetIsInitDone(); }));
        second.Frames(2);
        second.GetGame().GetAudioManager().InitProperties();
        EXPECT_FALSE(second.GetGame().GetAudioManager().isSFXOn);
    }
    std::filesystem::remove_all(assets);
    std::filesystem::remove_all(options.dataDir);
}

TEST(ScenarioTest, TheFreeShuffleLinkGrantsAShuffleOnceTheGameIsUp) {
    ScenarioOptions options;
    options.settings = {{"dynamicLinks", {{"appLinkPrefix", "https://play.vandelorp.test/"}}}};
    options.links = {"https://play.vandelorp.test/freeshuffle", "https://play.vandelorp.test/unknown"};
    Scenario s(options);
    Data::DataManager& data = s.GetGame().GetDataManager();
    // Links are handled once the game screen has opened, after the splash.
    ASSERT_TRUE(s.RunUntil([&] { return data.GetShuffleCount() != 5; }, 20));
    s.Frames(3);
    EXPECT_EQ(data.GetShuffleCount(), 6) << "a new player's 5 shuffles and the link's one; the unknown link gives nothing";
    std::ifstream in(s.GetDataDir() / "sdata" / "state.json");
    const auto saved = nlohmann::json::parse(in);
    EXPECT_EQ(saved["shuffleCount"], 6);
}
