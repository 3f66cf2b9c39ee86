// Scenario and console paths: parsing, value comparison, and reads and writes on a small world.
#include <gtest/gtest.h>

#include "platform/animator.h"
#include "runtime/scenario/paths.h"
#include "runtime/world.h"

namespace rescue {
namespace {

using Kind = ValuePath::Kind;

// One path and the parts it must split into. The members field counts the steps after the
// component type or root name: "Animator.bool.run" has two, and "Button.onClick[0].method" has
// three because the bracket is a step of its own. An index left out of the type is expected as 0.
struct ParseCase {
    const char* text;
    Kind kind;
    const char* name;  // root, property, engine property, key or file
    const char* type;
    int typeIndex;
    std::size_t members;
};

TEST(ScenarioPaths, ParsesEveryKind) {
    const ParseCase cases[] = {
        {"prefs.Muted", Kind::Pref, "Muted", "", 0, 0},
        {"prefs.a.b", Kind::Pref, "a.b", "", 0, 0},
        {"engine.timeScale", Kind::Engine, "timeScale", "", 0, 0},
        {"saveFile", Kind::SaveFile, "", "", 0, 0},
        {"data:SavedGame.json.corrupt", Kind::DataFile, "SavedGame.json.corrupt", "", 0, 0},
        {"ads.calls", Kind::Root, "ads", "", 0, 1},
        {"#gc", Kind::Object, "", "", 0, 0},
        {"/Root/Child[2]", Kind::Object, "", "", 0, 0},
        {"#gc.active", Kind::Property, "active", "", 0, 0},
        {"/Root/Child[2].position", Kind::Property, "position", "", 0, 0},
        {"#a/Animator.bool.run", Kind::Component, "", "Animator", 0, 2},
        {"#a/Animator[1].layerWeight.1", Kind::Component, "", "Animator", 1, 2},
        {"#a/Animator", Kind::Component, "", "Animator", 0, 0},
        {"#a/Animator.enabled", Kind::Component, "", "Animator", 0, 1},
        {"/Canvas/Button.onClick[0].method", Kind::Component, "", "Button", 0, 3},
        // A child named like a type: an object property the type has no field for.
        {"/Root/Camera.active", Kind::Property, "active", "", 0, 0},
        {"/Root/Camera.depth", Kind::Component, "", "Camera", 0, 1},
        // The first name after '/' is always a root object.
        {"/Camera.active", Kind::Property, "active", "", 0, 0},
    };
    for (const auto& c : cases) {
        std::string error;
        // The assertion below ends the test on a failed parse, because the expectations after it
        // dereference p.
        auto p = parsePath(c.text, &error);
        ASSERT_TRUE(p) << c.text << ": " << error;
        EXPECT_EQ(p->kind, c.kind) << c.text;
        EXPECT_EQ(p->name, c.name) << c.text;
        EXPECT_EQ(p->type, c.type) << c.text;
        EXPECT_EQ(p->typeIndex, c.typeIndex) << c.text;
        EXPECT_EQ(p->members.size(), c.members) << c.text;
    }
}

// Names may contain spaces, and an index belongs to the name before it. The object text stops
// before the component, so "/Level 3/Fire[2]/Animator[1].triggers" keeps "/Level 3/Fire[2]" as its
// object.
TEST(ScenarioPaths, ObjectSelectorsKeepNamesIndicesAndText) {
    auto p = parsePath("/Level 3/Fire[2]/Animator[1].triggers");
    ASSERT_TRUE(p);
    ASSERT_EQ(p->object.names.size(), 2u);
    EXPECT_EQ(p->object.names[0].name, "Level 3");
    EXPECT_EQ(p->object.names[1].name, "Fire");
    EXPECT_EQ(p->object.names[1].index, 2);
    EXPECT_EQ(p->object.text, "/Level 3/Fire[2]");

    auto nested = parsePath("#gc/Button.onClick[1].arg");
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->object.id, "gc");
    // This size is asserted, not merely expected, since the lines below index the members
    // directly.
    ASSERT_EQ(nested->members.size(), 3u);
    EXPECT_EQ(nested->members[0].name, "onClick");
    EXPECT_TRUE(nested->members[1].bracket);
    EXPECT_EQ(nested->members[1].index, 1u);
    EXPECT_EQ(nested->members[2].name, "arg");
}

// These paths fail while being parsed, with no world at hand: unknown properties, fields and roots
// are found from the names alone. Each case checks a fragment of the message, so the wording
// around it may change freely.
TEST(ScenarioPaths, RefusesMalformedPathsNamingTheProblem) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "empty"},
        {"#", "empty id"},
        {"#gc.bogus", "unknown object property 'bogus'"},
        {"#gc/Animator.nope", "Animator has no field 'nope'"},
        {"/A/B[x].active", "malformed index"},
        {"/A//B.active", "empty name"},
        {"#gc.active.", "ends with '.'"},
        {"engine.warp", "unknown engine property 'warp'"},
        {"nosuchroot.X", "no registered root 'nosuchroot'"},
        {"data:", "data:NAME"},
        {"data:../x", "data:NAME"},
        {"prefs.", "needs a key"},
        {"#gc[1].active", "no [k] after it"},
    };
    for (const auto& [text, message] : cases) {
        std::string error;
        EXPECT_FALSE(parsePath(text, &error)) << text;
        EXPECT_NE(error.find(message), std::string::npos) << text << ": " << error;
    }
}

// Whether a path can be written is answered from the parsed path alone, before any object is
// looked up. Derived values such as childCount and activeInHierarchy are read-only, and so is a
// bare object, which has no value to replace.
TEST(ScenarioPaths, WritableOnlyWhereAWriteMeansSomething) {
    const std::pair<const char*, bool> cases[] = {
        {"engine.timeScale", true},
        {"engine.time", false},
        {"engine.scene", false},
        {"#a.active", true},
        {"#a.childCount", false},
        {"#a.activeInHierarchy", false},
        {"#a", false},
        {"#a/Animator.bool.x", true},
        {"saveFile", true},
    };
    for (const auto& [text, writable] : cases) {
        auto p = parsePath(text);
        ASSERT_TRUE(p) << text;
        EXPECT_EQ(p->writable(), writable) << text;
    }
}

TEST(ScenarioPaths, ParsesCalls) {
    // A call on a component fills object, type and method. Here staticName must stay empty.
    auto m = parseCall("#a/Animator.SetTrigger");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->object.text, "#a");
    EXPECT_EQ(m->type, "Animator");
    EXPECT_EQ(m->method, "SetTrigger");
    EXPECT_TRUE(m->staticName.empty());
    // GameObject is accepted in the place of a component type, but the last bad case below shows
    // that SetActive is the only method it offers.
    EXPECT_TRUE(parseCall("/Panel/GameObject.SetActive"));

    const std::pair<const char*, const char*> bad[] = {
        {"#a/Animator.Fly", "Animator has no method 'Fly'"},
        {"#a/Nothing.Go", "unknown component type 'Nothing'"},
        {"#a.SetTrigger", "expected OBJECT/Type.Method"},
        {"nobody.Knows", "no registered operation"},
        {"#a/GameObject.Destroy", "only the method SetActive"},
    };
    for (const auto& [text, message] : bad) {
        std::string error;
        EXPECT_FALSE(parseCall(text, &error)) << text;
        EXPECT_NE(error.find(message), std::string::npos) << text << ": " << error;
    }
}

// One comparison of an expected value with an actual one. The angles flag switches on wrapping at
// 360 degrees, and match is the answer wanted.
struct MatchCase {
    Json expected;
    Json actual;
    bool angles;
    bool match;
};

// Around 1 a difference of 0.00005 is accepted and one of 0.0002 is not. The same tolerance
// reaches into arrays and objects, but sizes and keys must agree exactly: an extra key "b" in the
// actual value is a mismatch. Integers equal floats of the same value, while true does not equal 1
// and null does not equal 0.
TEST(ScenarioPaths, ComparesValuesWithinTolerance) {
    const MatchCase cases[] = {
        {1, 1.00005, false, true},
        {1, 1.0002, false, false},
        {3, 3.0, false, true},
        {Json::array({1, 2, 3}), Json::array({1.00001, 2, 2.99999}), false, true},
        {Json::array({1, 2, 3}), Json::array({1, 2.01, 3}), false, false},
        {Json::array({1, 2}), Json::array({1, 2, 3}), false, false},
        {Json::array({0, 0, 0}), Json::array({359.99999, 0, 360}), true, true},
        {Json::array({0, 0, 0}), Json::array({359.99999, 0, 0}), false, false},
        {Json::array({90, 0, 0}), Json::array({90.5, 0, 0}), true, false},
        {"Loose", "Loose", false, true},
        {"Loose", "loose", false, false},
        {true, true, false, true},
        {true, 1, false, false},
        {nullptr, nullptr, false, true},
        {nullptr, 0, false, false},
        {Json{{"a", 1}}, Json{{"a", 1.00001}}, false, true},
        {Json{{"a", 1}}, Json{{"a", 1}, {"b", 2}}, false, false},
        {Json::array({"x", "y"}), Json::array({"x", "y"}), false, true},
    };
    for (const auto& c : cases) {
        MatchOptions options;
        // With angles on, 0 and 359.99999 are 0.00001 degrees apart and match. With it off the
        // same pair is almost 360 apart and fails. Half a degree is too much in either mode.
        options.angles = c.angles;
        EXPECT_EQ(valuesMatch(c.expected, c.actual, options), c.match)
            << valueText(c.expected) << " vs " << valueText(c.actual);
    }
}

TEST(ScenarioPaths, ExpectsAReferenceByItsSceneId) {
    MatchOptions options;
    // The callback turns a scene id into the path of its object, so an expected "#fp1" can match
    // an actual "/Level/FinishPoint". An id it does not know, such as fp2, gives nullopt and
    // matches no path.
    options.idPath = [](std::string_view id) -> std::optional<std::string> {
        if (id == "fp1") return std::string("/Level/FinishPoint");
        return std::nullopt;
    };
    EXPECT_TRUE(valuesMatch("#fp1", "/Level/FinishPoint", options));
    EXPECT_FALSE(valuesMatch("#fp1", "/Level/Other", options));
    EXPECT_FALSE(valuesMatch("#fp2", "/Level/FinishPoint", options));
    // A text that merely starts with '#' is compared as it is.
    EXPECT_FALSE(valuesMatch("#fp1", "#1", options));
}

// Numbers are cut to about seven significant digits, so 0.1f, which widens to 0.10000000149, is
// written as 0.1. A text on its own is bare, while texts inside arrays and objects are quoted.
TEST(ScenarioPaths, WritesValueTexts) {
    const std::pair<Json, const char*> cases[] = {
        {true, "True"},
        {false, "False"},
        {3, "3"},
        {0.1f, "0.1"},
        {1.0 / 3.0, "0.3333333"},
        {nullptr, "null"},
        {"text", "text"},
        {Json::array({1, "a", false}), "[1, \"a\", False]"},
        {Json{{"Level", 3}}, "{\"Level\": 3}"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(valueText(value), text);
    // The second argument asks for quotes around a text on its own, and quotes inside it are then
    // escaped.
    EXPECT_EQ(valueText("a \"b\"", true), "\"a \\\"b\\\"\"");
}

// --- reads and writes on a world ------------------------------------------------------------

class ScenarioPathsWorld : public ::testing::Test {
  protected:
    // Root stands at (10, 0, 0) and is turned 90 degrees about Y. Its two children share the name
    // Fire, so a path needs an index to reach the second. That one sits at local (0, 0, 1) and
    // carries the Animator.
    ScenarioPathsWorld() {
        GameObject& root = world.createObject("Root");
        root.transform().setPosition({10, 0, 0});
        root.transform().setEulerAngles({0, 90, 0});
        first = &world.createObject("Fire", &root.transform());
        second = &world.createObject("Fire", &root.transform());
        second->transform().setLocalPosition({0, 0, 1});
        animator = &second->addComponent<Animator>();
        // Only the second Fire has a scene id; the first can be reached by path alone.
        world.sceneIds()["fire2"] = second;
    }

    // Reads a path or records a failure. It returns a value, so the ASSERT macros cannot be used
    // here; the && keeps a failed parse from being dereferenced, and the caller then gets whatever
    // out holds.
    Json read(const std::string& text) {
        auto p = parsePath(text);
        EXPECT_TRUE(p) << text;
        Json out;
        std::string error;
        EXPECT_TRUE(p && readPath(world, *p, out, error)) << text << ": " << error;
        return out;
    }
    // Returns an empty text on success and the error otherwise. A failure that leaves the error
    // empty gets a text of its own, so that it cannot pass for success.
    std::string writeError(const std::string& text, const Json& value) {
        auto p = parsePath(text);
        EXPECT_TRUE(p) << text;
        std::string error;
        if (p && writePath(world, *p, value, error)) return "";
        return error.empty() ? "failed without a message" : error;
    }

    World world;
    // Set by the constructor and pointing at objects that live in world, so they are good only as
    // long as the fixture is.
    GameObject* first = nullptr;
    GameObject* second = nullptr;
    Animator* animator = nullptr;
};

// Indices count from 0 among equal names, and the first is written back without one. Reading an
// object gives its path, or null when it is missing, and only .exists turns that into false. Other
// properties of a missing object are errors, as a later test checks.
TEST_F(ScenarioPathsWorld, ResolvesEqualNamesByIndexAndIdsToTheSameObject) {
    EXPECT_EQ(read("/Root/Fire"), "/Root/Fire");
    EXPECT_EQ(read("/Root/Fire[1]"), "/Root/Fire[1]");
    EXPECT_EQ(read("#fire2"), "/Root/Fire[1]");
    EXPECT_EQ(read("/Root/Fire[2]"), nullptr);
    EXPECT_EQ(read("/Root/Fire[2].exists"), false);
    EXPECT_EQ(read("#fire2.parent"), "/Root");
    EXPECT_EQ(read("/Root.childCount"), 2);
}

TEST_F(ScenarioPathsWorld, ReadsWorldPoseThroughTheParent) {
    // Local +Z of a parent turned 90 degrees about Y is world +X.
    EXPECT_TRUE(valuesMatch(Json::array({11, 0, 0}), read("#fire2.position")));
    EXPECT_TRUE(valuesMatch(Json::array({0, 0, 1}), read("#fire2.localPosition")));
    MatchOptions angles;
    angles.angles = true;
    EXPECT_TRUE(valuesMatch(Json::array({0, 90, 0}), read("#fire2.euler"), angles));
}

TEST_F(ScenarioPathsWorld, WritesPropertiesAndReparents) {
    // The write is in world space and must be converted for the parent. The offset from Root is
    // (0, 0, 5), and undoing Root's quarter turn about Y makes that local (-5, 0, 0).
    EXPECT_EQ(writeError("#fire2.position", Json::array({10, 0, 5})), "");
    EXPECT_TRUE(valuesMatch(Json::array({-5, 0, 0}), read("#fire2.localPosition")));
    // Writing a single component, here index 1 for y, leaves x and z at 10 and 5.
    EXPECT_EQ(writeError("#fire2.position.1", 2), "");
    EXPECT_TRUE(valuesMatch(Json::array({10, 2, 5}), read("#fire2.position")));
    // A null parent makes the object a root. Its world position must stay (10, 2, 5), so the local
    // one has to be recomputed.
    EXPECT_EQ(writeError("#fire2.parent", nullptr), "");
    EXPECT_EQ(read("#fire2"), "/Fire");
    EXPECT_TRUE(valuesMatch(Json::array({10, 2, 5}), read("#fire2.position")));
    // The hierarchy is now turned over: Root hangs below the second Fire, and the first Fire is
    // reached as /Fire/Root/Fire.
    EXPECT_EQ(writeError("/Root.parent", "#fire2"), "");
    EXPECT_EQ(read("/Fire/Root/Fire.exists"), true);
    // /Fire/Root is a child of #fire2 by now, so this write would close a loop in the hierarchy
    // and must be refused.
    EXPECT_NE(writeError("#fire2.parent", "/Fire/Root"), "");
    EXPECT_EQ(writeError("/Fire/Root/Fire.active", false), "");
    EXPECT_EQ(first->activeSelf(), false);
    EXPECT_NE(writeError("#fire2.layer", 40), "");
    EXPECT_NE(writeError("#fire2.position", Json::array({1, 2})), "");
}

TEST_F(ScenarioPathsWorld, WritesNestedComponentMembersAndKeepsTheRest) {
    // Two parameters are set so that a write to one shows whether the other survives. A write that
    // replaced the whole bool map would lose "jump".
    animator->setBool("run", false);
    animator->setBool("jump", true);
    EXPECT_EQ(writeError("#fire2/Animator.bool.run", true), "");
    EXPECT_TRUE(animator->getBool("run"));
    EXPECT_TRUE(animator->getBool("jump"));
    EXPECT_EQ(read("#fire2/Animator.bool.run"), true);
    // A parameter never set reads as the animator answers it.
    EXPECT_EQ(read("#fire2/Animator.bool.fly"), false);
    EXPECT_EQ(read("#fire2/Animator.int.count"), 0);

    // Three layers are declared so that the weight at index 2 belongs to the last of them. Both
    // spellings, .2 and [2], must reach it.
    animator->layerCount = 3;
    animator->setLayerWeight(2, 0.5f);
    EXPECT_TRUE(valuesMatch(0.5, read("#fire2/Animator.layerWeight.2")));
    EXPECT_TRUE(valuesMatch(0.5, read("#fire2/Animator.layerWeight[2]")));

    EXPECT_EQ(writeError("#fire2/Animator.enabled", false), "");
    EXPECT_FALSE(animator->enabled());
    // Three different failures: a value of the wrong type, a second Animator on an object that has
    // one, and an id that names no object. The message is searched for the part that tells them
    // apart.
    EXPECT_NE(writeError("#fire2/Animator.layerCount", "three").find("expected an integer"),
              std::string::npos);
    EXPECT_NE(writeError("#fire2/Animator[1].layerCount", 2).find("no Animator[1]"),
              std::string::npos);
    EXPECT_NE(writeError("#gone/Animator.layerCount", 2).find("no object #gone"),
              std::string::npos);
}

// These paths are well formed, so parsing succeeds and the read itself must fail. No trigger has
// been set, which puts index 0 out of range, and /Root/Fire is the first Fire, which has no
// Animator.
TEST_F(ScenarioPathsWorld, ReadingWhatIsNotThereSaysWhat) {
    const std::pair<const char*, const char*> cases[] = {
        {"#gone.position", "no object #gone"},
        {"#fire2/Animator.triggers[0]", "out of range"},
        {"#fire2/Animator.layerCount.x", "has no members"},
        {"/Root/Fire/Animator.layerCount", "no Animator[0]"},
    };
    for (const auto& [text, message] : cases) {
        auto p = parsePath(text);
        ASSERT_TRUE(p) << text;
        Json out;
        std::string error;
        EXPECT_FALSE(readPath(world, *p, out, error)) << text;
        EXPECT_NE(error.find(message), std::string::npos) << text << ": " << error;
    }
}

TEST_F(ScenarioPathsWorld, CallsComponentMethodsWithConvertedArguments) {
    std::string error;
    auto trigger = parseCall("#fire2/Animator.SetTrigger");
    ASSERT_TRUE(trigger);
    // The parsed call is reused for the calls below; the object is looked up in the world passed
    // to invokeCall. The trigger's effect is then read back through an ordinary path.
    EXPECT_TRUE(invokeCall(world, *trigger, Json::array({"burn"}), error)) << error;
    EXPECT_EQ(read("#fire2/Animator.triggers"), Json::array({"burn"}));

    // The number 3 is not turned into the text "3", and an empty argument list is refused as well.
    // Both leave a message in error.
    EXPECT_FALSE(invokeCall(world, *trigger, Json::array({3}), error));
    EXPECT_NE(error.find("takes text"), std::string::npos) << error;
    EXPECT_FALSE(invokeCall(world, *trigger, Json::array(), error));
    EXPECT_NE(error.find("takes 1 argument"), std::string::npos) << error;

    auto hide = parseCall("/Root/GameObject.SetActive");
    ASSERT_TRUE(hide);
    EXPECT_TRUE(invokeCall(world, *hide, Json::array({false}), error)) << error;
    // Only Root was switched off. The second Fire becomes inactive through its parent, which is
    // why activeInHierarchy is checked here.
    EXPECT_FALSE(second->activeInHierarchy());
}

}  // namespace
}  // namespace rescue
