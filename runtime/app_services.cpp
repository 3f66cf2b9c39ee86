// App services on the current world: links, quitting, the review prompt, the platform profile.
// The world's back end carries them out; links are checked here, before any back end sees them.
#include <algorithm>
#include <cctype>

#include "platform/app.h"
#include "platform/log.h"
#include "runtime/world.h"

namespace rescue {

namespace {

// Only http and https links with something after the "//", and nothing a terminal or an opener
// could take as a second argument or a control sequence.
bool isWebLink(std::string_view url) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme != "http" && scheme != "https") return false;
    const std::string_view rest = url.substr(colon + 1);
    if (rest.size() < 3 || rest.substr(0, 2) != "//") return false;
    return std::none_of(url.begin(), url.end(),
                        [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

}  // namespace

void App::openUrl(std::string_view url) {
    if (!isWebLink(url)) {
        Log::error("refused to open '", url, "': only http and https links are opened");
        return;
    }
    World::current().appServices().openUrl(std::string(url));
}

void App::quit() { World::current().appServices().quit(); }

void App::requestReview() { World::current().appServices().requestReview(); }

std::string App::platform() { return World::current().settings().platform; }

}  // namespace rescue
