#include "runtime/json_input.h"

#include <simdjson.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>
#include <utility>
#include <vector>

namespace rescue {

namespace {

// Builds the value from the parser's events, counting the nesting on the way: the first array or
// object past the limit stops the parse before anything below it exists. Members and items wait
// in plain vectors of their own until their object or array closes, then move into it whole: no
// value is ever copied, and a repeated key costs a lookup, not a walk of the members.
class LimitedBuilder {
  public:
    LimitedBuilder(Json& out, std::size_t maxDepth) : out_(out), maxDepth_(maxDepth) {}

    bool null() { return put(Json(nullptr)); }
    bool boolean(bool v) { return put(Json(v)); }
    bool number_integer(Json::number_integer_t v) { return put(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return put(Json(v)); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return put(Json(v)); }
    bool string(Json::string_t& v) { return put(Json(std::move(v))); }
    bool binary(Json::binary_t& v) { return put(Json::binary(std::move(v))); }
    bool key(Json::string_t& v) {
        stack_.back().key = std::move(v);
        return true;
    }
    bool start_object(std::size_t) { return open(true); }
    bool start_array(std::size_t) { return open(false); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& ex) {
        errorAt = position;
        message = ex.what();
        return false;
    }

    bool tooDeep = false;
    std::size_t errorAt = 0;
    std::string message;

  private:
    struct Level {
        bool object;
        std::vector<Json> items;
        std::vector<std::pair<std::string, Json>> members;
        std::unordered_map<std::string, std::size_t> index;  // for objects past a few members
        std::string key;
    };

    bool open(bool object) {
        if (stack_.size() >= maxDepth_) {
            tooDeep = true;
            return false;
        }
        stack_.emplace_back();
        stack_.back().object = object;
        return true;
    }

    bool close() {
        Level level = std::move(stack_.back());
        stack_.pop_back();
        Json value;
        if (level.object) {
            value = Json::object();
            auto& members = value.get_ref<Json::object_t&>();
            members.reserve(level.members.size());
            for (auto& [k, v] : level.members)
                members.Container::emplace_back(std::move(k), std::move(v));
        } else {
            value = Json::array();
            value.get_ref<Json::array_t&>() = std::move(level.items);
        }
        return put(std::move(value));
    }

    bool put(Json&& value) {
        if (stack_.empty()) {
            out_ = std::move(value);
            return true;
        }
        Level& top = stack_.back();
        if (!top.object) {
            top.items.push_back(std::move(value));
            return true;
        }
        // A repeated key keeps its first place and takes the last value.
        constexpr std::size_t kScanned = 8;
        auto& members = top.members;
        if (members.size() < kScanned) {
            for (auto& m : members)
                if (m.first == top.key) {
                    m.second = std::move(value);
                    return true;
                }
        } else {
            if (top.index.empty())
                for (std::size_t i = 0; i < members.size(); ++i)
                    top.index.emplace(members[i].first, i);
            auto [it, added] = top.index.emplace(top.key, members.size());
            if (!added) {
                members[it->second].second = std::move(value);
                return true;
            }
        }
        members.emplace_back(std::move(top.key), std::move(value));
        return true;
    }

    Json& out_;
    std::size_t maxDepth_;
    std::deque<Level> stack_;  // levels never move while they are filled
};

// The offset of the bracket that opens nesting level `level` (from 1), for the message of an
// over-deep file: strings are skipped so brackets inside them do not count.
std::size_t openingOf(std::string_view text, std::size_t level) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth == level) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return text.size();
}

// The library's message without its "[json.exception...] parse error at line L, column C: "
// prefix, since the place is given separately.
std::string plainMessage(std::string what) {
    if (auto p = what.find("parse error"); p != std::string::npos) {
        if (auto colon = what.find(": ", p); colon != std::string::npos)
            return "JSON syntax error: " + what.substr(colon + 2);
    }
    if (auto bracket = what.find("] ");
        what.rfind("[json.exception", 0) == 0 && bracket != std::string::npos)
        what = what.substr(bracket + 2);
    return "JSON syntax error: " + what;
}

}  // namespace

std::string textPlace(std::string_view text, std::size_t offset) {
    const std::size_t end = std::min(offset, text.size());
    const auto first = text.begin();
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(
                                     first, first + static_cast<std::ptrdiff_t>(end), '\n'));
    const std::size_t lineStart = end == 0 ? std::string_view::npos : text.rfind('\n', end - 1);
    const std::size_t column = end - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

bool readJson(std::string_view text, const std::string& file, Json& out, std::string& error,
              const JsonLimits& limits) {
    out = nullptr;
    if (text.size() > limits.maxBytes) {
        error = file + ": " + std::to_string(text.size()) + " bytes, more than the " +
                std::to_string(limits.maxBytes) + " allowed";
        return false;
    }
    Json parsed;
    LimitedBuilder builder(parsed, limits.maxDepth);
    const bool ok = Json::sax_parse(text, &builder, nlohmann::detail::input_format_t::json, true);
    if (ok) {
        out = std::move(parsed);
        return true;
    }
    if (builder.tooDeep) {
        error = file + ": " + textPlace(text, openingOf(text, limits.maxDepth + 1)) +
                ": nested deeper than " + std::to_string(limits.maxDepth) + " levels";
    } else {
        // The parser's offset is one past the byte that failed.
        const std::size_t at = builder.errorAt > 0 ? builder.errorAt - 1 : 0;
        error = file + ": " + textPlace(text, at) + ": " + plainMessage(builder.message);
    }
    return false;
}

bool readJsonFile(const std::string& path, Json& out, std::string& error,
                  const JsonLimits& limits) {
    out = nullptr;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read the file";
        return false;
    }
    // Refuse an oversized file before reading it all.
    in.seekg(0, std::ios::end);
    const auto size = in.tellg();
    if (size > 0 && static_cast<unsigned long long>(size) > limits.maxBytes) {
        error = path + ": " + std::to_string(static_cast<long long>(size)) +
                " bytes, more than the " + std::to_string(limits.maxBytes) + " allowed";
        return false;
    }
    in.seekg(0, std::ios::beg);
    std::ostringstream text;
    text << in.rdbuf();
    return readJson(text.str(), path, out, error, limits);
}

}  // namespace rescue

// --- flat documents -----------------------------------------------------------------------

namespace rescue {

namespace {

namespace sj = simdjson;
using Tape = sj::internal::tape_ref;
using sj::internal::tape_type;

const sj::dom::document* docOf(const void* d) { return static_cast<const sj::dom::document*>(d); }

// The index past the value at `at`.
std::size_t after(const void* doc, std::size_t at) { return Tape(docOf(doc), at).after_element(); }

// Whether any object of the document repeats a key: such documents take the slow way, so that
// the first place and the last value win as in readJson.
bool repeatsKeys(const sj::dom::document& doc) {
    const std::uint64_t* tape = doc.tape.get();
    const std::size_t end = static_cast<std::size_t>(tape[0] & sj::internal::JSON_VALUE_MASK);
    std::vector<std::string_view> keys;
    std::unordered_map<std::string_view, bool> seen;
    // Each object's keys, found by walking its members.
    for (std::size_t i = 1; i < end;) {
        const Tape t(&doc, i);
        if (t.tape_ref_type() == tape_type::START_OBJECT) {
            keys.clear();
            const std::size_t close = t.matching_brace_index() - 1;
            for (std::size_t k = i + 1; k < close;) {
                keys.push_back(Tape(&doc, k).get_string_view());
                k = Tape(&doc, k + 1).after_element();
            }
            if (keys.size() <= 8) {
                for (std::size_t a = 0; a < keys.size(); ++a)
                    for (std::size_t b = a + 1; b < keys.size(); ++b)
                        if (keys[a] == keys[b]) return true;
            } else {
                seen.clear();
                for (auto k : keys)
                    if (!seen.emplace(k, true).second) return true;
            }
        }
        // Into containers, over scalars.
        const auto type = t.tape_ref_type();
        i += (type == tape_type::INT64 || type == tape_type::UINT64 || type == tape_type::DOUBLE)
                 ? 2
                 : 1;
    }
    return false;
}

// Texts with a \u escape of a surrogate take the slow way too: readJson's rules for them are the
// ones that hold.
bool hasSurrogateEscape(std::string_view text) {
    for (std::size_t i = text.find("\\u"); i != std::string_view::npos;
         i = text.find("\\u", i + 1)) {
        if (i + 3 < text.size() && (text[i + 2] == 'd' || text[i + 2] == 'D')) {
            const char c = text[i + 3];
            if ((c >= '8' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))
                return true;
        }
    }
    return false;
}

// One parser per depth limit, kept: its buffers are reused by the next text.
sj::dom::parser& sharedParser(std::size_t maxDepth) {
    thread_local std::map<std::size_t, sj::dom::parser> parsers;
    return parsers[maxDepth];
}

// Values built by the program nest as deep as they like; this much is plenty.
constexpr std::size_t kBuiltDepth = 4096;

}  // namespace

struct JsonDocument::Impl {
    sj::dom::document doc;
    bool empty = true;
};

JsonDocument::JsonDocument() : impl_(std::make_unique<Impl>()) {}
JsonDocument::~JsonDocument() = default;
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;

JsonView JsonDocument::root() const {
    if (!impl_ || impl_->empty) return {};
    return {&impl_->doc, 1};
}

namespace {

// Parses with simdjson; false when it refuses (or the text needs readJson's own rules).
// `padded`: the text is followed by simdjson's padding, so it need not be copied.
bool parseFlat(std::string_view text, bool padded, std::size_t maxDepth, JsonDocument::Impl& out) {
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    if (hasSurrogateEscape(text)) return false;
    sj::dom::parser& parser = sharedParser(maxDepth);
    // simdjson's depth counts arrays and objects as readJson's does.
    if (parser.max_depth() != maxDepth || parser.capacity() < text.size())
        if (parser.allocate(std::max<std::size_t>(text.size(), 64), maxDepth) != sj::SUCCESS)
            return false;
    sj::dom::element root;
    if (parser.parse_into_document(out.doc, text.data(), text.size(), !padded).get(root) !=
        sj::SUCCESS)
        return false;
    if (repeatsKeys(out.doc)) return false;
    out.empty = false;
    return true;
}

}  // namespace

namespace {

bool readDocument(std::string_view text, bool padded, const std::string& file, JsonDocument& out,
                  std::string& error, const JsonLimits& limits) {
    out = JsonDocument();
    if (text.size() > limits.maxBytes) {
        error = file + ": " + std::to_string(text.size()) + " bytes, more than the " +
                std::to_string(limits.maxBytes) + " allowed";
        return false;
    }
    if (parseFlat(text, padded, limits.maxDepth, out.impl())) return true;
    // Refused, or in need of readJson's rules: it decides, and its value is parsed again.
    Json parsed;
    if (!readJson(text, file, parsed, error, limits)) return false;
    out = toDocument(parsed);
    return true;
}

}  // namespace

bool readJsonDocument(std::string_view text, const std::string& file, JsonDocument& out,
                      std::string& error, const JsonLimits& limits) {
    return readDocument(text, false, file, out, error, limits);
}

bool readJsonDocumentFile(const std::string& path, JsonDocument& out, std::string& error,
                          const JsonLimits& limits) {
    out = JsonDocument();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = path + ": cannot read the file";
        return false;
    }
    bool read = std::fseek(f, 0, SEEK_END) == 0;
    const long size = read ? std::ftell(f) : -1;
    if (size > 0 && static_cast<unsigned long long>(size) > limits.maxBytes) {
        std::fclose(f);
        error = path + ": " + std::to_string(size) + " bytes, more than the " +
                std::to_string(limits.maxBytes) + " allowed";
        return false;
    }
    read = read && size >= 0 && std::fseek(f, 0, SEEK_SET) == 0;
    // simdjson reads a little past the end: the buffer carries its padding.
    sj::padded_string text(read ? static_cast<std::size_t>(size) : 0);
    if (read) read = std::fread(text.data(), 1, text.size(), f) == text.size();
    std::fclose(f);
    if (!read) {
        error = path + ": cannot read the file";
        return false;
    }
    return readDocument(std::string_view(text.data(), text.size()), true, path, out, error, limits);
}

JsonDocument toDocument(const Json& value) {
    JsonDocument doc;
    const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    const bool ok = parseFlat(text, false, kBuiltDepth, doc.impl());
    (void)ok;  // a dumped value is always valid JSON
    return doc;
}

// --- views --------------------------------------------------------------------------------

Json::value_t JsonView::type() const {
    if (!doc_) return Json::value_t::null;
    switch (Tape(docOf(doc_), at_).tape_ref_type()) {
        case tape_type::START_ARRAY:
            return Json::value_t::array;
        case tape_type::START_OBJECT:
            return Json::value_t::object;
        case tape_type::STRING:
            return Json::value_t::string;
        case tape_type::INT64:
            return Tape(docOf(doc_), at_).next_tape_value<std::int64_t>() >= 0
                       ? Json::value_t::number_unsigned
                       : Json::value_t::number_integer;
        case tape_type::UINT64:
            return Json::value_t::number_unsigned;
        case tape_type::DOUBLE:
            return Json::value_t::number_float;
        case tape_type::TRUE_VALUE:
        case tape_type::FALSE_VALUE:
            return Json::value_t::boolean;
        default:
            return Json::value_t::null;
    }
}

bool JsonView::is_number() const {
    if (!doc_) return false;
    const auto t = Tape(docOf(doc_), at_).tape_ref_type();
    return t == tape_type::INT64 || t == tape_type::UINT64 || t == tape_type::DOUBLE;
}

bool JsonView::is_number_integer() const {
    if (!doc_) return false;
    const auto t = Tape(docOf(doc_), at_).tape_ref_type();
    return t == tape_type::INT64 || t == tape_type::UINT64;
}

bool JsonView::is_number_unsigned() const { return type() == Json::value_t::number_unsigned; }

bool JsonView::boolean() const {
    return doc_ && Tape(docOf(doc_), at_).tape_ref_type() == tape_type::TRUE_VALUE;
}

double JsonView::number() const {
    if (!doc_) return 0;
    const Tape t(docOf(doc_), at_);
    switch (t.tape_ref_type()) {
        case tape_type::INT64:
            return static_cast<double>(t.next_tape_value<std::int64_t>());
        case tape_type::UINT64:
            return static_cast<double>(t.next_tape_value<std::uint64_t>());
        case tape_type::DOUBLE:
            return t.next_tape_value<double>();
        default:
            return 0;
    }
}

std::int64_t JsonView::integer() const {
    if (!doc_) return 0;
    const Tape t(docOf(doc_), at_);
    switch (t.tape_ref_type()) {
        case tape_type::INT64:
            return t.next_tape_value<std::int64_t>();
        case tape_type::UINT64:
            return static_cast<std::int64_t>(t.next_tape_value<std::uint64_t>());
        case tape_type::DOUBLE:
            return static_cast<std::int64_t>(t.next_tape_value<double>());
        default:
            return 0;
    }
}

std::uint64_t JsonView::uinteger() const {
    if (!doc_) return 0;
    const Tape t(docOf(doc_), at_);
    if (t.tape_ref_type() == tape_type::UINT64) return t.next_tape_value<std::uint64_t>();
    return static_cast<std::uint64_t>(integer());
}

std::string_view JsonView::text() const {
    if (!doc_) return {};
    const Tape t(docOf(doc_), at_);
    return t.tape_ref_type() == tape_type::STRING ? t.get_string_view() : std::string_view();
}

std::size_t JsonView::size() const {
    if (!doc_) return 0;
    const Tape t(docOf(doc_), at_);
    const auto type = t.tape_ref_type();
    if (type != tape_type::START_ARRAY && type != tape_type::START_OBJECT) return 0;
    const std::size_t count = t.scope_count();
    if (count < 0xFFFFFF) return count;
    // Saturated: count them.
    std::size_t n = 0;
    if (type == tape_type::START_ARRAY)
        for (auto it = items().begin(), e = items().end(); it != e; ++it) ++n;
    else
        for (auto it = members().begin(), e = members().end(); it != e; ++it) ++n;
    return n;
}

JsonView JsonView::find(std::string_view key) const {
    if (!is_object()) return {};
    for (const Member m : members())
        if (m.key == key) return m.value;
    return {};
}

Json JsonView::toJson() const {
    switch (type()) {
        case Json::value_t::array: {
            Json a = Json::array();
            for (const JsonView item : items()) a.push_back(item.toJson());
            return a;
        }
        case Json::value_t::object: {
            Json o = Json::object();
            for (const Member m : members()) o[std::string(m.key)] = m.value.toJson();
            return o;
        }
        case Json::value_t::string:
            return std::string(text());
        case Json::value_t::boolean:
            return boolean();
        case Json::value_t::number_float:
            return number();
        case Json::value_t::number_unsigned:
            return uinteger();
        case Json::value_t::number_integer:
            return integer();
        default:
            return nullptr;
    }
}

JsonView::ItemIterator JsonView::Items::begin() const {
    if (!array->is_array()) return {nullptr, 0};
    return {array->doc_, array->at_ + 1};
}

JsonView::ItemIterator JsonView::Items::end() const {
    if (!array->is_array()) return {nullptr, 0};
    return {array->doc_, Tape(docOf(array->doc_), array->at_).matching_brace_index() - 1u};
}

JsonView::ItemIterator& JsonView::ItemIterator::operator++() {
    at_ = after(doc_, at_);
    return *this;
}

JsonView::MemberIterator JsonView::Members::begin() const {
    if (!object->is_object()) return {nullptr, 0};
    return {object->doc_, object->at_ + 1};
}

JsonView::MemberIterator JsonView::Members::end() const {
    if (!object->is_object()) return {nullptr, 0};
    return {object->doc_, Tape(docOf(object->doc_), object->at_).matching_brace_index() - 1u};
}

JsonView::Member JsonView::MemberIterator::operator*() const {
    return {Tape(docOf(doc_), at_).get_string_view(), JsonView(doc_, at_ + 1)};
}

JsonView::MemberIterator& JsonView::MemberIterator::operator++() {
    at_ = after(doc_, at_ + 1);
    return *this;
}

}  // namespace rescue
