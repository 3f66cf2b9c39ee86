#pragma once
// App services: links, quitting, the review prompt, the platform profile.
#include <string>
#include <string_view>

namespace rescue {

// What the app asks of its host: the headless runtime records it, the window acts on it. Each
// world holds one back end; the App functions below reach the current world's.
class AppService {
  public:
    virtual ~AppService() = default;

    // An http or https link that App::openUrl has already checked. Opened by handing it, as one
    // argument, to the desktop's opener; never through a shell.
    virtual void openUrl(const std::string& url) = 0;
    virtual void quit() = 0;
    virtual bool quitRequested() const = 0;
    virtual void requestReview() = 0;
};

}  // namespace rescue

namespace rescue::App {

// Opens an http or https link in the desktop's browser; anything else is refused with an error.
void openUrl(std::string_view url);
// Ends the run after this frame.
void quit();
void requestReview();
// "android" or "desktop".
std::string platform();
// Tells runs apart: each World (the app, a scenario, a test) has its own number, 0 when none is
// running. State the game keeps "for the whole run" starts afresh when it changes.
unsigned long long runId();

// The one T of this run: made on first use, and made afresh when a new run starts.
template <class T>
T& runSingleton() {
    static T instance;
    static unsigned long long run = runId();
    if (const unsigned long long now = runId(); now != run) {
        instance = T();
        run = now;
    }
    return instance;
}

}  // namespace rescue::App
