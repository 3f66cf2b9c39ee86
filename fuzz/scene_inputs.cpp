// Scene and template files: the scene loader (buildObjects through World::loadNow and
// instantiate) and `rescue check`.
#include <cstdio>
#include <sstream>

#include "fuzz/entry_points.h"
#include "fuzz/fuzz_support.h"
#include "platform/scene.h"
#include "runtime/json_input.h"
#include "runtime/scene_check.h"

namespace rescue::fuzz {

namespace {

constexpr int kFrames = 3;

// Copies every root the world holds now (scene objects, instances and kept objects alike).
void copyRoots(World& world) {
    std::vector<Ref<GameObject>> roots;
    for (Transform* t : world.roots()) roots.emplace_back(&t->gameObject());
    for (const Ref<GameObject>& r : roots)
        if (GameObject* o = r.tryGet()) instantiate(*o);
}

void runFrames(World& world, int count) {
    for (int i = 0; i < count; ++i) world.frame();
}

// A JSON parse error's place as "line L, column C" must lie inside the text.
std::string checkSyntaxPlace(const std::string& line, std::string_view text) {
    const auto at = line.find(": line ");
    unsigned long row = 0, column = 0;
    if (at == std::string::npos ||
        std::sscanf(line.c_str() + at, ": line %lu, column %lu", &row, &column) != 2)
        return "a syntax error without its line and column: " + line;
    std::vector<std::size_t> lengths{0};
    for (char c : text) {
        if (c == '\n')
            lengths.push_back(0);
        else
            ++lengths.back();
    }
    if (row < 1 || row > lengths.size() || column < 1 || column > lengths[row - 1] + 1)
        return "a syntax error placed outside the text (" + std::to_string(lengths.size()) +
               " lines): " + line;
    return "";
}

}  // namespace

std::string fuzzScene(std::string_view input) {
    TemporaryFolder tmp;
    tmp.write("content/scenes/Fuzz.json", input);
    // The same text as a template lets a scene name itself, the loader's loop check included.
    tmp.write("content/templates/Fuzz.json", input);
    World world(tmp.settings());
    // A scene is a JSON object within the reader's limits; anything else is refused.
    Json parsed;
    std::string error;
    const bool json = readJson(input, "Fuzz.json", parsed, error) && parsed.is_object();
    parsed = nullptr;
    if (world.loadNow("Fuzz") != json)
        return json ? "a scene object of valid JSON was refused"
                    : "a scene that is not a JSON object loaded";
    if (!json) return logged(world, LogLevel::Error) ? "" : "a scene was refused without an error";
    runFrames(world, kFrames);
    instantiate("Fuzz");
    copyRoots(world);
    runFrames(world, 1);
    if (!world.loadNow("Fuzz")) return "the scene loaded once but not twice";
    runFrames(world, 1);
    return "";
}

std::string fuzzTemplate(std::string_view input) {
    TemporaryFolder tmp;
    tmp.write("content/templates/Fuzz.json", input);
    // Instances by name, a copy of an instance by reference, and an instance as a child.
    tmp.write("content/scenes/Holder.json",
              R"({"name": "Holder", "objects": [
                   {"id": "first", "template": "Fuzz", "position": [1, 2, 3]},
                   {"template": {"ref": "first"}, "name": "Copy"},
                   {"name": "Parent", "children": [{"template": "Fuzz"}]}]})");
    World world(tmp.settings());
    if (!world.loadNow("Holder")) return "the holder scene did not load";
    runFrames(world, 1);
    const std::size_t before = world.logLines().size();
    GameObject* made = instantiate("Fuzz");
    if (!made && !logged(world, LogLevel::Error, before))
        return "instantiate failed without an error";
    if (made && !Json::accept(input)) return "a template that is not JSON was instantiated";
    if (made) {
        instantiate("Fuzz", &made->transform());
        instantiate(*made);
    }
    runFrames(world, kFrames);
    return "";
}

std::string fuzzSceneCheck(std::string_view input) {
    TemporaryFolder tmp;
    const std::string file = tmp.write("content/scenes/Fuzz.json", input);
    tmp.write("content/templates/Fuzz.json", input);
    const std::vector<std::string> problems =
        checkSceneFile(file, tmp.settings().maxObjectsPerLoad);
    std::ostringstream out;
    const int code = checkScenes({file}, out, tmp.settings().maxObjectsPerLoad);
    if (code != (problems.empty() ? 0 : 1))
        return "check exited " + std::to_string(code) + " with " + std::to_string(problems.size()) +
               " problems";
    const std::string summary =
        "1 files checked, " + std::to_string(problems.size()) + " problems\n";
    const std::string text = out.str();
    if (text.size() < summary.size() ||
        text.compare(text.size() - summary.size(), summary.size(), summary) != 0)
        return "check output does not end with '" + summary + "': " + text;
    // Problems in templates the file uses name the template file instead.
    for (const std::string& p : problems)
        if (p.rfind(tmp.path() + "/content/", 0) != 0)
            return "a problem that does not name its file: " + p;
    if (!Json::accept(input)) {
        // The reader stops at the first fault: a syntax error, or nesting past its limit.
        if (problems.size() != 1 || (problems[0].find("JSON syntax error") == std::string::npos &&
                                     problems[0].find("nested deeper than") == std::string::npos))
            return "text that is not JSON did not give one syntax or nesting error";
        return checkSyntaxPlace(problems[0], input);
    }
    return "";
}

}  // namespace rescue::fuzz
