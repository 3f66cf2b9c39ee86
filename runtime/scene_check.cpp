#include "runtime/scene_check.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_set>

#include "platform/scene_check.h"
#include "runtime/world.h"

namespace rescue {

namespace fs = std::filesystem;

// --- what behaviours expect of their scene ----------------------------------------------

bool activeInScene(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (!t->gameObject().activeSelf()) return false;
    return true;
}

GameObject* findWithTagInScene(std::string_view tag) {
    GameObject* found = nullptr;
    World::current().visitObjects(
        true, [&](GameObject& o) { return o.tag() == tag && activeInScene(o) && (found = &o); });
    return found;
}

// --- checking files -----------------------------------------------------------------------

namespace {

class LineReport : public SceneCheckReport {
  public:
    LineReport(std::string place, std::vector<std::string>& lines)
        : place_(std::move(place)), lines_(lines) {}
    void problem(std::string_view field, std::string_view message) override {
        std::string line = place_;
        if (!field.empty()) line += ": field '" + std::string(field) + "'";
        lines_.push_back(line + ": " + std::string(message));
    }

  private:
    std::string place_;
    std::vector<std::string>& lines_;
};

// "FILE: line L, column C: message" from the parser's byte offset.
std::string syntaxError(const std::string& file, const std::string& text, std::size_t byte,
                        std::string what) {
    const std::size_t end = std::min<std::size_t>(byte > 0 ? byte - 1 : 0, text.size());
    const std::size_t line =
        1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + end, '\n'));
    const std::size_t lineStart = text.rfind('\n', end == 0 ? 0 : end - 1);
    const std::size_t column =
        end - (lineStart == std::string::npos || end == 0 ? 0 : lineStart + 1) + 1;
    // Drop the parser's own "[json.exception...] parse error at line L, column C: " prefix.
    if (auto p = what.find("parse error"); p != std::string::npos)
        if (auto colon = what.find(": ", p); colon != std::string::npos)
            what = what.substr(colon + 2);
    return file + ": line " + std::to_string(line) + ", column " + std::to_string(column) +
           ": JSON syntax error: " + what;
}

// content/scenes/X.json and content/templates/X.json name templates from their own content folder.
std::string contentDirOf(const std::string& file) {
    const fs::path folder = fs::path(file).parent_path();
    if (folder.filename() == "scenes" || folder.filename() == "templates") {
        const fs::path root = folder.parent_path();
        return root.empty() ? "." : root.string();
    }
    return "content";
}

}  // namespace

void checkComponent(const Component& c, SceneCheckReport& report) {
    for (const FieldInfo& f : c.type().fields) {
        const void* owner = c.type().self(const_cast<Component&>(c));
        if (f.isSet && !f.isSet(owner)) report.problem(f.name, "not set");
        if (f.number) {
            const double v = f.number(owner);
            if (!(v >= f.min && v <= f.max))
                report.problem(f.name, describeJson(v) + " is outside [" + describeJson(f.min) +
                                           ", " + describeJson(f.max) + "]");
        }
    }
    for (SceneCheckFn check : c.type().checks) {
        try {
            check(c, report);
        } catch (const std::exception& e) {
            report.problem("", c.typeName() + " check failed: " + e.what());
        }
    }
}

namespace {

void runBehaviourChecks(World& world, const BuildResult& built, const std::string& file,
                        std::vector<std::string>& lines) {
    std::unordered_map<const GameObject*, std::string> idOf;
    for (auto& [id, ref] : built.ids)
        if (GameObject* o = ref.tryGet()) idOf.emplace(o, id);
    world.visitObjects(true, [&](GameObject& o) {
        auto id = idOf.find(&o);
        const std::string place =
            file + ": object '" + (id != idOf.end() ? id->second : objectPath(o)) + "'";
        for (std::size_t i = 0; i < o.components().size(); ++i) {
            const Component& c = *o.components()[i];
            LineReport report(place, lines);
            checkComponent(c, report);
        }
        return false;
    });
}

// Finds where parsing stops, for errors that carry no place of their own (a number too large).
struct ErrorPlace : nlohmann::json_sax<Json> {
    std::size_t byte = 0;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception&) override {
        byte = position;
        return false;
    }
};

}  // namespace

std::vector<std::string> checkSceneFile(const std::string& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    if (!in) return {file + ": cannot read the file"};
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::parse_error& e) {
        return {syntaxError(file, text, e.byte, e.what())};
    } catch (const Json::exception& e) {  // a number too large for a double
        ErrorPlace place;
        Json::sax_parse(text, &place);
        return {syntaxError(file, text, place.byte, e.what())};
    }

    // A scene is {"name", "objects"}; anything else is a template, one object entry.
    const bool scene = json.is_object() && json.contains("objects");
    if (scene) {
        for (auto it = json.begin(); it != json.end(); ++it)
            if (it.key() != "name" && it.key() != "objects")
                lines.push_back(file + ": unknown key '" + it.key() + "'");
        if (json.contains("name") && !json["name"].is_string())
            lines.push_back(file + ": \"name\" must be a text");
    } else if (!json.is_object()) {
        return {file + ": expected a scene {\"name\", \"objects\"} or a template object, got " +
                jsonKind(json)};
    }

    WorldSettings settings;
    settings.contentDir = contentDirOf(file);
    World world(settings);
    // No hook runs: a check reads the scene as written and never acts on it.
    world.holdLifecycle(true);
    const BuildResult built = buildObjects(world, scene ? json["objects"] : json, file, nullptr);
    lines.insert(lines.end(), built.errors.begin(), built.errors.end());
    for (const LogLine& l : world.logLines())
        if (l.level != LogLevel::Info) lines.push_back(file + ": " + l.text);
    runBehaviourChecks(world, built, file, lines);

    std::unordered_set<std::string> seen;
    std::erase_if(lines, [&](const std::string& l) { return !seen.insert(l).second; });
    return lines;
}

int checkScenes(const std::vector<std::string>& files, std::ostream& out) {
    std::vector<std::string> list = files;
    if (list.empty()) {
        for (const char* folder : {"content/scenes", "content/templates"}) {
            std::vector<std::string> found;
            std::error_code ec;
            for (const auto& e : fs::directory_iterator(folder, ec))
                if (e.is_regular_file() && e.path().extension() == ".json")
                    found.push_back(e.path().string());
            std::sort(found.begin(), found.end());
            list.insert(list.end(), found.begin(), found.end());
        }
    }
    // A template's problems show in every scene that uses it: each line is printed once.
    std::unordered_set<std::string> printed;
    for (const std::string& file : list)
        for (const std::string& line : checkSceneFile(file))
            if (printed.insert(line).second) out << line << '\n';
    const std::size_t problems = printed.size();
    out << list.size() << " files checked, " << problems << " problems\n";
    return problems > 0 ? 1 : 0;
}

}  // namespace rescue
