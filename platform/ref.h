#pragma once
// References to scene objects and components, and the checked list the game uses.
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace rescue {

// Thrown when an empty or destroyed reference is used.
class MissingReference : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Thrown when a list index is past its end.
class OutOfRange : public std::out_of_range {
  public:
    using std::out_of_range::out_of_range;
};

// Shared liveness flag of an object or component; references keep it, the owner clears it.
struct Life {
    bool alive = true;
};

// A reference to an object, transform or component. Empty when unset or when its target is
// destroyed; using an empty reference throws MissingReference.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target), life_(target ? target->life() : nullptr) {}
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : ptr_(other.tryGet()), life_(ptr_ ? ptr_->life() : nullptr) {}

    explicit operator bool() const noexcept { return ptr_ && life_->alive; }
    T* tryGet() const noexcept { return *this ? ptr_ : nullptr; }
    T& get() const {
        if (!*this)
            throw MissingReference(ptr_ ? "reference to a destroyed object" : "empty reference");
        return *ptr_;
    }
    T* operator->() const { return &get(); }
    T& operator*() const { return get(); }

    // Equal when both point to the same live target, or both are empty.
    friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.tryGet() == b.tryGet(); }
    friend bool operator==(const Ref& a, const T* b) noexcept { return a.tryGet() == b; }

  private:
    T* ptr_ = nullptr;
    std::shared_ptr<const Life> life_;
};

// A vector whose operator[] is checked: an index past the end throws OutOfRange.
template <class T>
class List : public std::vector<T> {
  public:
    using std::vector<T>::vector;
    using size_type = typename std::vector<T>::size_type;

    // Indexed as count() counts, with int: a negative index is out of range too.
    T& operator[](int i) { return std::vector<T>::operator[](check(i)); }
    const T& operator[](int i) const { return std::vector<T>::operator[](check(i)); }
    int count() const noexcept { return static_cast<int>(this->size()); }

  private:
    size_type check(int i) const {
        if (i < 0 || static_cast<size_type>(i) >= this->size())
            throw OutOfRange("index " + std::to_string(i) + " is out of range for a list of " +
                             std::to_string(this->size()));
        return static_cast<size_type>(i);
    }
};

}  // namespace rescue
