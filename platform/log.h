/*
 * Joins values of mixed types into one text and hands it to writeLog with a severity. The Log
 * functions differ only in that level; each goes through concat, which picks a toText overload per
 * argument at compile time. The text is built in full before writeLog runs, whatever the level.
 */
#pragma once
// The developer log. Values print as: integers in decimal, floats %.7g, booleans True/False,
// vectors (x, y, z) and rotations (x, y, z, w) with one decimal per component.
#include <concepts>
#include <string>
#include <string_view>

#include "platform/math.h"
#include "platform/ref.h"

namespace rescue {

class GameObject;
class Transform;
class Component;

enum class LogLevel { Info, Warning, Error };

void writeLog(LogLevel level, std::string text);

std::string toText(bool v);
std::string toText(float v);
std::string toText(double v);
std::string toText(long long v);
std::string toText(unsigned long long v);
std::string toText(std::string_view v);
std::string toText(vec2 v);
std::string toText(vec3 v);
std::string toText(vec4 v);
std::string toText(quat v);
std::string toText(const GameObject& v);
std::string toText(const Transform& v);
std::string toText(const Component& v);
// Without this overload a string literal would convert to bool and print as a truth value.
inline std::string toText(const char* v) { return toText(std::string_view(v)); }
inline std::string toText(const std::string& v) { return v; }
inline std::string toText(char v) { return std::string(1, v); }
// Widens by signedness, since a plain int would be ambiguous among the overloads above. An
// unsigned char 65 prints 65, while a char 65 prints A.
template <std::integral T>
requires(!std::same_as<T, bool> && !std::same_as<T, char>) std::string toText(T v) {
    if constexpr (std::is_signed_v<T>)
        return toText(static_cast<long long>(v));
    else
        return toText(static_cast<unsigned long long>(v));
}
// Enums print their number, not their name: LogLevel::Error gives 2.
template <class T>
requires std::is_enum_v<T> std::string toText(T v) { return toText(static_cast<long long>(v)); }
template <class T>
std::string toText(const Ref<T>& r) {
    // Tested before dereferencing, so an empty reference can be logged.
    return r ? toText(*r) : std::string("null");
}

template <class... A>
std::string concat(const A&... parts) {
    // Appends left to right with no separator: concat("hp ", 3, '/', 5u) gives "hp 3/5".
    std::string s;
    ((s += toText(parts)), ...);
    return s;
}

namespace Log {
template <class... A>
void info(const A&... parts) {
    writeLog(LogLevel::Info, concat(parts...));
}
template <class... A>
void warning(const A&... parts) {
    writeLog(LogLevel::Warning, concat(parts...));
}
template <class... A>
void error(const A&... parts) {
    writeLog(LogLevel::Error, concat(parts...));
}
}  // namespace Log

}  // namespace rescue
