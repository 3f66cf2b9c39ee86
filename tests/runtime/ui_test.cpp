/*
 * Drives taps, pointer presses and display fields through a scene built from a JSON fixture, then
 * compares the strings its bindings append to one shared list. The test fixture builds a fresh
 * world per test and keeps the built objects by id; a probe component receives the bound calls and
 * either records its argument or throws. Failures inside bindings are looked for in the world's
 * log, not as exceptions. Tests that compare the list more than once clear it in between, or the
 * earlier hits would still be in it. The slider test at the end sets up its own objects without
 * the scene.
 */
#include "platform/ui.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/behaviour.h"
#include "platform/scene.h"
#include "runtime/world.h"

namespace rescue {
namespace {

// Global because the probes and the listener lambdas have no link to the running test; the UiTest
// constructor empties it so that hits of an earlier test do not leak in.
std::vector<std::string> hits;

// The target of the fixture's bindings: records what each binding asked for.
class UiProbe : public Behaviour {
  public:
    void Hit(std::string what) { hits.push_back(what); }
    // Throws the same exception type as using an empty reference, so a failing binding can be had
    // without destroying anything.
    void Fail() { throw MissingReference("empty reference"); }
    // Bindings hold the method name as a string, so a probe method can be bound once it is listed
    // here.
    static void reflect(TypeBuilder<UiProbe>& t) {
        t.method("Hit", &UiProbe::Hit).method("Fail", &UiProbe::Fail);
    }
};
RESCUE_REGISTER(UiProbe);

using Texts = std::vector<std::string>;

struct UiTest : ::testing::Test {
    UiTest() {
        hits.clear();
        // A relative path: the tests have to run from the directory that contains tests/.
        const std::string file = "tests/fixtures/components/controls.json";
        std::ifstream in(file);
        const Json scene = Json::parse(in);
        BuildResult built = buildObjects(world, scene["objects"], file, nullptr);
        EXPECT_EQ(built.errors, Texts{});
        ids = std::move(built.ids);
    }
    // The expectation puts the missing id in the test output; at() then throws, which ends the
    // test before a bad reference can be used.
    GameObject& object(const std::string& id) {
        EXPECT_TRUE(ids.count(id)) << id;
        return *ids.at(id);
    }
    // Filters the whole log of this world since its creation, so counts add up over a test: one
    // failure and a later one give 2.
    Texts errorLines() {
        Texts out;
        for (const LogLine& l : world.logLines())
            if (l.level == LogLevel::Error) out.push_back(l.text);
        return out;
    }

    // Declared before ids so that it exists when the constructor body builds objects in it, and
    // outlives the references to them.
    World world;
    std::unordered_map<std::string, Ref<GameObject>> ids;
};

TEST_F(UiTest, ListenersAddedByCodeRunAfterTheBindingsWhileTheirOwnerLives) {
    Button& button = *object("plain").getComponent<Button>();
    auto& owner = object("probe").addComponent<UiProbe>();
    // The throwing listener gets an owner of its own, so destroying the first owner later leaves
    // this one registered and live.
    auto& other = object("canvas").addComponent<UiProbe>();
    button.addListener(owner, [] { hits.push_back("first listener"); });
    button.addListener(other, [] { throw MissingReference("empty reference"); });
    button.addListener(owner, [] { hits.push_back("second listener"); });
    EXPECT_TRUE(tapButton(object("plain")));
    EXPECT_EQ(hits, (Texts{"plain", "first listener", "second listener"}));
    ASSERT_EQ(errorLines().size(), 1u) << "a failing listener is logged, the rest run";
    EXPECT_NE(errorLines()[0].find("onClick"), std::string::npos) << errorLines()[0];

    // Listeners follow the tap rules as bindings do, and stop with their owner.
    hits.clear();
    object("plain").setActive(false);
    EXPECT_FALSE(tapButton(object("plain")));
    object("plain").setActive(true);
    destroy(owner);
    EXPECT_TRUE(tapButton(object("plain")));
    EXPECT_EQ(hits, Texts{"plain"});
    // No entry has been dropped: the count still includes the two listeners whose owner is
    // destroyed, although they no longer run.
    EXPECT_EQ(button.listenerCount(), 3);
}

TEST_F(UiTest, TapRunsOnlyReachableInteractableEnabledButtons) {
    struct Case {
        const char* id;
        bool runs;
    };
    const Case cases[] = {
        {"plain", true},         {"off", false},        {"disabled", false},
        {"underHidden", false},  {"deepLocked", false}, {"underThrough", false},
        {"underGroupOff", true}, {"selfLocked", false}, {"noButton", false},
    };
    for (const Case& c : cases) {
        hits.clear();
        EXPECT_EQ(tapButton(object(c.id)), c.runs) << c.id;
        // Checks the effect beside the return value: a refused tap must leave no hit, and an
        // accepted one exactly the button's own id.
        EXPECT_EQ(hits, c.runs ? Texts{c.id} : Texts{}) << c.id;
    }
}

TEST_F(UiTest, GroupSettingsApplyToEverythingBelowAndFollowChanges) {
    GameObject& deep = object("deepLocked");
    EXPECT_FALSE(acceptsTouches(deep));
    // The button itself is not touched. The tap below succeeds because the group's setting is
    // looked up at the time of the tap, not stored at load.
    object("locked").getComponent<ControlGroup>()->interactable = true;
    EXPECT_TRUE(tapButton(deep));

    // Hiding the controls the way the game does: alpha 0, not interactable, not blocking.
    auto& canvas = *object("canvas").getComponent<ControlGroup>();
    canvas.blocksTouches = false;
    EXPECT_FALSE(tapButton(object("plain")));
    // Restored before alpha changes, so that the next tap tests alpha alone.
    canvas.blocksTouches = true;
    canvas.alpha = 0;
    EXPECT_TRUE(tapButton(object("plain")));  // a transparent panel still takes taps
    EXPECT_EQ(hits, (Texts{"deepLocked", "plain"}));
}

TEST_F(UiTest, BindingsRunInOrderAndAFailingOneIsLoggedWhileTheRestRun) {
    EXPECT_TRUE(tapButton(object("order")));
    EXPECT_EQ(hits, (Texts{"first", "second", "third"}));
    ASSERT_EQ(errorLines().size(), 1u);
    EXPECT_NE(errorLines()[0].find("Order/Button.onClick"), std::string::npos) << errorLines()[0];

    // A binding whose target is gone fails the same way and does not stop the others.
    hits.clear();
    auto& button = *object("plain").getComponent<Button>();
    GameObject& doomed = createObject("Doomed");
    doomed.addComponent<UiProbe>();
    // Goes in front of the existing binding: if a failure stopped the run, "plain" would never be
    // recorded.
    button.onClick.insert(button.onClick.begin(),
                          Binding{&doomed, "UiProbe", "Hit", std::string("gone")});
    destroy(doomed);
    button.click();
    EXPECT_EQ(hits, Texts{"plain"});
    // One line from the tap on "order" above and one from the dead target.
    EXPECT_EQ(errorLines().size(), 2u);
}

TEST_F(UiTest, PressFollowsTapRulesButReleaseReachesAHeldControl) {
    EXPECT_TRUE(pressPointer(object("hold"), true));
    EXPECT_TRUE(pressPointer(object("hold"), false));
    EXPECT_EQ(hits, (Texts{"down", "up"}));

    hits.clear();
    EXPECT_FALSE(pressPointer(object("deepLocked"), true));
    // The release gets through to a control whose press was refused, so a control locked while
    // held down still hears its "up". This is the single hit expected at the end.
    EXPECT_TRUE(pressPointer(object("deepLocked"), false));
    EXPECT_FALSE(pressPointer(object("underHidden"), true));
    EXPECT_FALSE(pressPointer(object("underHidden"), false));
    object("hold").getComponent<PointerEvents>()->setEnabled(false);
    EXPECT_FALSE(pressPointer(object("hold"), true));
    EXPECT_EQ(hits, Texts{"up"});
}

TEST_F(UiTest, DisplayFieldsLoadByName) {
    GameObject& bar = object("bar");
    auto* slider = bar.getComponent<Slider>();
    auto* image = bar.getComponent<Image>();
    auto* label = bar.getComponent<TextLabel>();
    // Must be an ASSERT, as the pointers are dereferenced below.
    ASSERT_TRUE(slider && image && label);
    EXPECT_EQ(slider->rect, vec4(100, 600, 400, 30));
    EXPECT_FLOAT_EQ(slider->maxValue(), 10);
    EXPECT_FLOAT_EQ(slider->value(), 10);  // 25 clamped when created
    EXPECT_EQ(image->sprite, "bar_fill");
    EXPECT_EQ(image->color, (Color{1, 0, 0, 0.5f}));
    EXPECT_FLOAT_EQ(image->fillAmount(), 1);
    EXPECT_EQ(label->text, "Speed");
    EXPECT_EQ(label->color, (Color{0, 1, 0, 1}));
    EXPECT_FLOAT_EQ(groupAlpha(object("plain")), 0.5f);
    EXPECT_FALSE(object("off").getComponent<Button>()->interactable);
}

TEST(SliderTest, ValueStaysInsideTheRange) {
    World world;
    auto& slider = createObject("Bar").addComponent<Slider>();
    struct Case {
        float min, max, set, value, normalized;
    };
    // Normalized is (value - min) / (max - min): 5 in 2..6 gives 3 / 4 = 0.75. A reversed range
    // clamps between the same two ends: 1 in 6..2 becomes 2, and (2 - 6) / (2 - 6) = 1. An empty
    // range such as 3..3 gives 0 instead of dividing by zero.
    const Case cases[] = {
        {0, 1, 0.25f, 0.25f, 0.25f}, {0, 1, 2, 1, 1}, {0, 1, -1, 0, 0},
        {2, 6, 5, 5, 0.75f},         {6, 2, 1, 2, 1}, {3, 3, 9, 3, 0},
    };
    // One slider serves all rows, so the range setters may clamp the value left by the row before;
    // setting the value last makes the result depend on this row alone.
    for (const Case& c : cases) {
        slider.setMinValue(c.min);
        slider.setMaxValue(c.max);
        slider.setValue(c.set);
        EXPECT_FLOAT_EQ(slider.value(), c.value) << c.min << ".." << c.max << " set " << c.set;
        EXPECT_FLOAT_EQ(slider.normalizedValue(), c.normalized) << c.min << ".." << c.max;
    }
    // The game's water bar: add 1 to a full bar, then narrow the range under the value.
    slider.setMinValue(0);
    slider.setMaxValue(10);
    slider.setValue(8);
    slider.setValue(slider.value() + 5);
    EXPECT_FLOAT_EQ(slider.value(), 10);
    // Narrowing the range pulls the value from 10 to 4 at once, with no call to setValue.
    slider.setMaxValue(4);
    EXPECT_FLOAT_EQ(slider.value(), 4);

    auto& image = createObject("Fill").addComponent<Image>();
    image.setFillAmount(-0.5f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 0);
    image.setFillAmount(0.42f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.42f);
}

}  // namespace
}  // namespace rescue
