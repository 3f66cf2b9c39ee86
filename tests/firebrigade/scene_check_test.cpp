// What `rescue check` reports of the fire-brigade behaviours in a scene.
#include "runtime/scene_check.h"

#include <gtest/gtest.h>

namespace rescue {
namespace {

// The whole list is compared at once, so the wording, number and order of the reports all matter.
// The spout's waterprefab stands in it twice: first for its empty template name and last, after
// t1, as not set.
TEST(FireBrigadeSceneCheck, ReportsWhatTheBehavioursNeed) {
    const std::string file = "tests/fixtures/firebrigade/check_bad.json";
    // The object name's closing quote comes from each entry, because some entries go on with a
    // field name and others end at the object.
    auto at = [&](const std::string& place) { return file + ": object '" + place; };
    const std::vector<std::string> expected{
        at("spout': field 'waterprefab': expected a template name, got \"\""),
        at("tanker': field 'fireBar': not set"),
        at("tanker': field 'z': 2 is outside [0, 1]"),
        at("tanker': field 'corners': needs the four corners of the footprint, has 3"),
        at("tanker': field 'corners[2]': not set"),
        at("jet': needs a trigger BoxCollider on its own object"),
        at("container': field 'Helicopter': carries no PlayerActive"),
        at("robot': field 'Fireprefab': not set"),
        at("robot': field 'robotpos': not set"),
        at("robot': field 'Animals': needs at least 9 templates, has 3"),
        at("robot': field 'Tutoriapath1': needs an entry for each of levels 1 to 6"),
        at("robot': field 'p2ByVehicle': needs an entry for each vehicle, or none"),
        at("river': needs a trigger collider on its own object"),
        at("spout': field 't1': not set"),
        at("spout': field 'waterprefab': not set"),
    };
    EXPECT_EQ(checkSceneFile(file), expected);
    // A complete scene must give an empty list.
    EXPECT_EQ(checkSceneFile("tests/fixtures/firebrigade/level.json"), std::vector<std::string>{});
}

}  // namespace
}  // namespace rescue
