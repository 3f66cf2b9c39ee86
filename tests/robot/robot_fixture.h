#pragma once
// Three robots and one control panel (tests/fixtures/robot/robot_panel.json) in a level scene,
// one physics step per frame.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/animator.h"
#include "platform/physics.h"
#include "platform/vehicles.h"
#include "robot/fly_controls.h"
#include "robot/ground_fly_transformation.h"
#include "runtime/world.h"
#include "session/game_manager.h"
#include "tests/runtime/test_support.h"

namespace rescue::robottest {

class RobotTest : public ::testing::Test {
  protected:
    RobotTest() : world(test_support::fixedFrames()) { GameManager::Instance() = GameManager(); }

    // Loads the panel scene with `player` chosen and runs its first frame (the starts).
    void load(int player = 1) {
        GameManager::Instance().CurrentPlayer = player;
        std::ifstream in("tests/fixtures/robot/robot_panel.json");
        ASSERT_TRUE(in.good());
        world.sceneOverrides["Animals_Scene"] = Json::parse(in);
        ASSERT_TRUE(world.loadNow("Animals_Scene"));
        world.frame();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame();
    }
    GameObject& object(const std::string& id) { return *world.sceneIds().at(id); }
    template <class T>
    T& on(const std::string& id) {
        T* c = object(id).getComponent<T>();
        EXPECT_NE(c, nullptr) << id;
        return *c;
    }
    GroundFlyTransformation& gft(const std::string& id = "r1") {
        return on<GroundFlyTransformation>(id);
    }
    bool shown(const std::string& id) { return object(id).activeSelf(); }
    GameManager& session() { return GameManager::Instance(); }

    std::vector<std::string> newLog() { return log_.next(world); }
    int count(const std::vector<std::string>& lines, const std::string& line) {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }

    World world;

  private:
    test_support::LogCursor log_;
};

// Rotations equal as orientations (q and -q alike).
inline void expectSameRotation(quat a, quat b, float degrees = 1e-3f) {
    EXPECT_LT(angleBetween(a, b), degrees) << "rotations differ by " << angleBetween(a, b);
}

}  // namespace rescue::robottest
