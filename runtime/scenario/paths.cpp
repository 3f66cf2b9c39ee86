// Parsing value paths and object selectors.
#include "runtime/scenario/paths.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "runtime/scenario/path_detail.h"

namespace rescue {

using namespace pathdetail;

namespace {

// Names that may follow an object in a path. parsePath refuses others, and componentSegment uses
// the list to tell an object's property from a component's field.
constexpr std::array kObjectProperties = {
    "active", "activeInHierarchy", "exists",     "name",       "tag",    "layer",      "position",
    "euler",  "localPosition",     "localEuler", "localScale", "parent", "childCount",
};
// writable() treats a property as writable unless it is listed here, so a new read-only property
// must be added to both lists.
constexpr std::array kReadOnlyProperties = {"activeInHierarchy", "childCount"};
constexpr std::array kEngineProperties = {"timeScale",  "volume",         "audioPaused",
                                          "scene",      "time",           "quit",
                                          "openedUrls", "reviewRequests", "pointer"};
// "axis" and "key" appear here but not among the engine properties, because parsePath handles them
// separately and stores just that word as the path's name.
constexpr std::array kReadOnlyEngine = {"scene",   "time", "openedUrls", "reviewRequests",
                                        "pointer", "axis", "key"};

// The string_view comparison compares characters, not pointers.
template <std::size_t N>
bool oneOf(const std::array<const char*, N>& names, std::string_view name) {
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
}

// A hand-written scanner over one path text; each reader leaves `pos` after what it read.
class Scanner {
  public:
    // The scanner keeps only a view, so the text must outlive it and the views it returns.
    explicit Scanner(std::string_view text) : text_(text) {}
    bool done() const { return pos_ >= text_.size(); }
    // Gives '\0' at the end, so callers can test for a character without checking done() first.
    char peek() const { return done() ? '\0' : text_[pos_]; }
    bool take(char c) {
        if (peek() != c) return false;
        ++pos_;
        return true;
    }
    std::string_view rest() const { return text_.substr(std::min(pos_, text_.size())); }
    // Characters up to one of `stops` (or the end).
    std::string_view until(std::string_view stops) {
        // The stop character is not consumed. An empty result means that the scanner was already
        // at a stop or at the end, which the parsers use to detect missing names.
        const std::size_t start = pos_;
        while (!done() && stops.find(text_[pos_]) == std::string_view::npos) ++pos_;
        return text_.substr(start, pos_ - start);
    }
    // "[k]" when it follows; false with `error` on a malformed index.
    bool index(std::optional<std::size_t>& out, std::string& error) {
        // No bracket is a success with `out` empty, so a caller can tell a missing index from
        // "[0]".
        out.reset();
        if (!take('[')) return true;
        const std::string_view digits = until("]");
        if (!take(']') || !allDigits(digits)) {
            error = "malformed index '[" + std::string(digits) + "'";
            return false;
        }
        std::size_t value = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), value);
        out = value;
        return true;
    }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// "Levels[0].Objectives[1].Instruction": names split at '.', each followed by any "[k]".
bool parseMembers(std::string_view text, std::vector<PathMember>& out, std::string& error) {
    // "Levels[0].Objectives[1].Instruction" yields five entries: Levels, [0], Objectives, [1] and
    // Instruction. An index is an entry of its own with an empty name and the bracket flag set, so
    // repeated indexes such as "Grid[1][2]" keep their order.
    Scanner s(text);
    while (!s.done()) {
        const std::string_view name = s.until(".[]");
        if (name.empty()) {
            error = "empty member name";
            return false;
        }
        out.push_back({std::string(name), 0, false});
        std::optional<std::size_t> index;
        while (s.peek() == '[') {
            if (!s.index(index, error)) return false;
            out.push_back({"", *index, true});
        }
        if (s.done()) break;
        // Catches a stray ']' and text directly after an index, such as the 'b' in "a[0]b".
        if (!s.take('.')) {
            error = "unexpected '" + std::string(1, s.peek()) + "'";
            return false;
        }
        // Without this test the loop would end here and "Levels." would pass as "Levels".
        if (s.done()) {
            error = "the path ends with '.'";
            return false;
        }
    }
    return true;
}

// The object part of a path: "#id" or "/A/B[k]" and any further "/Name[k]" segments. Leaves the
// scanner at the '.' before the members, or at the end.
bool parseSelector(Scanner& s, ObjectSelector& out, std::string& error) {
    // After an id the loop below may read further names, so "#door/Handle" starts at the object
    // with that id and goes on to Handle. A '/' path has no id and begins with its root object's
    // name.
    if (s.take('#')) {
        out.id = std::string(s.until("/.["));
        if (out.id.empty()) {
            error = "empty id after '#'";
            return false;
        }
        if (s.peek() == '[') {
            error = "an id picks one object: no [k] after it";
            return false;
        }
    } else if (s.peek() != '/') {
        error = "an object starts with '#' or '/'";
        return false;
    }
    while (s.take('/')) {
        ObjectSelector::Name segment{std::string(s.until("/.[")), 0};
        if (segment.name.empty()) {
            error = "empty name in the object path";
            return false;
        }
        std::optional<std::size_t> index;
        if (!s.index(index, error)) return false;
        // A missing index means the first match, so "/A/B" and "/A/B[0]" select the same object.
        segment.index = index ? static_cast<int>(*index) : 0;
        out.names.push_back(std::move(segment));
    }
    // After an index the next character may be anything. Only '.', '/' or the end can follow, so
    // "/A[1]x" is refused at 'x'.
    if (!s.done() && s.peek() != '.') {
        error = "unexpected '" + std::string(1, s.peek()) + "' after the object";
        return false;
    }
    return true;
}

// Whether the last name of `selector` is a component type rather than a child object. The first
// name after '/' is always a root object. A registered type name wins unless the member after it
// is an object property that the type has no field for ("/Root/Camera.active").
const TypeInfo* componentSegment(const ObjectSelector& selector,
                                 const std::vector<PathMember>& members) {
    // "/Camera" is a root object even if Camera is a registered type, while in "#cam/Camera" the
    // single name may already be a type.
    const std::size_t objectNames = selector.id.empty() ? 1 : 0;
    if (selector.names.size() <= objectNames) return nullptr;
    const TypeInfo* type = Registry::instance().find(selector.names.back().name);
    if (!type || members.empty()) return type;
    const std::string& first = members.front().name;
    // An object property that is not a field of the type makes the name a child object. With
    // another unknown member the type is kept, so parsePath can report the missing field by name.
    if (oneOf(kObjectProperties, first) && !type->findField(first) && first != "enabled")
        return nullptr;
    return type;
}

}  // namespace

// Decides from the kind and name alone. Component, root, preference and file paths fall to the
// default and count as writable; a path to a whole object does not.
bool ValuePath::writable() const {
    switch (kind) {
        case Kind::Engine:
            return !oneOf(kReadOnlyEngine, name);
        case Kind::Property:
            return !oneOf(kReadOnlyProperties, name);
        case Kind::Object:
            return false;
        default:
            return true;
    }
}

// The members are not looked at, so a single part such as "/A.euler.x" is angular too.
bool ValuePath::angular() const {
    return kind == Kind::Property && (name == "euler" || name == "localEuler");
}

// Accepts an object path with nothing after it, and leaves the last name as a plain name even if
// it is a type; parseCall splits that off itself. The message carries no prefix, so callers can
// add their own.
std::optional<ObjectSelector> parseObject(std::string_view text, std::string* error) {
    Scanner s(text);
    ObjectSelector selector;
    selector.text = std::string(text);
    std::string problem;
    if (!parseSelector(s, selector, problem)) return fail(error, problem), std::nullopt;
    if (!s.done())
        return fail(error, "an object path has no members (found '" + std::string(s.rest()) + "')"),
               std::nullopt;
    return selector;
}

// Chooses the kind of path from how the text begins and checks type, field, property and root
// names as it goes, but looks up no object. The fixed forms are tested before registered roots, so
// a root called "saveFile" could not be reached by that name.
std::optional<ValuePath> parsePath(std::string_view text, std::string* error) {
    ValuePath path;
    path.text = std::string(text);
    std::string problem;
    auto bad = [&](std::string message) -> std::optional<ValuePath> {
        fail(error, "bad path '" + path.text + "': " + message);
        return std::nullopt;
    };
    if (text.empty()) return bad("empty");

    if (text.front() == '#' || text.front() == '/') {
        Scanner s(text);
        ObjectSelector selector;
        selector.text = std::string(text);
        if (!parseSelector(s, selector, problem)) return bad(problem);
        // Messages name the object by its part of the text.
        selector.text = std::string(text.substr(0, text.size() - s.rest().size()));
        std::vector<PathMember> members;
        if (s.take('.') && !parseMembers(s.rest(), members, problem)) return bad(problem);
        // For "#cam/Camera[1].enabled" the object becomes "#cam", with type Camera, index 1 and
        // the member enabled. With no members the path stands for the component as a whole.
        if (const TypeInfo* type = componentSegment(selector, members)) {
            path.kind = ValuePath::Kind::Component;
            path.type = type->name;
            path.typeIndex = selector.names.back().index;
            selector.names.pop_back();
            if (!members.empty()) {
                const PathMember& field = members.front();
                if (field.bracket) return bad("a component is followed by a field name");
                // "enabled" is accepted for each component type, even if the type registers no
                // such field.
                if (!type->findField(field.name) && field.name != "enabled")
                    return bad(type->name + " has no field '" + field.name + "'");
            }
            path.members = std::move(members);
        } else if (members.empty()) {
            path.kind = ValuePath::Kind::Object;
        } else {
            if (members.front().bracket || !oneOf(kObjectProperties, members.front().name))
                return bad("unknown object property '" + members.front().name + "'");
            path.kind = ValuePath::Kind::Property;
            path.name = members.front().name;
            // The property name is kept apart from what follows it: "/A.position.x" gives name
            // position and the single member x.
            path.members.assign(members.begin() + 1, members.end());
        }
        if (path.kind == ValuePath::Kind::Component) selector.text.resize(selector.text.rfind('/'));
        path.object = std::move(selector);
        return path;
    }

    if (text == "saveFile") {
        path.kind = ValuePath::Kind::SaveFile;
        return path;
    }
    if (text.starts_with("data:")) {
        path.kind = ValuePath::Kind::DataFile;
        path.name = std::string(text.substr(5));
        if (path.name.empty() || path.name.find('/') != std::string::npos || path.name == "..")
            return bad("data:NAME names one file of the data folder");
        return path;
    }
    // The rest of the text is the key as it stands. Dots and brackets are not parsed, so
    // "prefs.a.b[0]" has the key "a.b[0]".
    if (text.starts_with("prefs.")) {
        path.kind = ValuePath::Kind::Pref;
        path.name = std::string(text.substr(6));
        if (path.name.empty()) return bad("prefs.KEY needs a key");
        return path;
    }
    if (text.starts_with("engine.")) {
        path.kind = ValuePath::Kind::Engine;
        path.name = std::string(text.substr(7));
        // Input state as the game reads it: engine.axis.NAME, engine.key.NAME (held).
        for (const char* input : {"axis", "key"}) {
            const std::string prefix = std::string(input) + ".";
            if (!path.name.starts_with(prefix)) continue;
            // The input's name is copied out before path.name is overwritten with "axis" or "key".
            // "engine.axis.Horizontal" ends with name axis and one member, Horizontal; later dots
            // would stay in that member.
            path.members.push_back({path.name.substr(prefix.size()), 0, false});
            path.name = input;
            if (path.members[0].name.empty())
                return bad("engine." + path.name + ".NAME needs a name");
            return path;
        }
        // The whole remainder must be a listed name, so "engine.time.x" is refused, and so is
        // "engine.axis" without a name after it.
        if (!oneOf(kEngineProperties, path.name))
            return bad("unknown engine property '" + path.name + "'");
        return path;
    }
    // The root's name ends at the first '.' or '['. With neither, the whole text is the name and
    // the path has no members.
    const std::size_t dot = text.find_first_of(".[");
    path.kind = ValuePath::Kind::Root;
    path.name = std::string(text.substr(0, dot));
    if (!Registry::instance().findRoot(path.name))
        return bad("no registered root '" + path.name + "'");
    if (dot != std::string_view::npos) {
        // For "Game[0]" the first test fails and parseMembers does not run, so `problem` is still
        // empty and the general message is used. A fault further along is reported in
        // parseMembers' own words.
        if (text[dot] != '.' || !parseMembers(text.substr(dot + 1), path.members, problem))
            return bad(problem.empty() ? "a root is followed by '.FIELD'" : problem);
    }
    return path;
}

}  // namespace rescue
