// What `rescue check` reports about scenes holding the robot and camera behaviours.
#include "runtime/scene_check.h"

#include <gtest/gtest.h>

namespace rescue {
namespace {

using Texts = std::vector<std::string>;

// The complete panel must give an empty list, so a check that reports too much fails here just as
// one that misses a part does.
TEST(RobotSceneCheck, ACompletePanelPassesAndEachMissingPartIsNamed) {
    EXPECT_EQ(checkSceneFile("tests/fixtures/robot/robot_panel.json"), Texts{});
    const std::string f = "tests/fixtures/robot/check_robot.json";
    // Whole vectors are compared, so the wording, number and order of the messages all count:
    // robot, pad, cam, with an unset field ahead of the missing components.
    const Texts expected = {
        f + ": object 'robot': field 'joystikfly': not set",
        f + ": object 'robot': needs a WalkingInput",
        f + ": object 'robot': needs an Animator with a layer 1 (layerCount 2 or more)",
        f + ": object 'pad': field 'PassengerRobot': not set",
        f + ": object 'pad': needs a Button",
        f + ": object 'cam': field 'target': not set",
        f + ": object 'cam': field 'cameraSwitchView': viewpoint 1 not set",
        f + ": object 'cam': field 'robot': not set",
    };
    EXPECT_EQ(checkSceneFile(f), expected);
}

}  // namespace
}  // namespace rescue
