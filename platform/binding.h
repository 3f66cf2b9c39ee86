#pragma once
// A method bound by name from a scene control (Button.onClick, PointerEvents.onDown/onUp):
//   {"target": {"ref": "id"}, "component": "Type", "method": "Name", "arg": value}
// `arg` is optional: a number, a text, a boolean or {"ref": id}. The component "GameObject" with
// the method "SetActive" (boolean) shows or hides the target object itself.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/object.h"

namespace rescue {

// A name a binding calls by. Each new text gets a new stamp (copies keep it), so a binding tells
// whether its names changed since its last call by two integer compares, not by reading them.
class BindingName {
  public:
    BindingName() = default;
    BindingName(std::string text) : text_(std::move(text)), stamp_(newStamp()) {}
    BindingName(const char* text) : BindingName(std::string(text)) {}
    BindingName(const BindingName&) = default;
    BindingName& operator=(const BindingName&) = default;
    // The moved-from name is left empty, with the stamp of the empty default.
    BindingName(BindingName&& o) noexcept
        : text_(std::move(o.text_)), stamp_(std::exchange(o.stamp_, 0)) {
        o.text_.clear();
    }
    BindingName& operator=(BindingName&& o) noexcept {
        if (this != &o) {
            text_ = std::move(o.text_);
            stamp_ = std::exchange(o.stamp_, 0);
            o.text_.clear();
        }
        return *this;
    }
    BindingName& operator=(std::string text) {
        text_ = std::move(text);
        stamp_ = newStamp();
        return *this;
    }
    BindingName& operator=(const char* text) { return *this = std::string(text); }

    const std::string& str() const { return text_; }
    operator const std::string&() const { return text_; }
    const char* c_str() const { return text_.c_str(); }
    bool empty() const { return text_.empty(); }
    std::size_t size() const { return text_.size(); }
    // Equal stamps mean equal texts.
    std::uint64_t stamp() const { return stamp_; }

    friend bool operator==(const BindingName& a, const BindingName& b) {
        return a.stamp_ == b.stamp_ || a.text_ == b.text_;
    }
    friend bool operator==(const BindingName& a, const std::string& b) { return a.text_ == b; }
    friend bool operator==(const BindingName& a, std::string_view b) { return a.text_ == b; }
    friend bool operator==(const BindingName& a, const char* b) { return a.text_ == b; }
    friend std::string operator+(const BindingName& a, std::string_view b) {
        return a.text_ + std::string(b);
    }
    friend std::string operator+(std::string_view a, const BindingName& b) {
        return std::string(a) + b.text_;
    }

  private:
    static std::uint64_t newStamp();
    std::string text_;
    std::uint64_t stamp_ = 0;  // 0: the empty text
};

struct Binding {
    Binding() = default;
    Binding(Ref<GameObject> target, std::string component, std::string method, Arg arg = {})
        : target(std::move(target)),
          component(std::move(component)),
          method(std::move(method)),
          arg(std::move(arg)) {}

    Ref<GameObject> target;
    BindingName component;
    BindingName method;
    Arg arg;

    // Calls the method on the target's first live component of the named type. Throws
    // MissingReference when the target is gone and ArgumentError when the component or method is
    // missing or the argument does not fit; the caller's guard logs it.
    void invoke() const;

    // What the last call found, used again while that component lives on the target and the
    // names keep the stamps they had then: a later call costs no lookup.
    mutable Ref<Component> found;
    mutable const MethodInfo* foundMethod = nullptr;
    mutable std::uint64_t foundComponentStamp = 0;
    mutable std::uint64_t foundMethodStamp = 0;
    mutable bool foundTakesArg = false;
};

// The problem with calling `method` of `component` on `target` with `arg`, or "" when it fits.
// Loading a scene reports these, so `rescue check` names every broken binding.
std::string bindingProblem(const GameObject& target, const std::string& component,
                           const std::string& method, const Arg& arg);

template <>
struct ValueTraits<Binding> {
    static ValueType make() {
        return detail::basicValueType<Binding>(ValueType::Kind::Binding,
                                               [] { return std::string("binding"); });
    }
};

}  // namespace rescue
