/*
 * Builds small object trees from scene JSON and checks hierarchy, decoded fields, hook order,
 * bindings, templates, copies and error texts. SceneTest::load parses a fixture, hands its
 * "objects" list to buildObjects and keeps the returned id map, through which object() and first()
 * find what a test inspects. The probe behaviours append to the global `hooks` as they are called,
 * so a test compares exact call sequences; it clears the list before a step whose calls it wants
 * to see alone. Errors arrive by two routes: buildObjects returns them in its result, while
 * instantiate logs them in the world, where errorLines() reads them.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/behaviour.h"
#include "platform/binding.h"
#include "platform/scene.h"
#include "runtime/world.h"

namespace rescue {
namespace {

using Texts = std::vector<std::string>;
// Global because the probes are created by the loader and have no link to the fixture. It outlives
// each test, so the SceneTest constructor empties it.
Texts hooks;  // what the probes were called with, in order

// The numbers are spelled out because a file may give a mode by number as well as by name;
// renumbering would change what such a file loads.
enum class LoaderMode { Slow = 0, Normal = 1, Fast = 2 };
// Runs during static initialization, before any test. The variable exists only to hold the call's
// result, and the text "LoaderMode" is the name that turns up in the message for a bad value such
// as 'Turbo'.
[[maybe_unused]] const bool modeRegistered = registerEnum<LoaderMode>(
    "LoaderMode",
    {{"Slow", LoaderMode::Slow}, {"Normal", LoaderMode::Normal}, {"Fast", LoaderMode::Fast}});

// Writes the object's name and the component's type name, so "awake Arm/LoaderOther" and "awake
// Arm/LoaderOtherSub" can be told apart although both come from these same two methods.
class LoaderOther : public Behaviour {
  public:
    void awake() override { hooks.push_back("awake " + name() + "/" + typeName()); }
    void onEnable() override { hooks.push_back("enable " + name() + "/" + typeName()); }
};
// Registration ties the class to the name a scene entry gives in "type". An unknown name, like
// 'Nope' in the error cases, is reported and the object's other components are still built.
RESCUE_REGISTER(LoaderOther);

// Adds nothing of its own: it gives Arm a second component that also fits a Ref<LoaderOther>, so
// that a reference has to choose between the two.
class LoaderOtherSub : public LoaderOther {};
RESCUE_REGISTER(LoaderOtherSub);

class LoaderProbe;

// A plain record held in a list, not a component. Its mode defaults to Slow where the probe's
// defaults to Normal, so a test can tell whose default an unwritten mode took.
struct LoaderItem {
    std::string name;
    Ref<GameObject> where;
    LoaderMode mode = LoaderMode::Slow;
    // The texts are the JSON keys, and they also form error paths: a bad reference in the second
    // record is reported as 'items[1].where'.
    static void reflect(Fields<LoaderItem>& f) {
        f.field("name", &LoaderItem::name)
            .field("where", &LoaderItem::where)
            .field("mode", &LoaderItem::mode);
    }
};

// Carries one field for each kind of value the loader decodes, and hooks that report `label`, so
// several probes in one scene can be told apart in `hooks`.
class LoaderProbe : public Behaviour {
  public:
    // These defaults differ from the values the "loader" fixture writes on its first probe (count
    // 7 against 3, speed 2.5 against 1.5), so a field that was skipped cannot pass for one that
    // was read.
    std::string label = "unset";
    int count = 3;
    float speed = 1.5f;
    LoaderMode mode = LoaderMode::Normal;
    vec3 offset{0};
    Color tint;
    Ref<GameObject> target;
    Ref<Transform> anchor;
    Ref<LoaderProbe> peer;
    // `other` and `special` have the same type on purpose: the scene names a component for one and
    // not for the other, and only that decides which of Arm's two matches each gets.
    Ref<LoaderOther> other;
    Ref<LoaderOther> special;
    List<LoaderItem> items;
    List<Binding> actions;

    // Creation hooks see every reference of the file resolved.
    void awake() override {
        // The arrow part appears only when `target` is set. "awake first -> Late" therefore proves
        // that a reference to an object later in the file was already filled in when awake ran.
        hooks.push_back("awake " + label + (target ? " -> " + target->name() : ""));
    }
    void onEnable() override { hooks.push_back("enable " + label); }
    // Called through a Binding by its registered name. An empty argument is reported as "nobody"
    // and not dereferenced.
    void Hit(Ref<GameObject> who) {
        hooks.push_back(label + " hit by " + (who ? who->name() : "nobody"));
    }
    void Pair(int, int) {}

    // Field names are the keys accepted under "fields"; anything else, such as 'cuont', is an
    // unknown field error. Method names are what a Binding looks up, so renaming "Hit" here breaks
    // the bindings that use it.
    static void reflect(TypeBuilder<LoaderProbe>& t) {
        t.field("label", &LoaderProbe::label)
            .field("count", &LoaderProbe::count)
            .field("speed", &LoaderProbe::speed)
            .field("mode", &LoaderProbe::mode)
            .field("offset", &LoaderProbe::offset)
            .field("tint", &LoaderProbe::tint)
            .field("target", &LoaderProbe::target)
            .field("anchor", &LoaderProbe::anchor)
            .field("peer", &LoaderProbe::peer)
            .field("other", &LoaderProbe::other)
            .field("special", &LoaderProbe::special)
            .field("items", &LoaderProbe::items)
            .field("actions", &LoaderProbe::actions)
            .method("Hit", &LoaderProbe::Hit)
            .method("Pair", &LoaderProbe::Pair);
    }
};
RESCUE_REGISTER(LoaderProbe);

// At creation, looks for an object tagged "Later" and hides its `target`.
class LoaderSeeker : public Behaviour {
  public:
    Ref<GameObject> target;
    void awake() override {
        GameObject* later = findWithTag("Later");
        hooks.push_back("sees " + (later ? later->name() : std::string("nothing")));
        // Runs inside the seeker's own awake, before the victim's hooks have had their turn, so
        // the victim must stay silent until it is shown again.
        if (target) target->setActive(false);
    }
    static void reflect(TypeBuilder<LoaderSeeker>& t) { t.field("target", &LoaderSeeker::target); }
};
RESCUE_REGISTER(LoaderSeeker);

// A relative path, so the tests have to run from the directory that holds tests/. It is also part
// of the expected "cannot read" messages.
const std::string kContent = "tests/fixtures/scenes/content";

WorldSettings fixtureSettings() {
    WorldSettings s;
    s.contentDir = kContent;
    return s;
}

Json readJson(const std::string& file) {
    std::ifstream in(file);
    return Json::parse(in);
}

// Compares by distance with a small tolerance, because world poses pass through rotations and
// scales whose float results are rarely exact.
void expectNear(vec3 actual, vec3 expected, const std::string& what) {
    EXPECT_NEAR(glm::distance(actual, expected), 0, 1e-4f)
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

struct SceneTest : ::testing::Test {
    SceneTest() : world(fixtureSettings()) { hooks.clear(); }

    // Calls buildObjects directly, not through a world load, so a test gets the errors and roots
    // in hand. Each call replaces `ids`; objects from an earlier load stay in the world but can no
    // longer be found by id.
    BuildResult load(const std::string& scene) {
        const std::string file = kContent + "/scenes/" + scene + ".json";
        BuildResult built = buildObjects(world, readJson(file)["objects"], file, nullptr);
        ids = built.ids;
        return built;
    }
    // The expectation comes first so that a failure prints the id; for an id that is not in the
    // map, ids.at then throws and ends the test.
    GameObject& object(const std::string& id) {
        EXPECT_TRUE(ids.count(id) && ids.at(id)) << id;
        return *ids.at(id);
    }
    template <class T>
    T& first(const std::string& id) {
        T* c = object(id).getComponent<T>();
        EXPECT_TRUE(c) << id;
        return *c;
    }
    Texts errorLines() const {
        Texts out;
        for (const LogLine& l : const_cast<World&>(world).logLines())
            if (l.level == LogLevel::Error) out.push_back(l.text);
        return out;
    }
    // Lists names in visiting order. Passing true brings in inactive objects too, such as Hidden
    // and Inner, and returning false from the visitor keeps the visit going to the end.
    Texts order() const {
        Texts names;
        world.visitObjects(true, [&](GameObject& o) {
            names.push_back(o.name());
            return false;
        });
        return names;
    }

    // Declared before `ids` and so destroyed after it: the references in the map are gone before
    // the world they point into.
    World world;
    std::unordered_map<std::string, Ref<GameObject>> ids;
};

TEST_F(SceneTest, BuildsTheHierarchyInFileOrderWithLocalPoses) {
    const BuildResult built = load("loader");
    EXPECT_EQ(built.errors, Texts{});
    ASSERT_EQ(built.roots.size(), 2u);
    EXPECT_EQ(built.roots[0], &object("gc"));
    // Depth first: a parent, then its children in file order, then the next root. Hand comes
    // before Hidden because it is a child of Arm, Hidden's earlier sibling.
    EXPECT_EQ(order(), (Texts{"Controller", "Arm", "Hand", "Hidden", "Inner", "Late"}));

    GameObject& gc = object("gc");
    EXPECT_EQ(gc.tag(), "GameController");
    EXPECT_EQ(gc.layer(), 5);
    EXPECT_EQ(object("arm").tag(), "Untagged");
    EXPECT_EQ(object("arm").transform().parent(), &gc.transform());

    // Parent at x 10, turned 90 degrees about Y and scaled 2: its +Z is world +X, doubled.
    Transform& arm = object("arm").transform();
    // Worked through: local (0, 0, 1) scaled by 2 is (0, 0, 2), turned 90 degrees about Y it is
    // (2, 0, 0), and added to the parent's (10, 0, 0) it gives (12, 0, 0).
    expectNear(arm.localPosition(), {0, 0, 1}, "arm local");
    expectNear(arm.position(), {12, 0, 0}, "arm world");
    expectNear(arm.eulerAngles(), {0, 90, 0}, "arm world euler");
    expectNear(arm.localEulerAngles(), {0, 0, 0}, "arm local euler");
    // The turn about Y leaves the up axis alone, so only the scale shows: one unit up from the arm
    // becomes two in the world.
    expectNear(arm.child(0).position(), {12, 2, 0}, "hand world");
    expectNear(arm.lossyScale(), {2, 2, 2}, "arm scale");

    GameObject& hidden = object("hidden");
    GameObject& inner = hidden.transform().child(0).gameObject();
    EXPECT_FALSE(hidden.activeSelf());
    // An object's own flag is kept apart from its effective state: Inner is switched on itself but
    // counts as inactive because its parent is off.
    EXPECT_TRUE(inner.activeSelf());
    EXPECT_FALSE(inner.activeInHierarchy());
    EXPECT_TRUE(object("late").activeInHierarchy());
    EXPECT_FALSE(gc.components()[1]->enabled());
}

TEST_F(SceneTest, DecodesFieldsReferencesEnumsAndRecords) {
    EXPECT_EQ(load("loader").errors, Texts{});
    auto& p = first<LoaderProbe>("gc");
    EXPECT_EQ(p.label, "first");
    EXPECT_EQ(p.count, 7);
    EXPECT_FLOAT_EQ(p.speed, 2.5f);
    EXPECT_EQ(p.mode, LoaderMode::Fast);
    EXPECT_EQ(p.offset, vec3(1, 2, 3));
    EXPECT_EQ(p.tint, (Color{1, 0, 0, 1}));

    GameObject& arm = object("arm");
    EXPECT_EQ(p.target, &object("late"));  // a later object of the file
    EXPECT_EQ(p.anchor, &arm.transform());
    EXPECT_EQ(p.peer, arm.getComponent<LoaderProbe>());
    // Without a component name: the first LoaderOther (the base one); with one: that type.
    EXPECT_EQ(p.other.tryGet(), arm.components()[0].get());
    // Arm's components are, in order, LoaderOther, LoaderOtherSub and LoaderProbe; the tests that
    // index them rely on this order in the fixture.
    EXPECT_EQ(p.special.tryGet(), arm.components()[1].get());

    ASSERT_EQ(p.items.size(), 2u);
    EXPECT_EQ(p.items[0].name, "a");
    EXPECT_EQ(p.items[0].where, &object("gc"));
    EXPECT_EQ(p.items[0].mode, LoaderMode::Slow);  // not written: the record's default
    EXPECT_EQ(p.items[1].mode, LoaderMode::Fast);  // by number
    EXPECT_FALSE(p.items[1].where);

    // Fields not written keep the behaviour's defaults; enums also load by number.
    auto& late = first<LoaderProbe>("late");
    EXPECT_EQ(late.mode, LoaderMode::Normal);
    EXPECT_EQ(late.count, 3);
    EXPECT_FLOAT_EQ(late.speed, 1.5f);
    EXPECT_FALSE(late.target);
    EXPECT_EQ(late.tint, Color{});
}

TEST_F(SceneTest, HooksRunPerComponentInObjectOrderAndWaitForActivation) {
    load("loader");
    // Each component gets its awake and enable together before the next one starts; there is no
    // separate pass of awakes. A disabled component on an active object still gets awake but no
    // enable, and nothing under Hidden is called at all.
    EXPECT_EQ(hooks, (Texts{"awake first -> Late", "enable first",
                            "awake Controller/LoaderOther",  // disabled
                            "awake Arm/LoaderOther", "enable Arm/LoaderOther",
                            "awake Arm/LoaderOtherSub", "enable Arm/LoaderOtherSub", "awake arm",
                            "enable arm", "awake late", "enable late"}));
    hooks.clear();
    object("hidden").setActive(true);
    EXPECT_EQ(hooks, (Texts{"awake inner", "enable inner"}));
}

TEST_F(SceneTest, CreationHooksSeeTheWholeSceneActiveWhateverItsOrder) {
    // Two objects carry the tag "Later": Off comes first but is inactive, so the search must pass
    // over it. LaterOne stands after the seeker, so finding it shows that the whole list is built
    // and active before the first hook runs.
    const Json objects = Json::parse(R"([
        {"id": "seeker", "name": "Seeker", "components": [
            {"type": "LoaderSeeker", "fields": {"target": {"ref": "victim"}}}]},
        {"id": "off", "name": "Off", "tag": "Later", "active": false},
        {"id": "victim", "name": "Victim", "components": [{"type": "LoaderOther"}],
         "children": [{"id": "inner", "name": "Inner", "components": [{"type": "LoaderOther"}]}]},
        {"id": "later", "name": "LaterOne", "tag": "Later", "components": [{"type": "LoaderOther"}]}
    ])");
    BuildResult built = buildObjects(world, objects, "inline", nullptr);
    ids = built.ids;
    // The hidden victim's hooks wait; the tagged object after the seeker was already active.
    EXPECT_EQ(hooks, (Texts{"sees LaterOne", "awake LaterOne/LoaderOther",
                            "enable LaterOne/LoaderOther"}));
    EXPECT_FALSE(object("inner").activeInHierarchy());
    hooks.clear();
    // Showing the victim runs the hooks it missed, parent before child, and for the first time:
    // hiding it during creation had left both objects without an awake.
    object("victim").setActive(true);
    EXPECT_EQ(hooks, (Texts{"awake Victim/LoaderOther", "enable Victim/LoaderOther",
                            "awake Inner/LoaderOther", "enable Inner/LoaderOther"}));
}

TEST_F(SceneTest, BindingsCallMethodsAndShowObjects) {
    load("loader");
    hooks.clear();
    const auto& actions = first<LoaderProbe>("gc").actions;
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0].target, &object("arm"));
    // The first binding calls Hit on Arm's probe with Late as argument; the second sets Hidden
    // active through GameObject's own SetActive, which needs no component.
    actions[0].invoke();
    EXPECT_EQ(hooks, Texts{"arm hit by Late"});
    actions[1].invoke();
    EXPECT_TRUE(object("hidden").activeSelf());

    struct Case {
        Binding binding;
        const char* error;
    };
    GameObject& arm = object("arm");
    // The cases fail at different points of a call: the method, the component, the argument's
    // type, the two limits of the built-in GameObject target, and the empty target.
    const Case cases[] = {
        {{&arm, "LoaderProbe", "Nope", {}}, "LoaderProbe has no method 'Nope'"},
        {{&arm, "Missing", "Hit", {}}, "object 'Arm' has no component Missing"},
        {{&arm, "LoaderProbe", "Hit", std::string("x")}, "expected object reference argument"},
        {{&arm, "GameObject", "SetActive", 1.0},
         "GameObject.SetActive takes a boolean, given a number"},
        {{&arm, "GameObject", "Destroy", true},
         "GameObject has no bound method 'Destroy' (only SetActive)"},
        {{nullptr, "LoaderProbe", "Hit", {}}, "empty reference"},
    };
    for (const Case& c : cases) {
        try {
            c.binding.invoke();
            // Reached only when invoke returns normally, so a case that raises nothing fails the
            // test instead of passing unnoticed.
            ADD_FAILURE() << "no error for " << c.error;
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
}

TEST_F(SceneTest, LoadErrorsNameTheFileObjectAndFieldAndTheRestIsBuilt) {
    struct Case {
        const char* objects;
        Texts errors;
    };
    // Every case has an entry with id "gc" that must survive its neighbours' errors, and where a
    // probe is built its count of 1 must have been read despite bad fields beside it. Messages
    // name an object by its id if it has one in most cases, otherwise by path: an entry without id
    // or name shows up as '/GameObject'.
    const Case cases[] = {
        {R"([{"id":"gc","components":[{"type":"Nope"},{"type":"LoaderProbe","fields":{"count":1}}]}])",
         {"scenes/x.json: object 'gc': unknown component type 'Nope'"}},
        {R"([{"name":"Solo","components":[{"type":"Nope"}]}, {"id":"gc"}])",
         {"scenes/x.json: object '/Solo': unknown component type 'Nope'"}},
        {R"([{"id":"gc","components":[{"type":"LoaderProbe","fields":{"cuont":1,"count":1}}]}])",
         {"scenes/x.json: object 'gc': field 'cuont': unknown field of LoaderProbe"}},
        {R"([{"id":"gc","components":[{"type":"LoaderProbe","fields":{"label":5,"mode":"Turbo","count":1}}]}])",
         {"scenes/x.json: object 'gc': field 'label': expected a text, got an integer",
          "scenes/x.json: object 'gc': field 'mode': 'Turbo' is not a value of LoaderMode"}},
        {R"([{"id":"gc","components":[{"type":"LoaderProbe","fields":{"count":1,
              "items":[{"name":"a"},{"where":{"ref":"fp9"}}], "peer":{"ref":"b"}}}]}, {"id":"b","name":"B"}])",
         {"scenes/x.json: object 'gc': field 'items[1].where': unknown id 'fp9'",
          "scenes/x.json: object 'gc': field 'peer': object 'B' has no component LoaderProbe"}},
        {R"([{"id":"gc","components":[{"type":"LoaderProbe","fields":{"count":1}}]}, {"id":"gc","name":"Again"}])",
         {"scenes/x.json: object 'gc': duplicate id 'gc'"}},
        {R"([42, {"id":"gc","colour":1,"layer":40,"position":"up","children":[{"keep":true}]}])",
         {"scenes/x.json: objects[0]: expected an object entry, got an integer",
          "scenes/x.json: object 'gc': unknown key 'colour'",
          "scenes/x.json: object 'gc': field 'layer': must be 0 to 31",
          "scenes/x.json: object 'gc': field 'position': expected 3 numbers, got a text",
          "scenes/x.json: object '/GameObject/GameObject': field 'keep': only a root object is "
          "kept across loads"}},
        {R"([{"id":"t","template":"Missing"}, {"template":{"ref":"ghost"}}, {"id":"gc","components":[7]}])",
         {"scenes/x.json: object 't': template 'Missing': cannot read " + kContent +
              "/templates/Missing.json",
          "scenes/x.json: template: unknown id 'ghost'",
          "scenes/x.json: object 'gc': field 'components[0]': expected a component {\"type\", "
          "\"enabled\", "
          "\"fields\"}, got an integer"}},
        {R"([{"id":"gc","children":[{"template":{"ref":"gc"}}]}])",
         {"scenes/x.json: object '/GameObject': an object cannot contain a copy of itself"}},
    };
    for (const Case& c : cases) {
        // A new world for each case keeps objects of earlier cases from mixing with this one.
        World fresh(fixtureSettings());
        const BuildResult built =
            buildObjects(fresh, Json::parse(c.objects), "scenes/x.json", nullptr);
        EXPECT_EQ(built.errors, c.errors) << c.objects;
        // The good parts are built all the same.
        ASSERT_TRUE(built.ids.count("gc")) << c.objects;
        // Some cases build "gc" without a probe, so the count is checked only where there is one.
        if (auto* p = built.ids.at("gc")->getComponent<LoaderProbe>()) {
            EXPECT_EQ(p->count, 1) << c.objects;
        }
    }
}

TEST_F(SceneTest, TemplateInstancesHaveTheirOwnInsidesAndOverrides) {
    EXPECT_EQ(load("templates").errors, Texts{});
    // Each of the two crates brings its own Lid, and Proto appears twice with its Part: once as
    // the original, once as the copy that used it as a template.
    EXPECT_EQ(order(), (Texts{"Shelf", "Crate", "Lid", "Spare", "Lid", "Proto", "Part", "Proto",
                              "Part", "User"}));

    GameObject& c1 = object("c1");
    GameObject& c2 = object("c2");
    EXPECT_EQ(c1.name(), "Crate");  // instances keep the template's name
    EXPECT_EQ(c1.tag(), "Crate");
    EXPECT_EQ(c2.name(), "Spare");
    EXPECT_FALSE(c2.activeSelf());
    // c1 overrides the template's position and c2 does not, while c2 overrides the name: whatever
    // an instance leaves out comes from the template.
    expectNear(c1.transform().localPosition(), {1, 0, 0}, "overridden position");
    expectNear(c2.transform().localPosition(), {0, 1, 0}, "template position");
    EXPECT_EQ(c1.getComponent<LoaderProbe>()->anchor, &c1.transform().child(0));
    EXPECT_EQ(c2.getComponent<LoaderProbe>()->anchor, &c2.transform().child(0));
    EXPECT_FALSE(ids.count("lid"));  // a template's ids stay inside it

    // An object of the scene used as a template: references into it land on the copy.
    GameObject& proto = object("proto");
    GameObject& copy = object("copy");
    ASSERT_NE(&proto, &copy);
    expectNear(copy.transform().position(), {0, 0, 3}, "copy position");
    EXPECT_EQ(copy.getComponent<LoaderProbe>()->anchor, &copy.transform().child(0));
    // Only references into the copied piece move to the copy. Shelf lies outside Proto, so the
    // copy still points to the scene's own Shelf.
    EXPECT_EQ(copy.getComponent<LoaderProbe>()->target, &object("shelf"));
    EXPECT_EQ(proto.getComponent<LoaderProbe>()->anchor, &proto.transform().child(0));
    EXPECT_EQ(first<LoaderProbe>("user").target, &copy);
    EXPECT_EQ(first<LoaderProbe>("user").anchor, &c2.transform());

    // At run time: appended at the end of the parent's children, hooks run, errors logged.
    hooks.clear();
    GameObject* made = instantiate("LoaderCrate", &object("shelf").transform());
    ASSERT_TRUE(made);
    // Shelf already holds the two crates as children 0 and 1, so the new one lands at index 2.
    EXPECT_EQ(object("shelf").transform().child(2).gameObject().serial(), made->serial());
    EXPECT_EQ(made->getComponent<LoaderProbe>()->anchor, &made->transform().child(0));
    EXPECT_EQ(hooks, (Texts{"awake crate", "enable crate"}));
    // A template that cannot be read gives a null result and one logged error; unlike in a scene
    // build, the message has no file and object in front.
    EXPECT_EQ(instantiate("Nowhere"), nullptr);
    EXPECT_EQ(errorLines(), Texts{"cannot read " + kContent + "/templates/Nowhere.json"});
}

TEST_F(SceneTest, CopiesRemapReferencesIntoTheCopiedTree) {
    load("loader");
    GameObject& gc = object("gc");
    GameObject& late = object("late");
    hooks.clear();
    GameObject& copy = instantiate(gc);
    // Without a parent the copy becomes the last root, after Late, which is why its five names
    // close the order checked next.
    EXPECT_EQ(world.roots().back(), &copy.transform());
    EXPECT_EQ(order(), (Texts{"Controller", "Arm", "Hand", "Hidden", "Inner", "Late", "Controller",
                              "Arm", "Hand", "Hidden", "Inner"}));
    EXPECT_EQ(errorLines(), Texts{});

    // Same names, flags, poses and fields.
    EXPECT_EQ(copy.tag(), "GameController");
    EXPECT_EQ(copy.layer(), 5);
    expectNear(copy.transform().position(), {10, 0, 0}, "copy root");
    expectNear(copy.transform().child(0).position(), {12, 0, 0}, "copy arm");
    GameObject& arm = copy.transform().child(0).gameObject();
    GameObject& hidden = copy.transform().child(1).gameObject();
    EXPECT_FALSE(hidden.activeSelf());
    EXPECT_FALSE(copy.components()[1]->enabled());
    auto& p = *copy.getComponent<LoaderProbe>();
    EXPECT_EQ(p.count, 7);
    EXPECT_EQ(p.mode, LoaderMode::Fast);
    EXPECT_EQ(p.items[1].name, "b");

    // Inside the copy: remapped. Outside: unchanged.
    EXPECT_EQ(p.anchor, &arm.transform());
    EXPECT_EQ(p.peer, arm.getComponent<LoaderProbe>());
    EXPECT_EQ(p.special.tryGet(), arm.components()[1].get());
    EXPECT_EQ(p.items[0].where, &copy);
    EXPECT_EQ(p.target, &late);
    ASSERT_EQ(p.actions.size(), 2u);
    EXPECT_EQ(p.actions[0].target, &arm);
    // References held as a binding's argument follow the same rule as fields: Late is outside the
    // copied tree and stays, while the binding's target inside it moved to the copied Arm.
    EXPECT_EQ(std::get<Ref<GameObject>>(p.actions[0].arg), &late);
    EXPECT_EQ(p.actions[1].target, &hidden);
    EXPECT_EQ(gc.getComponent<LoaderProbe>()->anchor, &object("arm").transform());

    // The copy is brought to life like any new object.
    EXPECT_EQ(hooks.front(), "awake first -> Late");
    EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "enable arm"), 1);

    // Under a parent, at a world pose; a copy of a hidden object stays hidden and asleep.
    hooks.clear();
    // The pose is given in world space, so the copy must end up at (0, 5, 0) whatever the pose of
    // its new parent Late.
    GameObject& placed =
        instantiate(object("arm"), vec3(0, 5, 0), eulerToQuat({0, 180, 0}), &late.transform());
    EXPECT_EQ(&late.transform().child(0), &placed.transform());
    expectNear(placed.transform().position(), {0, 5, 0}, "placed");
    EXPECT_NEAR(angleBetween(placed.transform().rotation(), eulerToQuat({0, 180, 0})), 0, 1e-3f);
    GameObject& asleep = instantiate(object("hidden"));
    EXPECT_FALSE(asleep.activeSelf());
    EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "awake inner"), 0);

    // A reference to an object destroyed before the copy stays empty.
    destroy(late);
    // The original's `target` was Late. The copy gets an empty reference there, but its `anchor`
    // into the copied tree is still remapped.
    GameObject& after = instantiate(gc);
    EXPECT_FALSE(after.getComponent<LoaderProbe>()->target);
    EXPECT_EQ(after.getComponent<LoaderProbe>()->anchor, &after.transform().child(0));
}

TEST_F(SceneTest, PathsCountRepeatedNamesFromZeroAndValuesPrintAsLogText) {
    load("templates");
    // The first of several siblings with one name gets no index and the second gets [1], so the
    // original stays "/Proto" even though a copy follows it. Part has no sibling of its name and
    // needs none either.
    EXPECT_EQ(objectPath(object("proto")), "/Proto");
    EXPECT_EQ(objectPath(object("copy").transform().child(0).gameObject()), "/Proto[1]/Part");
    EXPECT_EQ(objectPath(object("c2").transform().child(0).gameObject()), "/Shelf/Spare/Lid");
    EXPECT_EQ(EncodeContext().reference(&object("c1"), nullptr), Json("/Shelf/Crate"));

    struct Case {
        Json value;
        const char* text;
    };
    // Numbers print in short form: 0.1f widened to double is not exactly 0.1, yet prints as "0.1".
    // A list of numbers only is shown like a vector with one decimal each (2.26 becomes 2.3),
    // while a mixed list uses square brackets and leaves 1 as "1".
    const Case cases[] = {
        {3, "3"},
        {Json(0.1f), "0.1"},
        {2.50, "2.5"},
        {true, "True"},
        {"Fire", "Fire"},
        {nullptr, "null"},
        {Json::array({1, 2.26, 3}), "(1.0, 2.3, 3.0)"},
        {Json::array({"a", 1}), "[a, 1]"},
    };
    for (const Case& c : cases) EXPECT_EQ(describeJson(c.value), c.text) << c.value.dump();
}

}  // namespace
}  // namespace rescue
