// The web pages, links and share texts the game hands to the system. On the
// desktop there is no embedded web view: a page opens in the system browser
// (only http and https), an e-mail in the mail client (mailto), and a share
// text goes to the browser when it is a link. Every request is recorded, so a
// person or a test can see exactly what the game asked for; nothing is opened
// while opening is switched off (headless runs and tests).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Vandelorp::WebView {

struct WebViewRequest {
    enum class Kind { PAGE, LINK, SHARE };
    Kind kind = Kind::PAGE;
    std::string url;       // the address as handed to the system (spaces as %20); empty when refused
    std::string pageType;  // PAGE: the page's tag ("moreapps", or empty)
    int leftMargin = 0, rightMargin = 0, topMargin = 0, bottomMargin = 0;  // PAGE: pixels round the page
    std::string text;       // SHARE: the shared text; its chooser title in pageType
    bool isOpened = false;  // handed to the system (false when refused or opening is off)
};

class WebViewManager {
public:
    // Opens a URL in the system's browser or mail client; true when the system
    // took it. The desktop default is SDL_OpenURL.
    using OpenFunction = std::function<bool(const std::string& url)>;

    // `isOpeningAllowed` false records every request without opening anything.
    void Init(bool isOpeningAllowed, OpenFunction open = {});

    // Shows a web page with margins in pixels and a page tag. Every space of
    // the address becomes %20; an address that is not http or https is refused
    // (logged) and opens nothing. The page stays current until Clear().
    void LoadPage(const std::string& url, int leftMargin, int rightMargin, int topMargin, int bottomMargin,
                  const std::string& pageType);
    // Closes the current page.
    void Clear();
    bool IsShowingPage() const { return isShowingPage; }
    const std::string& GetCurrentPageType() const { return currentPageType; }

    // A link the page or a dialog sends outside the game (http, https, mailto).
    bool OpenExternalLink(const std::string& url);
    // The system's share sheet for a text, with the chooser's title. The
    // desktop has none: a text that is a link opens in the browser.
    void ShareText(const std::string& text, const std::string& chooserTitle);

    const std::vector<WebViewRequest>& GetRequests() const { return requests; }

    // The address with every space replaced by %20 when its scheme is one of
    // `schemes` (lower case, without ':'), otherwise empty.
    static std::string CheckedAddress(std::string_view url, const std::vector<std::string_view>& schemes);

private:
    bool Open(const std::string& url);

    bool isOpeningAllowed = false;
    OpenFunction open;
    bool isShowingPage = false;
    std::string currentPageType;
    std::vector<WebViewRequest> requests;
};

}  // namespace Vandelorp::WebView
