/*
 * Runs UI callbacks and decides whether a touch may reach an element. tapButton and pressPointer
 * check the component's own state, ask acceptsTouches about the control groups on the object and
 * its ancestors (a release skips that question), then run the callbacks. Image and Slider bring
 * their numbers into range when read as well as when set, because reflection can write fields
 * without going through the setters.
 */
#include "platform/ui.h"

#include <algorithm>

#include "runtime/world.h"

namespace rescue {

namespace {

void runBindings(const Component& owner, const List<Binding>& bindings, const char* callback) {
    World& world = World::current();
    // A binding may change the list (a handler that rewires the button); walk a copy.
    const List<Binding> calls = bindings;
    for (const Binding& b : calls) world.guard(&owner, callback, [&] { b.invoke(); });
}

template <class T>
void reflectRect(TypeBuilder<T>& t) {
    t.field("rect", &UiElement::rect);
}

// Calls f on every enabled ControlGroup of `object` and its ancestors until f returns false.
template <class F>
bool everyGroup(const GameObject& object, F f) {
    // The walk starts at the object itself, so its own groups count too. With no enabled group on
    // the path the result is true.
    for (const Transform* t = &object.transform(); t; t = t->parent())
        for (ControlGroup* g : t->gameObject().getComponents<ControlGroup>())
            if (g->enabled() && !f(*g)) return false;
    return true;
}

}  // namespace

// Tests neither interactable nor the groups; tapButton does that first. Bindings run before
// listeners.
void Button::click() {
    runBindings(*this, onClick, "onClick");
    World& world = World::current();
    // A listener may add another; those run from the next click on.
    const std::vector<Listener> calls = listeners_;
    // The copy also holds the owner's life mark, so a listener whose owner died, even through an
    // earlier callback of this click, is skipped.
    for (const Listener& l : calls)
        if (l.ownerLife->alive) world.guard(l.owner, "onClick", l.call);
}

void Button::addListener(const Component& owner, std::function<void()> listener) {
    listeners_.push_back({&owner, owner.life(), std::move(listener)});
}

void Button::reflect(TypeBuilder<Button>& t) {
    reflectRect(t);
    t.field("interactable", &Button::interactable).field("onClick", &Button::onClick);
}

void PointerEvents::run(const List<Binding>& bindings, const char* callback) {
    runBindings(*this, bindings, callback);
}

void PointerEvents::reflect(TypeBuilder<PointerEvents>& t) {
    reflectRect(t);
    t.field("onDown", &PointerEvents::onDown).field("onUp", &PointerEvents::onUp);
}

// Clamped again on reading: reflect exposes fillAmount_ itself, so a loaded 1.5 has not passed
// through setFillAmount.
float Image::fillAmount() const { return std::clamp(fillAmount_, 0.0f, 1.0f); }

void Image::setFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

void Image::reflect(TypeBuilder<Image>& t) {
    reflectRect(t);
    t.field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("fillAmount", &Image::fillAmount_);
}

float Slider::value() const {
    // std::clamp needs a low bound that is not above the high one. Sorting the limits first lets a
    // slider run from 10 down to 0.
    return std::clamp(value_, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
}

void Slider::setValue(float v) {
    value_ = v;
    value_ = value();
}

void Slider::setMinValue(float v) {
    minValue_ = v;
    // Fits the stored value to the new limit for good: 3 in a range of 0 to 10 becomes 5 when the
    // minimum rises to 5, and stays 5 if the minimum drops back.
    setValue(value_);
}

void Slider::setMaxValue(float v) {
    maxValue_ = v;
    setValue(value_);
}

float Slider::normalizedValue() const {
    // Equal limits would divide by zero below.
    if (minValue_ == maxValue_) return 0;
    // Works for a reversed range too: from 10 to 0, a value of 2.5 gives -7.5 / -10 = 0.75.
    return (value() - minValue_) / (maxValue_ - minValue_);
}

void Slider::reflect(TypeBuilder<Slider>& t) {
    reflectRect(t);
    t.property("value", &Slider::value, &Slider::setRawValue)
        .field("minValue", &Slider::minValue_)
        .field("maxValue", &Slider::maxValue_);
}

void TextLabel::reflect(TypeBuilder<TextLabel>& t) {
    reflectRect(t);
    t.field("text", &TextLabel::text).field("color", &TextLabel::color);
}

void ControlGroup::reflect(TypeBuilder<ControlGroup>& t) {
    reflectRect(t);
    t.field("alpha", &ControlGroup::alpha)
        .field("interactable", &ControlGroup::interactable)
        .field("blocksTouches", &ControlGroup::blocksTouches);
}

RESCUE_REGISTER(Button);
RESCUE_REGISTER(PointerEvents);
RESCUE_REGISTER(Image);
RESCUE_REGISTER(Slider);
RESCUE_REGISTER(TextLabel);
RESCUE_REGISTER(ControlGroup);

bool acceptsTouches(const GameObject& object) {
    return everyGroup(object,
                      [](const ControlGroup& g) { return g.interactable && g.blocksTouches; });
}

float groupAlpha(const GameObject& object) {
    float alpha = 1;
    everyGroup(object, [&](const ControlGroup& g) {
        // Nested groups multiply: 0.5 inside 0.5 gives 0.25. The callback returns true so that the
        // walk goes on to the root.
        alpha *= std::clamp(g.alpha, 0.0f, 1.0f);
        return true;
    });
    return alpha;
}

bool tapButton(GameObject& object) {
    auto* button = object.getComponent<Button>();
    if (!button || !button->isActiveAndEnabled() || !button->interactable ||
        !acceptsTouches(object))
        return false;
    button->click();
    return true;
}

bool pressPointer(GameObject& object, bool down) {
    PointerEvents* events = nullptr;
    for (PointerEvents* e : object.getComponents<PointerEvents>())
        if (e->enabled()) {
            events = e;
            break;
        }
    if (!events || !object.activeInHierarchy()) return false;
    if (down) {
        if (!acceptsTouches(object)) return false;
        events->pointerDown();
    } else {
        // The groups are not asked on release, so an element pressed before its group was locked
        // still gets its pointerUp.
        events->pointerUp();
    }
    return true;
}

}  // namespace rescue
