// The window under a virtual display: screenshots of the demo's screens checked for what a
// player must see, mouse clicks through the letterbox, and a recording replayed headless.
#include "desktop/window.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "desktop/play.h"
#include "runtime/scenario/scenario.h"

namespace rescue::desktop {
namespace {

namespace fs = std::filesystem;

#ifdef RESCUE_COMMAND_PATH
// Tests the window from outside: it plays the demo or small generated scenes, then judges the
// screenshot, the recording or the command's exit code. Most tests go through the fixture, which
// writes a script into a scratch folder, calls play and loads the picture as a Shot addressed in
// reference coordinates. Input comes either from scripted steps or from SDL events queued by a
// hook before a given frame. A recording made by play is also fed to the scenario runner, which
// must reach the same outcome.
constexpr const char* kRescue = RESCUE_COMMAND_PATH;
#else
// Null makes the command test skip itself, while the other tests still run.
constexpr const char* kRescue = nullptr;
#endif

// A relative path, so the tests must start in the folder that holds content.
constexpr const char* kDemo = "content/demo/window.json";

struct Rgb {
    float r, g, b;
};

// A screenshot, read in the reference screen's coordinates of its letterbox.
struct Shot {
    // Zero width marks a shot whose picture could not be loaded; ok() must hold before any pixel
    // is read.
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
    Letterbox box;

    bool ok() const { return width > 0; }
    Rgb atWindow(int x, int y) const {
        // Points beyond the picture read the nearest edge pixel instead of running out of the
        // buffer.
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        // Pixels are packed three bytes each, in rows from the top. The cast widens the product
        // before it is used as an index.
        const unsigned char* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 3];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }
    Rgb at(vec2 reference) const {
        const vec2 w = box.toWindow(reference);
        return atWindow(static_cast<int>(w.x), static_cast<int>(w.y));
    }
    // Pixels of a reference rect [x, y, w, h] that pass `test`.
    int count(vec4 r, const std::function<bool(Rgb)>& test) const {
        int n = 0;
        // Reference y grows upwards and window y downwards, so the top left corner is (x, y +
        // height). In a 1280x720 picture the rect {440, 150, 400, 330} covers columns 440 to 839
        // and rows 240 to 569. The result counts window pixels, so it changes with the size of the
        // picture.
        const vec2 a = box.toWindow({r.x, r.y + r.w}), b = box.toWindow({r.x + r.z, r.y});
        for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
            for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x)
                if (test(atWindow(x, y))) ++n;
        return n;
    }
};

float distance(Rgb a, Rgb b) {
    // The largest difference of any one channel, not a Euclidean length: a limit of 0.05 bounds
    // red, green and blue separately.
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

std::string describe(Rgb c) {
    std::ostringstream s;
    s << "(" << c.r << ", " << c.g << ", " << c.b << ")";
    return s.str();
}

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("rescue-window-test-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // The demo with `steps` in place of its own.
    std::string demoWith(const Json& steps, double until, const std::string& name = "script.json") {
        // Only the steps and the end time are replaced; the demo's scenes and settings stay. A
        // second script in the same test needs its own name, or it overwrites the first.
        std::ifstream in(kDemo);
        Json demo = Json::parse(in);
        demo["steps"] = steps;
        demo["until"] = until;
        const std::string file = (dir / name).string();
        std::ofstream(file) << demo.dump();
        return file;
    }

    // Takes the options by value, so setting the screenshot and frame count does not touch the
    // caller's copy, which can be used for another run. The picture has the same name each time
    // and is replaced by the next shot.
    Shot shoot(PlayOptions options, long long frames, int* code = nullptr) {
        options.screenshot = (dir / "shot.png").string();
        options.frames = frames;
        std::ostringstream out, err;
        const int result = play(options, out, err);
        if (code) *code = result;
        Shot shot;
        int n = 0;
        unsigned char* data =
            stbi_load(options.screenshot.c_str(), &shot.width, &shot.height, &n, 3);
        // A missing picture fails the test but still returns an empty Shot, so callers that read
        // pixels should assert ok() first.
        EXPECT_NE(data, nullptr) << "no screenshot: " << err.str();
        if (!data) return shot;
        shot.pixels.assign(data, data + static_cast<std::size_t>(shot.width) * shot.height * 3);
        stbi_image_free(data);
        // Worked out from the size of the picture itself, so reference points stay right for a
        // window of any size.
        shot.box = letterbox(shot.width, shot.height);
        return shot;
    }

    // For runs that are expected to succeed: a failed step in the script makes play return
    // non-zero and fails the test here.
    Shot scripted(const Json& steps, long long frames) {
        PlayOptions options;
        options.script = demoWith(steps, 1.0);
        int code = -1;
        Shot shot = shoot(options, frames, &code);
        EXPECT_EQ(code, 0);
        return shot;
    }

    fs::path dir;
};

Json click(long long frame, const char* who) { return {{"frame", frame}, {"click", who}}; }

const Json kToLevels = Json::array({click(1, "#play")});
// The clicks take one frame each, so a vehicle pick can follow at frame 3.
const Json kToVehicles = Json::array({click(1, "#play"), click(2, "#level1")});

TEST_F(WindowTest, ScreensShowTheirButtonsInTheirColours) {
    struct Swatch {
        const char* what;
        vec2 point;  // inside the button, clear of its label
        Rgb colour;
        bool dimmed;  // locked: drawn, but visibly not in its own colour
    };
    struct Screen {
        const char* name;
        Json steps;
        std::vector<Swatch> swatches;
    };
    const Screen screens[] = {
        {"main menu",
         Json::array(),
         {{"play", {505, 365}, {0.2f, 0.72f, 0.3f}, false},
          {"locked civilians", {505, 235}, {0.25f, 0.45f, 0.85f}, true},
          {"sound slider handle", {490 + 300 * 0.7f, 145}, {1, 1, 1}, false}}},
        {"level selection",
         kToLevels,
         {{"level 1", {245, 275}, {0.95f, 0.58f, 0.1f}, false},
          {"level 2", {545, 275}, {0.95f, 0.58f, 0.1f}, false},
          {"locked level 3", {845, 275}, {0.95f, 0.58f, 0.1f}, true},
          {"back", {50, 630}, {0.8f, 0.15f, 0.15f}, false}}},
        {"vehicle selection",
         kToVehicles,
         {{"tanker", {265, 245}, {0.85f, 0.12f, 0.1f}, false},
          {"helicopter", {705, 245}, {0.95f, 0.8f, 0.1f}, false}}},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        // Eight frames leave room for the clicks of frames 1 and 2 to take effect before the
        // picture is taken.
        const Shot shot = scripted(screen.steps, 8);
        ASSERT_TRUE(shot.ok());
        for (const Swatch& s : screen.swatches) {
            const Rgb seen = shot.at(s.point);
            // A dimmed button must differ from its full colour by more than 0.15 in some channel,
            // and the others must match within 0.05. The gap between the limits keeps a slight
            // shift in colour from counting as dimmed.
            if (s.dimmed)
                EXPECT_GT(distance(seen, s.colour), 0.15f) << s.what << " " << describe(seen);
            else
                EXPECT_LT(distance(seen, s.colour), 0.05f) << s.what << " " << describe(seen);
        }
    }
}

TEST_F(WindowTest, EachVehicleIsInViewOfItsCameraWithTheMinimapAroundIt) {
    auto red = [](Rgb c) { return c.r > 0.3f && c.g < 0.15f && c.b < 0.15f; };
    // Green is measured against red, so darker tones of yellow still count: with red at 0.5, green
    // has to be above 0.3.
    auto yellow = [](Rgb c) { return c.r > 0.35f && c.g > 0.6f * c.r && c.b < 0.2f; };
    auto white = [](Rgb c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; };
    auto markerRed = [](Rgb c) { return c.r > 0.85f && c.g < 0.35f && c.b < 0.25f; };
    struct Case {
        const char* pick;
        const char* vehicle;
        std::function<bool(Rgb)> colour;
        bool minimap;
    };
    // The third case repeats the tanker without setting minimap.follow, which shows that the white
    // arrow and the red markers come from the minimap and not from the scene behind it.
    const Case cases[] = {
        {"#pickTanker", "#tanker", red, true},
        {"#pickHeli", "#helicopter", yellow, true},
        {"#pickTanker", "#tanker", red, false},
    };
    // Both are x, y, width, height. The panel's centre is (1155, 595), and the arrow is looked for
    // two units below it.
    const vec4 view{440, 150, 400, 330}, panel{1050, 490, 210, 210};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.vehicle) + (c.minimap ? " with" : " without") + " the minimap");
        Json steps = kToVehicles;
        steps.push_back(click(3, c.pick));
        // Set on the same frame as the vehicle pick.
        if (c.minimap) steps.push_back({{"frame", 3}, {"set", {{"minimap.follow", c.vehicle}}}});
        const Shot shot = scripted(steps, 20);
        ASSERT_TRUE(shot.ok());
        EXPECT_GT(shot.count(view, c.colour), 5000) << "the vehicle is not in view";
        const int markers = shot.count(panel, markerRed);
        const bool centreWhite = white(shot.at({1155, 593}));
        if (c.minimap) {
            EXPECT_TRUE(centreWhite) << "no follow arrow: " << describe(shot.at({1155, 593}));
            EXPECT_GT(markers, 150) << "fire markers missing";
        } else {
            EXPECT_FALSE(centreWhite);
            EXPECT_EQ(markers, 0);
        }
    }
}

// An orthographic camera looking straight down: parallel rays put each box where
// Camera::worldToScreen says, whatever its distance.
TEST_F(WindowTest, AnOrthographicCameraShowsShapesWhereItsScreenPointsAre) {
    const Json box = {{"type", "Shape"}, {"fields", {{"kind", "box"}, {"color", {1, 0, 0, 1}}}}};
    // The camera is at height 10, so the boxes lie 8 and 30 units below it. A perspective view
    // would draw them at different scales and move them off the computed points.
    const Json scene = {
        {"objects",
         {{{"name", "Camera"},
           {"position", {0, 10, 0}},
           {"euler", {90, 0, 0}},
           {"components",
            {{{"type", "Camera"}, {"fields", {{"orthographic", true}, {"orthographicSize", 5}}}}}}},
          {{"name", "Near"}, {"position", {6, 2, 0}}, {"components", {box}}},
          {{"name", "Far"}, {"position", {-6, -20, 3}}, {"components", {box}}}}}};
    const Json scenario = {{"scenes", {{"Top", scene}}}, {"start", "Top"}, {"until", 0.1}};
    PlayOptions options;
    options.script = (dir / "top.json").string();
    std::ofstream(options.script) << scenario.dump();
    const Shot shot = shoot(options, 3);
    ASSERT_TRUE(shot.ok());
    // x: (6 / (5 * 16 / 9) / 2 + 0.5) * 1280; y: (3 / 5 / 2 + 0.5) * 720 for the far one.
    auto red = [](Rgb c) { return c.r > 0.6f && c.g < 0.1f && c.b < 0.1f; };
    // For the near box, 6 / 8.889 / 2 + 0.5 = 0.8375, and times 1280 that is 1072; its z of 0 puts
    // it at half height, 360. The far box's x of -6 gives 0.1625 * 1280 = 208.
    EXPECT_TRUE(red(shot.at({1072, 360}))) << describe(shot.at({1072, 360}));
    EXPECT_TRUE(red(shot.at({208, 576}))) << describe(shot.at({208, 576}));
    // The far box would be here if its z of 3 were ignored.
    EXPECT_FALSE(red(shot.at({208, 360})));
    // One world unit is 72 pixels here, so this point is about 0.8 units from the near box's
    // centre in both directions and must be background.
    EXPECT_FALSE(red(shot.at({1014, 420})));
}

// Pushes a left click at a reference point, through the window's own letterbox.
void pushClick(vec2 reference, bool down, const Letterbox& box) {
    // Sends half a click: callers push the press and the release in separate calls, here on
    // different frames. The letterbox must be that of the window being played, or the point lands
    // elsewhere.
    const vec2 w = box.toWindow(reference);
    SDL_Event e{};
    // The pointer is moved before the button event, as a real mouse would do it.
    e.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<int>(w.x);
    e.motion.y = static_cast<int>(w.y);
    SDL_PushEvent(&e);
    // SDL_Event is a union, so it is cleared to keep the motion fields out of the button event.
    e = SDL_Event{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<int>(w.x);
    e.button.y = static_cast<int>(w.y);
    SDL_PushEvent(&e);
}

void pushKey(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    // Both the key symbol and its scancode are filled in, so code that reads either one sees the
    // same key.
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
}

// Stands for switching away from the window while a key is down, when no key-up event would
// arrive.
void pushFocusLost() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
}

TEST_F(WindowTest, AMouseClickOnTheMenuButtonOpensLevelSelectionThroughTheLetterbox) {
    // Narrower than 16:9: the screen is scaled down and pillarboxed.
    PlayOptions options;
    options.setUp = kDemo;
    options.width = 1280;
    options.height = 640;
    // The height sets the scale, 640 / 720 = 0.889, so the screen is about 1138 wide with bars of
    // about 71 on each side. It must be computed from the same size as the options.
    const Letterbox box = letterbox(1280, 640);
    options.beforeEvents = [&](long long frame) {
        // Press and release come on two successive frames, so the button sees a held pointer
        // before it is let go.
        if (frame == 3) pushClick({640, 400}, true, box);
        if (frame == 4) pushClick({640, 400}, false, box);
    };
    const Shot shot = shoot(options, 10);
    ASSERT_TRUE(shot.ok());
    ASSERT_EQ(shot.width, 1280);
    EXPECT_LT(distance(shot.at({245, 275}), {0.95f, 0.58f, 0.1f}), 0.05f)
        << "level 1 is not shown: " << describe(shot.at({245, 275}));
    // Half the bar's width, about 35, is well inside the left bar.
    EXPECT_LT(distance(shot.atWindow(box.x / 2, 320), {0, 0, 0}), 0.01f) << "no bar at the side";
    // A click outside every button changes nothing.
    options.beforeEvents = [&](long long frame) {
        if (frame == 3) pushClick({640, 40}, true, box);
        if (frame == 4) pushClick({640, 40}, false, box);
    };
    // Starts the demo again from its menu, with the same options and only the hook changed. The
    // play button's green is still there only if the menu stayed open.
    const Shot stay = shoot(options, 10);
    EXPECT_LT(distance(stay.at({505, 365}), {0.2f, 0.72f, 0.3f}), 0.05f) << "the menu went away";
}

TEST_F(WindowTest, ARecordingReplaysHeadlessToTheSameOutcome) {
    PlayOptions options;
    options.setUp = kDemo;
    options.record = (dir / "recording.json").string();
    const Letterbox box = letterbox(1280, 720);
    // W is down from frame 12 and D from 60 to 80, so the tanker drives straight before it turns.
    // The lost focus at 100 ends W, and the real key-up at 102 then arrives for a key already let
    // go.
    options.beforeEvents = [&](long long frame) {
        switch (frame) {
            case 2:
                return pushClick({640, 400}, true, box);  // play
            case 3:
                return pushClick({640, 400}, false, box);
            case 5:
                return pushClick({340, 370}, true, box);  // level 1
            case 6:
                return pushClick({340, 370}, false, box);
            case 8:
                return pushClick({420, 350}, true, box);  // the tanker
            case 9:
                return pushClick({420, 350}, false, box);
            case 12:
                return pushKey(SDLK_w, true);
            case 60:
                return pushKey(SDLK_d, true);
            case 80:
                return pushKey(SDLK_d, false);
            case 100:
                return pushFocusLost();  // lets W go
            case 102:
                return pushKey(SDLK_w, false);
            case 105:
                return pushClick({1150, 150}, true, box);  // hold the pump
            case 115:
                return pushClick({1150, 150}, false, box);
            default:
                return;
        }
    };
    const Shot shot = shoot(options, 130);
    ASSERT_TRUE(shot.ok());

    std::ifstream in(options.record);
    Json recording = Json::parse(in);
    // Only pointer actions are gathered, in order; axis and other steps are left out. The menu
    // buttons are recorded as whole clicks, while the pump keeps its press and release apart
    // because it is held.
    std::vector<std::string> actions;
    for (const Json& step : recording["steps"])
        for (auto it = step.begin(); it != step.end(); ++it)
            if (it.key() == "click" || it.key() == "press" || it.key() == "release")
                actions.push_back(it.key() + " " + it.value().get<std::string>());
    EXPECT_EQ(actions,
              (std::vector<std::string>{"click #play", "click #level1", "click #pickTanker",
                                        "press #pump", "release #pump"}));
    // The last step carries the state in which the live run ended, as expectations for the replay
    // to meet.
    const Json& outcome = recording["steps"].back()["expect"];
    ASSERT_TRUE(outcome.contains("#tanker.position")) << outcome.dump();
    // Index 2 is z, the way forward from the start, and index 0 is x, which moves only if the D
    // key had an effect.
    EXPECT_GT(outcome["#tanker.position"][2].get<float>(), 8.0f) << "the tanker did not drive";
    EXPECT_GT(outcome["#tanker.position"][0].get<float>(), 0.5f) << "the tanker did not steer";

    std::ostringstream out, err;
    EXPECT_EQ(runScenarioFile(options.record, out, err), 0) << out.str() << err.str();

    // Without the keyboard axes the replay ends elsewhere, and says so.
    Json steps = Json::array();
    // Dropping the axis steps leaves the tanker undriven while the recorded end position stays, so
    // the replay has to fail. This proves that the expectations are really compared.
    for (const Json& step : recording["steps"])
        if (!step.contains("axis")) steps.push_back(step);
    recording["steps"] = steps;
    const std::string tampered = (dir / "tampered.json").string();
    std::ofstream(tampered) << recording.dump();
    std::ostringstream out2;
    EXPECT_EQ(runScenarioFile(tampered, out2, err), 1);
    EXPECT_NE(out2.str().find("FAIL at "), std::string::npos);
}

TEST_F(WindowTest, TheCommandDrivesTheWindowFromAScriptAndTimesFrames) {
    if (!kRescue) GTEST_SKIP() << "the rescue command is not built";
    const std::string reaches =
        demoWith(Json::array({click(1, "#play"),
                              {{"frame", 2}, {"expect", {{"#levelSelection.active", true}}}}}),
                 0.1, "reaches.json");
    // The civilians button is the one shown as locked in the menu, so clicking it leaves level
    // selection closed and the expectation fails.
    const std::string misses =
        demoWith(Json::array({click(1, "#civilians"),
                              {{"frame", 2}, {"expect", {{"#levelSelection.active", true}}}}}),
                 0.1, "misses.json");
    struct Case {
        std::string args;
        int code;
        const char* says;
    };
    // The exit codes are part of the contract: 0 when all expectations hold, 1 when one fails, 2
    // when the script file does not exist.
    const Case cases[] = {
        {"--script " + reaches, 0, "1 passed, 0 failed"},
        {"--script " + misses, 1, "0 passed, 1 failed"},
        {"--script " + reaches + " --bench-frames 20", 0, "bench 20 frames at 1280x720: p50 "},
        {"--script " + (dir / "none.json").string(), 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const std::string out = (dir / "out.txt").string();
        // Both output streams go to one file, so the text is found whichever stream it was written
        // to, and the command gets no input to wait for.
        const std::string command =
            std::string(kRescue) + " play " + c.args + " >" + out + " 2>&1 </dev/null";
        const int status = std::system(command.c_str());
        // A command ended by a signal has no exit code; -1 matches none of the cases and fails the
        // test.
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.code);
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_NE(text.str().find(c.says), std::string::npos) << text.str();
    }
}

}  // namespace
}  // namespace rescue::desktop

namespace rescue::desktop {
namespace {

// The game's own scenes: play starts at build index 0, or in the level scene of the variant
// with the session set as level and vehicle selection set it.
TEST_F(WindowTest, PlayStartsAtTheFirstSceneOrInTheLevelAsked) {
    const fs::path game = dir / "game";
    fs::create_directories(game / "content" / "scenes");
    // A small game of its own, so the result depends only on this build order and on one-camera
    // scenes, not on the real content.
    std::ofstream(game / "content" / "build.json")
        << R"({"scenes": ["SplashScreen", "MainMenu", "Animals_Scene", "Civilians_scene"]})";
    const char* camera = R"({"objects": [{"name": "Camera", "components": [{"type": "Camera"}]}]})";
    for (const char* scene : {"SplashScreen", "Animals_Scene", "Civilians_scene"})
        std::ofstream(game / "content" / "scenes" / (std::string(scene) + ".json")) << camera;
    struct Case {
        std::string variant;
        std::optional<int> level, vehicle;
        const char* scene;
        Json session;  // null: not set
    };
    // No level or vehicle starts the first scene without a session. Level 3 with vehicle 2 sets
    // both in the session, and a vehicle alone gets level 1. The variant chooses between the two
    // level scenes.
    const Case cases[] = {
        {"", std::nullopt, std::nullopt, "SplashScreen", nullptr},
        {"",
         3,
         2,
         "Animals_Scene",
         {{"CurrentLevel", 3}, {"CurrentPlayer", 2}, {"SessionStatus", 1}}},
        {"civilians",
         std::nullopt,
         3,
         "Civilians_scene",
         {{"CurrentLevel", 1}, {"CurrentPlayer", 3}, {"SessionStatus", 1}}},
    };
    const fs::path here = fs::current_path();
    // The game's content is found relative to the working directory. The loop uses only EXPECT
    // checks, so a failed case still reaches the line that restores the directory; that has to
    // happen before TearDown removes the folder.
    fs::current_path(game);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        PlayOptions options;
        options.variant = c.variant;
        options.level = c.level;
        options.vehicle = c.vehicle;
        options.dataDir = (dir / "data").string();
        options.record = (dir / "start.json").string();
        EXPECT_TRUE(shoot(options, 2).ok());
        std::ifstream in(options.record);
        const Json recording = Json::parse(in);
        EXPECT_EQ(recording["start"], c.scene);
        // A recording without a session yields a null Json here, which equals the nullptr of the
        // first case.
        EXPECT_EQ(recording.value("session", Json()), c.session);
        const Json& outcome = recording["steps"].back()["expect"];
        // Checks the scene the run ended in as well, since the recorded start alone would not show
        // that it was loaded.
        EXPECT_EQ(outcome["engine.scene"], c.scene);
        if (!c.session.is_null()) {
            EXPECT_EQ(outcome["session"]["CurrentPlayer"], c.session["CurrentPlayer"]);
        }
    }
    fs::current_path(here);
}

}  // namespace
}  // namespace rescue::desktop
