// The rewarded video in the window: F7 and F8 send the ad service's two notifications as input,
// so they reach the game, land in a recording and replay headless.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "desktop/play.h"
#include "desktop/window.h"
#include "runtime/scenario/paths.h"
#include "runtime/scenario/scenario.h"
#include "runtime/world.h"

namespace rescue::desktop {
namespace {

namespace fs = std::filesystem;

// Plays the windowed game with synthetic SDL events, then checks both the game state and the
// recording that came out of the run. The helpers build key and mouse events and queue them, while
// read() takes values from the live world as text. The events are pushed from a per-frame hook, so
// they travel the same route as real input. The recording is then replayed as a scenario, which
// has to succeed too.
void push(SDL_Event e) { SDL_PushEvent(&e); }

SDL_Event key(SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = k;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(k);
    return e;
}

// Takes a point in the game's reference coordinates and converts it to window pixels through the
// letterbox, because SDL mouse events carry window positions.
SDL_Event mouse(vec2 reference, bool down) {
    const vec2 w = letterbox(1280, 720).toWindow(reference);
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<int>(w.x);
    e.button.y = static_cast<int>(w.y);
    return e;
}

// Returns the value as JSON text, so strings keep their quotes: a label showing 5 reads as "5"
// with the quotes included. A failure comes back as its message in parentheses, which then shows
// up in the failed comparison.
std::string read(const char* path) {
    Json value;
    std::string error;
    const auto p = parsePath(path, &error);
    if (!p || !readPath(World::current(), *p, value, error)) return "(" + error + ")";
    return value.dump();
}

TEST(AdsKeys, TheRewardedVideosNotificationsComeFromTheKeysAndReplay) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path dir =
        fs::temp_directory_path() / ("rescue-ads-keys-test-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    PlayOptions o;
    o.setUp = (dir / "splash.json").string();
    // The temporary stream closes at the end of this statement, so the file is complete before
    // play() reads it.
    std::ofstream(o.setUp) << R"({"start": "SplashScreen"})";
    o.record = (dir / "recording.json").string();
    o.screenshot = (dir / "shot.png").string();
    o.frames = 250;
    std::string offerBefore, offerShown, totalBefore, totalAfter;
    // State is read before the event of the same frame is pushed, so offerBefore is the state
    // without the video. The later reads come some frames after their cause, leaving the game time
    // to react; the last, at 240, falls inside the 250-frame run.
    o.beforeEvents = [&](long long frame) {
        switch (frame) {
            case 190:
                offerBefore = read("#offerButton.activeInHierarchy");
                return push(key(SDLK_F7, true));
            case 192:
                offerShown = read("#offerButton.activeInHierarchy");
                totalBefore = read("#offerTotal/TextLabel.text");
                return push(key(SDLK_F7, false));
            case 200:
                return push(mouse({1150, 650}, true));
            case 201:
                return push(mouse({1150, 650}, false));
            case 210:
                return push(key(SDLK_F8, true));
            case 240:
                totalAfter = read("#offerTotal/TextLabel.text");
                return;
            default:
                return;
        }
    };
    std::ostringstream out, err;
    ASSERT_EQ(play(o, out, err), 0) << out.str() << err.str();
    EXPECT_EQ(offerBefore, "false") << "the offer shows before any video loaded";
    EXPECT_EQ(offerShown, "true") << "F7 did not load the video";
    EXPECT_EQ(totalBefore, "\"0\"");
    EXPECT_EQ(totalAfter, "\"5\"") << "F8 gave no reward";

    std::ifstream in(o.record);
    const Json recording = Json::parse(in);
    std::vector<std::string> sent;
    // Other kinds of step are passed over, so the check covers the order of notifications and
    // clicks but not their timing. The click is recorded by object name, not by position.
    for (const Json& step : recording["steps"]) {
        if (step.contains("ads")) sent.push_back("ads " + step["ads"].get<std::string>());
        if (step.contains("click")) sent.push_back("click " + step["click"].get<std::string>());
    }
    EXPECT_EQ(sent, (std::vector<std::string>{"ads rewardedVideoLoaded", "click #offerButton",
                                              "ads rewardReceived"}));
    std::ostringstream replayed;
    EXPECT_EQ(runScenarioFile(o.record, replayed, err), 0) << replayed.str();
    // With an error code, a failed clean-up does not throw and cannot fail the test.
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace rescue::desktop
