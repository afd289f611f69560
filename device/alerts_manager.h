// Platform-styled alert dialogs drawn by the game over everything else. An
// alert never blocks the frame loop (the caller does not wait for the
// player); every alert is logged and recorded so tests can read it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Vandelorp::Device {

struct Alert {
    std::optional<std::string> title;
    std::string message;
    std::optional<std::string> buttonTitle;  // none: the alert has no button
    bool operator==(const Alert&) const = default;
};

class AlertsManager {
public:
    // Shows an alert on top of any open one. With a button, the button only
    // closes the alert; without one the alert stays.
    void ShowAlert(std::optional<std::string> title, std::string message,
                   std::optional<std::string> buttonTitle = std::string("OK"));

    // Closes the top alert (its button was pressed). False when it has no button.
    bool CloseTopAlert();

    bool IsShowingAlert() const { return !visible.empty(); }
    const std::vector<Alert>& GetVisibleAlerts() const { return visible; }
    // Every alert ever shown, in order.
    const std::vector<Alert>& GetShownAlerts() const { return shown; }

    // Called whenever the visible alerts change, so the overlay is redrawn.
    void SetOnChanged(std::function<void()> callback) { onChanged = std::move(callback); }

private:
    std::vector<Alert> visible;
    std::vector<Alert> shown;
    std::function<void()> onChanged;
};

}  // namespace Vandelorp::Device
