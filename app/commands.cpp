#include "app/commands.h"

#include <filesystem>
#include <fstream>
#include <iostream>

#include "runtime/json_input.h"
#include "runtime/scenario/scenario.h"

namespace rescue::app {

namespace {

namespace fs = std::filesystem;

// The scene that holds every level of a variant.
std::string levelScene(const std::string& variant) {
    return variant == "civilians" ? "Civilians_scene" : "Animals_Scene";
}

std::string describe(const LevelChoice& choice) {
    std::string s = choice.variant.empty() ? "animals" : choice.variant;
    if (choice.level) s += ", level " + std::to_string(*choice.level);
    if (choice.vehicle) s += ", vehicle " + std::to_string(*choice.vehicle);
    return s;
}

}  // namespace

int runScenarios(const std::vector<std::string>& files) {
    int worst = 0;
    for (const std::string& file : files) {
        if (files.size() > 1) std::cout << "== " << file << '\n';
        worst = std::max(worst, runScenarioFile(file, std::cout, std::cerr));
        std::cout.flush();
    }
    return worst;
}

int runDemos(const std::string& contentDir) {
    const fs::path index = fs::path(contentDir) / "demo" / "index.json";
    Json list;
    std::string error;
    if (!readJsonFile(index.string(), list, error)) std::cerr << "rescue: " << error << '\n';
    if (!list.is_object() || !list.contains("demos") || !list["demos"].is_array()) {
        std::cerr << "rescue: " << index.string()
                  << ": expected {\"demos\": [{\"file\", \"description\"}, ...]}\n";
        return 1;
    }
    int failed = 0, run = 0;
    for (const Json& demo : list["demos"]) {
        if (!demo.is_object() || !demo.contains("file") || !demo["file"].is_string()) continue;
        const std::string file =
            (fs::path(contentDir) / "demo" / demo["file"].get<std::string>()).string();
        std::cout << "== " << file;
        if (demo.contains("description") && demo["description"].is_string())
            std::cout << ": " << demo["description"].get<std::string>();
        std::cout << '\n';
        ++run;
        if (runScenarioFile(file, std::cout, std::cerr) != 0) ++failed;
        std::cout.flush();
    }
    std::cout << run << " demos run, " << failed << " failed\n";
    return failed == 0 ? 0 : 1;
}

int play(const LevelChoice& choice, bool window) {
    const std::string content = findContentDir(".");
    if (window) std::cout << "This build of rescue has no window yet: playing headless.\n";
    const fs::path scene = fs::path(content) / "scenes" / (levelScene(choice.variant) + ".json");
    const std::string reason =
        fs::exists(scene) ? "level walkthroughs are not there yet"
                          : "the game's levels are not there yet (no " + scene.string() + ")";
    std::cout << "Asked for " << describe(choice) << ", but " << reason
              << ": running the engine demos of " << content << "/demo/ instead.\n";
    return runDemos(content);
}

int walk(const LevelChoice& choice) {
    std::cout << "Walkthroughs are not yet available (asked for: "
              << (choice.variant.empty() && !choice.level && !choice.vehicle ? "every level"
                                                                             : describe(choice))
              << ").\n";
    return 0;
}

}  // namespace rescue::app
