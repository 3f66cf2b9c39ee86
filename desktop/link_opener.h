#pragma once
// Opens links in the desktop's browser through its opener program, the link passed as one
// argument and never through a shell. The caller checks the link (App::openUrl takes http and
// https only).
#include <string>

#include "runtime/headless_services.h"

namespace rescue::desktop {

// Starts `opener URL` and returns at once; false (with an error logged) when it cannot start.
bool openLink(const std::string& url, const std::string& opener = "xdg-open");

// The window's app services: as headless (links, review prompts and the quit request are
// recorded), and links open in the browser too.
class DesktopApp : public HeadlessApp {
  public:
    explicit DesktopApp(std::string opener = "xdg-open") : opener_(std::move(opener)) {}
    void openUrl(const std::string& url) override {
        HeadlessApp::openUrl(url);
        openLink(url, opener_);
    }

  private:
    std::string opener_;
};

}  // namespace rescue::desktop
