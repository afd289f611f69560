/*
 * Signs the player in by injecting taps on the real buttons, as a state machine that needs Init
 * first and then repeated calls of Update. Most steps look at the screen before they tap, and move
 * on only when the effect of the tap is visible, so a tap that did nothing is repeated after the
 * tap delay. Finish ends the run from whichever step it is in, stores the outcome and hands one
 * line of text to the output callback.
 */
#include "app/sign_in_bot.h"

#include <algorithm>

#include "app/alerts_manager.h"
#include "core/constants.h"
#include "data/data_manager.h"
#include "dialogs/dialog_button.h"
#include "dialogs/dialogs_screen_manager.h"
#include "dialogs/sign_in_dialog.h"
#include "engine/button_node.h"
#include "engine/engine.h"
#include "menus/nav_screen_manager.h"
#include "menus/side_menu_button.h"
#include "menus/side_menu_manager.h"

namespace Vandelorp::App {

using SideMenuButtonType = Utils::Constants::SideMenuButtonType;

// An unknown code returns false and leaves `out` as it was.
bool SignInBot::ParseProvider(const std::string& code, Provider& out) {
    if (code == Utils::Constants::AUTH_P_GOOGLE) {
        out = Provider::GOOGLE;
        return true;
    }
    if (code == Utils::Constants::AUTH_P_FACEBOOK) {
        out = Provider::FACEBOOK;
        return true;
    }
    return false;
}

void SignInBot::Init(Provider p, Game g, float tapDelay, std::function<void(const std::string&)> out) {
    provider = p;
    game = std::move(g);
    // Taps are at least 0.05 s apart, three frames at 60 per second; a tapDelay of 0 becomes 0.05.
    tapDelaySeconds = std::max(tapDelay, 3.0f / 60.0f);
    output = std::move(out);
    step = Step::WAIT_GAME;
    // Negative means the clock has not been read yet: the first Update fills it in, so time spent
    // between Init and that call does not count against the step limit.
    stepStartTime = -1;
    nextActionTime = 0;
    isSucceeded = false;
}

// Aims at the node's position, converted from canvas to screen coordinates, and holds back the
// whole of Update until the delay has passed.
void SignInBot::Tap(const Engine::SceneNode& node) {
    game.engine->GetInput().InjectTap(game.engine->GetCamera().CanvasToScreen(node.GetWorldPosition()));
    nextActionTime = game.engine->GetClock().GetGameTime() + tapDelaySeconds;
}

// Restarts the clock, so the time limit applies to one step and not to the whole run.
void SignInBot::Next(Step next) {
    step = next;
    stepStartTime = game.engine->GetClock().GetGameTime();
}

// The outcome and DONE are set before the callback runs, so it already sees the finished state.
void SignInBot::Finish(bool isOk, const std::string& line) {
    isSucceeded = isOk;
    step = Step::DONE;
    if (output) output(line);
}

// Stored credentials alone are not enough: the side menu must also have its sign-out entry and the
// dialog must have closed. Without a dialog the answer is false.
bool SignInBot::IsSignedInAndRebuilt() const {
    const DialogsScreen::SignInDialog* dialog = game.getSignInDialog ? game.getSignInDialog() : nullptr;
    return game.dataManager->CheckIfAuthPropsSet() &&
           game.navScreenManager->GetSideMenuManager().FindButton(SideMenuButtonType::SIGN_OUT) != nullptr && dialog &&
           !dialog->IsActive();
}

void SignInBot::Update() {
    if (step == Step::DONE) return;
    const double now = game.engine->GetClock().GetGameTime();
    if (stepStartTime < 0) stepStartTime = now;
    if (now < nextActionTime) return;
    if (now - stepStartTime > STEP_LIMIT_SECONDS) {
        Finish(false, "sign-in: failed (a step took longer than " + std::to_string(int(STEP_LIMIT_SECONDS)) + " s)");
        return;
    }
    NavScreen::SideMenuManager& menu = game.navScreenManager->GetSideMenuManager();
    DialogsScreen::SignInDialog* dialog = game.getSignInDialog ? game.getSignInDialog() : nullptr;
    switch (step) {
        case Step::WAIT_GAME:
            // The game screen is up, nothing covers it, the player is signed out.
            if (!game.isGameScreenStarted() || game.dialogsScreenManager->isShowing ||
                game.alertsManager->IsShowingAlert())
                return;
            // A player who is signed in already counts as a success, and nothing is tapped.
            if (game.dataManager->CheckIfAuthPropsSet()) {
                Finish(true, "sign-in: already signed in (" + game.dataManager->GetAuthP() + ")");
                return;
            }
            if (!game.dialogsScreenManager->IsSignInAvailable()) {
                // The side menu has no sign-in entry to tap.
                Finish(false,
                       "sign-in: not offered (no cloud-save service: settings cloud.saveHost, cloud.user, "
                       "cloud.password)");
                return;
            }
            // Alerts shown before the attempt must not count as its failure: with 2 here, only a
            // third one does.
            alertsAtStart = game.alertsManager->GetShownAlerts().size();
            Next(Step::OPEN_MENU);
            return;
        case Step::OPEN_MENU:
            if (menu.isShown && !menu.isTransitioning) {
                Next(Step::TAP_ENTRY);
                return;
            }
            // While the menu slides neither branch applies, so the step just waits for it to
            // settle.
            if (!menu.isShown && !menu.isTransitioning && game.navScreenManager->GetMenuButton())
                Tap(*game.navScreenManager->GetMenuButton());
            return;
        case Step::TAP_ENTRY:
            if (dialog && dialog->isShowing) {
                Next(Step::TAP_SIGN_IN);
                return;
            }
            if (game.dialogsScreenManager->isShowing) return;  // the dialog is on its way
            if (const NavScreen::SideMenuButton* entry = menu.FindButton(SideMenuButtonType::SIGN_IN))
                if (entry->GetButton() && menu.isShown && !menu.isTransitioning) Tap(*entry->GetButton());
            return;
        case Step::TAP_SIGN_IN:
            if (!dialog) return;
            // Active provider buttons prove that the sign-in tap worked; until then the button is
            // tapped again after each delay.
            if (dialog->GetPlatformButtons().IsActive()) {
                Next(Step::TAP_PROVIDER);
                return;
            }
            if (dialog->isShowing) Tap(dialog->GetSignInButton());
            return;
        case Step::TAP_PROVIDER:
            if (!dialog || !dialog->isShowing || dialog->isBusy) return;
            Tap(provider == Provider::GOOGLE ? dialog->GetGoogleButton() : dialog->GetFacebookButton());
            // Moves on without checking the tap. The delay set by Tap also holds back the first
            // look at the result, which gives the dialog time to become busy.
            Next(Step::WAIT_RESULT);
            return;
        case Step::WAIT_RESULT: {
            if (IsSignedInAndRebuilt()) {
                Finish(true, "sign-in: signed in (" + game.dataManager->GetAuthP() + "), level " +
                                 std::to_string(game.dataManager->GetLevelNum()));
                return;
            }
            const auto& alerts = game.alertsManager->GetShownAlerts();
            if (alerts.size() > alertsAtStart && !game.dataManager->CheckIfAuthPropsSet()) {
                Finish(false, "sign-in: failed (" + alerts.back().message + ")");
                return;
            }
            // The tap missed (the dialog is up, idle): once more.
            if (dialog && dialog->isShowing && !dialog->isBusy && !game.dataManager->CheckIfAuthPropsSet())
                Next(Step::TAP_PROVIDER);
            return;
        }
        case Step::DONE:
            return;
    }
}

}  // namespace Vandelorp::App
