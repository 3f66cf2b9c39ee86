#include "runtime/json_input.h"

#include <algorithm>
#include <deque>
#include <fstream>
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
