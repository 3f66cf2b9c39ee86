#pragma once
// The SDL2 window with its OpenGL 3.3 core context and Dear ImGui, and the letterboxed area the
// 1280x720 reference screen is drawn in.
#include <string>

#include "platform/math.h"

struct SDL_Window;
union SDL_Event;

namespace rescue::desktop {

// Where the reference screen sits in a window: scaled to fit, centred, aspect kept.
struct Letterbox {
    float x = 0, y = 0;  // top-left corner in window pixels (y down)
    float scale = 1;     // window pixels per reference pixel
    int windowWidth = 0, windowHeight = 0;

    // A reference point (origin bottom left, y up) in window pixels (origin top left, y down).
    vec2 toWindow(vec2 reference) const;
    // A window point in the reference screen.
    vec2 toReference(vec2 window) const;
};
Letterbox letterbox(int windowWidth, int windowHeight);

struct WindowSettings {
    int width = 1280;
    int height = 720;
    bool vsync = true;
    bool visible = true;
    std::string title = "Rescue";
};

class Window {
  public:
    // Opens it; ok() tells whether it worked, error() why not.
    explicit Window(const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool ok() const { return window_ != nullptr && context_ != nullptr; }
    const std::string& error() const { return error_; }
    // The letterbox in drawing pixels, and in the points mouse events come in (they differ on
    // high-density screens).
    Letterbox box() const;
    Letterbox pointerBox() const;

    // Starts a frame of drawing: clears the window, begins the ImGui frame.
    void beginFrame();
    // Draws ImGui's lists and shows the frame.
    void endFrame(bool present = true);
    // The back buffer as a PNG file; false with error() set when it cannot be written.
    bool screenshot(const std::string& file);
    // Hands an event to ImGui (its mouse and keyboard state).
    void processEvent(const SDL_Event& event);
    SDL_Window* handle() const { return window_; }

  private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool imgui_ = false;
    std::string error_;
};

}  // namespace rescue::desktop
