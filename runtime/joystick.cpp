/*
 * Turns a touch point or a scripted pair into a vector within the unit circle and feeds it to two
 * named input axes until released.
 */
#include "platform/joystick.h"

#include <algorithm>

#include "platform/input.h"

namespace rescue {

void Joystick::reflect(TypeBuilder<Joystick>& t) {
    t.method("setInput", &Joystick::setInput)
        .method("release", &Joystick::release)
        .field("horizontalAxis", &Joystick::horizontalAxis)
        .field("verticalAxis", &Joystick::verticalAxis)
        .field("rect", &Joystick::rect);
}

RESCUE_REGISTER(Joystick);

void Joystick::setInput(float x, float y) {
    if (!isActiveAndEnabled()) return;
    vec2 v{std::clamp(x, -1.0f, 1.0f), std::clamp(y, -1.0f, 1.0f)};
    // Clamping alone lets corners through: (1, 1) has length 1.41 and becomes about (0.71, 0.71).
    if (const float len = glm::length(v); len > 1) v /= len;
    value_ = v;
    held_ = true;
    Input::setAxis(horizontalAxis, v.x);
    Input::setAxis(verticalAxis, v.y);
}

void Joystick::touchAt(vec2 p) {
    const vec2 centre{rect.x + rect.z / 2, rect.y + rect.w / 2};
    // The shorter side sets the reach: in a 200 by 100 rect, 50 from the centre is full
    // deflection.
    const float reach = std::min(rect.z, rect.w) / 2;
    if (reach <= 0) return;
    const vec2 d = (p - centre) / reach;
    setInput(d.x, d.y);
}

bool Joystick::contains(vec2 p) const {
    return p.x >= rect.x && p.x <= rect.x + rect.z && p.y >= rect.y && p.y <= rect.y + rect.w;
}

void Joystick::release() {
    // Saved before the reset, for the test below.
    const bool wasHeld = held_;
    value_ = vec2(0);
    held_ = false;
    // Only a joystick that was feeding its axes clears them, so scripted axes are left alone.
    if (wasHeld) {
        Input::setAxis(horizontalAxis, 0);
        Input::setAxis(verticalAxis, 0);
    }
}

// Otherwise a joystick disabled while held would leave its axes deflected.
void Joystick::onDisable() { release(); }

}  // namespace rescue
