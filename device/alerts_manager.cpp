/*
 * Keeps a stack of open alerts and a growing record of past ones, calling onChanged after each
 * change to the stack.
 */
#include "device/alerts_manager.h"

#include "core/log.h"

namespace Vandelorp::Device {

void AlertsManager::ShowAlert(std::optional<std::string> title, std::string message,
                              std::optional<std::string> buttonTitle) {
    Alert alert{std::move(title), std::move(message), std::move(buttonTitle)};
    Utils::Log::Info("alert: " + (alert.title ? *alert.title + ": " : std::string()) + alert.message);
    shown.push_back(alert);
    visible.push_back(std::move(alert));
    if (onChanged) onChanged();
}

bool AlertsManager::CloseTopAlert() {
    // Only the top alert is looked at, so one without a button also keeps those beneath it from
    // being closed.
    if (visible.empty() || !visible.back().buttonTitle) return false;
    visible.pop_back();
    if (onChanged) onChanged();
    return true;
}

}  // namespace Vandelorp::Device
