#pragma once
// The window lives in a program of its own beside `rescue` (rescue-window), so that the headless
// commands start without loading SDL2, OpenGL and the libraries they bring. `rescue play`
// hands over to it when a window is wanted.

namespace rescue::app {

// Whether this machine has a display a window can open on (DISPLAY or WAYLAND_DISPLAY set).
bool displayAvailable();

// Replaces this process with the program `name` found in this program's folder, with the same
// arguments. Returns only when that fails (the reason is written to stderr).
void runWindowProgram(const char* name, char** argv);

}  // namespace rescue::app
