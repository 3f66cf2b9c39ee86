// Navigation: a surface's mesh built at run time, agents walking it.
#include "platform/navigation.h"

#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/effects.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "runtime/navigation/navmesh.h"
#include "runtime/world.h"
#include "tests/runtime/test_support.h"

namespace rescue {
namespace {

using test_support::fixedFrames;

std::vector<std::string> errorLines(World& world) {
    std::vector<std::string> out;
    for (const LogLine& l : world.logLines())
        if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
}

enum class Floor { BoxCollider, PlaneShape };

// A 20 x 20 ground under the surface with a wall of 8 x 2 x 1 across the middle; the cow starts on
// one side of the wall, its destination is straight across on the other.
struct Field {
    static constexpr vec3 kStart{0, 0, -6};
    static constexpr vec3 kGoal{0, 0, 6};

    World world{fixedFrames()};
    GameObject& ground = createObject("Ground");
    NavSurface& surface = ground.addComponent<NavSurface>();
    GameObject& wall = createObject("Wall", &ground.transform());
    GameObject& cow = createObject("Cow");
    NavAgent& agent = cow.addComponent<NavAgent>();

    explicit Field(Floor floor = Floor::BoxCollider) {
        GameObject& f = createObject("Floor", &ground.transform());
        if (floor == Floor::BoxCollider) {
            f.transform().setPosition({0, -0.5f, 0});
            f.addComponent<BoxCollider>().size = {20, 1, 20};
        } else {
            f.transform().setLocalScale({20, 1, 20});
            f.addComponent<Shape>().kind = ShapeKind::Plane;
        }
        wall.transform().setPosition({0, 1, 0});
        wall.addComponent<BoxCollider>().size = {8, 2, 1};
        cow.transform().setPosition(kStart);
    }

    // Runs frames until the agent has no path or `seconds` pass; calls `each` after every frame.
    void walk(float seconds, const std::function<void()>& each = {}) {
        for (int i = 0; i < int(seconds / 0.02f); ++i) {
            world.frame();
            if (each) each();
            if (!agent.hasPath()) return;
        }
    }
};

using test_support::expectNear;

class NavWalk : public ::testing::TestWithParam<Floor> {};

TEST_P(NavWalk, AgentWalksAroundTheWallToItsDestination) {
    Field f(GetParam());
    f.surface.buildNavMesh();
    ASSERT_TRUE(f.surface.hasNavMesh());
    EXPECT_FALSE(f.surface.meshTriangles().empty());
    f.world.frame();

    f.agent.setDestination(Field::kGoal);
    ASSERT_TRUE(f.agent.hasPath());
    // Longer than the straight 12 units: the path bends around the wall.
    EXPECT_GT(f.agent.remainingDistance(), 13);
    expectNear(f.agent.destination(), Field::kGoal, 0.05f);

    // Never inside the wall: at least most of the agent's radius away from its footprint.
    const Bounds wall = f.wall.getComponent<BoxCollider>()->bounds();
    auto clearance = [&](vec3 p) {
        const float dx = std::max(std::abs(p.x - wall.center().x) - wall.extents().x, 0.0f);
        const float dz = std::max(std::abs(p.z - wall.center().z) - wall.extents().z, 0.0f);
        return std::sqrt(dx * dx + dz * dz);
    };
    vec3 previous = f.cow.transform().position();
    vec3 lastStep{0};
    float longestStep = 0;
    f.walk(15, [&] {
        const vec3 p = f.cow.transform().position();
        EXPECT_GT(clearance(p), 0.4f) << "at " << p.x << ", " << p.z;
        EXPECT_NEAR(p.y, 0, 0.02f);
        if (glm::length(p - previous) > 1e-5f) lastStep = p - previous;
        longestStep = std::max(longestStep, glm::length(p - previous));
        previous = p;
    });
    EXPECT_FALSE(f.agent.hasPath());
    EXPECT_FLOAT_EQ(f.agent.remainingDistance(), 0);
    expectNear(f.cow.transform().position(), Field::kGoal, 0.05f);
    // It walked at its speed and ended facing its way.
    EXPECT_NEAR(longestStep, f.agent.speed * 0.02f, 1e-3f);
    EXPECT_GT(glm::dot(f.cow.transform().forward(), glm::normalize(lastStep)), 0.95f);
    EXPECT_EQ(errorLines(f.world), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Floors, NavWalk, ::testing::Values(Floor::BoxCollider, Floor::PlaneShape));

TEST(NavAgent, WalksAnObjectThatHasARigidBody) {
    // Only a drawn plane below: nothing physical holds the body up but the agent.
    Field f(Floor::PlaneShape);
    auto& body = f.cow.addComponent<RigidBody>();
    f.cow.addComponent<BoxCollider>().center = {0, 0.5f, 0};
    f.surface.buildNavMesh();
    f.agent.setDestination(Field::kGoal);
    float fastest = 0;
    f.walk(15, [&] { fastest = std::max(fastest, glm::length(body.velocity())); });
    expectNear(f.cow.transform().position(), Field::kGoal, 0.05f);
    // Gravity's pull between frames is dropped each time the agent places the body.
    EXPECT_LT(fastest, 0.5f);
}

TEST(NavAgent, StoppingDistanceEndsTheWalkEarly) {
    Field f;
    f.wall.setActive(false);
    f.surface.buildNavMesh();
    f.agent.stoppingDistance = 2;
    f.agent.setDestination(Field::kGoal);
    f.walk(10);
    EXPECT_FALSE(f.agent.hasPath());
    EXPECT_NEAR(glm::length(f.cow.transform().position() - Field::kGoal), 2, 0.1f);
}

TEST(NavAgent, DisabledAgentRefusesDestinationsAndStandsStill) {
    Field f;
    f.surface.buildNavMesh();
    f.agent.setEnabled(false);
    f.agent.setDestination(Field::kGoal);
    EXPECT_EQ(errorLines(f.world),
              std::vector<std::string>{
                  "NavAgent on 'Cow': setDestination on a disabled agent is ignored"});
    f.walk(1);
    expectNear(f.cow.transform().position(), Field::kStart, 1e-5f);

    // Disabled mid-walk it stops where it is and forgets the path.
    f.agent.setEnabled(true);
    f.agent.setDestination(Field::kGoal);
    f.walk(0.5f);
    const vec3 stopped = f.cow.transform().position();
    EXPECT_GT(glm::length(stopped - Field::kStart), 1);
    f.agent.setEnabled(false);
    f.walk(1);
    expectNear(f.cow.transform().position(), stopped, 1e-5f);
    f.agent.setEnabled(true);
    EXPECT_FALSE(f.agent.hasPath());
    f.walk(1);
    expectNear(f.cow.transform().position(), stopped, 1e-3f);
}

TEST(NavAgent, StoppedAgentKeepsItsPathWithoutMoving) {
    Field f;
    f.surface.buildNavMesh();
    f.agent.setDestination(Field::kGoal);
    f.agent.isStopped = true;
    f.walk(1);
    expectNear(f.cow.transform().position(), Field::kStart, 1e-4f);
    EXPECT_TRUE(f.agent.hasPath());
    f.agent.isStopped = false;
    f.walk(15);
    expectNear(f.cow.transform().position(), Field::kGoal, 0.05f);
}

TEST(NavAgent, DestinationsOffTheMeshAreLoggedAndIgnored) {
    struct Case {
        const char* what;
        std::function<void(Field&)> setUp;
        vec3 target;
        std::string error;
    };
    const Case cases[] = {
        {"target far off the ground",
         [](Field&) {},
         {60, 0, 60},
         "NavAgent on 'Cow': destination (60.0, 0.0, 60.0) is not on the agent's navigation mesh"},
        {"target deep below the ground",
         [](Field&) {},
         {0, -10, 0},
         "NavAgent on 'Cow': destination (0.0, -10.0, 0.0) is not on the agent's navigation mesh"},
        {"agent far off the ground",
         [](Field& f) {
             f.cow.transform().setPosition({60, 0, 60});
         },
         Field::kGoal, "NavAgent on 'Cow': the agent is not on a navigation mesh"},
        {"surface disabled", [](Field& f) { f.surface.setEnabled(false); }, Field::kGoal,
         "NavAgent on 'Cow': the agent is not on a navigation mesh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Field f;
        f.surface.buildNavMesh();
        c.setUp(f);
        const vec3 before = f.cow.transform().position();
        f.agent.setDestination(c.target);
        EXPECT_EQ(errorLines(f.world), std::vector<std::string>{c.error});
        EXPECT_FALSE(f.agent.hasPath());
        f.walk(1);
        expectNear(f.cow.transform().position(), before, 1e-4f);
    }
}

TEST(NavAgent, RefusedDestinationKeepsTheWalkGoing) {
    Field f;
    f.surface.buildNavMesh();
    f.agent.setDestination(Field::kGoal);
    f.walk(0.5f);
    f.agent.setDestination({60, 0, 60});
    EXPECT_TRUE(f.agent.hasPath());
    f.walk(15);
    expectNear(f.cow.transform().position(), Field::kGoal, 0.05f);
}

TEST(NavSurface, BuildsOnlyFromSolidGeometry) {
    struct Case {
        const char* what;
        std::function<void(GameObject&)> floor;
    };
    const Case cases[] = {
        {"nothing", [](GameObject&) {}},
        {"a trigger",
         [](GameObject& o) {
             auto& box = o.addComponent<BoxCollider>();
             box.size = {20, 1, 20};
             box.isTrigger = true;
         }},
        {"a disabled collider",
         [](GameObject& o) {
             auto& box = o.addComponent<BoxCollider>();
             box.size = {20, 1, 20};
             box.setEnabled(false);
         }},
        {"a hidden object",
         [](GameObject& o) {
             o.addComponent<BoxCollider>().size = {20, 1, 20};
             o.setActive(false);
         }},
        {"an agent's own collider",
         [](GameObject& o) {
             o.addComponent<BoxCollider>().size = {20, 1, 20};
             o.addComponent<NavAgent>();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        GameObject& ground = createObject("Ground");
        auto& surface = ground.addComponent<NavSurface>();
        c.floor(createObject("Floor", &ground.transform()));
        invokeMethod(surface, "buildNavMesh");
        EXPECT_FALSE(surface.hasNavMesh());
        EXPECT_EQ(errorLines(world),
                  std::vector<std::string>{"NavSurface on 'Ground': cannot build the navigation "
                                           "mesh: no solid geometry below the surface"});
    }
}

TEST(NavSurface, RebuildTakesTheGeometryAsItIsNow) {
    Field f;
    f.surface.buildNavMesh();
    vec3 hit;
    EXPECT_FALSE(NavMesh::samplePosition({0, 0, 0}, 0.3f, hit));
    f.wall.setActive(false);
    f.surface.buildNavMesh();
    ASSERT_TRUE(NavMesh::samplePosition({0, 0.5f, 0}, 1, hit));
    expectNear(hit, {0, 0, 0}, 0.1f);
    // An agent on the old mesh moves over to the new one and walks straight through.
    f.agent.setDestination(Field::kGoal);
    EXPECT_NEAR(f.agent.remainingDistance(), 12, 0.1f);
}

std::vector<vec3> recordWalk() {
    Field f;
    f.surface.buildNavMesh();
    f.agent.setDestination(Field::kGoal);
    std::vector<vec3> track;
    f.walk(15, [&] { track.push_back(f.cow.transform().position()); });
    return track;
}

// A surface built again from the same geometry (the next load of a level) takes the tile kept
// from the first build; other geometry is voxelised anew. Each world gets a mesh of its own.
TEST(NavSurface, SameGeometryReusesTheKeptTile) {
    std::vector<vec3> first, again, moved;
    float firstRemaining = 0;
    {
        Field f;
        f.wall.transform().setPosition({0.25f, 1, 0.5f});  // a field no other test builds
        const std::size_t before = navTilesVoxelised();
        f.surface.buildNavMesh();
        ASSERT_TRUE(f.surface.hasNavMesh());
        EXPECT_EQ(navTilesVoxelised(), before + 1);
        first = f.surface.meshTriangles();
        f.agent.setDestination(Field::kGoal);
        firstRemaining = f.agent.remainingDistance();
    }
    {
        Field f;
        f.wall.transform().setPosition({0.25f, 1, 0.5f});
        const std::size_t before = navTilesVoxelised();
        f.surface.buildNavMesh();
        ASSERT_TRUE(f.surface.hasNavMesh());
        EXPECT_EQ(navTilesVoxelised(), before) << "the same geometry was voxelised again";
        again = f.surface.meshTriangles();
        f.agent.setDestination(Field::kGoal);
        EXPECT_FLOAT_EQ(f.agent.remainingDistance(), firstRemaining);
        // Its own mesh: rebuilt with the wall moved out of the way (to a place no other test
        // builds, so that the tile cannot come from another test), the agent walks straight across.
        f.wall.transform().setPosition({-6.25f, 1, 3.5f});
        f.surface.buildNavMesh();
        ASSERT_TRUE(f.surface.hasNavMesh());
        EXPECT_EQ(navTilesVoxelised(), before + 1);
        f.agent.setDestination(Field::kGoal);
        EXPECT_NEAR(f.agent.remainingDistance(), 12, 0.1f);
        moved = f.surface.meshTriangles();
    }
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(again, first);
    EXPECT_NE(moved, first);
}

// The geometry is taken when the mesh is asked for; the voxels are made when something first
// needs them (an agent, a query, hasNavMesh), from that geometry.
TEST(NavSurface, MeshIsVoxelisedWhenFirstNeeded) {
    Field f;
    f.wall.transform().setPosition({-0.75f, 1, 0.25f});  // a field no other test builds
    f.cow.setActive(false);
    const std::size_t before = navTilesVoxelised();
    f.surface.buildNavMesh();
    f.wall.setActive(false);  // after the build: still part of the mesh
    for (int i = 0; i < 5; ++i) f.world.frame();
    EXPECT_EQ(navTilesVoxelised(), before) << "voxelised with nothing walking";
    f.cow.setActive(true);
    f.world.frame();  // the agent places itself on the mesh
    EXPECT_EQ(navTilesVoxelised(), before + 1);
    f.agent.setDestination(Field::kGoal);
    EXPECT_GT(f.agent.remainingDistance(), 13) << "the wall was left out";
    EXPECT_TRUE(errorLines(f.world).empty());
}

// Geometry that cannot give a mesh at all is refused at once; a walkable top too small to keep is
// refused when the mesh is first needed, with the same kind of error, once.
TEST(NavSurface, FailedBuildsAreLoggedOnce) {
    struct Case {
        const char* what;
        vec3 size;
        bool atOnce;
        const char* error;
    };
    const Case cases[] = {
        {"a post thinner than a voxel",
         {0.05f, 1, 0.05f},
         true,
         "the surface is smaller than one voxel"},
        {"a small table top", {0.6f, 1, 0.6f}, false, "nothing walkable below the surface"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        GameObject& ground = createObject("Ground");
        auto& surface = ground.addComponent<NavSurface>();
        createObject("Floor", &ground.transform()).addComponent<BoxCollider>().size = c.size;
        surface.buildNavMesh();
        EXPECT_EQ(errorLines(world).size(), c.atOnce ? 1u : 0u);
        EXPECT_FALSE(surface.hasNavMesh());
        EXPECT_FALSE(surface.hasNavMesh());
        vec3 hit;
        EXPECT_FALSE(NavMesh::samplePosition({0, 0, 0}, 2, hit));
        EXPECT_EQ(errorLines(world),
                  std::vector<std::string>{
                      std::string("NavSurface on 'Ground': cannot build the navigation mesh: ") +
                      c.error});
    }
}

// Recast lifts a surface by anything from none to a voxel height, by where it lies in the voxel
// grid (the grid starts at the geometry's bottom): agents stand on the surface all the same, as do
// the points the system hands out.
TEST(NavAgent, StandsOnTheSurfaceWhereverItLiesInTheVoxelGrid) {
    struct Case {
        const char* what;
        float top, thickness, voxel, tilt;  // tilt: degrees about z
        float step = 0.4f;
    };
    const Case cases[] = {
        {"a level scene's ground", 0, 1, 3, 0},
        {"a top on a voxel boundary", 0, 1.5f, 3, 0},
        {"a top just above a boundary", 0.05f, 1.5f, 3, 0},
        {"a raised top", 2.2f, 0.4f, 3, 0},
        {"a low top", -3.7f, 2.9f, 3, 0},
        {"small voxels", 0.05f, 0.33f, 0, 0},
        {"a ramp", 1, 1, 3, 10, 1.6f},
        {"a ramp in small voxels", 1, 1, 0, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const glm::mat4 box =
            glm::scale(glm::rotate(glm::translate(glm::mat4(1), {0, c.top - c.thickness / 2, 0}),
                                   glm::radians(c.tilt), {0, 0, 1}),
                       {60, c.thickness, 60});
        const vec3 up = glm::normalize(vec3(box * vec4(0, 1, 0, 0)));
        const vec3 onTop = vec3(box * vec4(0, 0.5f, 0, 1));
        auto surfaceY = [&](vec3 p) { return onTop.y - (up.x * (p.x - onTop.x)) / up.y; };
        NavGeometry g;
        g.addBox(box);
        NavBuildSettings settings;
        settings.voxelSize = c.voxel;
        settings.stepHeight = c.step;
        std::string error;
        auto mesh = buildDetourMesh(g, settings, error);
        ASSERT_TRUE(mesh) << error;
        World world{fixedFrames()};
        NavigationSystem::current().add(mesh);
        vec3 onMesh{0};
        ASSERT_TRUE(NavMesh::samplePosition({5, c.top + 0.5f, 3}, 3, onMesh));
        EXPECT_NEAR(onMesh.y, surfaceY(onMesh), 0.03f);
        GameObject& deer = createObject("Deer");
        deer.transform().setPosition({-20, c.top, -20});
        auto& agent = deer.addComponent<NavAgent>();
        agent.speed = 20;
        agent.setDestination({20, c.top, 15});
        ASSERT_TRUE(agent.hasPath());
        float walked = 0;
        vec3 last = deer.transform().position();
        EXPECT_NEAR(last.y, surfaceY(last), 0.03f);
        for (int i = 0; i < 300 && agent.hasPath(); ++i) {
            world.frame();
            const vec3 p = deer.transform().position();
            ASSERT_NEAR(p.y, surfaceY(p), 0.03f) << "frame " << i << " at " << p.x << ", " << p.z;
            walked += glm::length(vec2(p.x - last.x, p.z - last.z));
            last = p;
        }
        EXPECT_FALSE(agent.hasPath());
        EXPECT_NEAR(walked, glm::length(vec2(40, 35)), 0.5f);
        EXPECT_EQ(errorLines(world), std::vector<std::string>{});
    }
}

TEST(NavAgent, SameRunGivesTheSamePositions) {
    const auto first = recordWalk();
    const auto second = recordWalk();
    ASSERT_GT(first.size(), 100u);
    EXPECT_EQ(first, second);
}

// The level scenes' ground: a 300 x 300 floor box under a grass plane, voxels of 3. Its outline
// edges are split at an eighth of its side, not every 12 units: far fewer polygons, the same walks
// (to the bit, but along the border, where the path's corners are the outline's own vertices).
NavGeometry levelGround() {
    NavGeometry g;
    g.addBox(glm::scale(glm::translate(glm::mat4(1), {0, -0.5f, 0}), {300, 1, 300}));
    g.addQuad(glm::scale(glm::mat4(1), {300, 1, 300}));
    return g;
}

struct GroundWalk {
    std::vector<vec3> track;
    std::vector<std::string> errors;
};

GroundWalk walkOnGround(float maxEdgeLength, vec3 start, vec3 goal, int& polygons) {
    NavBuildSettings settings;
    settings.voxelSize = 3;
    settings.maxEdgeLength = maxEdgeLength;
    std::string error;
    auto mesh = buildDetourMesh(levelGround(), settings, error);
    EXPECT_TRUE(mesh) << error;
    if (!mesh) return {};
    polygons = static_cast<const dtNavMesh*>(mesh->mesh)->getTile(0)->header->polyCount;
    World world{fixedFrames()};
    NavigationSystem::current().add(mesh);
    GameObject& deer = createObject("Deer");
    deer.transform().setPosition(start);
    auto& agent = deer.addComponent<NavAgent>();
    agent.speed = 40;
    GroundWalk out;
    agent.setDestination(goal);
    for (int i = 0; i < 600 && agent.hasPath(); ++i) {
        world.frame();
        out.track.push_back(deer.transform().position());
    }
    out.errors = errorLines(world);
    return out;
}

TEST(NavBuild, LongerOutlineEdgesWalkTheLevelGroundTheSame) {
    struct Case {
        const char* what;
        vec3 start, goal;
        bool refused;
        bool exact;
    };
    const Case cases[] = {
        {"across the middle", {0, 0, 0}, {120, 0, -80}, false, true},
        {"corner to corner", {-140, 0, -140}, {140, 0, 140}, false, true},
        {"along the eroded border", {146, 0, 10}, {146, 0, -120}, false, false},
        {"both just off the border", {148, 0, 0}, {-148.5f, 0, 5}, false, true},
        {"from the edge inwards", {-30, 0, 147}, {-30, 0, 20}, false, true},
        {"a goal off the ground", {0, 0, 0}, {200, 0, 0}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int every12 = 0, longer = 0;
        const GroundWalk before = walkOnGround(12, c.start, c.goal, every12);
        const GroundWalk after = walkOnGround(0, c.start, c.goal, longer);
        EXPECT_LT(longer * 3, every12);
        EXPECT_EQ(before.track.empty(), c.refused);
        EXPECT_EQ(before.errors.empty(), !c.refused);
        ASSERT_EQ(after.track.size(), before.track.size());
        if (c.exact) {
            EXPECT_EQ(after.track, before.track);
        }
        for (std::size_t i = 0; i < after.track.size(); ++i)
            ASSERT_LT(glm::length(after.track[i] - before.track[i]), 1e-5f) << "frame " << i;
        EXPECT_EQ(after.errors, before.errors);
    }
}

}  // namespace
}  // namespace rescue
