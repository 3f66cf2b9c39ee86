// Scene loads that would crash or exhaust memory are errors: files nested too deep, objects and
// template instances nested too deep, too many objects, and files that are not a scene object.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/scene.h"
#include "runtime/world.h"

namespace rescue {
namespace {

namespace fs = std::filesystem;

struct SceneLimitsTest : ::testing::Test {
    SceneLimitsTest() {
        dir = fs::temp_directory_path() /
              ("rescue_scene_limits_" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir / "scenes");
        fs::create_directories(dir / "templates");
    }
    ~SceneLimitsTest() override { fs::remove_all(dir); }
    void write(const std::string& relative, const std::string& text) {
        std::ofstream(dir / relative) << text;
    }
    WorldSettings settings() {
        WorldSettings s;
        s.contentDir = dir.string();
        return s;
    }
    static std::vector<std::string> errors(World& world) {
        std::vector<std::string> out;
        for (const LogLine& l : world.logLines())
            if (l.level == LogLevel::Error) out.push_back(l.text);
        return out;
    }
    static std::size_t objectCount(World& world) {
        std::size_t n = 0;
        world.visitObjects(true, [&](GameObject&) { return ++n, false; });
        return n;
    }
    fs::path dir;
};

TEST_F(SceneLimitsTest, FilesThatAreNotASceneWithinTheLimitsAreLoadErrors) {
    const std::string file = (dir / "scenes" / "S.json").string();
    struct Case {
        const char* what;
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"a list", "[{\"name\": \"a\"}]",
         file + ": expected a scene {\"name\", \"objects\"}, got a list"},
        {"a number", "7", file + ": expected a scene {\"name\", \"objects\"}, got an integer"},
        {"47,600 nested lists", "{\"objects\": " + std::string(47'600, '['),
         file + ": line 1, column 524: nested deeper than 512 levels"},
        {"not JSON", "{\"objects\": [}",
         file + ": line 1, column 14: JSON syntax error: syntax error while parsing value - "
                "unexpected '}'; expected '[', '{', or a literal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("scenes/S.json", c.text);
        World world(settings());
        EXPECT_FALSE(world.loadNow("S"));
        EXPECT_EQ(errors(world), std::vector<std::string>{c.error});
        EXPECT_EQ(objectCount(world), 0u);
    }
}

// Each entry of the list "lib" holds a copy of the next: copies nest `depth` levels deep.
std::string copyChain(int depth) {
    std::string entries;
    for (int i = 0; i < depth; ++i) {
        if (i) entries += ",";
        entries += "{\"id\": \"o" + std::to_string(i) + "\"";
        if (i + 1 < depth)
            entries +=
                ", \"children\": [{\"template\": {\"ref\": \"o" + std::to_string(i + 1) + "\"}}]";
        entries += "}";
    }
    return "{\"objects\": [{\"name\": \"lib\", \"active\": false, \"children\": [" + entries +
           "]}]}";
}

TEST_F(SceneLimitsTest, ObjectsNestedTooDeepAreAnErrorBeforeAnyIsMade) {
    // Copies of copies, 15,900 deep, in one 600 KB file.
    write("scenes/Copies.json", copyChain(15'900));
    // Template files, each an object holding an instance of the next.
    auto templates = [&](int count) {
        for (int i = 0; i < count; ++i)
            write("templates/T" + std::to_string(i) + ".json",
                  i + 1 < count ? "{\"name\": \"t\", \"children\": [{\"template\": \"T" +
                                      std::to_string(i + 1) + "\"}]}"
                                : "{\"name\": \"leaf\"}");
    };
    templates(600);
    write("scenes/Templates.json", "{\"objects\": [{\"template\": \"T0\"}]}");
    const std::string nesting =
        ": objects nest deeper than 1000 levels (template instances included)";
    for (const char* scene : {"Copies", "Templates"}) {
        SCOPED_TRACE(scene);
        World world(settings());
        EXPECT_TRUE(world.loadNow(scene));
        EXPECT_EQ(errors(world),
                  std::vector<std::string>{(dir / "scenes" / scene).string() + ".json" + nesting});
        EXPECT_EQ(objectCount(world), 0u);
    }
    World world(settings());
    EXPECT_EQ(instantiate("T0"), nullptr);
    EXPECT_EQ(errors(world),
              std::vector<std::string>{(dir / "templates" / "T0.json").string() + nesting});

    // Within the limit the whole chain is built: 450 levels below the scene's root.
    templates(450);
    World within(settings());
    EXPECT_TRUE(within.loadNow("Templates"));
    EXPECT_EQ(errors(within), std::vector<std::string>{});
    EXPECT_EQ(objectCount(within), 450u);
    ASSERT_EQ(within.roots().size(), 1u);
    GameObject* leaf = &within.roots()[0]->gameObject();
    while (leaf->transform().childCount() > 0) leaf = &leaf->transform().child(0).gameObject();
    EXPECT_EQ(leaf->name(), "leaf");
    EXPECT_TRUE(leaf->activeInHierarchy());
}

// Every level holds two copies of the level below: 2^levels objects from a tiny file.
std::string doubling(int levels) {
    std::string entries = "{\"id\": \"l0\", \"name\": \"leaf\"}";
    for (int i = 1; i <= levels; ++i) {
        const std::string below = "{\"template\": {\"ref\": \"l" + std::to_string(i - 1) + "\"}}";
        entries += ", {\"id\": \"l" + std::to_string(i) + "\", \"children\": [" + below + ", " +
                   below + "]}";
    }
    return "{\"objects\": [{\"name\": \"lib\", \"active\": false, \"children\": [" + entries +
           "]}, {\"template\": {\"ref\": \"l" + std::to_string(levels) + "\"}}]}";
}

TEST_F(SceneLimitsTest, ObjectsPerLoadAreCountedBeforeAnyIsMade) {
    struct Case {
        int levels;
        std::size_t limit;
        std::size_t made;  // 0: refused
    };
    // lib, its levels 0..L (2^(i+1) - 1 objects each) and one more copy of level L.
    auto total = [](int levels) {
        std::size_t n = 1;
        for (int i = 0; i <= levels; ++i) n += (std::size_t(2) << i) - 1;
        return n + (std::size_t(2) << levels) - 1;
    };
    const Case cases[] = {
        {10, 10'000, total(10)},
        {11, 10'000, 0},
        {22, WorldSettings{}.maxObjectsPerLoad, 0},  // about 12 million: once 3 GB and 15 s
        {60, WorldSettings{}.maxObjectsPerLoad, 0},  // beyond any integer count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levels);
        write("scenes/Doubling.json", doubling(c.levels));
        WorldSettings s = settings();
        s.maxObjectsPerLoad = c.limit;
        World world(s);
        EXPECT_TRUE(world.loadNow("Doubling"));
        EXPECT_EQ(objectCount(world), c.made);
        if (c.made == 0)
            EXPECT_EQ(errors(world),
                      std::vector<std::string>{(dir / "scenes" / "Doubling.json").string() +
                                               ": makes more than " + std::to_string(c.limit) +
                                               " objects (templates expanded); the limit is the "
                                               "setting maxObjectsPerLoad"});
        else
            EXPECT_EQ(errors(world), std::vector<std::string>{});
    }
    // A template instance is counted the same way.
    std::string children = "{}";
    for (int i = 0; i < 20; ++i) children += ", {}";
    write("templates/Big.json", "{\"children\": [" + children + "]}");
    WorldSettings s = settings();
    s.maxObjectsPerLoad = 5;
    World world(s);
    EXPECT_EQ(instantiate("Big"), nullptr);
    EXPECT_EQ(objectCount(world), 0u);
    EXPECT_EQ(errors(world).size(), 1u);
}

// Doubling levels 0..10 as copies of entries or as template files, where level 5 holds a copy
// of level 10 in place of its second copy of level 4: the loop is cut where it closes, so what a
// level makes depends on the levels open around it.
TEST_F(SceneLimitsTest, CopiesAroundALoopAreCountedAsTheyAreMade) {
    constexpr int kTop = 10, kLoop = 5;
    auto below = [](int i) { return i == kLoop ? kTop : i - 1; };
    std::string entries = "{\"id\": \"l0\", \"name\": \"leaf\"}";
    for (int i = 1; i <= kTop; ++i) {
        auto copy = [](int of) {
            return "{\"template\": {\"ref\": \"l" + std::to_string(of) + "\"}}";
        };
        entries += ", {\"id\": \"l" + std::to_string(i) + "\", \"children\": [" + copy(i - 1) +
                   ", " + copy(below(i)) + "]}";
    }
    write("scenes/Copies.json",
          "{\"objects\": [{\"name\": \"lib\", \"active\": false, \"children\": [" + entries +
              "]}, {\"template\": {\"ref\": \"l" + std::to_string(kTop) + "\"}}]}");
    write("templates/T0.json", "{\"name\": \"leaf\"}");
    for (int i = 1; i <= kTop; ++i) {
        auto copy = [](int of) { return "{\"template\": \"T" + std::to_string(of) + "\"}"; };
        write("templates/T" + std::to_string(i) + ".json",
              "{\"children\": [" + copy(i - 1) + ", " + copy(below(i)) + "]}");
    }
    write("scenes/Templates.json", "{\"objects\": [{\"template\": \"T" + std::to_string(kLoop) +
                                       "\"}, {\"template\": \"T" + std::to_string(kTop) + "\"}]}");
    for (const char* scene : {"Copies", "Templates"}) {
        SCOPED_TRACE(scene);
        // What the builder makes without a limit in reach...
        World all(settings());
        EXPECT_TRUE(all.loadNow(scene));
        const std::size_t made = objectCount(all);
        ASSERT_GT(made, 1000u);
        // ...is exactly what the count before building allows.
        for (const std::size_t limit : {made, made - 1}) {
            SCOPED_TRACE(limit);
            WorldSettings s = settings();
            s.maxObjectsPerLoad = limit;
            World world(s);
            EXPECT_TRUE(world.loadNow(scene));
            EXPECT_EQ(objectCount(world), limit == made ? made : 0u);
            const std::vector<std::string> refused{
                (dir / "scenes" / scene).string() + ".json: makes more than " +
                std::to_string(limit) +
                " objects (templates expanded); the limit is the setting maxObjectsPerLoad"};
            const std::vector<std::string> logged = errors(world);
            EXPECT_EQ(std::count(logged.begin(), logged.end(), refused[0]), limit == made ? 0 : 1);
        }
    }
}

}  // namespace
}  // namespace rescue
