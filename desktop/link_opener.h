#pragma once
// Opens links in the desktop's browser through its opener program, the link passed as one
// argument and never through a shell. The caller checks the link (App::openUrl takes http and
// https only).
#include <string>

namespace rescue::desktop {

// Starts `opener URL` and returns at once; false (with an error logged) when it cannot start.
bool openLink(const std::string& url, const std::string& opener = "xdg-open");

}  // namespace rescue::desktop
