#pragma once
// The UI components drawn with Dear ImGui at their rects of the 1280x720 reference screen, in
// object order (later objects on top): images (colour, or content/sprites/NAME.png), fill amounts,
// text labels, sliders, buttons, hold controls, joysticks, with the alpha of the control groups
// above them; then the minimap around its follow target.
#include <map>
#include <string>

#include "desktop/window.h"

namespace rescue {
class GameObject;
class World;
}  // namespace rescue

namespace rescue::desktop {

// What a pointer press lands on: the topmost control under it that takes touches.
struct UiTarget {
    enum class Kind { None, Button, Hold, Joystick, Slider };
    Kind kind = Kind::None;
    GameObject* object = nullptr;
};

class UiLayer {
  public:
    explicit UiLayer(std::string contentDir);
    ~UiLayer();
    UiLayer(const UiLayer&) = delete;
    UiLayer& operator=(const UiLayer&) = delete;

    void draw(World& world, const Letterbox& box, vec2 pointer, bool pointerHeld);
    UiTarget hit(World& world, vec2 reference) const;

  private:
    unsigned texture(const std::string& sprite);
    std::string contentDir_;
    std::map<std::string, unsigned, std::less<>> textures_;  // 0: no such file
};

}  // namespace rescue::desktop
