// The sign-in, rate, critical update and help dialogs on a dialog host of
// their own (with a store review to call), driven by taps: the two faces and
// the busy guard of the sign-in dialog, the sign-in events, the rating events
// before the review, the one store page of the update, and the links of help.
#include "dialogs/utility_dialogs.h"

#include <gtest/gtest.h>

#include <optional>

#include "data/auth_manager.h"
#include "data/local_sign_in_provider.h"
#include "data/web_req_manager.h"
#include "dialogs/critical_update_dialog.h"
#include "dialogs/dialog_button.h"
#include "dialogs/help_dialog.h"
#include "dialogs/rate_app_dialog.h"
#include "dialogs/sign_in_dialog.h"
#include "dialogs_fixture.h"
#include "engine/sprite_node.h"
#include "harness/cloud_dev_process.h"
#include "services/attribution_manager.h"

namespace Vandelorp::Testing {
namespace {

using DialogsScreen::DialogsScreenManager;
using DialogsScreen::UtilityDialogs;

// The store review as the host sees it: records what had been reported when it started.
class RecordingStore : public DialogsScreen::IStoreServicesManager {
public:
    // The two recorders are kept by reference, so they must outlive this object, and what the host
    // reports after construction is still visible here.
    explicit RecordingStore(const RecordingAttribution& attribution, const RecordingSocial& social)
        : attribution(attribution), social(social) {}
    // Copies both event lists at the moment the review starts. An event reported afterwards is
    // missing from the copies, which is how a test can tell "before the review" from "at some
    // time".
    void ShowAndroidInAppReviewDialog() override {
        ++reviews;
        attributionAtReview = attribution.events;
        socialAtReview = social.events;
    }
    const RecordingAttribution& attribution;
    const RecordingSocial& social;
    int reviews = 0;
    std::vector<std::string> attributionAtReview, socialAtReview;
};

// Undoes percent encoding so a test can look for plain text in a mail link. A plus sign stays a
// plus sign, and std::stoi throws if no hex digit follows the percent sign.
std::string PercentDecode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Two characters must follow the percent sign. In "%20v" the "20" is read as hex 32, a
        // space, and i skips both digits; in "a%4" i + 2 equals the size, so the sign is copied as
        // it stands.
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// A second host on the fixture's engine and services, with the utility dialogs attached.
class UtilityDialogsTest : public ::testing::Test {
protected:
    // Wires real sign-in, web request and attribution objects to the fixture's services, then
    // builds the host on them. The Dependencies structs carry raw pointers to members of this
    // class, so those members have to exist before the Init that receives them.
    void SetUp() override {
        google = std::make_unique<Data::LocalSignInProvider>(f.settings, "signIn.google");
        web.Init({&f.settings, f.temp.string(), nullptr, nullptr});
        f.data.SetWebReqManager(&web);
        Data::AuthManager::Dependencies authDeps;
        authDeps.dataManager = &f.data;
        authDeps.webReqManager = &web;
        authDeps.googleProvider = google.get();
        // Runs only when a sign-in asks for the dialog to close. It reaches host through this, so
        // it is fine that host is set up further down.
        authDeps.hideSignInDialog = [this](bool isSignedIn) { host.HideSignInDialog(isSignedIn); };
        authDeps.showAlert = [this](const std::string& message) { alerts.push_back(message); };
        auth.Init(authDeps);
        Attribution::AttributionManager::Dependencies attributionDeps;
        attributionDeps.settings = &f.settings;
        attributionDeps.dataDir = f.temp.string();
        attribution.Init(attributionDeps);

        DialogsScreenManager::Dependencies d;
        d.scene = &f.scene;
        d.tweens = &f.tweens;
        d.routines = &f.routines;
        d.clock = &f.clock;
        d.catalogue = &f.catalogue;
        d.audioManager = &f.audio;
        d.vibrationManager = &f.vibration;
        d.notifManager = &f.notif;
        d.dataManager = &f.data;
        d.cloudServicesManager = &f.cloud;
        d.assetsManager = &f.assets;
        d.gameScreenManager = &f.gameScreen;
        d.dash = &f.dash;
        d.board = &f.board;
        d.adsManager = &f.ads;
        // The host reports to the fixture's recorder, while the help links below get the real
        // manager held in this class. A test that checks events reads f.attribution; one that
        // checks advertising ids sets up attribution.
        d.attributionManager = &f.attribution;
        d.socialSdkManager = &f.social;
        d.storeServicesManager = &store;
        d.mainManager = &f.mainManager;
        d.cloudSave = &f.cloudSave;
        host.Init(d);
        host.InitElements();
        UtilityDialogs::Dependencies utilityDeps;
        utilityDeps.authManager = &auth;
        utilityDeps.helpLinks.attributionManager = &attribution;
        // Records the address instead of opening it and returns true, as if the link had been
        // opened.
        utilityDeps.helpLinks.openExternalLink = [this](const std::string& url) {
            opened.push_back(url);
            return true;
        };
        utilityDeps.helpLinks.supportEmailAddress = "help@example.org";
        utilityDeps.helpLinks.dataRequestPageUrl = "https://example.org/data-request";
        // Attached after InitElements and before OnLanguageChanged, so the language change reaches
        // the host with the utility dialogs already in place.
        utility.Attach(host, std::move(utilityDeps));
        host.OnLanguageChanged(false);
        // Drops sounds recorded during set-up, so a test counts only its own.
        f.audioBackend.ClearEvents();
    }
    // f is declared before web and so is destroyed after it. Without this reset its data manager
    // would be left with a pointer to a destroyed web manager.
    void TearDown() override { f.data.SetWebReqManager(nullptr); }

    // One step of the game loop by hand: time moves first, then input is handed to the host before
    // it updates, then the provider, web requests, routines, tweens and scene follow. The provider
    // and web manager are driven here too, so a sign-in makes progress only while frames run.
    void Frame() {
        f.clock.Advance(DialogsFixture::FRAME, DialogsFixture::FRAME);
        f.input.BeginFrame();
        f.PollAssets();
        host.HandleTouches(f.input);
        host.Update(f.clock.GetFrameTime());
        google->Update(DialogsFixture::FRAME);
        web.Update();
        f.routines.Update();
        f.tweens.Update(f.clock);
        f.scene.Update(f.clock.GetFrameTime());
        f.scene.EndFrame();
    }
    // Counts 60 frames to the second and rounds to the nearest: 0.1 gives 6 frames, 0.5 gives 30.
    // Without the 0.5, a product just under a whole number would lose a frame.
    void Advance(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) Frame();
    }
    // Real frames (the web requests take real time), at most 15 s.
    bool RunUntil(const std::function<bool()>& isDone) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        // Two limits, a frame count and a steady clock that ignores changes of the system time, so
        // a condition that never comes true fails the test instead of hanging it.
        for (int i = 0; i < 20000 && std::chrono::steady_clock::now() < end; ++i) {
            if (isDone()) return true;
            Frame();
            // Each pass moves game time by a full FRAME, however little real time went by; the
            // sleep gives the server and its requests real time to work.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // One last look, since the condition may have come true in the final frame.
        return isDone();
    }
    // Taps the node where the camera shows it now, so a dialog still moving should be given time
    // to settle first. The two frames let the caller check the effect at once, and they count
    // towards any delay being timed.
    void Tap(const Engine::SceneNode& node) {
        f.input.InjectTap(f.scene.GetCamera().CanvasToScreen(node.GetWorldPosition()));
        Frame();
        Frame();
    }
    // A missing overlay node counts as not up, the same as an inactive one.
    bool IsOverlayUp() const {
        Engine::SceneNode* overlay = host.GetRootNode()->FindByName("Overlay");
        return overlay && overlay->IsActive();
    }

    // Declared first because the members below point into it, and destroyed last for the same
    // reason.
    DialogsFixture f;
    RecordingStore store{f.attribution, f.social};
    Data::WebReqManager web;
    // Made in SetUp and declared before auth, which holds a raw pointer to it, so it is destroyed
    // after auth.
    std::unique_ptr<Data::LocalSignInProvider> google;
    Data::AuthManager auth;
    Attribution::AttributionManager attribution;
    std::vector<std::string> alerts;
    std::vector<std::string> opened;
    UtilityDialogs utility;
    DialogsScreenManager host;  // last, so it goes first
};

TEST_F(UtilityDialogsTest, TheSignInSunburstIsTheHostsPaintedPicture) {
    const auto* sunray = dynamic_cast<const Engine::SpriteNode*>(host.signInDialog->GetRoot().FindByName("Sunray"));
    ASSERT_NE(sunray, nullptr);
    // Checked before the textures are compared, because two missing textures could otherwise pass
    // as the same one.
    ASSERT_TRUE(host.GetOfferArt().sunray.IsValid());
    EXPECT_EQ(sunray->GetSprite().GetTexture(), host.GetOfferArt().sunray.GetTexture());
}

TEST_F(UtilityDialogsTest, SignInOpensOnTheInvitationAndAProviderTappedTwiceStartsOnce) {
    // The one-second delay keeps the sign-in open during the taps below. From the Google tap on
    // they take 2 + 3 * (6 + 2) = 26 frames, under half a second at 60 frames a second.
    f.settings.Set("signIn.google", {{"outcome", "cancel"}, {"delaySeconds", 1.0}});
    DialogsScreen::SignInDialog& dialog = *utility.GetSignInDialog();
    host.ShowSignInDialog();
    Advance(0.5);
    EXPECT_TRUE(dialog.GetInitialElements().IsActive());
    EXPECT_FALSE(dialog.GetPlatformButtons().IsActive());
    EXPECT_FALSE(dialog.GetAppleButton().IsActive()) << "Apple sign-in is on iOS only";

    Tap(dialog.GetSignInButton());
    EXPECT_FALSE(dialog.GetInitialElements().IsActive());
    EXPECT_TRUE(dialog.GetPlatformButtons().IsActive());

    Advance(0.1);
    // Taken after the sign-in button's tap, so the only vibration added to it should be the one
    // from the Google button.
    const int vibrations = f.device.GetHapticCount();
    Tap(dialog.GetGoogleButton());
    EXPECT_TRUE(dialog.isBusy);
    EXPECT_TRUE(IsOverlayUp());
    // Spaced apart, so the vibration's own rate limit says nothing here.
    for (const DialogsScreen::DialogButton* button :
         {&dialog.GetGoogleButton(), &dialog.GetFacebookButton(), &dialog.GetExitButton()}) {
        Advance(0.1);
        Tap(*button);
    }
    EXPECT_EQ(google->GetSignInCount(), 1);
    EXPECT_EQ(f.device.GetHapticCount(), vibrations + 1) << "taps while busy do nothing, not even vibrate";
    EXPECT_TRUE(dialog.isShowing);

    // The cancelled sign-in closes the dialog: not busy, no overlay, one alert.
    ASSERT_TRUE(RunUntil([&] { return !host.isShowing; }));
    EXPECT_FALSE(dialog.isBusy);
    EXPECT_FALSE(IsOverlayUp());
    EXPECT_EQ(alerts, std::vector<std::string>{"Google sign-in was cancelled"});
    // A cancelled sign-in sends no sign-in event; compare the success test below.
    EXPECT_TRUE(f.attribution.events.empty());

    // Shown again, it starts on the invitation.
    host.ShowSignInDialog();
    Advance(0.5);
    EXPECT_TRUE(dialog.GetInitialElements().IsActive());
    EXPECT_FALSE(dialog.GetPlatformButtons().IsActive());
}

// Runs the sign-in against a real local server process, so the web requests are genuine. The
// server has to be started before its address and certificate can be put in the settings.
TEST_F(UtilityDialogsTest, ASuccessfulSignInQueuesTheWallpaperAndSendsTheSignInEvents) {
    CloudDevProcess server;
    CloudDevProcess::Options options;
    options.dir = f.temp / "server";
    std::string error;
    ASSERT_TRUE(server.Start(options, error)) << error;
    f.settings.Set("cloud.saveHost", server.GetBaseUrl());
    f.settings.Set("cloud.user", CloudDevProcess::USER);
    f.settings.Set("cloud.password", CloudDevProcess::PASSWORD);
    f.settings.Set("cloud.caFile", server.GetCertificate().certFile.string());
    // Initialised a second time because SetUp did so before the cloud settings named this server.
    web.Init({&f.settings, f.temp.string(), nullptr, nullptr});
    f.settings.Set("signIn.google", {{"outcome", "success"}, {"userId", "123"}, {"email", ""}});

    host.ShowSignInDialog();
    Advance(0.5);
    Tap(utility.GetSignInDialog()->GetSignInButton());
    Tap(utility.GetSignInDialog()->GetGoogleButton());
    // Also ends when the dialog closes without an event, so a failed sign-in reaches the checks
    // below at once rather than after the full wait.
    ASSERT_TRUE(RunUntil([&] { return !host.isShowing || f.attribution.events.size() > 0; }));
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(f.data.GetAuthP(), "g");
    EXPECT_EQ(f.attribution.events, std::vector<std::string>{"SIGN_IN"});
    EXPECT_EQ(f.attribution.lastParams, (nlohmann::ordered_json{{"Platform", "Google"}}));
    EXPECT_EQ(f.social.events, std::vector<std::string>{"Sign In"});
    EXPECT_EQ(host.wpUnlockDialogIndex, Utils::Constants::WALLPAPER_SIGN_IN_INDEX);
}

TEST_F(UtilityDialogsTest, RatingSendsItsEventsBeforeTheReviewStarts) {
    host.ShowRateAppDialog();
    Advance(0.5);
    Tap(utility.GetRateAppDialog()->GetRateUsButton());
    // Only the two frames of Tap have passed since the button was hit.
    EXPECT_EQ(store.reviews, 0) << "the review waits for the fade";
    Advance(0.5);
    EXPECT_EQ(store.reviews, 1);
    EXPECT_EQ(store.attributionAtReview, std::vector<std::string>{"RATE_THE_APP"});
    EXPECT_EQ(store.socialAtReview, std::vector<std::string>{"Rate the App"});

    host.ShowRateAppDialog();
    Advance(0.5);
    // Declining closes the dialog and adds neither a review nor an event, so both counts below
    // stay at one.
    Tap(utility.GetRateAppDialog()->GetNoThanksButton());
    Advance(0.5);
    EXPECT_EQ(store.reviews, 1);
    EXPECT_EQ(f.attribution.events.size(), 1u);
}

// Calls the click handler directly while the dialog is still popping in. The first call has to be
// accepted during the transition, and the second has to be ignored: one click sound, one store
// page.
TEST_F(UtilityDialogsTest, TheCriticalUpdateAnswersAtOnceButOnlyOnce) {
    host.ShowCriticalUpdateDialog();
    Frame();  // still popping in
    DialogsScreen::CriticalUpdateDialog& dialog = *utility.GetCriticalUpdateDialog();
    ASSERT_TRUE(dialog.isTransitioning);
    f.audioBackend.ClearEvents();
    dialog.OnUpdateButtonClicked();
    dialog.OnUpdateButtonClicked();
    EXPECT_EQ(f.Count(f.PlayedClips(), "click"), 1);
    Advance(0.6);
    EXPECT_EQ(f.mainManager.calls, std::vector<std::string>{"OpenStorePage"});
    EXPECT_FALSE(host.isShowing);

    host.ShowCriticalUpdateDialog();
    Advance(0.5);
    Tap(dialog.GetExitButton());
    Advance(0.5);
    // The list still holds the single entry from the first half; the exit button adds none.
    EXPECT_EQ(f.mainManager.calls, std::vector<std::string>{"OpenStorePage"});
}

TEST_F(UtilityDialogsTest, HelpOpensTheSupportMailAndTheDataRequestPage) {
    f.settings.Set("attribution.advertisingId", "ad-9");
    f.settings.Set("attribution.adId", "attr 1");
    // The ids are put in the settings before the manager is told to update, and both calls come
    // before any link is built.
    attribution.UpdateAdvertisingID();
    attribution.Update();
    f.data.SetAuthProps("123", "g");
    f.data.SetLevelNum(12);
    host.ShowHelpDialog();
    Advance(0.5);
    DialogsScreen::HelpDialog& dialog = *utility.GetHelpDialog();
    Tap(dialog.GetSendEmailButton());
    Tap(dialog.GetDataRequestButton());
    ASSERT_EQ(opened.size(), 2u);
    const std::string mail = PercentDecode(opened[0]);
    // rfind with position 0 looks only at the start, so this is a "starts with" test. It is made
    // on the raw link to pin the encoding as well; the other mail lines are searched in decoded
    // text.
    EXPECT_EQ(opened[0].rfind("mailto:help@example.org?subject=Vandelorp%20-%20%20-%20Support%20%28v", 0), 0u)
        << opened[0];
    // The newline on both sides pins the whole line, so "Level: 12" cannot match "Level: 120". The
    // time line is left open at its end because its value changes from run to run.
    for (const char* line : {"\nLevel: 12\n", "\nGameID: g-123\n", "\nAdID: ad-9\n", "\nTime (UTC): "})
        EXPECT_NE(mail.find(line), std::string::npos) << line << " in " << mail;
    EXPECT_EQ(mail.find("PushToken"), std::string::npos) << "no push token is known";
    EXPECT_EQ(opened[0].find(' '), std::string::npos);
    // The game id joins the provider letter and user id set above as "g-123", and the space in
    // "attr 1" becomes %20.
    EXPECT_EQ(opened[1], "https://example.org/data-request?attributionid=attr%201&idfa=ad-9&gameid=g-123");

    // Signed out: the game id is "none" in both.
    f.data.ClearAuthProps();
    Tap(dialog.GetSendEmailButton());
    Tap(dialog.GetDataRequestButton());
    ASSERT_EQ(opened.size(), 4u);
    EXPECT_NE(PercentDecode(opened[2]).find("\nGameID: none\n"), std::string::npos);
    EXPECT_EQ(opened[3], "https://example.org/data-request?attributionid=attr%201&idfa=ad-9&gameid=none");

    Tap(dialog.GetNoThanksButton());
    Advance(0.5);
    EXPECT_FALSE(host.isShowing);
}

}  // namespace
}  // namespace Vandelorp::Testing
