#include "runtime/json_input.h"

#include <fcntl.h>
#include <simdjson.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <deque>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>
#include <unordered_set>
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
// Whether any object of the document repeats a key: such documents take the slow way, so that
// the first place and the last value win as in readJson. One walk over the tape.
// Words of a value on the tape, by its kind, for a walk into every array and object.
constexpr auto kWords = [] {
    std::array<unsigned char, 256> words{};
    words.fill(1);
    words['l'] = words['u'] = words['d'] = 2;
    return words;
}();

// A key's length and first and last bytes in one word: keys of different words differ, so only
// keys of equal words are compared in full. The text buffer is padded past its last text.
std::uint64_t keyPrint(const JsonTape& tape, std::size_t at) {
    const std::string_view key = JsonView(&tape, at).text();
    const std::size_t length = key.size();
    std::uint64_t head, tail;
    std::memcpy(&head, key.data(), sizeof head);
    if (length < 8) {
        head &= (std::uint64_t{1} << (8 * length)) - 1;
        tail = head;
    } else {
        std::memcpy(&tail, key.data() + length - 8, sizeof tail);
    }
    return (head ^ (tail * 0x9E3779B97F4A7C15ull)) + length;
}

// Whether the object at `at`, of `count` members, repeats a key.
[[gnu::noinline]] bool objectRepeats(const JsonTape& tape, std::size_t at, std::size_t count) {
    constexpr std::size_t kFew = 16;
    if (count > kFew) {
        std::unordered_set<std::string_view> seen;
        for (const JsonView::Member m : JsonView(&tape, at).members())
            if (!seen.insert(m.key).second) return true;
        return false;
    }
    std::uint64_t prints[kFew];
    std::size_t places[kFew];
    const std::size_t close = static_cast<std::uint32_t>(tape.words[at]) - 1u;
    std::size_t n = 0;
    for (std::size_t k = at + 1; k < close; k = JsonView(&tape, k + 1).after()) {
        const std::uint64_t print = keyPrint(tape, k);
        for (std::size_t m = 0; m < n; ++m)
            if (prints[m] == print &&
                JsonView(&tape, places[m]).text() == JsonView(&tape, k).text())
                return true;
        prints[n] = print;
        places[n++] = k;
    }
    return false;
}

bool repeatsKeys(const JsonTape& tape) {
    const std::uint64_t* words = tape.words;
    const std::size_t end = static_cast<std::size_t>(words[0] & sj::internal::JSON_VALUE_MASK);
    for (std::size_t i = 1; i < end;) {
        const std::uint64_t w = words[i];
        const auto kind = static_cast<unsigned char>(w >> 56);
        if (kind == '{') [[unlikely]] {
            const std::size_t count = (w >> 32) & 0xFFFFFF;
            if (count > 1 && objectRepeats(tape, i, count)) return true;
        }
        // Into arrays and objects, over scalars.
        i += kWords[kind];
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

constexpr std::size_t kHuge = 2u << 20;

void hugePages(const void* start, std::size_t bytes) {
    if (bytes < 2 * kHuge) return;
    const auto at = reinterpret_cast<std::uintptr_t>(start);
    // A buffer that begins in the first page of a 2 MB page (its allocator's header before it)
    // is covered from that page on; others from their first whole 2 MB page.
    const std::uintptr_t first =
        (at & (kHuge - 1)) < 4096 ? at & ~(kHuge - 1) : (at + kHuge - 1) & ~(kHuge - 1);
    const std::uintptr_t last = (at + bytes) & ~(kHuge - 1);
    if (last <= first) return;
    ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);  // a hint only
    // The allocator's header made the first page small, and with it the rest of its 2 MB page:
    // made one huge page now, before the parse writes there (refused by kernels before 6.1).
    constexpr int kCollapse = 25;  // MADV_COLLAPSE, not in this C library's headers
    if (first < at) ::madvise(reinterpret_cast<void*>(first), kHuge, kCollapse);
}

// Texts from this size on get buffers the allocator maps whole in 2 MB pages, which the system
// places on a 2 MB boundary: their first bytes, the ones a parse touches, take huge pages too.
constexpr std::size_t kLargeText = 1u << 20;

// The smallest count of `unit`-byte words, at least `words` and a multiple of 64, whose buffer
// of that many words and `extra` bytes the allocator maps as whole 2 MB pages: glibc adds 24
// bytes and rounds up to 4 KB.
std::size_t wholePagesOf(std::size_t words, std::size_t unit, std::size_t extra) {
    const std::size_t pages = (words * unit + extra + 4096 + kHuge - 1) / kHuge;
    return (pages * kHuge - 4096) / unit;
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
    JsonTape tape;  // into `doc`
    bool empty = true;
};

JsonDocument::JsonDocument() : impl_(std::make_unique<Impl>()) {}
JsonDocument::~JsonDocument() = default;
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;

JsonView JsonDocument::root() const {
    if (!impl_ || impl_->empty) return {};
    return {&impl_->tape, 1};
}

namespace {

// Parses with simdjson; false when it refuses (or the text needs readJson's own rules).
// `padded`: the text is followed by simdjson's padding, so it need not be copied.
bool parseFlat(std::string_view text, bool padded, std::size_t maxDepth, JsonDocument::Impl& out) {
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    if (hasSurrogateEscape(text)) return false;
    sj::dom::parser& parser = sharedParser(maxDepth);
    // simdjson's depth counts arrays and objects as readJson's does.
    const bool large = text.size() >= kLargeText;
    if (parser.max_depth() != maxDepth || parser.capacity() < text.size()) {
        // Its index of structural characters is 9 words more than its capacity.
        const std::size_t capacity =
            large ? wholePagesOf(text.size(), sizeof(std::uint32_t), 36) : text.size();
        if (parser.allocate(std::max<std::size_t>(capacity, 64), maxDepth) != sj::SUCCESS)
            return false;
        // Stage 1's index of structural characters: a word per character at most.
        hugePages(parser.implementation->structural_indexes.get(),
                  parser.capacity() * sizeof(std::uint32_t));
    }
    // The document's buffers are sized for the worst case and touched only as far as the text
    // needs: large ones are taken in huge pages, a fault per 2 MB rather than per 4 KB.
    if (out.doc.capacity() < text.size()) {
        // Its tape is 3 words more than its capacity.
        const std::size_t capacity =
            large ? wholePagesOf(text.size() + 3, sizeof(std::uint64_t), 0) - 3 : text.size();
        if (out.doc.allocate(capacity) != sj::SUCCESS) return false;
        hugePages(out.doc.tape.get(), (capacity + 3) * sizeof(std::uint64_t));
        hugePages(out.doc.string_buf.get(), 5 * capacity / 3);
    }
    sj::dom::element root;
    if (parser.parse_into_document(out.doc, text.data(), text.size(), !padded).get(root) !=
        sj::SUCCESS)
        return false;
    out.tape = {out.doc.tape.get(), out.doc.string_buf.get()};
    if (repeatsKeys(out.tape)) return false;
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

namespace {

// The file's bytes mapped in place, followed by zeros for simdjson's padding: an anonymous
// range is reserved and the file mapped over its start. Unmapped when it goes.
class MappedFile {
  public:
    MappedFile(int fd, std::size_t size) : size_(size) {
        const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        length_ = (size + sj::SIMDJSON_PADDING + page - 1) / page * page;
        void* base = ::mmap(nullptr, length_, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (base == MAP_FAILED) return;
        if (::mmap(base, size, PROT_READ, MAP_PRIVATE | MAP_FIXED | MAP_POPULATE, fd, 0) ==
            MAP_FAILED) {
            ::munmap(base, length_);
            return;
        }
        base_ = base;
    }
    ~MappedFile() {
        if (base_) ::munmap(base_, length_);
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    bool mapped() const { return base_ != nullptr; }
    std::string_view text() const { return {static_cast<const char*>(base_), size_}; }

  private:
    void* base_ = nullptr;
    std::size_t size_ = 0;
    std::size_t length_ = 0;
};

}  // namespace

bool readJsonDocumentFile(const std::string& path, JsonDocument& out, std::string& error,
                          const JsonLimits& limits) {
    out = JsonDocument();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = path + ": cannot read the file";
        return false;
    }
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    const auto size = regular ? static_cast<unsigned long long>(info.st_size) : 0ull;
    if (size > limits.maxBytes) {
        ::close(fd);
        error = path + ": " + std::to_string(size) + " bytes, more than the " +
                std::to_string(limits.maxBytes) + " allowed";
        return false;
    }
    if (size > 0) {
        const MappedFile file(fd, static_cast<std::size_t>(size));
        ::close(fd);
        if (file.mapped()) return readDocument(file.text(), true, path, out, error, limits);
    } else {
        ::close(fd);
    }
    // Empty, not a plain file, or not mapped: read as a stream, as readJsonFile does.
    Json parsed;
    if (!readJsonFile(path, parsed, error, limits)) return false;
    out = toDocument(parsed);
    return true;
}

JsonDocument toDocument(const Json& value) {
    JsonDocument doc;
    const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    const bool ok = parseFlat(text, false, kBuiltDepth, doc.impl());
    (void)ok;  // a dumped value is always valid JSON
    return doc;
}

// --- views --------------------------------------------------------------------------------

double JsonView::number() const {
    switch (kind()) {
        case 'l':
            return static_cast<double>(static_cast<std::int64_t>(word(1)));
        case 'u':
            return static_cast<double>(word(1));
        case 'd':
            return std::bit_cast<double>(word(1));
        default:
            return 0;
    }
}

std::int64_t JsonView::integer() const {
    switch (kind()) {
        case 'l':
        case 'u':
            return static_cast<std::int64_t>(word(1));
        case 'd':
            return static_cast<std::int64_t>(std::bit_cast<double>(word(1)));
        default:
            return 0;
    }
}

std::uint64_t JsonView::uinteger() const {
    if (kind() == 'u') return word(1);
    return static_cast<std::uint64_t>(integer());
}

std::size_t JsonView::size() const {
    if (!is_array() && !is_object()) return 0;
    const std::size_t count = (word(0) >> 32) & 0xFFFFFF;
    if (count < 0xFFFFFF) return count;
    // Saturated: count them.
    std::size_t n = 0;
    if (is_array())
        for (auto it = items().begin(), e = items().end(); it != e; ++it) ++n;
    else
        for (auto it = members().begin(), e = members().end(); it != e; ++it) ++n;
    return n;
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

}  // namespace rescue
