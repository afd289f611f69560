// The help dialog's texts: the support e-mail line by line, the game id, the
// UTC time, and the escaped links it opens.
#include "dialogs/support_email.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

namespace Vandelorp::DialogsScreen {
namespace {

// Sample facts for a signed-in player. The push token is left unset, so a test changes only the
// fields it is about and the mail gets no PushToken line by default.
SupportEmail::Facts SignedInFacts() {
    SupportEmail::Facts facts;
    facts.platformName = "Android";
    facts.appVersion = "1.4.2";
    facts.osDescription = "Android OS 14 / API-34";
    facts.deviceModel = "Pixel 8";
    facts.levelNum = 12;
    facts.userID = "123";
    facts.authP = "g";
    facts.advertisingID = "38400000-8cf0-11bd-b23e-10b96e40000d";
    facts.nowUnixSeconds = 1710072000;  // 2024-03-10 12:00:00 UTC
    return facts;
}

TEST(SupportEmailTest, TheMailNamesEverythingSupportAsksFor) {
    const SupportEmail mail = SupportEmail::Compose(SignedInFacts());
    EXPECT_EQ(mail.subject, "Vandelorp - Android - Support (v1.4.2)");
    // The whole body is compared, which pins the order of the lines, the blank line at the end and
    // the absence of a PushToken line when no token is set.
    EXPECT_EQ(mail.body,
              "App: Vandelorp (v1.4.2)\n"
              "OS: Android OS 14 / API-34\n"
              "Model: Pixel 8\n"
              "Level: 12\n"
              "GameID: g-123\n"
              "AdID: 38400000-8cf0-11bd-b23e-10b96e40000d\n"
              "Time (UTC): 03/10/2024 12:00:00 +00:00\n"
              "\n");
}

TEST(SupportEmailTest, APushTokenGetsItsLineAndAMissingAdvertisingIdSaysNone) {
    SupportEmail::Facts facts = SignedInFacts();
    facts.pushToken = "tok-9";
    facts.advertisingID = "";
    facts.platformName = "";
    const SupportEmail mail = SupportEmail::Compose(facts);
    // An empty platform name gets no substitute text: the separators stay, with two spaces between
    // the dashes.
    EXPECT_EQ(mail.subject, "Vandelorp -  - Support (v1.4.2)");
    // The search text spans three lines, so it also pins the token's place between the advertising
    // id and the time.
    EXPECT_NE(mail.body.find("AdID: none\nPushToken: tok-9\nTime (UTC): "), std::string::npos) << mail.body;
}

TEST(SupportEmailTest, GameIds) {
    // The user id decides first: without one the result is "none" even if a provider is given. An
    // id without a provider stands alone, with no dash.
    EXPECT_EQ(SupportEmail::GameId("", ""), "none");
    EXPECT_EQ(SupportEmail::GameId("", "g"), "none");
    EXPECT_EQ(SupportEmail::GameId("123", "g"), "g-123");
    EXPECT_EQ(SupportEmail::GameId("77", "fb"), "fb-77");
    EXPECT_EQ(SupportEmail::GameId("legacy", ""), "legacy");
}

TEST(SupportEmailTest, UtcTimesAreMonthDayYearIn24Hours) {
    EXPECT_EQ(SupportEmail::FormatUtcTime(0), "01/01/1970 00:00:00 +00:00");
    // The last second of 2024 in UTC: a shift to local time or a 12-hour clock would change the
    // text.
    EXPECT_EQ(SupportEmail::FormatUtcTime(1735689599), "12/31/2024 23:59:59 +00:00");
}

TEST(SupportEmailTest, LinksAreEscapedWithSpacesAsPercent20) {
    SupportEmail mail;
    mail.subject = "Vandelorp - Android - Support (v1.0)";
    mail.body = "Level: 3\n";
    // A plus sign would stay a literal plus in a mailto link, so spaces must be %20. The body's
    // line break becomes %0A.
    EXPECT_EQ(
        mail.MailtoLink("help@example.org"),
        "mailto:help@example.org?subject=Vandelorp%20-%20Android%20-%20Support%20%28v1.0%29&body=Level%3A%203%0A");
    // The address has no query yet, so the first parameter follows a question mark. The empty
    // second value is sent as "none".
    EXPECT_EQ(SupportEmail::DataRequestUrl("https://example.org/data", "ab c", "", "g-1 2"),
              "https://example.org/data?attributionid=ab%20c&idfa=none&gameid=g-1%202");
    // This address already has a query, so the parameters are appended with an ampersand. The
    // values' own plus and ampersand are escaped, or "x&y" would split into two parameters.
    EXPECT_EQ(SupportEmail::DataRequestUrl("https://example.org/data?lang=en", "a+b", "x&y", "none"),
              "https://example.org/data?lang=en&attributionid=a%2Bb&idfa=x%26y&gameid=none");
}

TEST(SupportEmailTest, TheVersionIsTheProjects) {
    std::ifstream in(std::string(VANDELORP_SOURCE_DIR) + "/CMakeLists.txt");
    std::stringstream text;
    text << in.rdbuf();
    std::smatch match;
    // The match keeps iterators into the searched string, so the text needs a named variable that
    // outlives the use of match[1].
    const std::string cmake = text.str();
    ASSERT_TRUE(std::regex_search(cmake, match, std::regex(R"(project\(vandelorp VERSION ([0-9.]+))")));
    EXPECT_EQ(SupportEmail::GetAppVersion(), match[1].str());
}

}  // namespace
}  // namespace Vandelorp::DialogsScreen
