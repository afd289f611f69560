// The desktop web view: which addresses reach the system, with what they are
// recorded, and that nothing is opened while opening is off.
#include "services/web_view_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vandelorp::WebView {
namespace {

// Feeds addresses to the web view and compares two records of what followed: the addresses its
// open function received, kept by Opened, and the requests the manager lists itself. Recorder
// gives the manager a function that notes the address and reports success, so no browser starts.
// That function points back at its Opened, which the tests therefore declare before the manager.
struct Opened {
    std::vector<std::string> urls;
    WebViewManager::OpenFunction Recorder() {
        return [this](const std::string& url) {
            urls.push_back(url);
            return true;
        };
    }
};

TEST(WebViewManagerTest, OnlyWebAndMailAddressesAreHandedToTheSystem) {
    struct Case {
        const char* url;
        const char* page;  // what a page request opens ("" = refused)
        const char* link;  // what a link request opens
    };
    // The scheme is matched in upper or lower case, and a space goes on as %20. A mail address
    // passes as a link only, while a web scheme without its slashes or an address with a line
    // break is refused both ways.
    const Case cases[] = {
        {"https://example.test/license", "https://example.test/license", "https://example.test/license"},
        {"HTTP://example.test/a b", "HTTP://example.test/a%20b", "HTTP://example.test/a%20b"},
        {"mailto:help@example.test", "", "mailto:help@example.test"},
        {"file:///etc/passwd", "", ""},
        {"javascript:alert(1)", "", ""},
        {"https:no-slashes", "", ""},
        {"https://example.test/\nline", "", ""},
        {"", "", ""},
        {"example.test/license", "", ""},
    };
    for (const Case& c : cases) {
        Opened opened;
        WebViewManager web;
        web.Init(true, opened.Recorder());
        web.LoadPage(c.url, 5, 5, 100, 200, "");
        web.OpenExternalLink(c.url);
        std::vector<std::string> expected;
        // Page first, then link, in the order of the calls: an https row expects two entries, the
        // mailto row one and the file row none.
        if (*c.page) expected.push_back(c.page);
        if (*c.link) expected.push_back(c.link);
        EXPECT_EQ(opened.urls, expected) << c.url;
        // A refused address is recorded as well, so every row leaves two requests, and the index
        // below relies on that.
        ASSERT_EQ(web.GetRequests().size(), 2u);
        EXPECT_EQ(web.GetRequests()[0].isOpened, *c.page != 0) << c.url;
        EXPECT_EQ(web.IsShowingPage(), *c.page != 0) << c.url;
    }
}

TEST(WebViewManagerTest, APageKeepsItsMarginsAndTagUntilCleared) {
    Opened opened;
    WebViewManager web;
    web.Init(true, opened.Recorder());
    web.LoadPage("https://maker.test/indexWK.html?app=x", 0, 0, 0, 0, "moreapps");
    EXPECT_TRUE(web.IsShowingPage());
    EXPECT_EQ(web.GetCurrentPageType(), "moreapps");
    web.LoadPage("https://site.test/ad_consent", 5, 6, 7, 8, "");
    const WebViewRequest& last = web.GetRequests().back();
    EXPECT_EQ(last.kind, WebViewRequest::Kind::PAGE);
    // Four different values, so that any two margins swapped on the way would show.
    EXPECT_EQ((std::vector<int>{last.leftMargin, last.rightMargin, last.topMargin, last.bottomMargin}),
              (std::vector<int>{5, 6, 7, 8}));
    web.Clear();
    EXPECT_FALSE(web.IsShowingPage());
    EXPECT_EQ(web.GetCurrentPageType(), "");
}

TEST(WebViewManagerTest, WithOpeningOffEverythingIsRecordedAndNothingOpens) {
    Opened opened;
    WebViewManager web;
    // The recorder is passed although opening is off; an address opened all the same would then be
    // seen in urls.
    web.Init(false, opened.Recorder());
    web.LoadPage("https://site.test/license", 5, 5, 10, 10, "");
    web.ShareText("https://store.test/vandelorp", "Invite Friends");
    EXPECT_TRUE(opened.urls.empty());
    ASSERT_EQ(web.GetRequests().size(), 2u);
    EXPECT_EQ(web.GetRequests()[0].url, "https://site.test/license");
    EXPECT_FALSE(web.GetRequests()[0].isOpened);
    EXPECT_TRUE(web.IsShowingPage()) << "the page counts as shown: the game's flow does not depend on a browser";
    const WebViewRequest& share = web.GetRequests()[1];
    EXPECT_EQ(share.kind, WebViewRequest::Kind::SHARE);
    EXPECT_EQ(share.text, "https://store.test/vandelorp");
    // A share has no page, and its second argument is kept in pageType.
    EXPECT_EQ(share.pageType, "Invite Friends");
}

TEST(WebViewManagerTest, AShareTextThatIsNoLinkOpensNothing) {
    Opened opened;
    WebViewManager web;
    web.Init(true, opened.Recorder());
    web.ShareText("Play Vandelorp with me!", "Invite Friends");
    web.ShareText("", "Invite Friends");
    web.ShareText("https://store.test/vandelorp", "Invite Friends");
    // Of the three shares only the one whose text is itself a web address is opened, but all three
    // are recorded.
    EXPECT_EQ(opened.urls, std::vector<std::string>{"https://store.test/vandelorp"});
    EXPECT_EQ(web.GetRequests().size(), 3u);
}

}  // namespace
}  // namespace Vandelorp::WebView
