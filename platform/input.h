#pragma once
// Input: named axes (keyboard, joysticks, virtual input), keys, the primary pointer.
#include <string_view>

#include "platform/math.h"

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
