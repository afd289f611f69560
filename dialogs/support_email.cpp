/*
 * Turns facts about the player and the device into a support message, and builds the links that
 * carry such data out of the game. Compose leaves subject and body as plain text; escaping happens
 * only when MailtoLink puts them into an address. DataRequestUrl needs no composed mail and takes
 * its game id as a finished string, such as the one GameId returns. The system and model getters
 * ask uname and answer "unknown" when it fails.
 */
#include "dialogs/support_email.h"

#include <sys/utsname.h>

#include <cstdio>
#include <ctime>

#include "core/helper.h"

// The project's version, set for this file by dialogs/CMakeLists.txt.
#ifndef VANDELORP_APP_VERSION
#define VANDELORP_APP_VERSION "unknown"
#endif

namespace Vandelorp::DialogsScreen {

std::string SupportEmail::GameId(const std::string& userID, const std::string& authP) {
    if (userID.empty()) return "none";
    return authP.empty() ? userID : authP + "-" + userID;
}

std::string SupportEmail::FormatUtcTime(std::int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    // gmtime_r fills the caller's own struct, where gmtime would hand out a shared static one.
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[48];
    // tm_mon counts from 0 and tm_year from 1900, so March 2024 is held as 2 and 124 and printed
    // as 03 and 2024.
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d +00:00", utc.tm_mon + 1, utc.tm_mday,
                  utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

SupportEmail SupportEmail::Compose(const Facts& facts) {
    SupportEmail mail;
    mail.subject = "Vandelorp - " + facts.platformName + " - Support (v" + facts.appVersion + ")";
    std::string& body = mail.body;
    body += "App: Vandelorp (v" + facts.appVersion + ")\n";
    body += "OS: " + facts.osDescription + "\n";
    body += "Model: " + facts.deviceModel + "\n";
    body += "Level: " + std::to_string(facts.levelNum) + "\n";
    body += "GameID: " + GameId(facts.userID, facts.authP) + "\n";
    body += "AdID: " + (facts.advertisingID.empty() ? std::string("none") : facts.advertisingID) + "\n";
    // A missing push token drops its whole line, while a missing advertising id still prints
    // "none".
    if (!facts.pushToken.empty()) body += "PushToken: " + facts.pushToken + "\n";
    body += "Time (UTC): " + FormatUtcTime(facts.nowUnixSeconds) + "\n";
    body += "\n";
    return mail;
}

std::string SupportEmail::MailtoLink(const std::string& address) const {
    return "mailto:" + address + "?subject=" + Utils::Helper::EscapeURL(subject) +
           "&body=" + Utils::Helper::EscapeURL(body);
}

std::string SupportEmail::DataRequestUrl(const std::string& pageUrl, const std::string& attributionID,
                                         const std::string& advertisingID, const std::string& gameId) {
    using Utils::Helper;
    // The page address may already carry a query: "page?a=1" continues with "&attributionid=",
    // plain "page" with "?attributionid=".
    const char joiner = pageUrl.find('?') == std::string::npos ? '?' : '&';
    return pageUrl + joiner + "attributionid=" + Helper::EscapeURL(attributionID) +
           "&idfa=" + Helper::EscapeURL(advertisingID.empty() ? std::string("none") : advertisingID) +
           "&gameid=" + Helper::EscapeURL(gameId);
}

std::string SupportEmail::GetAppVersion() {
    return VANDELORP_APP_VERSION;
}

std::string SupportEmail::GetOsDescription() {
    utsname system{};
    if (uname(&system) != 0) return "unknown";
    return std::string(system.sysname) + " " + system.release;
}

std::string SupportEmail::GetDeviceModel() {
    utsname system{};
    if (uname(&system) != 0) return "unknown";
    return std::string("Desktop ") + system.machine;
}

}  // namespace Vandelorp::DialogsScreen
