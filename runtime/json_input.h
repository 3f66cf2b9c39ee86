#pragma once
// The one reader of JSON that comes from outside the program (scenes, templates, scenarios, the
// progress and preference files): nesting and size are limited before any value is built, and
// every error names the file, line and column.
#include <cstddef>
#include <cstdint>
#include <memory>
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

// A value of a JsonDocument, read in place: nothing is built or copied. The default one is
// absent (what find() returns for a missing member). Valid while its document lives.
class JsonView {
  public:
    JsonView() = default;
    bool exists() const { return doc_ != nullptr; }
    // The kind as nlohmann's (null for an absent value), for messages.
    Json::value_t type() const;
    bool is_null() const { return type() == Json::value_t::null; }
    bool is_boolean() const { return type() == Json::value_t::boolean; }
    bool is_string() const { return type() == Json::value_t::string; }
    bool is_array() const { return type() == Json::value_t::array; }
    bool is_object() const { return type() == Json::value_t::object; }
    bool is_number() const;
    bool is_number_integer() const;  // signed or unsigned, as nlohmann says
    bool is_number_unsigned() const;
    bool is_number_float() const { return type() == Json::value_t::number_float; }

    bool boolean() const;
    double number() const;           // any number
    std::int64_t integer() const;    // an integer that int64 holds
    std::uint64_t uinteger() const;  // an unsigned integer
    std::string_view text() const;
    // Items of an array or members of an object.
    std::size_t size() const;
    // The member `key` of an object: the absent view when there is none.
    JsonView find(std::string_view key) const;
    // The value as nlohmann's, for texts of messages and for copies.
    Json toJson() const;

    class ItemIterator;
    class MemberIterator;
    struct Member;
    struct Items {
        const JsonView* array;
        ItemIterator begin() const;
        ItemIterator end() const;
    };
    struct Members {
        const JsonView* object;
        MemberIterator begin() const;
        MemberIterator end() const;
    };
    // Empty ranges for other kinds.
    Items items() const { return {this}; }
    Members members() const { return {this}; }

    // Its place: the document's tape and the index of the value on it.
    JsonView(const void* document, std::size_t at) : doc_(document), at_(at) {}
    const void* document() const { return doc_; }
    std::size_t at() const { return at_; }

    friend bool operator==(const JsonView&, const JsonView&) = default;

  private:
    const void* doc_ = nullptr;
    std::size_t at_ = 0;
};

struct JsonView::Member {
    std::string_view key;
    JsonView value;
};

class JsonView::ItemIterator {
  public:
    ItemIterator(const void* document, std::size_t at) : doc_(document), at_(at) {}
    JsonView operator*() const { return {doc_, at_}; }
    ItemIterator& operator++();
    bool operator==(const ItemIterator& o) const { return at_ == o.at_; }

  private:
    const void* doc_;
    std::size_t at_;
};

class JsonView::MemberIterator {
  public:
    MemberIterator(const void* document, std::size_t at) : doc_(document), at_(at) {}
    Member operator*() const;
    MemberIterator& operator++();
    bool operator==(const MemberIterator& o) const { return at_ == o.at_; }

  private:
    const void* doc_;
    std::size_t at_;  // the key's place
};

// A JSON text parsed flat (simdjson: one tape of values, the texts in one buffer) for the scene
// loader: scene and template files. Accepts and refuses exactly what readJson does, with the same
// messages; a repeated key keeps its first place and takes the last value there too.
class JsonDocument {
  public:
    JsonDocument();
    ~JsonDocument();
    JsonDocument(JsonDocument&&) noexcept;
    JsonDocument& operator=(JsonDocument&&) noexcept;
    JsonView root() const;

    struct Impl;
    Impl& impl() { return *impl_; }

  private:
    std::unique_ptr<Impl> impl_;
};

bool readJsonDocument(std::string_view text, const std::string& file, JsonDocument& out,
                      std::string& error, const JsonLimits& limits = {});
bool readJsonDocumentFile(const std::string& path, JsonDocument& out, std::string& error,
                          const JsonLimits& limits = {});
// The same value as a document (inline scenes, tests).
JsonDocument toDocument(const Json& value);

}  // namespace rescue
