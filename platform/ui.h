#pragma once
// On-screen controls: buttons, pointer events, images, sliders, text labels and control groups.
//
// Every UI component carries `rect` = [x, y, w, h] in the 1280x720 reference screen (origin at the
// bottom left, y up, as pointer positions are). Only the window draws it; headless ignores it.
//
// Who receives a tap: an object active in the hierarchy whose control is enabled (a Button must be
// interactable too), with no enabled ControlGroup on it or above it that has `interactable` false
// or `blocksTouches` false. A group that lets touches through does not receive them itself, nor
// does anything below it; `alpha` plays no part (a transparent panel still takes taps).
#include <functional>
#include <memory>
#include <string>

#include "platform/binding.h"
#include "platform/object.h"

namespace rescue {

// Base of the UI components: the screen rectangle the window draws them in.
class UiElement : public Component {
  public:
    vec4 rect{0, 0, 0, 0};
};

class Button : public UiElement {
  public:
    bool interactable = true;
    List<Binding> onClick;

    // Runs the bindings, then the listeners, in order, each in its own error guard, whatever the
    // tap rules say.
    void click();
    // A click listener added by code: it runs on every later click while `owner` lives (errors
    // are logged against `owner`). Listeners are not saved with the scene and are never removed.
    void addListener(const Component& owner, std::function<void()> listener);
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    static void reflect(TypeBuilder<Button>& t);

  private:
    struct Listener {
        const Component* owner;
        std::shared_ptr<const Life> ownerLife;
        std::function<void()> call;
    };
    std::vector<Listener> listeners_;
};

// Pointer down and up on a control (hold-to-act buttons).
class PointerEvents : public UiElement {
  public:
    List<Binding> onDown;
    List<Binding> onUp;

    void pointerDown() { run(onDown, "onDown"); }
    void pointerUp() { run(onUp, "onUp"); }

    static void reflect(TypeBuilder<PointerEvents>& t);

  private:
    void run(const List<Binding>& bindings, const char* callback);
};

class Image : public UiElement {
  public:
    std::string sprite;
    Color color;

    // In [0, 1]; values outside are clamped.
    float fillAmount() const;
    void setFillAmount(float amount);

    void awake() override { setFillAmount(fillAmount_); }
    static void reflect(TypeBuilder<Image>& t);

  private:
    float fillAmount_ = 1;
};

// A value in [minValue, maxValue] (either way round); every change of value or range clamps it.
class Slider : public UiElement {
  public:
    float value() const;
    void setValue(float value);
    float minValue() const { return minValue_; }
    void setMinValue(float v);
    float maxValue() const { return maxValue_; }
    void setMaxValue(float v);
    // Where the value sits in the range, 0 to 1 (0 when the range is empty).
    float normalizedValue() const;

    void awake() override { setValue(value_); }
    static void reflect(TypeBuilder<Slider>& t);

  private:
    // Scene files and scenarios set the value before or after its range: read back, it is clamped.
    void setRawValue(float v) { value_ = v; }
    float value_ = 0;
    float minValue_ = 0;
    float maxValue_ = 1;
};

class TextLabel : public UiElement {
  public:
    std::string text;
    Color color;

    static void reflect(TypeBuilder<TextLabel>& t);
};

// Settings shared by everything below: transparency, interactivity and touch blocking.
class ControlGroup : public UiElement {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksTouches = true;

    static void reflect(TypeBuilder<ControlGroup>& t);
};

// Whether no enabled control group on `object` or above it refuses interaction or lets touches
// through.
bool acceptsTouches(const GameObject& object);
// The product of the alphas of the enabled control groups on `object` and above it.
float groupAlpha(const GameObject& object);

// A tap on the object's first Button: runs its bindings when the tap rules above allow it.
// Returns whether they ran.
bool tapButton(GameObject& object);
// Pointer down or up on the object's first enabled PointerEvents. Down follows the tap rules;
// up needs only an active object and an enabled component, so a control held while its panel
// is switched off still hears the release. Returns whether bindings ran.
bool pressPointer(GameObject& object, bool down);

}  // namespace rescue
