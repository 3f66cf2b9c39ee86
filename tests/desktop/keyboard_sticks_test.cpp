// The keyboard in the window: arrows and WASD feed "Horizontal"/"Vertical" and also deflect every
// shown joystick of other axes, so a vehicle on its own pad's axes drives from the keys too; the
// deflection is recorded as joystick input and replays headless.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "desktop/play.h"
#include "runtime/scenario/paths.h"
#include "runtime/scenario/scenario.h"
#include "runtime/world.h"

namespace rescue::desktop {
namespace {

namespace fs = std::filesystem;

// Plays a small scene in a real window with made-up key events, then checks both the live motion
// and the recording it leaves. The play loop calls a hook before each frame's events; the hook
// queues the keys and reads positions from the running world. When play returns, the recording is
// parsed for its calls and run once more through the scenario runner.
void pushKey(SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = k;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(k);
    SDL_PushEvent(&e);
}

// The z of an object's position, or a sentinel when the path cannot be read.
float zOf(const char* path) {
    // Any failure gives -999, which is below the 1.0 the test asks for, so a wrong path fails the
    // expectation instead of passing as zero movement.
    Json value;
    std::string error;
    const auto p = parsePath(path, &error);
    if (!p || !readPath(World::current(), *p, value, error)) return -999;
    return value[2].get<float>();
}

// The car reads the same two axis names that drivePad carries, and walkPad sets no axes of its
// own. flyPad starts inactive, so it is the pad that must get no input.
constexpr const char* kScene = R"({"start": "Pad", "scenes": {"Pad": {"objects": [
  {"id": "cam", "name": "Cam", "position": [0, 10, -20], "components": [{"type": "Camera"}]},
  {"id": "car", "name": "Car", "position": [0, 1, 0], "components": [
    {"type": "RigidBody", "fields": {"useGravity": false}},
    {"type": "BoxCollider", "fields": {"size": [2, 1, 4]}},
    {"type": "CarController", "fields": {"throttleAxis": "DriveVertical",
                                         "steeringAxis": "DriveHorizontal"}}]},
  {"id": "walker", "name": "Walker", "position": [20, 1, 0], "components": [
    {"type": "WalkingController"}, {"type": "WalkingInput"}]},
  {"id": "drivePad", "name": "DrivePad", "components": [{"type": "Joystick", "fields": {
    "horizontalAxis": "DriveHorizontal", "verticalAxis": "DriveVertical",
    "rect": [960, 40, 240, 240]}}]},
  {"id": "walkPad", "name": "WalkPad", "components": [{"type": "Joystick", "fields": {
    "rect": [40, 40, 240, 240]}}]},
  {"id": "flyPad", "name": "FlyPad", "active": false, "components": [{"type": "Joystick",
    "fields": {"horizontalAxis": "HeliHorizontal", "verticalAxis": "HeliVertical",
               "rect": [40, 40, 240, 240]}}]}
]}}})";

TEST(KeyboardSticks, ArrowsDeflectTheShownPadsOfOtherAxesAndTheRecordingReplays) {
    const fs::path dir =
        fs::temp_directory_path() / ("rescue-keyboard-sticks-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    PlayOptions o;
    o.setUp = (dir / "pad.json").string();
    // The temporary stream closes at the end of this statement, so the scene is completely on disk
    // before play opens it.
    std::ofstream(o.setUp) << kScene;
    o.record = (dir / "recording.json").string();
    o.screenshot = (dir / "shot.png").string();
    o.frames = 90;
    float carZ = 0, walkerZ = 0;
    // Up is held from frame 5 to frame 45. Both positions are read before the release is queued,
    // while the world still exists.
    o.beforeEvents = [&](long long frame) {
        if (frame == 5) pushKey(SDLK_UP, true);
        if (frame == 45) {
            carZ = zOf("#car.position");
            walkerZ = zOf("#walker.position");
            pushKey(SDLK_UP, false);
        }
    };
    std::ostringstream out, err;
    ASSERT_EQ(play(o, out, err), 0) << out.str() << err.str();
    EXPECT_GT(carZ, 1.0f) << "the keys did not drive the car on its pad's axes";
    EXPECT_GT(walkerZ, 1.0f) << "the keys no longer walk on Horizontal/Vertical";

    std::ifstream in(o.record);
    const Json recording = Json::parse(in);
    std::vector<std::string> calls;
    for (const Json& step : recording["steps"])
        if (step.contains("call"))
            calls.push_back(step["call"].get<std::string>() +
                            (step.contains("args") ? " " + step["args"].dump() : ""));
    // The list is exact: forty frames of holding give one setInput, with x 0 and y 1 for the up
    // arrow, and letting go gives one release. A call on walkPad or flyPad, or a repeat per frame,
    // would fail here.
    EXPECT_EQ(calls, (std::vector<std::string>{"#drivePad/Joystick.setInput [0.0,1.0]",
                                               "#drivePad/Joystick.release"}));
    std::ostringstream replayed;
    EXPECT_EQ(runScenarioFile(o.record, replayed, err), 0) << replayed.str();
    // The error_code overload keeps a failed cleanup from throwing out of the test.
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace rescue::desktop
