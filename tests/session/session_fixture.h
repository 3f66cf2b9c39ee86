/*
 * Gives session tests a complete headless run whose progress file lives in a temporary folder.
 * Building the fixture creates the folder and the World, then resets the session and the progress
 * record; a test sets those two as it needs, loads a scene with startLevel() and advances time
 * with runFor(). Scene objects are found by their fixture id at each call, so lookups follow a
 * scene reload. Nothing moves between calls, because frames run only when a test asks for them.
 */
#pragma once
// A level scene run headless for the session tests: a fresh session and progress record, a data
// folder of its own, the fixture scene of tests/fixtures/session/, frames driven by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/storage.h"
#include "runtime/ads_simulation.h"
#include "runtime/world.h"
#include "session/game_controller.h"
#include "session/game_manager.h"
#include "session/save_load.h"
#include "tests/runtime/test_support.h"

namespace rescue::sessiontest {

// The path is relative, so the tests must run from the folder that contains tests/.
inline Json readFixture(const std::string& name) {
    const std::string file = "tests/fixtures/session/" + name;
    std::ifstream in(file);
    EXPECT_TRUE(in.good()) << file;
    return Json::parse(in);
}

inline std::string makeDataDir() {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "rescue-session-XXXXXX").string();
    // mkdtemp() writes the real name over the X characters in place, so the same string is the
    // result. The caller has to remove the folder.
    if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    return pattern;
}

inline WorldSettings settingsFor(const std::string& dataDir) {
    WorldSettings s;
    s.frameTime = 0.02;
    s.dataDir = dataDir;
    return s;
}

class SessionTest : public ::testing::Test {
  protected:
    // Relies on dataDir being declared before world: members are built in that order, and the
    // World settings need the finished path.
    SessionTest() : dataDir(makeDataDir()), world(settingsFor(dataDir)) {
        GameManager::Instance() = GameManager();
        SaveData::Instance() = SaveData();
        world.sceneOverrides["MainMenu"] = Json{{"objects", Json::array()}};
    }
    ~SessionTest() override { std::filesystem::remove_all(dataDir); }

    // Loads `scene` (a fixture file name) as "Animals_Scene" and runs its first frame.
    void startLevel(const std::string& scene = "level_scene.json") {
        world.sceneOverrides["Animals_Scene"] = readFixture(scene);
        // A failed assertion here leaves only this function; the calling test goes on.
        ASSERT_TRUE(world.loadNow("Animals_Scene"));
        world.frame();
    }
    void runFor(double seconds) {
        // Rounded, not truncated, since a quotient such as 0.9 / 0.02 may land just under 45 and
        // lose a frame.
        const long long frames = std::llround(seconds / world.settings().frameTime);
        for (long long i = 0; i < frames; ++i) world.frame();
    }
    GameObject& object(const std::string& id) {
        auto it = world.sceneIds().find(id);
        // An id whose object is null counts as missing too; the exception fails the test with the
        // id in its message.
        if (it == world.sceneIds().end() || !it->second)
            throw std::runtime_error("no object " + id);
        return *it->second;
    }
    bool active(const std::string& id) { return object(id).activeSelf(); }
    GameController& gc() { return *object("gc").getComponent<GameController>(); }
    GameManager& session() { return GameManager::Instance(); }

    // Log lines as "[info] TEXT" since the last call.
    std::vector<std::string> newLog() { return log_.next(world); }
    bool logged(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    int count(const std::vector<std::string>& lines, const std::string& line) {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    std::vector<std::string> adCalls(const std::string& prefix) {
        std::vector<std::string> out;
        // Matches by prefix over all recorded calls, not just those since the last query as
        // newLog() does.
        for (auto& c : AdsSimulation::current().calls())
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }
    std::string savePath() { return Storage::combine(dataDir, "SavedGame.json"); }

    std::string dataDir;
    World world;

  private:
    test_support::LogCursor log_;
};

}  // namespace rescue::sessiontest
