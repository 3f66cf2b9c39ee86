// Guide arrows, spline guide paths, finger-drawn lines and the small route helpers.
#include <gtest/gtest.h>

#include <cmath>

#include "../runtime/test_support.h"
#include "camera/line_script.h"
#include "camera/path_arrows.h"
#include "camera/path_generator.h"
#include "camera/route_helpers.h"
#include "platform/camera.h"
#include "platform/effects.h"
#include "platform/input.h"
#include "platform/navigation.h"
#include "platform/scene.h"
#include "platform/spline.h"
#include "platform/time.h"
#include "runtime/world.h"

namespace rescue {
namespace {

using test_support::expectNear;

// Exercises the route helpers: spline paths built from point lists, lines drawn by a finger,
// pulsing arrows, a spinning marker, a height setter and a navigation mesh built on scene load.
// The fixture owns the world, and two further fixtures extend it, one with path parameters and one
// with a camera and scripted pointer input. Some helpers act when called and are checked without a
// frame, while others need frames to run their updates.
class RouteTest : public ::testing::Test {
  protected:
    RouteTest() : world(test_support::fixedFrames()) {}
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame();
    }
    World world;
};

// One row of the path test. `segments` is compared only when `kept` is true, because a dropped
// path has nothing left to count.
struct PathCase {
    const char* name;
    int points;
    int missing;  // index of an empty slot, or -1
    int segments;
    bool kept;
    // GoogleTest finds this by argument lookup and prints the name in its messages instead of the
    // raw bytes of the struct.
    friend void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }
};

// RouteTest already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class CreatePathTest : public RouteTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(CreatePathTest, PairsBecomeSegmentsAndAMissingPointDropsThePath) {
    const PathCase c = GetParam();
    auto& gen = createObject("Generator").addComponent<PathGenerator>();
    gen.Radius = 1;
    for (int i = 0; i < c.points; ++i) {
        GameObject& p = createObject("P" + std::to_string(i));
        // Integer division repeats the inner points: indices 0 to 3 give z = 0, 10, 10, 20. Points
        // 0 and 1 form the first segment, 2 and 3 the second, and the two meet at z = 10. With
        // three points the last has no partner and adds no segment.
        p.transform().setPosition(vec3(0, 0, 10.0f * ((i + 1) / 2)));  // A, B, B, C, ...
        gen.Points.push_back(i == c.missing ? nullptr : &p);
    }
    gen.CreatePath();
    const auto paths = Spline::paths();
    // A dropped path's data parent is destroyed at once, which takes it off the live paths.
    ASSERT_EQ(paths.size(), c.kept ? 1u : 0u);
    if (!c.kept) return;
    SplinePath& path = *paths[0];
    EXPECT_EQ(static_cast<int>(path.segments().size()), c.segments);
    if (c.segments > 0) {
        expectNear(path.pointOn(path.segments()[0], 0), vec3(0));
        expectNear(path.pointOn(path.segments()[0], 1), vec3(0, 0, 10));
    }
    if (c.segments == 2) {
        // The shared node at B is rounded: the tangents meet along one line.
        const vec3 in = glm::normalize(path.tangentOn(path.segments()[0], 1));
        // Lengths are divided out because the two tangents have to agree in direction only.
        const vec3 out = glm::normalize(path.tangentOn(path.segments()[1], 0));
        expectNear(in, out, 1e-4f);
    }
    // Running the component's own frame must neither add a second path nor drop the one built by
    // hand.
    world.frame();
    EXPECT_EQ(Spline::paths().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Points, CreatePathTest,
                         ::testing::Values(PathCase{"none", 0, -1, 0, true},
                                           PathCase{"one", 1, -1, 0, true},
                                           PathCase{"three", 3, -1, 1, true},
                                           PathCase{"four", 4, -1, 2, true},
                                           PathCase{"missingThird", 4, 2, 1, false},
                                           PathCase{"missingFirst", 2, 0, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RouteTest, CreatePathSkipsADestroyedPoint) {
    auto& gen = createObject("Generator").addComponent<PathGenerator>();
    GameObject& a = createObject("A");
    GameObject& b = createObject("B");
    b.transform().setPosition(vec3(5, 0, 0));
    gen.Points = {&a, &b};
    // The test leaves the entry in the list, so CreatePath has to notice by itself that the object
    // behind it is gone.
    destroy(b);
    gen.CreatePath();
    EXPECT_TRUE(Spline::paths().empty());
    // The path's scene object must be gone as well, straight after the call and with no frame in
    // between.
    EXPECT_EQ(findByName("SplinePath"), nullptr);
}

// Supplies an orthographic main camera, a line drawer and a finger that the tests move. The
// finger's state sits in `pointer` and `down`, and the beforeFrame hook copies it into the input
// ahead of each frame, so changing the fields has no effect until a frame runs. The constructor
// spends one frame with the finger up, so a test's first press is a change from released to held.
class LineScriptTest : public RouteTest {
  protected:
    LineScriptTest() {
        GameObject& cam = createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.transform().setPosition(vec3(0, 0, -10));
        auto& c = cam.addComponent<Camera>();
        c.orthographic = true;
        c.orthographicSize = 5;
        lines = &createObject("Lines").addComponent<LineScript>();
        lines->material = "chalk";
        world.beforeFrame = [this] {
            world.input().setPointerPosition(pointer);
            world.input().setKey("Mouse0", down);
        };
        world.frame();
    }
    // Moves the finger and runs a frame.
    void finger(vec2 at, bool held) {
        pointer = at;
        down = held;
        world.frame();
    }
    // World point under a screen point of the fixture's camera (Z set to 0).
    static vec3 under(vec2 screen) {
        // Half the view height is 5, and the 1280 × 720 aspect makes half the width about 8.89.
        // The screen centre (640, 360) maps to the origin, and (900, 500) to about (3.61, 1.94).
        const float half = 5.0f * 1280 / 720;
        return {(screen.x / 1280 * 2 - 1) * half, (screen.y / 720 * 2 - 1) * 5, 0};
    }
    LineScript* lines;
    vec2 pointer{0};
    bool down = false;
};

TEST_F(LineScriptTest, LinesAreNumberedFromZeroAndFollowTheFinger) {
    finger({640, 360}, true);
    GameObject* first = findByName("Line0");
    ASSERT_NE(first, nullptr);
    // The reference outlives the stroke: the script lets go of its line on release, but the line
    // object stays in the scene and can still be checked.
    auto& line = *first->getComponent<LineRenderer>();
    EXPECT_EQ(lines->line.tryGet(), &line);
    EXPECT_EQ(line.positionCount(), 2);
    EXPECT_FLOAT_EQ(line.startWidth, 0.15f);
    EXPECT_FLOAT_EQ(line.endWidth, 0.15f);
    EXPECT_FALSE(line.useWorldSpace);
    EXPECT_EQ(line.numCapVertices, 50);
    EXPECT_EQ(line.material, "chalk");
    expectNear(line.getPosition(0), under({640, 360}));

    finger({900, 500}, true);
    expectNear(line.getPosition(1), under({900, 500}), 1e-4f);
    // The release frame still moves the end point to where the finger lifted. After that the
    // script drops its handle and advances currLines, which numbers the next line.
    finger({1000, 600}, false);
    expectNear(line.getPosition(1), under({1000, 600}), 1e-4f);
    expectNear(line.getPosition(0), under({640, 360}));
    EXPECT_FALSE(lines->line);
    EXPECT_EQ(lines->currLines, 1);

    finger({1000, 600}, false);  // moving without a press draws nothing
    finger({100, 100}, true);
    // A stroke of no length is still finished and counted, with both ends on the same point.
    finger({100, 100}, false);  // press and release in one place
    GameObject* second = findByName("Line1");
    ASSERT_NE(second, nullptr);
    const auto& dot = *second->getComponent<LineRenderer>();
    EXPECT_EQ(dot.getPosition(0), dot.getPosition(1));
    EXPECT_EQ(lines->currLines, 2);
}

TEST_F(LineScriptTest, APressWithoutReleaseRestartsTheSameLine) {
    finger({100, 100}, true);
    // The release comes while the drawing is switched off, so the line is never finished.
    lines->setEnabled(false);
    // The disabled script misses this release, so currLines does not advance and the next press
    // takes up Line0 again.
    finger({100, 100}, false);
    lines->setEnabled(true);
    finger({700, 400}, true);
    EXPECT_EQ(findByName("Line1"), nullptr);
    EXPECT_EQ(lines->currLines, 0);
    const auto& line = *findByName("Line0")->getComponent<LineRenderer>();
    expectNear(line.getPosition(0), under({700, 400}), 1e-4f);
    // Both ends jump to the new press, so nothing of the abandoned stroke's position remains.
    expectNear(line.getPosition(1), under({700, 400}), 1e-4f);
}

TEST_F(RouteTest, ArrowsPulseFromRedToTheirOwnColourAndTheBlueFlashIsPaintedOver) {
    GameObject& arrows = createObject("Arrows");
    auto& pulse = arrows.addComponent<PathArrows>();
    SpriteRenderer* sprites[3];
    for (int i = 0; i < 3; ++i) {
        GameObject& a = createObject("Arrow" + std::to_string(i), &arrows.transform());
        sprites[i] = &a.addComponent<SpriteRenderer>();
        sprites[i]->color = Color{0, 1, 0, 1};
    }
    sprites[2]->gameObject().setActive(false);
    frames(20);
    // The pulse blends from red to the sprite's green by t = |sin(2 × time)|, giving red = 1 - t
    // and green = t. Reading the time after the last frame gives the value which that frame's
    // update used.
    const float t = std::abs(std::sin(2 * Time::time()));
    EXPECT_NEAR(sprites[0]->materialColor.r, 1 - t, 1e-5f);
    EXPECT_NEAR(sprites[1]->materialColor.g, t, 1e-5f);
    EXPECT_EQ(sprites[2]->materialColor, Color{}) << "a hidden arrow is left alone";

    pulse.BluColor();
    EXPECT_EQ(sprites[0]->materialColor, (Color{0, 0, 1, 1}));
    // The blue is written at once and the return to red is only scheduled, yet the running pulse
    // replaces the blue in the very next frame.
    EXPECT_TRUE(pulse.isScheduled("RedColor"));
    world.frame();
    EXPECT_NE(sprites[0]->materialColor, (Color{0, 0, 1, 1})) << "the pulse paints over it";
    pulse.RedColor();
    EXPECT_EQ(sprites[1]->materialColor, (Color{1, 0, 0, 1}));
}

TEST_F(RouteTest, RotateSpinsAboutYAndKeepsItsStartingX) {
    GameObject& marker = createObject("Marker");
    marker.transform().setEulerAngles(vec3(10, 0, 0));
    auto& spin = marker.addComponent<Rotate>();
    world.frame();
    // The first frame takes the starting angles without turning, so the 50 frames that follow are
    // exactly one second at 100 degrees per second.
    expectNear(spin.angle, vec3(10, 0, 0), 1e-3f);
    frames(50);  // one second
    expectNear(marker.transform().eulerAngles(), vec3(10, 100, 0), 1e-2f);
    marker.transform().setEulerAngles(vec3(0, 0, 45));
    frames(1);
    // The spin works from its own stored angle and not from the transform. The rotation set from
    // outside is overwritten: X returns to 10, the Z of 45 disappears, and Y gains 100 × 0.02 = 2
    // degrees.
    expectNear(marker.transform().eulerAngles(), vec3(10, 102, 0), 1e-2f);
}

TEST_F(RouteTest, SetpositionSetsTheWorldHeight) {
    GameObject& parent = createObject("Parent");
    parent.transform().setPosition(vec3(0, 5, 0));
    GameObject& o = createObject("Marker", &parent.transform());
    o.transform().setPosition(vec3(1, 2, 3));
    auto& s = o.addComponent<Setposition>();
    s.Transpos();
    // The height is a world value. Taken as a local one under the parent at y = 5, it would have
    // come out as 6.9.
    expectNear(o.transform().position(), vec3(1, 1.9f, 3));
    s.SettransformY(-4);
    expectNear(o.transform().position(), vec3(1, -4, 3));
}

TEST_F(RouteTest, NavigationMeshIsBuiltWhenTheSceneObjectIsCreated) {
    // This scene text stands in for Animals_Scene when it is loaded. The builder's field `a`
    // refers to the ground by id, and the same ids serve as the keys of sceneIds below.
    world.sceneOverrides["Animals_Scene"] = Json::parse(R"({"objects": [
        {"id": "ground", "name": "Ground", "components": [
            {"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}, {"type": "NavSurface"}]},
        {"id": "builder", "name": "NavBuilder", "components": [
            {"type": "RunTime_navMesh_genration", "fields": {"a": {"ref": "ground"}}}]}]})");
    ASSERT_TRUE(world.loadNow("Animals_Scene"));
    auto* surface = world.sceneIds().at("ground")->getComponent<NavSurface>();
    EXPECT_TRUE(surface->hasNavMesh()) << "before the first frame";
    vec3 onMesh;
    // The ground box is 1 high and centred on the origin, so its top lies at y = 0.5 and the
    // sample point sits right on it.
    EXPECT_TRUE(NavMesh::samplePosition(vec3(3, 0.5f, 3), 1, onMesh));
}

}  // namespace
}  // namespace rescue
