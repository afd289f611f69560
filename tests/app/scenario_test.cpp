// Scenarios through the whole headless game: the game board, alerts,
// sound settings and the virtual clock.
#include "harness/scenario.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "app/game.h"
#include "board/board.h"
#include "board/board_helper.h"
#include "board/board_tile_view.h"
#include "engine/button_node.h"
#include "engine/scene_node.h"
#include "engine/silent_audio_recorder.h"
#include "game_screen/game_screen_manager.h"
#include "harness/temp_dir.h"
#include "menus/nav_screen_manager.h"
#include "menus/side_menu_manager.h"

using namespace Vandelorp;
using Testing::Scenario;
using Testing::ScenarioOptions;

namespace {
// A one-sample-long silent WAV, enough for the recorder to accept a clip.
std::vector<char> TinyWav() {
    // Builds the 44-byte header and one 16-bit sample by hand, 46 bytes in all. The size fields
    // must agree with what is really appended, so a longer clip would need both of them changed.
    std::vector<char> wav;
    auto put32 = [&](std::uint32_t v) {
        // WAV numbers are little-endian, so the lowest byte goes first: 38 becomes the bytes 38,
        // 0, 0, 0.
        for (int i = 0; i < 4; ++i) wav.push_back(static_cast<char>(v >> (8 * i)));
    };
    auto put16 = [&](std::uint16_t v) {
        for (int i = 0; i < 2; ++i) wav.push_back(static_cast<char>(v >> (8 * i)));
    };
    for (char c : std::string("RIFF")) wav.push_back(c);
    // The RIFF size leaves out its own eight-byte start: 46 - 8 = 38.
    put32(38);
    for (char c : std::string("WAVEfmt ")) wav.push_back(c);
    put32(16);
    put16(1);
    put16(1);
    // One channel of two-byte samples at 22050 a second makes 44100 bytes a second, the next
    // field. Changing the rate or the sample width means changing both.
    put32(22050);
    put32(44100);
    put16(2);
    put16(16);
    for (char c : std::string("data")) wav.push_back(c);
    // Two bytes of data: the single zero sample that follows.
    put32(2);
    put16(0);
    return wav;
}
}  // namespace

TEST(ScenarioTest, VirtualClockAdvancesOneSixtiethPerFrame) {
    Scenario s;
    // The clock may already have moved while the scenario was built, so the second is measured as
    // a difference. Sixty steps of 1/60 add up to 1.0 within rounding.
    const double start = s.GetEngine().GetClock().GetGameTime();
    s.Frames(60);
    EXPECT_NEAR(s.GetEngine().GetClock().GetGameTime() - start, 1.0, 1e-6);
    EXPECT_NEAR(s.GetEngine().GetClock().GetRealTime(), s.GetEngine().GetClock().GetGameTime(), 1e-6);
}

TEST(ScenarioTest, TappingAJoinablePairOnTheGameBoardRemovesIt) {
    Scenario s(Vandelorp::Testing::TutorialDone());
    ASSERT_TRUE(s.RunUntil([&] { return s.GetGame().IsGameScreenStarted(); }));
    s.Advance(1.0);  // the deal animation
    Board::Board& board = s.Parts().GetGameScreenManager().GetBoard();
    const int before = Board::BoardHelper::GetRemainingTilesCount(board.GetTileMap());
    ASSERT_GT(before, 0);

    // A pair that can be joined is taken from the board itself, so the test does not depend on how
    // the tiles were dealt.
    auto pair = Board::BoardHelper::FindRandomPairTiles(board.GetTileMap());
    ASSERT_TRUE(pair);
    Engine::SceneNode* first = Board::Board::GetView(pair->first);
    s.TapNode(*first);
    s.TapNode(*Board::Board::GetView(pair->second));
    s.Advance(1.0);
    EXPECT_EQ(Board::BoardHelper::GetRemainingTilesCount(board.GetTileMap()), before - 2);
    // The tile object outlives its removal and turns empty, so the pair's pointers can still be
    // read here.
    EXPECT_TRUE(pair->first->IsEmpty());
}

TEST(ScenarioTest, AFingerThatSlidesOffATileDoesNotTapIt) {
    Scenario s(Vandelorp::Testing::TutorialDone());
    ASSERT_TRUE(s.RunUntil([&] { return s.GetGame().IsGameScreenStarted(); }));
    s.Advance(1.0);
    Board::Board& board = s.Parts().GetGameScreenManager().GetBoard();
    auto pair = Board::BoardHelper::FindRandomPairTiles(board.GetTileMap());
    ASSERT_TRUE(pair);
    Engine::Input& input = s.GetEngine().GetInput();
    // The press and the release are injected one by one, because they have to land in different
    // places.
    input.InjectTouch(0, Engine::TouchPhase::Began, s.ScreenPositionOf(*Board::Board::GetView(pair->first)));
    s.Frames(1);
    input.InjectTouch(0, Engine::TouchPhase::Ended, {2, 2});  // lifted in the corner, off every tile
    s.Frames(2);
    s.TapNode(*Board::Board::GetView(pair->second));
    // The two tiles can be joined, so if the first touch had selected its tile, the second tap
    // would have completed the pair instead of leaving one tile selected.
    EXPECT_EQ(board.GetSelectedTiles().size(), 1u) << "only the second tile was ever selected";
}

TEST(ScenarioTest, AnAlertTakesTouchesUntilItsButtonCloses) {
    Scenario s;
    ASSERT_TRUE(s.RunUntil([&] { return s.GetGame().IsGameScreenStarted(); }));
    s.Advance(1.0);
    Board::Board& board = s.Parts().GetGameScreenManager().GetBoard();
    // The alert is raised directly, so the test needs no real failure in the game to get one.
    s.Parts().GetAlertsManager().ShowAlert(std::string("Error"), "Something went wrong.", std::string("OK"));
    s.Frames(1);

    auto pair = Board::BoardHelper::FindRandomPairTiles(board.GetTileMap());
    ASSERT_TRUE(pair);
    s.TapNode(*Board::Board::GetView(pair->first));
    s.TapNode(*Board::Board::GetView(pair->second));
    EXPECT_TRUE(board.GetSelectedTiles().empty()) << "the board under the alert was not touched";

    ASSERT_TRUE(s.TapNode(App::AlertOverlay::BUTTON_NAME));
    s.Frames(1);
    EXPECT_FALSE(s.Parts().GetAlertsManager().IsShowingAlert());
    EXPECT_EQ(s.Find(App::AlertOverlay::ROOT_NAME), nullptr);
    // The harness keeps its list of shown alerts after they close, so the message can be checked
    // once the overlay is gone.
    ASSERT_EQ(s.GetShownAlerts().size(), 1u);
    EXPECT_EQ(s.GetShownAlerts()[0].message, "Something went wrong.");
}

TEST(ScenarioTest, TurningTheSoundOffMutesEffectsAndMusicButNotTheCountdown) {
    const auto assets = Vandelorp::Testing::FreshTempDir("vandelorp_sound_assets_");
    std::filesystem::create_directories(assets / "Sounds");
    const std::vector<char> wav = TinyWav();
    // Every clip the audio manager names gets the same silent bytes, written under the .ogg name
    // it is looked up by.
    for (const std::string& name : Device::AudioManager::ClipNames())
        std::ofstream(assets / "Sounds" / (name + ".ogg"), std::ios::binary).write(wav.data(), wav.size());

    ScenarioOptions options;
    options.assetsDir = assets;
    // A folder of the test's own: the second launch below starts once the first has ended.
    options.dataDir = Vandelorp::Testing::FreshTempDir("vandelorp_sound_data_", false);
    // Held by pointer so that the first game can be ended in the middle of the test, before the
    // second opens the same data folder.
    auto first = std::make_unique<Scenario>(options);
    Scenario& s = *first;
    Device::AudioManager& audio = s.Parts().GetAudioManager();
    // Clips become available while frames run, so the test waits for the two it names before it
    // plays anything.
    ASSERT_TRUE(s.RunUntil([&] { return audio.IsClipLoaded("win") && audio.IsClipLoaded("clockCountdown"); }));
    s.Frames(1);
    // This assets folder holds only sounds, so the start-up stays on the splash;
    // the game screen would apply the stored setting when it first opens.
    audio.InitProperties();
    ASSERT_TRUE(audio.isSFXOn);
    EXPECT_FLOAT_EQ(audio.GetSfxAudioSource()->GetVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio.GetMusicAudioSource()->GetVolume(), 0.5f);

    // Music is started before the switch is turned off, so the test covers a track that is already
    // playing and not only later ones. The toggle returns the new state, hence false.
    audio.PlaySurpriseMusic();
    EXPECT_FALSE(audio.ToggleIsSFXOn());
    EXPECT_FLOAT_EQ(audio.GetSfxAudioSource()->GetVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio.GetMusicAudioSource()->GetVolume(), 0.0f) << "the music playing goes silent at once";
    // The countdown has a looping source of its own, which the setting leaves at full volume. It
    // is started after the sound was switched off, the harder order.
    audio.PlayClockCountdown();
    EXPECT_FLOAT_EQ(audio.GetSfxLoopAudioSource()->GetVolume(), 1.0f);
    EXPECT_TRUE(audio.GetSfxLoopAudioSource()->IsPlaying());
    EXPECT_TRUE(audio.GetSfxLoopAudioSource()->IsLoop());
    const auto audible = s.GetSounds().GetPlayedClips("", true);
    EXPECT_EQ(std::count(audible.begin(), audible.end(), "clockCountdown"), 1);
    audio.StopClockCountdown();
    // Stopping also takes the clip off the source, so nothing is left there to resume.
    EXPECT_EQ(audio.GetSfxLoopAudioSource()->GetClip(), nullptr);

    // The setting is kept across launches.
    EXPECT_FALSE(s.Parts().GetDataManager().GetIsSFXOn());
    // Ends the first game. The references s and audio point into it and must not be used below
    // this line.
    first.reset();
    {
        Scenario second(options);
        // The stored record has to be loaded before InitProperties applies it, otherwise the
        // second launch would be judged by a default.
        ASSERT_TRUE(second.RunUntil([&] { return second.Parts().GetDataManager().GetIsInitDone(); }));
        second.Frames(2);
        second.Parts().GetAudioManager().InitProperties();
        EXPECT_FALSE(second.Parts().GetAudioManager().isSFXOn);
    }
    // The second game has ended with its block, so nothing still uses the two folders when they
    // are deleted.
    std::filesystem::remove_all(assets);
    std::filesystem::remove_all(options.dataDir);
}

TEST(ScenarioTest, TheFreeShuffleLinkGrantsAShuffleOnceTheGameIsUp) {
    ScenarioOptions options;
    options.settings = {{"dynamicLinks", {{"appLinkPrefix", "https://play.vandelorp.test/"}}}};
    // One link with a known path and one without, under the same prefix, so the result shows that
    // the path decides and not the prefix alone.
    options.links = {"https://play.vandelorp.test/freeshuffle", "https://play.vandelorp.test/unknown"};
    Scenario s(options);
    Data::DataManager& data = s.Parts().GetDataManager();
    // Links are handled once the game screen has opened, after the splash.
    ASSERT_TRUE(s.RunUntil([&] { return data.GetShuffleCount() != 5; }, 20));
    // The wait ends at the first change of the count. A few more frames give a wrong second grant
    // the chance to show up as 7.
    s.Frames(3);
    EXPECT_EQ(data.GetShuffleCount(), 6)
        << "a new player's 5 shuffles and the link's one; the unknown link gives nothing";
    // The file is read while the game is still running, so the grant must already be on disk and
    // not wait for a shutdown.
    std::ifstream in(s.GetDataDir() / "sdata" / "state.json");
    const auto saved = nlohmann::json::parse(in);
    EXPECT_EQ(saved["shuffleCount"], 6);
}

// A button with nowhere to take the player in this build (its setting is not
// configured) tells them so, in their language, in a short alert, instead of
// doing nothing visible.
TEST(ScenarioTest, AButtonWithNowhereToGoSaysSoInThePlayersLanguage) {
    using Type = Utils::Constants::SideMenuButtonType;
    // One way to reach a button. An entry without a dialog button shows the alert by itself, and a
    // dialog button without an entry belongs to the dialog that opens at start-up.
    struct Case {
        const char* name;
        std::optional<Type> sideMenuEntry;  // opened first from the side menu (none: the dialog is up at start)
        const char* button;                 // then tapped in the dialog (none: the entry itself)
        const char* textKey;
    };
    const Case cases[] = {
        {"Rate Now without a store link", Type::RATE_APP, "RateUsButton", "kStoreUnavailable"},
        {"Update without a store link", std::nullopt, "UpdateButton", "kStoreUnavailable"},
        {"Send E-mail without a support address", Type::HELP, "SendEmailButton", "kEmailUnavailable"},
        {"Request My Data without a page", Type::HELP, "DataRequestButton", "kDataRequestUnavailable"},
        {"More Games without the maker's site", Type::MORE_APPS, nullptr, "kMoreAppsUnavailable"},
        {"Share without a store link", Type::SHARE, nullptr, "kShareUnavailable"},
    };
    for (const char* lang : {"en", "ja"}) {
        std::ifstream tableFile(std::filesystem::path(VANDELORP_SOURCE_DIR) / "assets" / "Languages" /
                                (std::string(lang) + ".json"));
        const nlohmann::json table = nlohmann::json::parse(tableFile, nullptr, false);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(lang) + ": " + c.name);
            ScenarioOptions options = Vandelorp::Testing::TutorialDone();
            options.state["langCode"] = lang;
            // The critical update asks at start-up when the remote value says so.
            if (!c.sideMenuEntry) options.settings = {{"remoteConfig", {{"values", {{"critical_update", 1}}}}}};
            // Each case starts its own game, so the list of shown alerts begins empty and the
            // count below belongs to this one button.
            Scenario s(options);
            App::Game& g = s.GetGame();
            ASSERT_TRUE(s.RunUntil([&] { return g.IsGameScreenStarted(); }));
            s.Advance(1.0);
            if (c.sideMenuEntry) {
                // The menu has to finish sliding in before its entry can be tapped, and the dialog
                // or alert behind the entry needs time to open after that.
                s.TapNode(*Parts(g).GetNavScreenManager().GetMenuButton());
                s.Advance(0.4);
                NavScreen::SideMenuButton* entry =
                    Parts(g).GetNavScreenManager().GetSideMenuManager().FindButton(*c.sideMenuEntry);
                ASSERT_NE(entry, nullptr);
                s.TapNode(*entry->GetButton()->GetParent());
                s.Advance(0.6);
            }
            if (c.button) {
                ASSERT_TRUE(s.TapNode(c.button));
                s.Advance(1.0);  // the dialog fades out; the store's review answers on a later frame
            }
            const std::string expected = table.value(c.textKey, "");
            // An empty expected text would match an empty alert, so a missing translation stops
            // the test here.
            ASSERT_FALSE(expected.empty());
            // A wrong count is recorded and the loop moves on, so one bad button does not hide the
            // results of the others, and the first alert is not read when there is none.
            if (s.GetShownAlerts().size() != 1u) {
                ADD_FAILURE() << s.GetShownAlerts().size() << " alerts instead of one";
                continue;
            }
            EXPECT_EQ(s.GetShownAlerts()[0].message, expected);
            // These short alerts carry only a message, so the title must be absent and not merely
            // empty.
            EXPECT_FALSE(s.GetShownAlerts()[0].title.has_value());
            EXPECT_TRUE(Parts(g).GetAlertsManager().IsShowingAlert());
            // OK closes it and the game goes on.
            ASSERT_TRUE(s.TapNode(App::AlertOverlay::BUTTON_NAME));
            s.Frames(1);
            EXPECT_FALSE(Parts(g).GetAlertsManager().IsShowingAlert());
        }
    }
}
