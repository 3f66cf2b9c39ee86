#pragma once
// The one reader of JSON that comes from outside the program (scenes, templates, scenarios, the
// progress and preference files): nesting and size are limited before any value is built, and
// every error names the file, line and column.
#include <cstddef>
#include <cstdint>
#include <cstring>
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

// A parsed document as simdjson lays it out: one 64-bit word a value (its kind, a character, in
// the top byte; arrays and objects hold the index past their end and their count, texts an
// offset into `strings`, numbers their value in the next word) and the texts, each a 32-bit
// length and its bytes.
struct JsonTape {
    const std::uint64_t* words = nullptr;
    const std::uint8_t* strings = nullptr;
};

// A value of a JsonDocument, read in place: nothing is built or copied. The default one is
// absent (what find() returns for a missing member). Valid while its document lives.
class JsonView {
  public:
    JsonView() = default;
    JsonView(const JsonTape* tape, std::size_t at) : doc_(tape), at_(at) {}
    bool exists() const { return doc_ != nullptr; }
    // The kind as nlohmann's (null for an absent value), for messages.
    Json::value_t type() const {
        switch (kind()) {
            case '[':
                return Json::value_t::array;
            case '{':
                return Json::value_t::object;
            case '"':
                return Json::value_t::string;
            case 'l':
                return word(1) >> 63 ? Json::value_t::number_integer
                                     : Json::value_t::number_unsigned;
            case 'u':
                return Json::value_t::number_unsigned;
            case 'd':
                return Json::value_t::number_float;
            case 't':
            case 'f':
                return Json::value_t::boolean;
            default:
                return Json::value_t::null;
        }
    }
    bool is_null() const { return kind() == 'n' || kind() == 0; }
    bool is_boolean() const { return kind() == 't' || kind() == 'f'; }
    bool is_string() const { return kind() == '"'; }
    bool is_array() const { return kind() == '['; }
    bool is_object() const { return kind() == '{'; }
    bool is_number() const { return kind() == 'l' || kind() == 'u' || kind() == 'd'; }
    bool is_number_integer() const { return kind() == 'l' || kind() == 'u'; }  // as nlohmann's
    bool is_number_unsigned() const { return type() == Json::value_t::number_unsigned; }
    bool is_number_float() const { return kind() == 'd'; }

    bool boolean() const { return kind() == 't'; }
    double number() const;           // any number
    std::int64_t integer() const;    // an integer that int64 holds
    std::uint64_t uinteger() const;  // an unsigned integer
    std::string_view text() const {
        if (kind() != '"') return {};
        const std::uint8_t* p = doc_->strings + (word(0) & kPayload);
        std::uint32_t length;
        std::memcpy(&length, p, sizeof length);
        return {reinterpret_cast<const char*>(p + sizeof length), length};
    }
    // Items of an array or members of an object.
    std::size_t size() const;
    // The member `key` of an object: the absent view when there is none.
    JsonView find(std::string_view key) const;
    // The value as nlohmann's, for texts of messages and for copies.
    Json toJson() const;

    class ItemIterator;
    class MemberIterator;
    struct Member;
    struct Items;
    struct Members;
    // Empty ranges for other kinds.
    Items items() const;
    Members members() const;

    const JsonTape* document() const { return doc_; }
    std::size_t at() const { return at_; }
    // The index past this value.
    std::size_t after() const {
        const char k = kind();
        if (k == '[' || k == '{') return static_cast<std::uint32_t>(word(0));
        return at_ + (k == 'l' || k == 'u' || k == 'd' ? 2 : 1);
    }
    friend bool operator==(const JsonView&, const JsonView&) = default;

  private:
    static constexpr std::uint64_t kPayload = 0x00FFFFFFFFFFFFFFull;
    char kind() const { return doc_ ? static_cast<char>(doc_->words[at_] >> 56) : 0; }
    std::uint64_t word(std::size_t i) const { return doc_->words[at_ + i]; }
    // An array's or object's end: the index of its closing word.
    std::size_t closing() const { return static_cast<std::uint32_t>(word(0)) - 1u; }

    const JsonTape* doc_ = nullptr;
    std::size_t at_ = 0;
};

struct JsonView::Member {
    std::string_view key;
    JsonView value;
};

class JsonView::ItemIterator {
  public:
    ItemIterator(const JsonTape* tape, std::size_t at) : doc_(tape), at_(at) {}
    JsonView operator*() const { return {doc_, at_}; }
    ItemIterator& operator++() {
        at_ = JsonView(doc_, at_).after();
        return *this;
    }
    bool operator==(const ItemIterator& o) const { return at_ == o.at_; }

  private:
    const JsonTape* doc_;
    std::size_t at_;
};

class JsonView::MemberIterator {
  public:
    MemberIterator(const JsonTape* tape, std::size_t at) : doc_(tape), at_(at) {}
    Member operator*() const { return {JsonView(doc_, at_).text(), JsonView(doc_, at_ + 1)}; }
    MemberIterator& operator++() {
        at_ = JsonView(doc_, at_ + 1).after();
        return *this;
    }
    bool operator==(const MemberIterator& o) const { return at_ == o.at_; }

  private:
    const JsonTape* doc_;
    std::size_t at_;  // the key's place
};

struct JsonView::Items {
    JsonView array;
    ItemIterator begin() const;
    ItemIterator end() const;
};

struct JsonView::Members {
    JsonView object;
    MemberIterator begin() const;
    MemberIterator end() const;
};

inline JsonView::Items JsonView::items() const { return {*this}; }
inline JsonView::Members JsonView::members() const { return {*this}; }

inline JsonView::ItemIterator JsonView::Items::begin() const {
    return array.is_array() ? ItemIterator(array.doc_, array.at_ + 1) : ItemIterator(nullptr, 0);
}
inline JsonView::ItemIterator JsonView::Items::end() const {
    return array.is_array() ? ItemIterator(array.doc_, array.closing()) : ItemIterator(nullptr, 0);
}
inline JsonView::MemberIterator JsonView::Members::begin() const {
    return object.is_object() ? MemberIterator(object.doc_, object.at_ + 1)
                              : MemberIterator(nullptr, 0);
}
inline JsonView::MemberIterator JsonView::Members::end() const {
    return object.is_object() ? MemberIterator(object.doc_, object.closing())
                              : MemberIterator(nullptr, 0);
}
inline JsonView JsonView::find(std::string_view key) const {
    for (const Member m : members())
        if (m.key == key) return m.value;
    return {};
}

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
