// Sign-in and cloud save in the whole headless game against the loopback
// cloud-save server: two devices share one account's progress, a level won
// offline reaches the cloud at the next start, faults leave the game running
// on its local data with only the sign-in's own alert, and no secret from
// the settings reaches a file the game writes or a line it logs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "core/log.h"
#include "data/auth_manager.h"
#include "data/cloud_save_sync.h"
#include "data/web_req_manager.h"
#include "dialogs/dialog_button.h"
#include "dialogs/dialogs_screen_manager.h"
#include "dialogs/sign_in_dialog.h"
#include "dialogs/wp_unlock_dialog.h"
#include "harness/cloud_dev_process.h"
#include "harness/scenario.h"
#include "harness/temp_dir.h"
#include "menus/side_menu_manager.h"

namespace Vandelorp::Testing {
namespace {

namespace fs = std::filesystem;
using Outcome = Data::CloudSaveSync::Outcome;

class SignInScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = Vandelorp::Testing::FreshTempDir("vandelorp_signin_", false);
        Utils::Log::SetSink([this](Utils::Log::Level, std::string_view m) { logs.emplace_back(m); });
        Utils::Log::SetQuiet(true);
    }
    void TearDown() override {
        games.clear();
        server.Stop();
        Utils::Log::SetSink(nullptr);
        Utils::Log::SetQuiet(false);
        fs::remove_all(dir);
    }
    void StartServer(std::vector<std::string> args = {}) {
        CloudDevProcess::Options options;
        options.dir = dir / "server";
        options.extraArgs = std::move(args);
        std::string error;
        ASSERT_TRUE(server.Start(options, error)) << error;
    }
    nlohmann::json Settings(const std::string& userID) const {
        return {{"cloud",
                 {{"saveHost", server.GetBaseUrl()},
                  {"emailHost", server.GetBaseUrl()},
                  {"user", CloudDevProcess::USER},
                  {"password", CloudDevProcess::PASSWORD},
                  {"registrationSalt", CloudDevProcess::SALT},
                  {"caFile", server.GetCertificate().certFile.string()},
                  {"timeoutSeconds", 2}}},
                {"signIn", {{"google", {{"outcome", "success"}, {"userId", userID}, {"email", "ann@example.org"}}}}},
                {"attribution", {{"advertisingId", "ad-77"}}}};
    }
    // A launch of the game on a device's folder, up to the game screen. One
    // game runs at a time (the engine's SDL state is the process's).
    Scenario& Launch(const std::string& device, const nlohmann::json& settings) {
        games.clear();
        ScenarioOptions options;
        options.dataDir = dir / device;
        options.settings = settings;
        auto& game = games[device] = std::make_unique<Scenario>(options);
        EXPECT_TRUE(RunReal(*game, [&] {
            return game->GetGame().IsGameScreenStarted() && game->Parts().GetDataManager().GetIsInitDone();
        }));
        return *game;
    }
    // Frames until isDone, bounded in frames and real seconds (the network takes real time).
    bool RunReal(Scenario& game, const std::function<bool()>& isDone, double seconds = 20) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (int frame = 0; frame < 200000 && std::chrono::steady_clock::now() < end; ++frame) {
            if (isDone()) return true;
            const auto start = std::chrono::steady_clock::now();
            game.Frames(1);
            longestFrame =
                std::max(longestFrame, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            if (frame % 8 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return isDone();
    }
    // As a player: the sign-in dialog, "Sign In", then Google; until the sign-in has ended.
    void SignInWithGoogle(Scenario& game) {
        App::Game& g = game.GetGame();
        Parts(g).GetDialogsScreenManager().ShowSignInDialog();
        game.Advance(0.5);
        DialogsScreen::SignInDialog& dialog = *Parts(g).GetUtilityDialogs().GetSignInDialog();
        game.TapNode(dialog.GetSignInButton());
        game.Advance(0.2);
        game.TapNode(dialog.GetGoogleButton());
        ASSERT_TRUE(Parts(g).GetAuthManager().IsSignInRunning());
        ASSERT_TRUE(RunReal(game, [&] { return !Parts(g).GetAuthManager().IsSignInRunning() && !dialog.isShowing; }));
    }
    // Level wins as the game's callers make them: the record, the local save, then the cloud save.
    void WinLevels(Scenario& game, int count) {
        Data::DataManager& data = game.Parts().GetDataManager();
        for (int i = 0; i < count; ++i) {
            data.IncrementLevelNum();
            data.AddToHintCount(1);
            data.AddToShuffleCount(-1);
            data.AddToBasicWallpaperUnlockedIndex(1);
            data.SaveLocalData();
            data.SaveCloudDataAsync();
        }
        ASSERT_TRUE(RunReal(game, [&] { return data.GetCloudSavesInFlight() == 0 && !data.IsCloudSaveWaiting(); }));
    }
    nlohmann::json CloudRecord(const std::string& userID) {
        Utils::Settings settings;
        settings.Set("cloud", Settings(userID)["cloud"]);
        Data::WebReqManager web;
        web.Init({&settings, "", nullptr, nullptr});
        std::optional<std::string> text;
        web.GetCloudDataAsync(userID, "g", [&](const std::string& t) { text = t; });
        for (int i = 0; i < 10000 && !text; ++i) {
            web.Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return nlohmann::json::parse(text.value_or(""), nullptr, false);
    }
    std::vector<std::string> Secrets() const {
        return {CloudDevProcess::PASSWORD, CloudDevProcess::SALT, CloudDevProcess::USER,
                "127.0.0.1:" + std::to_string(server.GetPort()),
                Data::WebReqManager::Base64(std::string(CloudDevProcess::USER) + ":" + CloudDevProcess::PASSWORD)};
    }
    // Every file the game wrote in a device's folder (its settings file is the player's own input).
    void ExpectNoSecretInTheGamesFiles(const std::string& device) {
        for (const auto& entry : fs::recursive_directory_iterator(dir / device)) {
            if (!entry.is_regular_file() || entry.path().filename() == "settings.json") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            for (const std::string& secret : Secrets())
                EXPECT_EQ(text.str().find(secret), std::string::npos) << "a secret in " << entry.path();
        }
        for (const std::string& line : logs)
            for (const std::string& secret : Secrets())
                EXPECT_EQ(line.find(secret), std::string::npos) << "a secret in the log line " << line;
        for (auto& [name, game] : games)
            for (const Device::Alert& alert : game->GetShownAlerts())
                for (const std::string& secret : Secrets())
                    EXPECT_EQ(alert.message.find(secret), std::string::npos) << alert.message;
    }

    fs::path dir;
    CloudDevProcess server;
    std::map<std::string, std::unique_ptr<Scenario>> games;
    std::vector<std::string> logs;
    double longestFrame = 0;
};

TEST_F(SignInScenarioTest, TwoDevicesShareTheAccountsProgress) {
    StartServer();
    {
        Scenario& first = Launch("first", Settings("123"));
        SignInWithGoogle(first);
        EXPECT_EQ(first.Parts().GetDataManager().GetUserID(), "123");
        EXPECT_TRUE(first.GetShownAlerts().empty());
        WinLevels(first, 3);
        ExpectNoSecretInTheGamesFiles("first");
    }
    EXPECT_EQ(CloudRecord("123").value("lvl", -1), 3);

    {
        // The second device, at level 1, signs in and takes the account's progress.
        Scenario& second = Launch("second", Settings("123"));
        Data::DataManager& secondData = second.Parts().GetDataManager();
        ASSERT_EQ(secondData.GetLevelNum(), 1);
        SignInWithGoogle(second);
        EXPECT_EQ(secondData.GetLevelNum(), 4);
        EXPECT_EQ(secondData.GetHintCount(), 8);
        EXPECT_EQ(secondData.GetShuffleCount(), 2);
        EXPECT_EQ(secondData.GetBasicWallpaperUnlockedIndex(), 3);
        EXPECT_TRUE(second.GetShownAlerts().empty());
        ExpectNoSecretInTheGamesFiles("second");
    }

    // The first device again: it wins a level offline, and its next start
    // sends it up with a newer time stamp.
    const std::int64_t stampBefore = CloudRecord("123").value("lastUpdatedtime", std::int64_t{0});
    {
        Scenario& first = Launch("first", Settings("123"));
        first.Parts().GetSettings().Set("device.networkReachable", false);
        WinLevels(first, 1);
    }
    EXPECT_EQ(CloudRecord("123").value("lvl", -1), 3);
    Scenario& again = Launch("first", Settings("123"));
    EXPECT_EQ(again.Parts().GetCloudSaveSync().GetLastOutcome(), Outcome::LOCAL_NEWER_SENT);
    const nlohmann::json record = CloudRecord("123");
    EXPECT_EQ(record.value("lvl", -1), 4);
    EXPECT_GT(record.value("lastUpdatedtime", std::int64_t{0}), stampBefore);

    // The registration reached the attribution session; the events file has the sign-in.
    std::ifstream events(dir / "first" / "events.jsonl");
    std::stringstream text;
    text << events.rdbuf();
    EXPECT_NE(text.str().find("\"hashed_email\""), std::string::npos);
    EXPECT_NE(text.str().find("\"SIGN_IN\""), std::string::npos);
    ExpectNoSecretInTheGamesFiles("first");
}

TEST_F(SignInScenarioTest, FaultsKeepTheGameRunningOnItsLocalData) {
    struct Case {
        const char* name;
        std::vector<std::string> serverArgs;
        bool isServerDown = false;
    };
    const Case cases[] = {
        {"server down", {}, true},
        {"slower than the time-out", {"--delay-seconds", "6"}},
        {"status 500", {"--fail-status", "500"}},
        {"not JSON", {"--reply-not-json"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartServer(c.serverArgs);
        nlohmann::json settings = Settings("123");
        if (c.isServerDown) server.Stop();
        longestFrame = 0;
        Scenario& game = Launch(std::string("device-") + c.name, settings);
        Data::DataManager& data = game.Parts().GetDataManager();
        data.SetLevelNum(7);
        data.SaveLocalData();
        SignInWithGoogle(game);
        EXPECT_FALSE(data.CheckIfAuthPropsSet());
        EXPECT_EQ(data.GetLevelNum(), 7);
        ASSERT_EQ(game.GetShownAlerts().size(), 1u);
        EXPECT_EQ(game.GetShownAlerts()[0].message, Data::AuthManager::ALERT_CLOUD_FETCH_FAILED);
        EXPECT_FALSE(game.GetShownAlerts()[0].title.has_value());
        // A frame that waited on the network would take the 2 s time-out or more;
        // a loaded machine can stretch an ordinary frame, but not to a second.
        EXPECT_LT(longestFrame, 1.0) << "a frame waited on the network";
        ExpectNoSecretInTheGamesFiles(std::string("device-") + c.name);
        games.clear();
        server.Stop();
    }
}

TEST_F(SignInScenarioTest, ACertificateThatDoesNotVerifyIsRefused) {
    StartServer();
    TestCertificate other;
    std::string error;
    fs::create_directories(dir / "other");
    ASSERT_TRUE(TestCertificate::Generate(dir / "other", "other", other, error)) << error;
    nlohmann::json settings = Settings("123");
    settings["cloud"]["caFile"] = other.certFile.string();
    Scenario& game = Launch("device", settings);
    SignInWithGoogle(game);
    EXPECT_FALSE(game.Parts().GetDataManager().CheckIfAuthPropsSet());
    ASSERT_EQ(game.GetShownAlerts().size(), 1u);
    EXPECT_EQ(game.GetShownAlerts()[0].message, Data::AuthManager::ALERT_CLOUD_FETCH_FAILED);
    EXPECT_EQ(server.ReadOutput().find("POST"), std::string::npos) << "nothing reached the server";
}

// Every way out of a sign-in that the provider and the cloud accepted leaves
// the player signed in and able to go on: the dialog closed and no longer
// busy, the host's input-blocking overlay gone, Sign Out in the menu, and the
// sign-in wallpaper's new mark already in the saved file. When the rebuild or
// the first wallpaper fails to load, the loader's alert says so.
TEST_F(SignInScenarioTest, EveryEndOfASignInClosesTheBusyDialogAndSavesTheWallpaperMark) {
    struct Case {
        const char* name;
        const char* missingAsset;  // removed from a copy of the assets (none: the game's own)
        bool isAccountMadeFirst;   // the account exists, made on a clean device at level 1, wallpaper 0
        nlohmann::json state;      // the device's saved record before it starts
        int levelAtSignIn;         // the device's level when it signs in (0: as saved)
        const char* alert;         // the one alert expected (none: no alert)
    };
    const Case cases[] = {
        {"the rebuild and wallpaper load work", nullptr, false, nlohmann::json::object(), 0, nullptr},
        {"the adopted level's icon set is missing", "IconSetAtlases/iconset-7.png", false, nlohmann::json::object(), 7,
         "Assets (icon set) failed to load."},
        // The account's smaller wallpaper progress takes the device back to the first wallpaper.
        {"the first wallpaper is missing",
         "Wallpapers/0.bytes",
         true,
         {{"basicWallpaperUnlockedIndex", 5}, {"wallpaperIndex", 5}},
         0,
         "Wallpaper asset failed to load."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir / "server");  // a new account in each case
        StartServer();
        if (c.isAccountMadeFirst) {
            Scenario& clean = Launch(std::string("clean-") + c.name, Settings("123"));
            SignInWithGoogle(clean);
            ASSERT_TRUE(clean.Parts().GetDataManager().CheckIfAuthPropsSet());
        }
        nlohmann::json settings = Settings("123");
        if (c.missingAsset) {
            const fs::path assets = dir / (std::string("assets-") + c.name);
            fs::copy(fs::path(VANDELORP_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
            ASSERT_TRUE(fs::remove(assets / c.missingAsset));
            settings["assetsDir"] = assets.string();
        }
        const std::string device = std::string("device-") + c.name;
        if (!c.state.empty()) {
            fs::create_directories(dir / device / "sdata");
            // A whole record, as the game writes one: the case's fields over a new player's.
            nlohmann::json record = nlohmann::json(Data::LocalData().ToJson());
            for (const auto& [key, value] : c.state.items()) record[key] = value;
            record["isTutorialDone"] = true;
            std::ofstream(dir / device / "sdata" / "state.json") << record.dump();
        }
        Scenario& game = Launch(device, settings);
        App::Game& g = game.GetGame();
        if (c.levelAtSignIn > 0) Parts(g).GetDataManager().SetLevelNum(c.levelAtSignIn);
        SignInWithGoogle(game);

        DialogsScreen::SignInDialog& dialog = *Parts(g).GetUtilityDialogs().GetSignInDialog();
        EXPECT_FALSE(dialog.isShowing);
        EXPECT_FALSE(dialog.isBusy);
        EXPECT_FALSE(Parts(g).GetDialogsScreenManager().IsOverlayVisible()) << "nothing blocks the screen any more";
        EXPECT_TRUE(Parts(g).GetDataManager().CheckIfAuthPropsSet()) << "the account was stored before the rebuild";
        EXPECT_NE(Parts(g).GetNavScreenManager().GetSideMenuManager().FindButton(
                      Utils::Constants::SideMenuButtonType::SIGN_OUT),
                  nullptr);
        std::vector<std::string> alerts;
        for (const Device::Alert& alert : game.GetShownAlerts()) alerts.push_back(alert.message);
        EXPECT_EQ(alerts, c.alert ? std::vector<std::string>{c.alert} : std::vector<std::string>{});

        // The new mark is in the file at once, not only after some later save.
        std::ifstream in(dir / device / "sdata" / "state.json");
        const nlohmann::json saved = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(saved.is_object());
        const nlohmann::json newList = saved.value("newWallpaperIndexList", nlohmann::json::array());
        EXPECT_NE(std::find(newList.begin(), newList.end(), Utils::Constants::WALLPAPER_SIGN_IN_INDEX), newList.end())
            << saved.dump();

        // The player goes on: the alert closes, and the sign-in wallpaper's
        // unlock dialog comes up over a game that plays.
        while (Parts(g).GetAlertsManager().CloseTopAlert()) {
        }
        EXPECT_TRUE(game.RunUntil([&] { return Parts(g).GetDialogsScreenManager().wpUnlockDialog->isShowing; }, 3));
        EXPECT_TRUE(Parts(g).GetGameScreenManager().IsGameActive());
        games.clear();
        server.Stop();
    }
}

}  // namespace
}  // namespace Vandelorp::Testing
