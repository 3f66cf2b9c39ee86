#pragma once
// `rescue play` in a window: the game from its first scene (or the level asked for), driven by
// mouse and keyboard, or by a scenario's steps; screenshots, input recording and a benchmark mode.
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

namespace rescue::desktop {

struct PlayOptions {
    std::string variant;  // "animals" or "civilians"; empty: animals
    std::optional<int> level;
    std::optional<int> vehicle;
    std::string script;      // a scenario whose steps drive the window instead of the player
    std::string screenshot;  // a PNG written after `frames` frames, then the window closes
    long long frames = 1;
    std::string record;         // the input of the session written here as a scenario file
    long long benchFrames = 0;  // frames to time, then print their percentiles and close
    double maxFrameTime = 0.1;  // a longer stall counts as this much game time
    // Free play from this scenario's set-up (scenes, start, session, progress) without its
    // steps, in place of the game's first scene.
    std::string setUp;
    std::string dataDir;  // the persistent data folder; empty: the default
    int width = 1280, height = 720;
    // Called before each frame's events are read, with the frame number (tests push events).
    std::function<void(long long frame)> beforeEvents;
};

// Whether this machine has a display a window can open on.
bool displayAvailable();

// Runs the window until it is closed, the game quits, or the script, screenshot or benchmark is
// done. Exit code: 0; 1 when a script's expectation failed or a file cannot be written; 2 when
// the script is malformed; kNoWindow when no window could open (the error is written).
inline constexpr int kNoWindow = 3;
int play(const PlayOptions& options, std::ostream& out, std::ostream& err);

}  // namespace rescue::desktop
