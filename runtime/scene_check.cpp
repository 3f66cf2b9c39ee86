/*
 * Loads scene and template files into a throwaway world, with hooks held, and gathers what is
 * wrong with them as lines of text. checkScenes turns its arguments into a list of files and
 * prints the lines that checkSceneFile returns for each. checkSceneFile collects them in stages:
 * reading the JSON, the top-level keys, the errors of buildObjects, the world's log, and then the
 * pose and components of the objects that were built. The stages share one vector of lines, and a
 * LineReport puts the place of its object in front of a problem before adding it there.
 */
#include "runtime/scene_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_set>

#include "platform/physics.h"
#include "platform/scene_check.h"
#include "runtime/json_input.h"
#include "runtime/world.h"

namespace rescue {

namespace fs = std::filesystem;

// --- what behaviours expect of their scene ----------------------------------------------

bool activeInScene(const GameObject& object) {
    // Starts at the object itself and climbs to the root, so one inactive ancestor is enough: an
    // active lamp under an inactive room gives false.
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (!t->gameObject().activeSelf()) return false;
    return true;
}

GameObject* findWithTagInScene(std::string_view tag) {
    GameObject* found = nullptr;
    // The assignment sits last in the && chain, so found is set only when tag and active state
    // both match. The pointer is not null, which makes the callback return true; without a match
    // found stays null.
    World::current().visitObjects(
        true, [&](GameObject& o) { return o.tag() == tag && activeInScene(o) && (found = &o); });
    return found;
}

// --- checking files -----------------------------------------------------------------------

namespace {

// Lines "FILE: object 'ID': ..." about one object; its place is worked out at the first problem,
// since most objects have none and a path costs a walk to the root.
class LineReport : public SceneCheckReport {
  public:
    // The file, object and lines are kept by reference and the id as a bare pointer, so they have
    // to outlive the report. A null id makes the place fall back to the object's path.
    LineReport(const std::string& file, const std::string* id, const GameObject& object,
               std::vector<std::string>& lines)
        : file_(file), id_(id), object_(object), lines_(lines) {}
    void problem(std::string_view field, std::string_view message) override {
        if (place_.empty())
            place_ = file_ + ": object '" + (id_ ? *id_ : objectPath(object_)) + "'";
        std::string line = place_;
        // An empty field leaves this part out; checkComponent uses that for a check that threw.
        if (!field.empty()) line += ": field '" + std::string(field) + "'";
        lines_.push_back(line + ": " + std::string(message));
    }

  private:
    const std::string& file_;
    const std::string* id_;
    const GameObject& object_;
    std::string place_;
    std::vector<std::string>& lines_;
};

// content/scenes/X.json and content/templates/X.json name templates from their own content folder.
std::string contentDirOf(const std::string& file) {
    const fs::path folder = fs::path(file).parent_path();
    if (folder.filename() == "scenes" || folder.filename() == "templates") {
        // "content/scenes/Demo.json" has the folder "content/scenes" and so the root "content"; a
        // bare "scenes/Demo.json" leaves an empty root, which becomes ".".
        const fs::path root = folder.parent_path();
        return root.empty() ? "." : root.string();
    }
    return "content";
}

// Engine values that break physics for every body once loaded: poses and collider sizes that are
// not finite or beyond any level's size (1e308 in a file reads as an infinite float).
constexpr float kLargest = 1e6f;

std::string number(float v) {
    char text[32];
    // Seven digits print kLargest as 1000000, where plain %g would give 1e+06.
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(v));
    return text;
}

std::string vectorText(vec3 v) {
    return "(" + number(v.x) + ", " + number(v.y) + ", " + number(v.z) + ")";
}

bool withinSize(float v) { return std::isfinite(v) && std::abs(v) <= kLargest; }

void checkVector(SceneCheckReport& report, std::string_view field, vec3 v) {
    if (!withinSize(v.x) || !withinSize(v.y) || !withinSize(v.z))
        report.problem(
            field, "must be finite and within " + number(kLargest) + " of 0, got " + vectorText(v));
}

void checkSize(SceneCheckReport& report, std::string_view field, float v) {
    // Written as a negated test so that NaN, for which both comparisons are false, is reported
    // along with 0, negative sizes and infinity.
    if (!(v > 0 && v <= kLargest))
        report.problem(field,
                       "must be above 0 and at most " + number(kLargest) + ", got " + number(v));
}

void checkPose(const GameObject& o, SceneCheckReport& report) {
    const Transform& t = o.transform();
    checkVector(report, "position", t.localPosition());
    checkVector(report, "scale", t.localScale());
    // The rotation is held as a quaternion but reported as "euler", the key that scene files write
    // it under.
    const quat q = t.localRotation();
    if (!std::isfinite(q.w) || !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z))
        report.problem("euler", "must be finite");
}

}  // namespace

void BoxCollider::check(const BoxCollider& box, SceneCheckReport& report) {
    checkVector(report, "center", box.center);
    checkSize(report, "size.x", box.size.x);
    checkSize(report, "size.y", box.size.y);
    checkSize(report, "size.z", box.size.z);
}

void SphereCollider::check(const SphereCollider& sphere, SceneCheckReport& report) {
    checkVector(report, "center", sphere.center);
    checkSize(report, "radius", sphere.radius);
}

void CapsuleCollider::check(const CapsuleCollider& capsule, SceneCheckReport& report) {
    checkVector(report, "center", capsule.center);
    checkSize(report, "radius", capsule.radius);
    checkSize(report, "height", capsule.height);
}

namespace {}  // namespace

void checkComponent(const Component& c, SceneCheckReport& report) {
    for (const FieldInfo& f : c.type().fields) {
        const void* owner = c.type().self(const_cast<Component&>(c));
        if (f.isSet && !f.isSet(owner)) report.problem(f.name, "not set");
        if (f.number) {
            const double v = f.number(owner);
            // Both ends of the range are allowed; the negated form also reports a NaN.
            if (!(v >= f.min && v <= f.max))
                report.problem(f.name, describeJson(v) + " is outside [" + describeJson(f.min) +
                                           ", " + describeJson(f.max) + "]");
        }
    }
    for (SceneCheckFn check : c.type().checks) {
        // Caught per check, so one that throws becomes a problem of its own and the checks after
        // it still run.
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
    // Turns the id table round, from object to id, for LineReport. It holds the ids of the file
    // itself, so objects inside a template instance are named by their path.
    std::unordered_map<const GameObject*, std::string> idOf;
    for (auto& [id, ref] : built.ids)
        if (GameObject* o = ref.tryGet()) idOf.emplace(o, id);
    world.visitObjects(true, [&](GameObject& o) {
        auto found = idOf.find(&o);
        const std::string* id = found != idOf.end() ? &found->second : nullptr;
        LineReport report(file, id, o, lines);
        checkPose(o, report);
        for (std::size_t i = 0; i < o.components().size(); ++i) {
            const Component& c = *o.components()[i];
            checkComponent(c, report);
        }
        return false;
    });
}

}  // namespace

std::vector<std::string> checkSceneFile(const std::string& file, std::size_t maxObjects) {
    std::vector<std::string> lines;
    Json json;
    std::string error;
    if (!readJsonFile(file, json, error)) return {error};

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
    settings.maxObjectsPerLoad = maxObjects;
    World world(settings);
    // No hook runs: a check reads the scene as written and never acts on it.
    world.holdLifecycle(true);
    // buildObjects finds the lifecycle already held, so its own hold does not release and the
    // objects are not brought to life. Its errors come back in the result instead of stopping the
    // check.
    const BuildResult built = buildObjects(world, scene ? json["objects"] : json, file, nullptr);
    lines.insert(lines.end(), built.errors.begin(), built.errors.end());
    for (const LogLine& l : world.logLines())
        if (l.level != LogLevel::Info) lines.push_back(file + ": " + l.text);
    runBehaviourChecks(world, built, file, lines);

    std::unordered_set<std::string> seen;
    // Keeps the first of equal lines and the order of the rest: insert reports false for a text
    // already seen, and that line is erased.
    std::erase_if(lines, [&](const std::string& l) { return !seen.insert(l).second; });
    return lines;
}

namespace {
// The JSON files of one folder, sorted.
void addJsonFiles(const fs::path& folder, std::vector<std::string>& list) {
    std::vector<std::string> found;
    std::error_code ec;
    // With an error code, a folder that cannot be opened gives an empty walk instead of an
    // exception, so a content folder may lack one of its two subfolders.
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file() && e.path().extension() == ".json")
            found.push_back(e.path().string());
    // The order of a directory walk is unspecified; sorting keeps the output the same from run to
    // run.
    std::sort(found.begin(), found.end());
    list.insert(list.end(), found.begin(), found.end());
}

// A scene named as `load` names it: letters, digits and '_' only.
bool sceneName(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

// A content folder (one with scenes/ or templates/) stands for those two; another folder for its
// own JSON files.
void addFolder(const fs::path& folder, std::vector<std::string>& list) {
    std::error_code ec;
    const bool content =
        fs::is_directory(folder / "scenes", ec) || fs::is_directory(folder / "templates", ec);
    if (!content) return addJsonFiles(folder, list);
    for (const char* sub : {"scenes", "templates"}) addJsonFiles(folder / sub, list);
}
}  // namespace

int checkScenes(const std::vector<std::string>& files, std::ostream& out, std::size_t maxObjects) {
    std::vector<std::string> list;
    std::error_code ec;
    if (files.empty()) addFolder("content", list);
    for (const std::string& file : files) {
        // A folder is tried first, then an existing file, then a scene name. "Demo" with no file
        // of that name becomes content/scenes/Demo.json, while "Demo.json" has a dot, so it stays
        // a path and checkSceneFile reports it if it cannot be read.
        if (fs::is_directory(file, ec))
            addFolder(file, list);
        else if (!fs::exists(file, ec) && sceneName(file))
            list.push_back("content/scenes/" + file + ".json");
        else
            list.push_back(file);
    }
    // A template's problems show in every scene that uses it: each line is printed once.
    std::unordered_set<std::string> printed;
    for (const std::string& file : list)
        for (const std::string& line : checkSceneFile(file, maxObjects))
            if (printed.insert(line).second) out << line << '\n';
    // Counts distinct lines, so a template's line that comes up in three scenes adds 1.
    const std::size_t problems = printed.size();
    out << list.size() << " files checked, " << problems << " problems\n";
    return problems > 0 ? 1 : 0;
}

}  // namespace rescue
