/*
 * Opens the window with its OpenGL context and ImGui, frames the drawing, and maps between window
 * and reference coordinates. The constructor works in stages and stops at the first failure,
 * leaving a message in error_; the destructor takes down only the window, context and ImGui parts
 * that were reached. A frame runs from beginFrame() through the drawing to endFrame(), with box()
 * measured anew each time so that resizing needs no handling of its own.
 */
#include "desktop/window.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "desktop/gl.h"

namespace rescue::desktop {

// In a 1920 x 1080 window the scale is 1.5, so (100, 620) becomes (150, 150).
vec2 Letterbox::toWindow(vec2 r) const { return {x + r.x * scale, y + (720.0f - r.y) * scale}; }

vec2 Letterbox::toReference(vec2 w) const {
    return {(w.x - x) / scale, 720.0f - (w.y - y) / scale};
}

Letterbox letterbox(int width, int height) {
    Letterbox b;
    b.windowWidth = width;
    b.windowHeight = height;
    // The smaller ratio makes both sides fit: 1280 x 1024 gives scale 1 and bars of 152 pixels
    // above and below. The lower bound keeps toReference() from dividing by zero when the window
    // has no size.
    b.scale = std::max(1e-3f, std::min(width / 1280.0f, height / 720.0f));
    b.x = (width - 1280.0f * b.scale) / 2;
    b.y = (height - 720.0f * b.scale) / 2;
    return b;
}

namespace {

// A font that scales well when it is there; ImGui's own otherwise.
void loadFont() {
    ImGuiIO& io = ImGui::GetIO();
    for (const char* file : {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                             "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
        std::error_code ec;
        // The file is looked for first because ImGui may assert on a font it cannot open. The
        // first font that loads wins.
        if (std::filesystem::exists(file, ec) && io.Fonts->AddFontFromFileTTF(file, 32.0f)) return;
    }
    io.Fonts->AddFontDefault();
}

}  // namespace

Window::Window(const WindowSettings& s) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        error_ = std::string("cannot start SDL video: ") + SDL_GetError();
        return;
    }
    // SDL falls back to drawing off screen when no display answers: nobody would see that
    // window, so it counts as none unless asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // An off-screen driver is accepted when the variable is set and not empty, which lets runs
    // without a display go on.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy" || driver == "evdev") && !(asked && *asked)) {
        error_ = "no display to open a window on (SDL's video driver is '" + driver + "')";
        return;
    }
    // These attributes only affect windows and contexts created afterwards, so they have to come
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= s.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               s.width, s.height, flags);
    if (!window_) {
        error_ = std::string("cannot open a window: ") + SDL_GetError();
        return;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error_ = std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError();
        return;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // The swap interval belongs to the current context, so this has to follow SDL_GL_MakeCurrent.
    SDL_GL_SetSwapInterval(s.vsync ? 1 : 0);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    // Keeps ImGui from writing its layout file into the working directory.
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::StyleColorsDark();
    loadFont();
    ImGui_ImplSDL2_InitForOpenGL(window_, context_);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    imgui_ = true;
}

// ImGui's renderer deletes its OpenGL objects on shutdown, so it goes while the context still
// exists; the context goes before its window.
Window::~Window() {
    if (imgui_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER);
}

Letterbox Window::box() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return letterbox(w, h);
}

Letterbox Window::pointerBox() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return letterbox(w, h);
}

void Window::beginFrame() {
    const Letterbox b = box();
    glViewport(0, 0, b.windowWidth, b.windowHeight);
    // glClear obeys the scissor test; left on, it would clear only part of the window.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Both backends go before ImGui::NewFrame(), which relies on the display size and input they
    // supply.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

void Window::endFrame(bool present) {
    ImGui::Render();
    const Letterbox b = box();
    // Set again because drawing since beginFrame() may have changed the viewport.
    glViewport(0, 0, b.windowWidth, b.windowHeight);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    if (present) SDL_GL_SwapWindow(window_);
}

// Reads the back buffer, whose content is undefined after a swap, so the frame should be ended
// with present = false first.
bool Window::screenshot(const std::string& file) {
    const Letterbox b = box();
    const int w = b.windowWidth, h = b.windowHeight;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * h * 3);
    // Rows are packed without padding. At the default alignment of 4, a width of 1281 would give
    // rows of 3844 bytes instead of 3843 and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL returns the bottom row first, PNG stores the top one first. The setting is global to
    // stb_image_write.
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(file.c_str(), w, h, 3, pixels.data(), w * 3)) {
        error_ = "cannot write " + file;
        return false;
    }
    return true;
}

void Window::processEvent(const SDL_Event& event) { ImGui_ImplSDL2_ProcessEvent(&event); }

}  // namespace rescue::desktop
