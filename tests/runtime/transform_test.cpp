/*
 * Checks rotations, parenting and movement of transforms against positions worked out by hand.
 * Tests that create objects build a World first, because createObject puts them in the current
 * one; the round trip of angles works on plain quaternions and needs none. World poses are read
 * back through the parent chain, so a wrong rotation order or scale shows up as a wrong position.
 */
#include <gtest/gtest.h>

#include "platform/scene.h"
#include "runtime/world.h"
#include "tests/runtime/test_support.h"

namespace rescue {
namespace {

using test_support::expectNear;

TEST(Transform, EulerConventionMovesChildrenAsTheGameExpects) {
    World world;
    GameObject& parent = createObject("parent");
    // Turns about Z first, then X. Local up goes to (-1, 0, 0) under Z, and X leaves it there;
    // with X first it would end at (0, 0, 1).
    parent.transform().setEulerAngles({90, 0, 90});
    GameObject& forward = createObject("forward", &parent.transform());
    forward.transform().setLocalPosition({0, 0, 1});
    GameObject& up = createObject("up", &parent.transform());
    up.transform().setLocalPosition({0, 1, 0});
    expectNear(forward.transform().position(), {0, -1, 0});
    expectNear(up.transform().position(), {-1, 0, 0});
}

TEST(Transform, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        vec3 in, out;
    };
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}}, {{-10, 0, 0}, {350, 0, 0}},      {{0, -90, 0}, {0, 270, 0}},
        {{0, 0, 360}, {0, 0, 0}},     {{30, 400, -45}, {30, 40, 315}}, {{0, 180, 0}, {0, 180, 0}},
    };
    for (const Case& c : cases) {
        const vec3 e = quatToEuler(eulerToQuat(c.in));
        SCOPED_TRACE(toText(c.in));
        // The range is half open: 360 has to read back as 0, and -10 as 350.
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
        // Same rotation, and the canonical angles where they are unique.
        EXPECT_NEAR(angleBetween(eulerToQuat(e), eulerToQuat(c.in)), 0.0f, 0.05f);
        // Several angle triples can describe one rotation: (0, 180, 0) equals (180, 0, 180).
        // Comparing rotations alone would accept either, so the angles themselves are checked too.
        expectNear(e, c.out, 0.01f);
    }
}

TEST(Transform, LocalAndWorldRotationDiffer) {
    World world;
    GameObject& o = createObject("o");
    o.transform().setEulerAngles({0, 90, 0});
    // About the local X axis (now world -Z... the object's right is world -Z).
    o.transform().rotate(kRight, 90, Space::Self);
    expectNear(o.transform().forward(), {0, -1, 0});

    GameObject& w = createObject("w");
    w.transform().setEulerAngles({0, 90, 0});
    w.transform().rotate(kRight, 90, Space::World);
    // About world X: forward (1, 0, 0) stays.
    expectNear(w.transform().forward(), {1, 0, 0});
}

TEST(Transform, ReparentingKeepsWorldPoseUnlessAsked) {
    World world;
    GameObject& a = createObject("a");
    a.transform().setPosition({10, 0, 0});
    a.transform().setEulerAngles({0, 90, 0});
    a.transform().setLocalScale({2, 2, 2});
    GameObject& b = createObject("b");
    b.transform().setPosition({1, 2, 3});
    // Keeps the world pose by default, so the local one is recomputed: position (-1.5, 1, -4.5)
    // and scale 0.5 under a parent scaled by 2.
    b.transform().setParent(&a.transform());
    expectNear(b.transform().position(), {1, 2, 3});
    expectNear(b.transform().lossyScale(), {1, 1, 1});
    EXPECT_EQ(a.transform().childCount(), 1);

    GameObject& c = createObject("c");
    c.transform().setLocalPosition({1, 0, 0});
    c.transform().setParent(&a.transform(), false);
    // Local (1, 0, 0) scaled by 2 and turned 90 degrees about Y lands at world (10, 0, -2).
    expectNear(c.transform().position(), {10, 0, -2});

    // A parent cannot go under its own child.
    a.transform().setParent(&b.transform());
    EXPECT_EQ(a.transform().parent(), nullptr);
    // The refused call logs an error and leaves the hierarchy as it was; it does not throw.
    EXPECT_EQ(world.logLines().back().level, LogLevel::Error);
}

TEST(Transform, TranslateLookAtAndChildAccess) {
    World world;
    GameObject& o = createObject("o");
    o.transform().setEulerAngles({0, 90, 0});
    // Moves along the object's own axes by default: turned 90 degrees about Y, local (0, 0, 2)
    // becomes world (2, 0, 0).
    o.transform().translate({0, 0, 2});
    expectNear(o.transform().position(), {2, 0, 0});
    o.transform().translate({0, 0, 2}, Space::World);
    expectNear(o.transform().position(), {2, 0, 2});
    o.transform().lookAt(vec3(2, 0, 10));
    expectNear(o.transform().forward(), {0, 0, 1});
    // The target is straight overhead, so the view direction is parallel to world up and the roll
    // is not determined by it. The check is therefore on forward alone.
    o.transform().lookAt(vec3(2, 5, 2));
    expectNear(o.transform().forward(), {0, 1, 0});

    createObject("kid", &o.transform());
    EXPECT_EQ(o.transform().child(0).name(), "kid");
    // A bad index throws, while an unknown name in find gives null.
    EXPECT_THROW(o.transform().child(1), OutOfRange);
    EXPECT_EQ(o.transform().find("kid"), &o.transform().child(0));
    EXPECT_EQ(o.transform().find("none"), nullptr);
}

}  // namespace
}  // namespace rescue
