#pragma once
// On-screen joysticks: a touch control that feeds two named input axes, so the game reads it
// through Input::axis like any other axis ("HeliHorizontal"/"HeliVertical" of the touch
// joystick, "Turn"/"Move" of the virtual input, "Horizontal"/"Vertical" of the walking pad).
#include <string>

#include "platform/object.h"

namespace rescue {

class Joystick : public Component {
  public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    // Screen rectangle [x, y, w, h] in the 1280x720 reference screen (origin bottom left, y up,
    // as pointer positions are); the window hit-tests it.
    vec4 rect{0, 0, 0, 0};

    // The stick's deflection, each axis in [-1, 1], the pair clamped to the unit circle. Does
    // nothing while the joystick is disabled or hidden.
    void setInput(float x, float y);
    // A finger at a screen point: deflection from the rectangle's centre, full at half its
    // smaller side.
    void touchAt(vec2 screenPoint);
    bool contains(vec2 screenPoint) const;
    // The finger lifts: both axes back to 0.
    void release();
    vec2 value() const { return value_; }
    bool held() const { return held_; }

    // A joystick hidden while held lets go, so its axes do not stay deflected.
    void onDisable() override;

    static void reflect(TypeBuilder<Joystick>& t);

  private:
    vec2 value_{0};
    bool held_ = false;
};

}  // namespace rescue
