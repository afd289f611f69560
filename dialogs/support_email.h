// What the help dialog sends: the support e-mail (subject and body with the
// app, system, device, level, game id, advertising id, push token and UTC
// time lines) as a mailto: link, and the address of the data-request page
// with its three escaped query parameters.
#pragma once

#include <cstdint>
#include <string>

namespace Vandelorp::DialogsScreen {

struct SupportEmail {
    // What goes into the e-mail.
    struct Facts {
        std::string platformName;  // "Android", "iOS", empty elsewhere
        std::string appVersion;
        std::string osDescription;
        std::string deviceModel;
        int levelNum = 1;
        std::string userID;  // empty: signed out
        std::string authP;
        std::string advertisingID;  // empty: "none"
        std::string pushToken;      // empty: no push-token line
        std::int64_t nowUnixSeconds = 0;
    };

    std::string subject;
    std::string body;

    static SupportEmail Compose(const Facts& facts);
    // "none" without a user id; else "provider-userID", or the user id alone without a provider code.
    static std::string GameId(const std::string& userID, const std::string& authP);
    // month/day/year, 24-hour time, then the offset: "03/10/2024 12:00:00 +00:00".
    static std::string FormatUtcTime(std::int64_t unixSeconds);
    // "mailto:ADDRESS?subject=...&body=..." with both escaped (spaces as %20).
    std::string MailtoLink(const std::string& address) const;
    // The page with attributionid, idfa ("none" when empty) and gameid, in that order, escaped.
    static std::string DataRequestUrl(const std::string& pageUrl, const std::string& attributionID,
                                      const std::string& advertisingID, const std::string& gameId);
    // This build's version and the system and machine it runs on.
    static std::string GetAppVersion();
    static std::string GetOsDescription();
    static std::string GetDeviceModel();
};

}  // namespace Vandelorp::DialogsScreen
