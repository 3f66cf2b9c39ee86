#pragma once
// A level scene with the tanker, the helicopter, the robot and every mission volume, run headless
// at one physics step per frame (tests/fixtures/firebrigade/level.json). Vehicles and the robot
// start far from every volume; tests move them in by setting positions.
#include <functional>

#include "../session/session_fixture.h"
#include "firebrigade/player_active.h"
#include "frontend/game_tutorial.h"
#include "platform/animator.h"
#include "platform/minimap.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "rescue/vehicle_activation.h"

namespace rescue::firebrigadetest {

class FireBrigadeTest : public sessiontest::SessionTest {
  protected:
    // Starts `levelNumber` with `player` (1 tanker, 2 helicopter) chosen from the selection
    // screens; `edit` runs after loading and before the first frame (before any start).
    void startLevel(int levelNumber, int player, const std::function<void()>& edit = {}) {
        session().CurrentLevel = levelNumber;
        session().CurrentPlayer = player;
        session().SessionStatus = 1;
        session().Initialized = true;
        world.settings().contentDir = "tests/fixtures/firebrigade/content";
        world.sceneOverrides["Animals_Scene"] =
            sessiontest::readFixture("../firebrigade/level.json");
        ASSERT_TRUE(world.loadNow("Animals_Scene"));
        if (player == 2) {
            robot().p2.obj = &object("heli");
            robot().p2.objanim = &object("heliModel");
        }
        if (edit) edit();
        world.frame();
    }
    PlayerActive& vehicle() { return *findFirst<PlayerActive>(); }
    VehicleActivation& robot() { return *object("robot").getComponent<VehicleActivation>(); }
    GameTutorial& t1() { return *object("guide").getComponent<GameTutorial>(); }
    GameTutorial2& t2() { return *object("guide").getComponent<GameTutorial2>(); }
    Level_Data& levelRecord() {
        return gc().Levels[static_cast<std::size_t>(session().CurrentLevel - 1)];
    }
    Animator& animator(const std::string& id) { return *object(id).getComponent<Animator>(); }
    RigidBody& body(const std::string& id) { return *object(id).getComponent<RigidBody>(); }
    BoxCollider& box(const std::string& id) { return *object(id).getComponent<BoxCollider>(); }
    bool marked(const std::string& id) { return object(id).getComponent<MinimapMarker>()->shown; }
    vec3 position(const std::string& id) { return object(id).transform().position(); }
    // Moves an object to the centre of a volume (or anywhere), keeping its rotation.
    void moveTo(const std::string& id, vec3 p) { object(id).transform().setPosition(p); }
    void moveInto(const std::string& id, const std::string& zone) { moveTo(id, position(zone)); }
    // Frames of 0.02 s, one physics step each.
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame();
    }
    std::vector<GameObject*> fires() { return findAllWithTag("firecube"); }
};

inline void expectNear(vec3 actual, vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace rescue::firebrigadetest
