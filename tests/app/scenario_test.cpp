// Scenarios through the whole headless game: the start screen, alerts,
// sound settings and the virtual clock.
#include "app/game.h"
#include "board/board_helper.h"
#include "engine/scene_node.h"
#include "engine/silent_audio_recorder.h"
#include "harness/scenario.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace Vandelorp;
using Testing::Scenario;
using Testing::ScenarioOptions;

namespace {
// The name the start screen gives the tile at (row, col).
std::string TileName(int row, int col) {
    return std::string(App::StartScreen::TILE_NAME_PREFIX) + "_" + std::to_string(row) + "_" + std::to_string(col);
}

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

TEST(ScenarioTest, TappingAJoinablePairOnTheStartBoardRemovesIt) {
    Scenario s;
    s.Advance(1.0);  // the deal animation
    App::StartScreen& screen = s.GetGame().GetStartScreen();
    const int before = screen.GetRemainingTiles();
    ASSERT_EQ(before, App::StartScreen::DEMO_COLS * App::StartScreen::DEMO_ROWS);

    auto pair = Board::BoardHelper::FindRandomPairTiles(screen.GetTileMap());
    ASSERT_TRUE(pair);
    const int r1 = pair->first->GetRow(), c1 = pair->first->GetCol();
    const int r2 = pair->second->GetRow(), c2 = pair->second->GetCol();
    ASSERT_TRUE(s.TapNode(TileName(r1, c1)));
    ASSERT_TRUE(s.TapNode(TileName(r2, c2)));
    EXPECT_EQ(screen.GetRemainingTiles(), before - 2);
    EXPECT_EQ(screen.GetMatchCount(), 1);
    s.Advance(0.5);
    EXPECT_EQ(s.Find(TileName(r1, c1)), nullptr) << "the matched tile's node is gone";
}

TEST(ScenarioTest, AFingerThatSlidesOffATileDoesNotTapIt) {
    Scenario s;
    s.Advance(1.0);
    App::StartScreen& screen = s.GetGame().GetStartScreen();
    Engine::SceneNode* tile = s.Find(TileName(1, 1));
    ASSERT_NE(tile, nullptr);
    Engine::Input& input = s.GetEngine().GetInput();
    input.InjectTouch(0, Engine::TouchPhase::Began, s.ScreenPositionOf(*tile));
    s.Frames(1);
    input.InjectTouch(0, Engine::TouchPhase::Ended, {2, 2});  // lifted in the corner, off every tile
    s.Frames(2);
    ASSERT_TRUE(s.TapNode(TileName(1, 2)));
    EXPECT_EQ(screen.GetMatchCount(), 0);
    EXPECT_EQ(screen.GetRemainingTiles(), 16) << "only one tile was ever selected";
}

TEST(ScenarioTest, AnAlertTakesTouchesUntilItsButtonCloses) {
    Scenario s;
    s.Advance(1.0);
    App::StartScreen& screen = s.GetGame().GetStartScreen();
    s.GetGame().GetAlertsManager().ShowAlert(std::string("Error"), "Something went wrong.", std::string("OK"));
    s.Frames(1);

    auto pair = Board::BoardHelper::FindRandomPairTiles(screen.GetTileMap());
    ASSERT_TRUE(pair);
    s.TapNode(TileName(pair->first->GetRow(), pair->first->GetCol()));
    s.TapNode(TileName(pair->second->GetRow(), pair->second->GetCol()));
    EXPECT_EQ(screen.GetMatchCount(), 0) << "the board under the alert was not touched";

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
    Scenario s(options);
    App::AudioManager& audio = s.GetGame().GetAudioManager();
    ASSERT_TRUE(s.RunUntil([&] { return audio.IsClipLoaded("win") && audio.IsClipLoaded("clockCountdown"); }));
    s.Frames(1);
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
    ScenarioOptions again = options;
    again.dataDir = s.GetDataDir();
    {
        Scenario second(again);
        ASSERT_TRUE(second.RunUntil([&] { return second.GetGame().GetDataManager().GetIsInitDone(); }));
        second.Frames(2);
        EXPECT_FALSE(second.GetGame().GetAudioManager().isSFXOn);
    }
    std::filesystem::remove_all(assets);
}

TEST(ScenarioTest, TheFreeShuffleLinkGrantsAShuffleOnceTheGameIsUp) {
    ScenarioOptions options;
    options.settings = {{"dynamicLinks", {{"appLinkPrefix", "https://play.vandelorp.test/"}}}};
    options.links = {"https://play.vandelorp.test/freeshuffle", "https://play.vandelorp.test/unknown"};
    Scenario s(options);
    Data::DataManager& data = s.GetGame().GetDataManager();
    ASSERT_TRUE(s.RunUntil([&] { return data.GetIsInitDone(); }));
    s.Frames(3);
    EXPECT_EQ(data.GetShuffleCount(), 6) << "a new player's 5 shuffles and the link's one; the unknown link gives nothing";
    std::ifstream in(s.GetDataDir() / "sdata" / "state.json");
    const auto saved = nlohmann::json::parse(in);
    EXPECT_EQ(saved["shuffleCount"], 6);
}
