#pragma once
// Input: named axes (keyboard, joysticks, virtual input), keys, the primary pointer.
#include <string_view>

#include "platform/math.h"

namespace rescue {

// Where input comes from: the headless runtime's scripted state, or the window's devices. Each
// world holds one back end; the Input functions below read the current world's. Scenarios and
// the window feed it through the set and add calls.
class InputService {
  public:
    virtual ~InputService() = default;

    // 0 for an axis nothing has fed.
    virtual float axis(std::string_view name) const = 0;
    virtual void setAxis(std::string_view name, float value) = 0;

    // Held, went down this frame, went up this frame. Every key the back end knows, the Back key
    // included: Input:: hides it where the device has none.
    virtual bool key(std::string_view name) const = 0;
    virtual bool keyDown(std::string_view name) const = 0;
    virtual bool keyUp(std::string_view name) const = 0;
    // The key went down (true) or up (false) in the current frame.
    virtual void setKey(std::string_view name, bool down) = 0;

    virtual vec2 pointerPosition() const = 0;
    virtual void setPointerPosition(vec2 position) = 0;
    // The wheel's movement in the current frame; fed by addScroll.
    virtual float scrollDelta() const = 0;
    virtual void addScroll(float delta) = 0;

    virtual bool hasBackKey() const = 0;
};

}  // namespace rescue

namespace rescue::Input {

// Value of a named axis ("Horizontal", "Vertical", "HeliHorizontal", "Turn", "Mouse X", ...);
// 0 when nothing feeds it.
float axis(std::string_view name);
// Feeds an axis (on-screen joysticks and virtual input do this); it holds until changed.
void setAxis(std::string_view name, float value);

// Keys by name ("K", "LeftShift", "Back", "Mouse0", ...): held, went down or up this frame.
bool key(std::string_view name);
bool keyDown(std::string_view name);
bool keyUp(std::string_view name);
bool mouseButton(int button);
bool mouseButtonDown(int button);
bool mouseButtonUp(int button);

// Primary pointer position in screen pixels (1280x720 reference screen).
vec2 pointerPosition();
// The scroll wheel's movement this frame.
float scrollDelta();

// Whether this device has a Back key (the android profile).
bool hasBackKey();

}  // namespace rescue::Input
