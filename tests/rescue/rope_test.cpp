// Ropes of jointed segments built and torn down on request, and rope links joined to their parent.
#include "rescue/rope.h"

#include "../runtime/test_support.h"
#include "rescue_fixture.h"

namespace rescue::rescuetest {
namespace {

using test_support::expectNear;

// Every test starts with an empty rope parent and a spawner that has already run for one frame.
// Tests set the request flags and advance a frame to have them handled.
class RopeTest : public RescueTest {
  protected:
    RopeTest() {
        // Templates sit under a hidden holder: copies are active, the template is not found.
        GameObject& templates = object("Templates");
        templates.setActive(false);
        // Placed far from the spawner, so a copy that kept the template's position would fail the
        // position checks.
        GameObject& part = object("Segment", vec3(50, 0, 0), &templates.transform());
        // Copies carry this tag, which is how a reset finds them.
        part.setTag("Player");
        // Kinematic bodies don't fall, so the segments can be checked exactly where they were
        // built.
        add<RigidBody>(part).isKinematic = true;
        add<CharacterJoint>(part);
        parent = &object("Rope");
        GameObject& spawner = object("Spawner", vec3(2, 3, 4));
        rope = &add<SpawnRope>(spawner);
        rope->partPrefab = Prefab::fromObject(part);
        rope->parentObject = parent;
        frames(1);
    }
    std::vector<std::string> segmentNames() {
        std::vector<std::string> out;
        for (Transform* t : parent->transform().children()) out.push_back(t->name());
        return out;
    }
    // k counts from 0 while names count from 1, so segment(4) is the one named "5".
    GameObject& segment(int k) { return parent->transform().child(k).gameObject(); }

    // Both are set in the constructor and point to objects held by the world.
    GameObject* parent = nullptr;
    SpawnRope* rope = nullptr;
};

TEST_F(RopeTest, OneUnitBuildsFourSegmentsEachJoinedToTheOneBefore) {
    // The length is left at its default of one unit: 1 / 0.21 = 4.76, rounded down to four
    // segments.
    rope->spawn = true;
    frames(1);
    EXPECT_FALSE(rope->spawn);
    EXPECT_EQ(segmentNames(), (std::vector<std::string>{"1", "2", "3", "4"}));
    for (int k = 0; k < 4; ++k) {
        GameObject& s = segment(k);
        // The first segment is already one step above the spawner, not at it: the heights are
        // 3.21, 3.42, 3.63 and 3.84.
        expectNear(s.transform().position(), vec3(2, 3 + 0.21f * static_cast<float>(k + 1), 4));
        EXPECT_LT(angleBetween(s.transform().rotation(), eulerToQuat(vec3(100, 0, 0))), 1e-3f);
        CharacterJoint* joint = s.getComponent<CharacterJoint>();
        // The template has a joint, so the first copy must have lost its own.
        if (k == 0) {
            EXPECT_EQ(joint, nullptr) << "the first segment hangs free";
        } else {
            ASSERT_NE(joint, nullptr) << k;
            EXPECT_EQ(joint->connectedBody.tryGet(), segment(k - 1).getComponent<RigidBody>()) << k;
        }
    }
}

TEST_F(RopeTest, ShortRopesBuildNothingAndRequestsAreCleared) {
    // Zero and a negative length both count as no segments, and the request is still used up
    // instead of staying set.
    for (int length : {0, -1}) {
        rope->length = length;
        rope->spawn = true;
        frames(1);
        EXPECT_FALSE(rope->spawn);
        EXPECT_EQ(parent->transform().childCount(), 0) << length;
    }
}

TEST_F(RopeTest, SecondRequestAddsSegmentsNamedOnFromTheChildCount) {
    rope->spawn = true;
    frames(1);
    rope->length = 2;  // 2 / 0.21 = 9.5: nine segments
    rope->spawn = true;
    frames(1);
    ASSERT_EQ(parent->transform().childCount(), 13);
    EXPECT_EQ(segment(4).name(), "5");
    EXPECT_EQ(segment(12).name(), "13");
    // The second rope begins with a free segment of its own; it is not joined to segment "4".
    EXPECT_EQ(segment(4).getComponent<CharacterJoint>(), nullptr);
    EXPECT_EQ(segment(5).getComponent<CharacterJoint>()->connectedBody.tryGet(),
              segment(4).getComponent<RigidBody>());
    // Names go on from the child count but positions start again at the spawner: the ninth new
    // segment is at 3 + 1.89 = 4.89.
    expectNear(segment(12).transform().position(), vec3(2, 3 + 0.21f * 9, 4));
}

TEST_F(RopeTest, ResetDestroysEveryObjectTaggedPlayerBeforeBuilding) {
    // A Ref tests false once its object is destroyed, so the check after the reset needs no access
    // to the dead object.
    const Ref<GameObject> robot = &object("Robot");
    robot->setTag("Player");
    GameObject& other = object("Other");
    other.setTag("animal");
    rope->spawn = true;
    frames(1);
    ASSERT_EQ(parent->transform().childCount(), 4);
    // Both requests are set for the same frame. The reset has to come first, or it would remove
    // the new segments as well, since they carry the same tag.
    rope->reset = true;
    rope->spawn = true;
    frames(1);
    EXPECT_FALSE(rope->reset);
    EXPECT_FALSE(robot) << "not only rope segments";
    EXPECT_FALSE(other.destroyed());
    EXPECT_TRUE(rope->partPrefab.object) << "a hidden template is not found by its tag";
    // The old segments are gone; the new rope's names count on from the child count.
    EXPECT_EQ(segmentNames(), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(segment(1).getComponent<CharacterJoint>()->connectedBody.tryGet(),
              segment(0).getComponent<RigidBody>());
}

// The link has a joint with no connected body set; Ropescript must find the body on the parent
// object within one frame.
TEST_F(RopeTest, LinkJoinsItsJointToItsParentsBody) {
    GameObject& holder = object("Holder");
    RigidBody& body = add<RigidBody>(holder);
    body.isKinematic = true;
    GameObject& link = object("Link", vec3(0), &holder.transform());
    add<RigidBody>(link).useGravity = false;
    CharacterJoint& joint = add<CharacterJoint>(link);
    add<Ropescript>(link);
    frames(1);
    EXPECT_EQ(joint.connectedBody.tryGet(), &body);
}

}  // namespace
}  // namespace rescue::rescuetest
