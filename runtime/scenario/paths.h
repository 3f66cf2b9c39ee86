#pragma once
// Value paths of scenarios and the debug console: text such as "session.CurrentLevel",
// "engine.timeScale", "#gc/GameController.Levels[0].Minutes" or "/Canvas/Panel.active", parsed
// once (names of roots, types, fields and properties checked against the registry) and then read
// or written against the current world. Values travel as JSON; references as object paths.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/codec.h"

namespace rescue {

class World;

// One step into a JSON value: `.name` (a member, or an index when the value is a list and the
// name is a number, as in "layerWeight.1") or `[k]` (a list index).
struct PathMember {
    std::string name;
    std::size_t index = 0;
    bool bracket = false;
};

// An object: "#id" (an id of the active scene's file, optionally followed by "/Child" names) or
// "/Root/Child[k]" (names from the scene root; [k] is the k-th of equal names, from 0).
struct ObjectSelector {
    std::string id;
    struct Name {
        std::string name;
        int index = 0;
    };
    std::vector<Name> names;
    std::string text;
};

struct ValuePath {
    enum class Kind {
        Root,      // a registered root: session.X, save.X, ads.calls, ...
        SaveFile,  // saveFile
        DataFile,  // data:NAME
        Pref,      // prefs.KEY
        Engine,    // engine.X; engine.axis.NAME and engine.key.NAME (held) with the name in members
        Object,    // the object itself: its path
        Property,  // OBJECT.active, .position, ...
        Component,  // OBJECT/Type[k].FIELD...
    };
    Kind kind = Kind::Root;
    std::string text;
    // Root name, file name, preference key, engine or object property.
    std::string name;
    ObjectSelector object;
    std::string type;
    int typeIndex = 0;
    // Members after the root, the property or the component (its field first).
    std::vector<PathMember> members;

    bool writable() const;
    // Euler angles compare modulo 360.
    bool angular() const;
};

// Parses a path; nullopt (with `error` set) when it is malformed or names an unknown root, type,
// field or property.
std::optional<ValuePath> parsePath(std::string_view text, std::string* error = nullptr);
// Parses an object selector alone ("#id", "/Root/Child[1]").
std::optional<ObjectSelector> parseObject(std::string_view text, std::string* error = nullptr);

// The object now selected, or nullptr.
GameObject* resolveObject(World& world, const ObjectSelector& selector);
// Resolves a reference value of a path write or argument: "#id", "/Root/Child" or {"ref": id}.
GameObject* resolveReference(World& world, const Json& value, std::string& error);

// Reads the value; false (with `error` set) when the path does not resolve now.
bool readPath(World& world, const ValuePath& path, Json& out, std::string& error);
// Writes the value; false (with `error` set) when the path does not resolve or the value does not
// fit. Component fields are written by encoding the whole field, changing the addressed member
// and decoding it back.
bool writePath(World& world, const ValuePath& path, const Json& value, std::string& error);

// "PATH.Method": a static operation ("session.TaskComplete", "SaveLoad.SaveProgress") or a
// component method ("#gc/GameController.NextLevel").
struct CallTarget {
    std::string text;
    std::string staticName;  // empty for a component method
    ObjectSelector object;
    std::string type;
    int typeIndex = 0;
    std::string method;
};
// Parses a call; nullopt when malformed or when the type, method or operation is unknown.
std::optional<CallTarget> parseCall(std::string_view text, std::string* error = nullptr);
// Calls it with JSON arguments (numbers, texts, booleans, null, and "#id" / "/path" / {"ref": id}
// where the parameter is a reference). False with `error` set when the target cannot be called
// with these arguments; an error thrown by the called code itself goes to the log through the
// world's error guard, as any game callback's.
bool invokeCall(World& world, const CallTarget& call, const Json& args, std::string& error);

struct MatchOptions {
    double tolerance = 1e-4;
    bool angles = false;
    // Maps "#id" to an object path, so a reference can be expected by id.
    std::function<std::optional<std::string>(std::string_view id)> idPath;
};
// Whether `actual` equals `expected`: numbers within the tolerance (angles modulo 360), lists
// per entry, records member by member with the same members.
bool valuesMatch(const Json& expected, const Json& actual, const MatchOptions& options = {});

// A value's text: True/False, %.7g numbers, null, texts as they are (quoted when `quoteText`),
// lists and records in JSON form.
std::string valueText(const Json& value, bool quoteText = false);

}  // namespace rescue
