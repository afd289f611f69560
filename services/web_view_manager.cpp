/*
 * Turns page, link and share requests into a checked address, passes it to one replaceable opener
 * and records the outcome. The three public request methods follow the same path with their own
 * scheme lists; an empty address means refusal, which skips the opener but still leaves a record.
 * Init has to come first, since it installs the opener and empties the record list. The current
 * page is tracked separately and is not affected by links or shares.
 */
#include "services/web_view_manager.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "core/log.h"

namespace Vandelorp::WebView {

using Utils::Log;

void WebViewManager::Init(bool isAllowed, OpenFunction openFunction) {
    isOpeningAllowed = isAllowed;
    // An empty function selects the SDL default, so after Init there is an opener to call whether
    // or not one was passed.
    open = openFunction ? std::move(openFunction) : OpenFunction([](const std::string& url) {
        // SDL_OpenURL reports success even without a browser; a failure is still worth a line.
        if (SDL_OpenURL(url.c_str()) != 0) {
            Log::Warning(std::string("the system could not open a link: ") + SDL_GetError());
            return false;
        }
        return true;
    });
    isShowingPage = false;
    currentPageType.clear();
    requests.clear();
}

std::string WebViewManager::CheckedAddress(std::string_view url, const std::vector<std::string_view>& schemes) {
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return "";
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (std::find(schemes.begin(), schemes.end(), scheme) == schemes.end()) return "";
    const std::string_view rest = url.substr(colon + 1);
    if (scheme != "mailto" && (rest.size() < 3 || rest.substr(0, 2) != "//")) return "";
    std::string address;
    address.reserve(url.size());
    for (char c : url) {
        // Control characters never reach the system's URL handler.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return "";
        // Only spaces are escaped, so "%20" already in the address passes through unchanged and is
        // not encoded twice.
        if (c == ' ')
            address += "%20";
        else
            address += c;
    }
    return address;
}

bool WebViewManager::Open(const std::string& url) {
    if (!isOpeningAllowed) return false;
    return open(url);
}

void WebViewManager::LoadPage(const std::string& url, int leftMargin, int rightMargin, int topMargin, int bottomMargin,
                              const std::string& pageType) {
    WebViewRequest request;
    request.kind = WebViewRequest::Kind::PAGE;
    request.url = CheckedAddress(url, {"http", "https"});
    request.pageType = pageType;
    request.leftMargin = leftMargin;
    request.rightMargin = rightMargin;
    request.topMargin = topMargin;
    request.bottomMargin = bottomMargin;
    if (request.url.empty()) {
        Log::Warning(url.empty() ? "web page not shown: no address is configured"
                                 : "web page not shown: only http and https pages are opened");
    } else {
        // The page becomes current even if the opener fails or opening is off; a refused address
        // leaves the previous page current.
        request.isOpened = Open(request.url);
        isShowingPage = true;
        currentPageType = pageType;
    }
    requests.push_back(std::move(request));
}

void WebViewManager::Clear() {
    isShowingPage = false;
    currentPageType.clear();
}

bool WebViewManager::OpenExternalLink(const std::string& url) {
    WebViewRequest request;
    request.kind = WebViewRequest::Kind::LINK;
    request.url = CheckedAddress(url, {"http", "https", "mailto"});
    if (request.url.empty())
        Log::Warning("link not opened: only http, https and mailto links are opened");
    else
        request.isOpened = Open(request.url);
    // Copied out first, so that the result is not read from a moved-from request.
    const bool isOpened = request.isOpened;
    requests.push_back(std::move(request));
    return isOpened;
}

void WebViewManager::ShareText(const std::string& text, const std::string& chooserTitle) {
    WebViewRequest request;
    request.kind = WebViewRequest::Kind::SHARE;
    request.text = text;
    request.pageType = chooserTitle;
    request.url = CheckedAddress(text, {"http", "https"});
    if (request.url.empty())
        Log::Info(text.empty() ? "share: no store link is configured"
                               : "share: the text is not a link; nothing to open");
    else
        request.isOpened = Open(request.url);
    requests.push_back(std::move(request));
}

}  // namespace Vandelorp::WebView
