#pragma once
// The window's input as scenario actions: keys, the keyboard axes, mouse axes and wheel, the
// pointer, taps on buttons, presses and releases of hold controls, joystick drags and slider
// drags. Each becomes a step ({"key": ...}, {"click": "#id"}, {"call": "#pad/Joystick.setInput"},
// ...) applied in phase 1 of the next frame exactly as `rescue run` applies it, and kept when
// recording, so a recording replays headless to the same outcome.
//
// This is the one place that knows how the window reaches the runtime's input.
#include <set>
#include <string>
#include <vector>

#include "desktop/ui_layer.h"
#include "desktop/window.h"
#include "runtime/codec.h"

union SDL_Event;

namespace rescue {
class ScenarioDriver;
}

namespace rescue::desktop {

class InputAdapter {
  public:
    InputAdapter(World& world, UiLayer& ui) : world_(world), ui_(ui) {}

    // One window event, in the letterboxed screen.
    void handle(const SDL_Event& event, const Letterbox& box);
    // Called in phase 1 of frame `frame`: turns what came in since the last frame into steps
    // and applies them through `driver`.
    void applyDue(ScenarioDriver& driver, long long frame);

    // Steps applied so far, with their frame numbers, when recording.
    bool recording = false;
    const std::vector<Json>& recorded() const { return recorded_; }

    // How a scenario names the object: "#id" in the active scene's file, else its path.
    std::string selector(const GameObject& object) const;

    // The ad service sends a notification ("rewardedVideoLoaded", "rewardReceived").
    void notifyAds(const std::string& notification) { queue({{"ads", notification}}); }

    vec2 pointer() const { return pointer_; }
    bool pointerHeld() const { return held_; }

  private:
    void queue(Json step) { queued_.push_back(std::move(step)); }
    void pressAt(vec2 p);
    // Lets the pointer go; `tap`: over the control it went down on, that is a tap.
    void releasePointer(bool tap);
    void dragTo(vec2 p);
    // The keyboard's stick `k` onto every shown joystick of other axes than the keyboard's own.
    void steerShownJoysticks(vec2 k);

    World& world_;
    UiLayer& ui_;
    std::vector<Json> queued_, recorded_;
    vec2 pointer_{0}, sentPointer_{-1};
    bool held_ = false;
    UiTarget pressed_;
    float mouseDx_ = 0, mouseDy_ = 0, wheel_ = 0;
    float sentAxes_[5] = {0, 0, 0, 0, 0};  // Horizontal, Vertical, Mouse X, Mouse Y, wheel
    bool axisKeys_[8] = {};                // left right down up, then A D S W
    vec2 keyStick_{0};                     // what the keys last gave the shown joysticks
    std::set<std::string> heldKeys_;
};

}  // namespace rescue::desktop
