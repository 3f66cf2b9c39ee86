#pragma once
// The one reader of JSON that comes from outside the program (scenes, templates, scenarios, the
// progress and preference files): nesting and size are limited before any value is built, and
// every error names the file, line and column.
#include <cstddef>
#include <string>
#include <string_view>

#include "runtime/codec.h"

namespace rescue {

struct JsonLimits {
    std::size_t maxBytes = 64u << 20;
    // Arrays and objects nested deeper than this are refused while parsing.
    std::size_t maxDepth = 512;
};

// Parses `text`, read from `file` (a name for messages). On failure returns false, leaves `out`
// null and sets `error` to "FILE: line L, column C: MESSAGE" (or "FILE: MESSAGE").
bool readJson(std::string_view text, const std::string& file, Json& out, std::string& error,
              const JsonLimits& limits = {});

// Reads and parses the file at `path`; a file that cannot be read is an error too.
bool readJsonFile(const std::string& path, Json& out, std::string& error,
                  const JsonLimits& limits = {});

// "line L, column C" of the byte at `offset` of `text` (both from 1).
std::string textPlace(std::string_view text, std::size_t offset);

}  // namespace rescue
