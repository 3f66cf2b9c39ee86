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

// The record serialiser. Records are structs with static reflect(Fields<T>&); their text is
// pretty-printed JSON (4 spaces), members in declaration order. The game reads and writes record
// texts only through these: the JSON itself stays in the runtime.
enum class RecordRead {
    Read,         // every member present was read
    NotJson,      // not JSON text (or nested too deeply to read)
    NotAnObject,  // JSON, but not an object of members
    BadMembers,   // an object; members of the wrong type were left as they were
};
std::string recordText(const ValueType& type, const void* record);
// Fills the record from the text; members missing from it keep their values. `error` gets the
// first problem when the result is not Read.
RecordRead readRecordText(std::string_view text, const ValueType& type, void* record,
                          std::string* error = nullptr);

template <class T>
std::string toJsonText(const T& record) {
    return recordText(valueTypeOf<T>(), &record);
}
// Whether the whole text was read into the record.
template <class T>
bool fromJsonText(std::string_view text, T& record, std::string* error = nullptr) {
    return readRecordText(text, valueTypeOf<T>(), &record, error) == RecordRead::Read;
}

}  // namespace rescue
