#pragma once
// Helpers shared by the sources of the path module; not part of its API.
#include <string>
#include <string_view>

#include "runtime/scenario/paths.h"

namespace rescue::pathdetail {

// A binding's "GameObject" pseudo-component: its one method is SetActive(bool).
inline constexpr std::string_view kGameObjectType = "GameObject";

bool allDigits(std::string_view s);
// Sets `error` (when given) and returns false.
bool fail(std::string* error, std::string message);
// The k-th live component whose registered type name is `type`, or nullptr.
Component* nthComponent(GameObject& object, const std::string& type, int index);
std::string missingObject(const ObjectSelector& selector);
std::string missingComponent(const ObjectSelector& selector, const std::string& type, int index);

}  // namespace rescue::pathdetail
