#pragma once
// The persistent data folder, the preference store, the JSON record serializer and SHA-256.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/reflect.h"

namespace rescue {

namespace Storage {
// The app's persistent data folder.
std::string dataPath();
std::string combine(std::string_view folder, std::string_view name);
bool exists(const std::string& path);
// The whole file's text, or nullopt when it cannot be read.
std::optional<std::string> readText(const std::string& path);
// Writes the whole file; on failure returns false and sets `error` to the reason.
bool writeText(const std::string& path, std::string_view text, std::string* error = nullptr);
// Writes a temporary file beside `path`, flushes it to disk, renames it over `path` and flushes
// the folder: a crash leaves the old or the new file whole.
bool writeTextAtomic(const std::string& path, std::string_view text, std::string* error = nullptr);
// Removes a file; false, with `error` set, when there is one that cannot be removed.
bool remove(const std::string& path, std::string* error = nullptr);
bool rename(const std::string& from, const std::string& to, std::string* error = nullptr);
// For tests, in the current world: while on, writeTextAtomic stops after the temporary file is
// written and flushed, as a crash before the rename would, and returns false.
void simulateCrashBeforeRename(bool on);
}  // namespace Storage

// Key-value preferences, kept as a file in the data folder.
namespace Prefs {
bool hasKey(std::string_view key);
int getInt(std::string_view key, int fallback = 0);
float getFloat(std::string_view key, float fallback = 0);
std::string getString(std::string_view key, std::string_view fallback = "");
void setInt(std::string_view key, int value);
void setFloat(std::string_view key, float value);
void setString(std::string_view key, std::string_view value);
void deleteKey(std::string_view key);
void save();
}  // namespace Prefs

std::array<std::uint8_t, 32> sha256(std::string_view bytes);
// Lower-case hex of the SHA-256 of `bytes`.
std::string sha256Hex(std::string_view bytes);

// Pretty-printed JSON of a record, members in declaration order.
template <class T>
std::string toJsonText(const T& record) {
    return Codec<T>::encode(record, EncodeContext{}).dump(4);
}

class TextDecodeContext : public DecodeContext {
  public:
    void reference(const Json&, std::function<std::string(GameObject&)>) override {
        error("references cannot be read from text");
    }
};

// Parses outside JSON text (nesting and size limited). False, with `error` set, when it is not
// JSON.
bool parseJsonText(std::string_view text, Json& out, std::string* error = nullptr);

// Fills `record` from JSON text; members missing from the text keep their values. Returns false
// (leaving `error` set) when the text is not JSON or a member has the wrong type.
template <class T>
bool fromJsonText(std::string_view text, T& record, std::string* error = nullptr) {
    Json j;
    if (!parseJsonText(text, j, error)) return false;
    TextDecodeContext cx;
    Codec<T>::decode(j, record, cx);
    if (!cx.errors.empty()) {
        if (error) *error = cx.errors.front();
        return false;
    }
    return true;
}

}  // namespace rescue
