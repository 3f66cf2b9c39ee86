// Minimap, spline paths and on-screen joysticks.
#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/joystick.h"
#include "platform/minimap.h"
#include "platform/scene.h"
#include "platform/spline.h"
#include "runtime/world.h"
#include "tests/runtime/test_support.h"

namespace rescue {
namespace {

// Keeps the Error lines in log order and drops the rest, so a test can count refusals without info
// or warning lines upsetting the number.
std::vector<std::string> errorLines(World& world) {
    std::vector<std::string> out;
    for (const LogLine& l : world.logLines())
        if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
}

// Reads the value through the component's reflected type, as a scenario would see it, not through
// a C++ member. An unknown field name fails the test with that name and returns a null Json, so
// the null pointer is not followed and the rest of the test still runs.
Json fieldOf(const Component& c, std::string_view field) {
    const FieldInfo* f = c.type().findField(field);
    EXPECT_TRUE(f) << field;
    return f ? encodeField(*f, c, EncodeContext{}) : Json();
}

// --- minimap ------------------------------------------------------------------------------

TEST(Minimap, FollowTargetIsReadableAsScenarioRootAndClearsWhenDestroyed) {
    World world;
    GameObject& car = createObject("Tanker");
    const Registry::Root* root = Registry::instance().findRoot("minimap");
    ASSERT_TRUE(root);
    // With no target set, the root still has the key and its value is JSON null.
    EXPECT_EQ(readRoot(*root, EncodeContext{})["follow"], nullptr);

    Minimap::setFollow(&car.transform());
    EXPECT_EQ(Minimap::follow(), &car.transform());
    // The target is written as its scene path, a slash and then the name for an object without a
    // parent.
    EXPECT_EQ(readRoot(*root, EncodeContext{})["follow"], "/Tanker");

    // No frame runs between the destroy and the checks, so the target has to read as null at once
    // and not at the end of the frame.
    destroy(car);
    EXPECT_EQ(Minimap::follow(), nullptr);
    EXPECT_EQ(readRoot(*root, EncodeContext{})["follow"], nullptr);
}

TEST(Minimap, FollowTargetBelongsToItsWorld) {
    World first;
    GameObject& robot = createObject("Robot");
    Minimap::setFollow(&robot.transform());
    {
        // Building a second world while the first is alive makes it the current one, and the
        // static calls then act on it. When the scope ends the first world is current again with
        // its target intact.
        World second;
        EXPECT_EQ(Minimap::follow(), nullptr);
    }
    EXPECT_EQ(Minimap::follow(), &robot.transform());
}

TEST(Minimap, MarkersShowOnlyWhenShownEnabledAndActive) {
    World world;
    auto marked = [](const char* name) -> MinimapMarker& {
        return createObject(name).addComponent<MinimapMarker>();
    };
    MinimapMarker& fire = marked("Fire");
    MinimapMarker& pool = marked("Pool");
    MinimapMarker& point = marked("Point");
    MinimapMarker& gate = marked("Gate");
    // Markers are listed in creation order, and the vector comparison checks that order as well as
    // the contents.
    EXPECT_EQ(Minimap::visibleMarkers(),
              (std::vector<MinimapMarker*>{&fire, &pool, &point, &gate}));

    // Three markers go out through three different switches: the marker's own shown flag, the
    // component's enabled flag and the object's active flag. Gate is left alone, which proves the
    // list isn't simply emptied.
    Minimap::hideMarker(fire.gameObject());
    pool.setEnabled(false);
    point.gameObject().setActive(false);
    EXPECT_EQ(fieldOf(fire, "shown"), false);
    EXPECT_EQ(Minimap::visibleMarkers(), std::vector<MinimapMarker*>{&gate});

    // Point stays inactive, so it is still left out. Fire and Pool come back at their old places
    // before Gate, not at the end of the list.
    Minimap::showMarker(fire.gameObject());
    Minimap::enableMarker(pool.gameObject());
    EXPECT_EQ(fieldOf(fire, "shown"), true);
    EXPECT_EQ(Minimap::visibleMarkers(), (std::vector<MinimapMarker*>{&fire, &pool, &gate}));

    // The bound methods are the same switches.
    invokeMethod(gate, "Hide");
    EXPECT_FALSE(gate.visible());
    invokeMethod(gate, "Show");
    EXPECT_TRUE(gate.visible());
}

// Asking to hide a marker on an object that has none throws instead of being ignored, so a scene
// set up wrongly shows itself at the call.
TEST(Minimap, AnObjectWithoutMarkerIsAMissingReference) {
    World world;
    GameObject& bare = createObject("Bare");
    EXPECT_THROW(Minimap::hideMarker(bare), MissingReference);
}

// --- spline paths -------------------------------------------------------------------------

using test_support::expectNear;

TEST(Spline, PathOwnsADataParentAndKeepsNodesRelativeToIt) {
    World world;
    SplinePath& path = Spline::createPath({10, 0, 0});
    ASSERT_TRUE(path.dataParent());
    EXPECT_EQ(path.dataParent()->name(), "SplinePath");
    expectNear(path.dataParent()->transform().position(), {10, 0, 0});

    // Nodes are created from world positions but stored relative to the data parent. With the
    // parent at (10, 0, 0), this node becomes local (0, 0, 0) and the next one local (0, 0, 6).
    SplineNode& a = path.createNode({10, 0, 0});
    SplineNode& b = path.createNode({10, 0, 6});
    ASSERT_TRUE(path.connect(a, b));
    expectNear(a.localPosition(), {0, 0, 0});
    ASSERT_EQ(path.segments().size(), 1u);
    // A fresh segment is the straight line between its nodes.
    for (float t : {0.0f, 0.25f, 0.5f, 1.0f})
        expectNear(path.pointOn(path.segments()[0], t), {10, 0, 6 * t});

    // Moving the parent from x = 10 to x = 0 carries the nodes along: the second node keeps local
    // (0, 0, 6) and so lands at world (0, 0, 6).
    path.dataParent()->transform().setPosition({0, 0, 0});
    expectNear(b.position(), {0, 0, 6});
    // The argument counts steps, not points: four steps along a segment need five points, both
    // ends included. There is one list per segment, and its last point is the end node.
    const auto lines = path.sampledPoints(4);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].size(), 5u);
    expectNear(lines[0][4], {0, 0, 6});
}

TEST(Spline, ConnectRefusesForeignNodesAndSelfLoops) {
    World world;
    SplinePath& one = Spline::createPath({0, 0, 0});
    SplinePath& other = Spline::createPath({0, 0, 0});
    SplineNode& a = one.createNode({0, 0, 0});
    SplineNode& foreign = other.createNode({1, 0, 0});
    // A refused connection returns null, adds no segment and logs one error, so the two refusals
    // here must leave exactly two error lines.
    EXPECT_EQ(one.connect(a, foreign), nullptr);
    EXPECT_EQ(one.connect(a, a), nullptr);
    EXPECT_TRUE(one.segments().empty());
    EXPECT_EQ(errorLines(world).size(), 2u);
}

// A continuous route repeats its inner point: A-B, B'-C with B' at B's place.
struct Corner {
    // Must stay the first member. Members are built in declaration order, and the path below is
    // created in the current world; being destroyed in reverse order, the world also outlives the
    // other members.
    World world;
    SplinePath& path = Spline::createPath({0, 0, 0});
    // Taken before the second segment is added and used afterwards, so connect must not move the
    // segments that already exist.
    const SplineSegment* in;
    const SplineSegment* out;
    Corner() {
        in = path.connect(path.createNode({0, 0, 0}), path.createNode({0, 0, 10}));
        // C++ leaves open which of the two createNode calls runs first. That does no harm, as each
        // result is still bound to its own parameter, start or end.
        out = path.connect(path.createNode({0, 0, 10}), path.createNode({10, 0, 10}));
    }
};

vec3 unit(vec3 v) { return glm::normalize(v); }

TEST(Spline, SmoothingRoundsASharedCornerAndKeepsTheNodes) {
    Corner c;
    // Before: a sharp turn, the two tangents at B are perpendicular.
    EXPECT_NEAR(glm::dot(unit(c.path.tangentOn(*c.in, 1)), unit(c.path.tangentOn(*c.out, 0))), 0,
                1e-4f);

    // The route arrives at B along (0, 0, 1) and leaves along (1, 0, 0). Smoothing gives both
    // handles the direction of their sum, (1, 0, 1) normalised, so the two tangents agree and
    // their dot product rises from 0 to 1.
    c.path.smoothSharedNodes(2);
    const vec3 arriving = unit(c.path.tangentOn(*c.in, 1));
    const vec3 leaving = unit(c.path.tangentOn(*c.out, 0));
    EXPECT_NEAR(glm::dot(arriving, leaving), 1, 1e-4f);
    // Along the bisector of the turn.
    expectNear(arriving, unit({1, 0, 1}));
    // The route still runs through every node, and the free ends keep their straight handles.
    expectNear(c.path.pointOn(*c.in, 0), {0, 0, 0});
    expectNear(c.path.pointOn(*c.in, 1), {0, 0, 10});
    expectNear(c.path.pointOn(*c.out, 1), {10, 0, 10});
    // Handles are offsets from their own node, and a straight one is a third of the segment: 10 /
    // 3 here. The outer end of the route has no neighbour, so it must keep that value.
    expectNear(c.in->fromHandle, {0, 0, 10.0f / 3});
    // Running through B along the bisector, the curve swings out of the old straight line before
    // it.
    EXPECT_LT(c.path.pointOn(*c.in, 0.9f).x, -0.01f);
}

TEST(Spline, SmoothingRadiusIsCutToHalfASegment) {
    struct Case {
        float radius;
        float handle;
    };
    // Both segments are 10 long, so the limit is 5: a radius of 3 is used as given and 50 is cut
    // to 5. Zero is a real radius too and shrinks the handles to nothing, instead of leaving them
    // at 10 / 3.
    for (Case k : {Case{0, 0}, Case{3, 3}, Case{50, 5}}) {
        Corner c;
        c.path.smoothSharedNodes(k.radius);
        EXPECT_NEAR(glm::length(c.in->toHandle), k.handle, 1e-4f) << k.radius;
        EXPECT_NEAR(glm::length(c.out->fromHandle), k.handle, 1e-4f) << k.radius;
    }
}

TEST(Spline, JunctionOfThreeAndUTurnKeepTheirCorners) {
    World world;
    SplinePath& path = Spline::createPath({0, 0, 0});
    SplineNode& hub = path.createNode({0, 0, 0});
    // Two legs leave the hub and one arrives, so a junction has to be recognised from both ends of
    // the segments. Three legs have no single pair to align, and each keeps its straight handle, 5
    // / 3 long.
    const SplineSegment* legs[3] = {path.connect(hub, path.createNode({5, 0, 0})),
                                    path.connect(hub, path.createNode({0, 0, 5})),
                                    path.connect(path.createNode({-5, 0, 0}), hub)};
    SplineNode& back = path.createNode({0, 0, 20});
    // The U-turn arrives along (0, 0, -1) and leaves along (0, 0, 1). The two directions add up to
    // zero, so there is no bisector to turn the handles to, and they stay at a third of 10.
    const SplineSegment* there = path.connect(path.createNode({0, 0, 30}), back);
    const SplineSegment* again =
        path.connect(path.createNode({0, 0, 20}), path.createNode({0, 0, 30}));
    path.smoothSharedNodes(2);
    expectNear(legs[0]->fromHandle, {5.0f / 3, 0, 0});
    expectNear(legs[1]->fromHandle, {0, 0, 5.0f / 3});
    expectNear(legs[2]->toHandle, {-5.0f / 3, 0, 0});
    expectNear(there->toHandle, {0, 0, 10.0f / 3});
    expectNear(again->fromHandle, {0, 0, 10.0f / 3});
}

TEST(Spline, DestroyingTheDataParentDropsThePathAtFrameEnd) {
    World world;
    SplinePath& kept = Spline::createPath({0, 0, 0});
    SplinePath& dropped = Spline::createPath({0, 0, 0});
    // Refs, unlike the plain reference above, can be tested after the object is gone. Once the
    // frame has run, the reference must not be used.
    Ref<SplinePath> held(&dropped);
    Ref<SplineNode> node(&dropped.createNode({1, 0, 0}));
    destroy(*dropped.dataParent());
    // The path leaves the list as soon as its parent is destroyed, while the handles are checked
    // for being empty after the frame.
    EXPECT_EQ(Spline::paths(), std::vector<SplinePath*>{&kept});
    world.frame();
    EXPECT_FALSE(held);
    EXPECT_FALSE(node);
    EXPECT_EQ(Spline::paths(), std::vector<SplinePath*>{&kept});
}

// --- joysticks ----------------------------------------------------------------------------

TEST(Joystick, FeedsItsNamedAxesClampedToTheUnitCircle) {
    World world;
    auto& stick = createObject("HeliPad").addComponent<Joystick>();
    stick.horizontalAxis = "HeliHorizontal";
    stick.verticalAxis = "HeliVertical";
    struct Case {
        vec2 in, out;
    };
    // Input longer than 1 is scaled back to the circle, not cut per axis. (1, 1) has length 1.414
    // and becomes (0.707, 0.707), whereas a cut per axis would leave it as it is. (0.5, -0.25) has
    // length 0.56 and passes unchanged.
    const float d = std::sqrt(0.5f);
    for (Case k : {Case{{0.5f, -0.25f}, {0.5f, -0.25f}}, Case{{3, 0}, {1, 0}}, Case{{1, 1}, {d, d}},
                   Case{{-2, -2}, {-d, -d}}}) {
        stick.setInput(k.in.x, k.in.y);
        EXPECT_NEAR(Input::axis("HeliHorizontal"), k.out.x, 1e-5f);
        EXPECT_NEAR(Input::axis("HeliVertical"), k.out.y, 1e-5f);
    }
    EXPECT_FLOAT_EQ(Input::axis("Horizontal"), 0);
    invokeMethod(stick, "release");
    EXPECT_FLOAT_EQ(Input::axis("HeliHorizontal"), 0);
    EXPECT_FLOAT_EQ(Input::axis("HeliVertical"), 0);
    const Arg args[] = {0.25, 0.5};
    invokeMethod(stick, "setInput", args);
    EXPECT_FLOAT_EQ(Input::axis("HeliHorizontal"), 0.25f);
}

TEST(Joystick, TouchDeflectsFromTheCentreOfItsRectangle) {
    World world;
    auto& stick = createObject("Pad").addComponent<Joystick>();
    stick.rect = {100, 50, 200, 100};  // centre (200, 100), full deflection 50 away
    struct Case {
        vec2 touch, axes;
        bool inside;
    };
    // The offset from the centre is divided by 50, half the height, on both axes: x = 225 gives 25
    // / 50 = 0.5. At x = 400 the result is 4, clamped to 1. That touch is outside the rectangle
    // yet still deflects the stick, so contains and touchAt are independent.
    for (Case k : {Case{{200, 100}, {0, 0}, true}, Case{{225, 100}, {0.5f, 0}, true},
                   Case{{200, 50}, {0, -1}, true}, Case{{400, 100}, {1, 0}, false}}) {
        stick.touchAt(k.touch);
        EXPECT_NEAR(Input::axis("Horizontal"), k.axes.x, 1e-5f);
        EXPECT_NEAR(Input::axis("Vertical"), k.axes.y, 1e-5f);
        EXPECT_EQ(stick.contains(k.touch), k.inside);
    }
}

TEST(Joystick, HidingAHeldStickReleasesItButLeavesOtherInputAlone) {
    World world;
    auto& turn = createObject("FlyPad").addComponent<Joystick>();
    turn.horizontalAxis = "Turn";
    turn.verticalAxis = "Move";
    turn.setInput(1, 1);
    // Deactivating the object has to zero the axes by itself, with no frame run; otherwise the
    // last deflection would stay on them.
    turn.gameObject().setActive(false);
    EXPECT_FLOAT_EQ(Input::axis("Turn"), 0);
    // Hidden, it takes no input.
    turn.setInput(1, 1);
    EXPECT_FLOAT_EQ(Input::axis("Move"), 0);

    // Scripted input on the same axes survives a stick that was never touched going away.
    auto& walk = createObject("WalkPad").addComponent<Joystick>();
    Input::setAxis("Vertical", 0.75f);
    // This stick feeds the default axis names, so it shares "Vertical" with the value set above. A
    // stick that isn't held must not write zeros when it is disabled.
    walk.setEnabled(false);
    EXPECT_FLOAT_EQ(Input::axis("Vertical"), 0.75f);
}

}  // namespace
}  // namespace rescue
