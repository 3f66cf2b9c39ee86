// Destroying objects whose destroy hooks destroy again (themselves, their parent, a sibling) or
// reshape the tree; and hierarchy walks on trees far deeper than the stack could recurse.
#include <gtest/gtest.h>

#include "platform/behaviour.h"
#include "platform/scene.h"
#include "runtime/world.h"

namespace rescue {
namespace {

// Checks the order in which destroy hooks run, and that none runs twice, when a hook itself calls
// destroy or changes the tree. Hooks append "name.hook" to this shared list. Tests build a tree
// with make(), empty the list with take() just before the step they measure, then compare the
// list, and often live(), with an exact expected sequence. Because the sequences are exact, a hook
// that runs twice, too early or not at all fails the test.
std::vector<std::string> calls;

// Runs `action` from its destroy hook and records its hooks as "name.hook".
class DestroyHook : public Behaviour {
  public:
    std::function<void(DestroyHook&)> action;
    void update() override { calls.push_back(name() + ".update"); }
    // The entry is written before the action runs, so a hook that destroys others comes ahead of
    // them in the list: c destroying its parent p gives "c.destroy", then "p.destroy".
    void onDestroy() override {
        calls.push_back(name() + ".destroy");
        if (action) action(*this);
    }
};
RESCUE_REGISTER(DestroyHook);

using Calls = std::vector<std::string>;

struct DestroyTest : ::testing::Test {
    // The list outlives each test, so entries left by an earlier one are dropped before this test
    // makes its first object.
    DestroyTest() { calls.clear(); }
    GameObject& make(const std::string& name, GameObject* parent = nullptr,
                     std::function<void(DestroyHook&)> action = {}) {
        GameObject& o = createObject(name, parent ? &parent->transform() : nullptr);
        o.addComponent<DestroyHook>().action = std::move(action);
        return o;
    }
    // Live objects in object order.
    Calls live() const {
        Calls names;
        world.visitObjects(true, [&](GameObject& o) {
            // Returning false lets the visit go on to the next object; the expected lists hold two
            // names.
            names.push_back(o.name());
            return false;
        });
        return names;
    }
    // Hands over the entries and leaves the list empty, so the next take() returns only what was
    // recorded in between.
    Calls take() { return std::exchange(calls, {}); }
    World world;
};

TEST_F(DestroyTest, ASecondDestroyFromAnyHookIsANoOp) {
    struct Case {
        const char* what;
        // Builds the tree under `top`, returns the object to destroy.
        std::function<GameObject&(DestroyTest&, GameObject& top)> build;
        // Exact order of the hooks, one entry for each destroyed object.
        Calls hooks;
        Calls left;  // live objects afterwards, the bystander included
    };
    const Case cases[] = {
        {"an object destroying itself",
         [](DestroyTest& t, GameObject& top) -> GameObject& {
             return t.make("self", &top, [](DestroyHook& h) { destroy(h.gameObject()); });
         },
         {"self.destroy"},
         {"top", "bystander"}},
        {"a child destroying its parent while the parent is destroyed",
         [](DestroyTest& t, GameObject& top) -> GameObject& {
             GameObject& p = t.make("p", &top);
             // Parents' hooks run before their children's, so p is already being destroyed when c
             // asks for it again.
             t.make("c", &p, [](DestroyHook& h) {
                 destroy(h.gameObject().transform().parent()->gameObject());
             });
             return p;
         },
         {"p.destroy", "c.destroy"},
         {"top", "bystander"}},
        {"a child destroying its parent",
         [](DestroyTest& t, GameObject& top) -> GameObject& {
             GameObject& p = t.make("p", &top);
             t.make("before", &p);
             // Here p's destruction starts inside c's. It takes the other children with it but
             // must not run the hook of c, still p's child, a second time.
             GameObject& c = t.make("c", &p, [](DestroyHook& h) {
                 destroy(h.gameObject().transform().parent()->gameObject());
             });
             t.make("after", &p);
             return c;
         },
         {"c.destroy", "p.destroy", "before.destroy", "after.destroy"},
         {"top", "bystander"}},
        {"a child destroying a later sibling while the parent is destroyed",
         [](DestroyTest& t, GameObject& top) -> GameObject& {
             GameObject& p = t.make("p", &top);
             // Children are indexed in the order they were made, so child(2) is c. It is already
             // dying along with p, so the nested call must not pull its hook forward: b still
             // comes before c.
             t.make("a", &p, [](DestroyHook& h) {
                 destroy(h.gameObject().transform().parent()->child(2).gameObject());
             });
             t.make("b", &p);
             t.make("c", &p);
             return p;
         },
         {"p.destroy", "a.destroy", "b.destroy", "c.destroy"},
         {"top", "bystander"}},
        {"a child destroying a sibling outside the destroyed tree",
         [](DestroyTest& t, GameObject& top) -> GameObject& {
             // Unlike the previous case, b is not part of the tree being destroyed, so the nested
             // call has to destroy it completely, bChild included.
             GameObject& a = t.make("a", &top, [](DestroyHook& h) {
                 destroy(h.gameObject().transform().parent()->child(1).gameObject());
             });
             GameObject& b = t.make("b", &top);
             t.make("bChild", &b);
             return a;
         },
         {"a.destroy", "b.destroy", "bChild.destroy"},
         {"top", "bystander"}},
        {"a destroy hook destroying its own component",
         [](DestroyTest& t, GameObject& top) -> GameObject& {
             return t.make("self", &top, [](DestroyHook& h) { destroy(h); });
         },
         {"self.destroy"},
         {"top", "bystander"}},
        {"a hook moving a dying child under a live object",
         [](DestroyTest& t, GameObject& top) -> GameObject& {
             // Moving c under the live top does not save it: its hook still runs and it is missing
             // from the live objects afterwards.
             GameObject& p = t.make("p", &top, [&top](DestroyHook& h) {
                 h.gameObject().transform().child(0).setParent(&top.transform());
             });
             t.make("c", &p);
             return p;
         },
         {"p.destroy", "c.destroy"},
         {"top", "bystander"}},
        {"a hook making a child under its dying object",
         [](DestroyTest& t, GameObject& top) -> GameObject& {
             // The late child joins a tree whose destruction has already begun and must still go
             // with it, hook included.
             return t.make("p", &top, [&t](DestroyHook& h) { t.make("late", &h.gameObject()); });
         },
         {"p.destroy", "late.destroy"},
         {"top", "bystander"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& top = make("top");
        GameObject& target = c.build(*this, top);
        // Made last: its storage slot is the one a double removal would hand to a dead object.
        GameObject& bystander = make("bystander");
        Ref<GameObject> keep = bystander;
        take();
        destroy(target);
        EXPECT_EQ(take(), c.hooks);
        // Checked before any frame runs: destroyed objects leave the walk at once, not when their
        // memory goes.
        EXPECT_EQ(live(), c.left);
        world.frame();  // memory of the destroyed objects goes here
        world.frame();
        ASSERT_TRUE(keep);
        // Two survivors over two frames give four updates; a destroyed object that was still
        // updated would add entries.
        EXPECT_EQ(take(),
                  (Calls{"top.update", "bystander.update", "top.update", "bystander.update"}));
        // All cases share one world, so the survivors are cleared away or they would show up in
        // the next case's live list.
        destroy(top);
        destroy(bystander);
        world.frame();
        take();
        EXPECT_TRUE(live().empty());
    }
}

TEST_F(DestroyTest, ADestroyHookCanDestroyAnythingDuringASceneLoad) {
    // The hooks of a scene load run at the end of the frame, beside the removal of components.
    world.sceneOverrides["Next"] = Json{{"objects", Json::array()}};
    // The action looks up child(0) only when the hook runs, so the child can be made afterwards.
    GameObject& a = make("a", nullptr, [](DestroyHook& h) {
        destroy(h);
        destroy(*h.gameObject().transform().child(0).gameObject().getComponent<DestroyHook>());
    });
    make("child", &a);
    SceneManager::load("Next");
    world.frame();
    // The load waits for the end of the frame, so both updates come first. The child is reached by
    // a's hook and by the scene change, yet is recorded once.
    EXPECT_EQ(take(), (Calls{"a.update", "child.update", "a.destroy", "child.destroy"}));
    world.frame();
    EXPECT_TRUE(live().empty());
}

TEST_F(DestroyTest, WalksOfAVeryDeepTreeUseNoRecursion) {
    constexpr int kDepth = 50'000;
    GameObject& root = make("root");
    GameObject* leaf = &root;
    for (int i = 0; i < kDepth; ++i) {
        leaf = &createObject("n", &leaf->transform());
        leaf->transform().setLocalPosition({0, 1, 0});
    }
    leaf->addComponent<DestroyHook>();
    EXPECT_FLOAT_EQ(leaf->transform().position().y, float(kDepth));
    EXPECT_FLOAT_EQ(leaf->transform().lossyScale().x, 1);
    // "root" and one separator make 5 characters, and each "n" with its separator adds 2: 100,005
    // in all.
    EXPECT_EQ(objectPath(*leaf).size(), 5 + 2 * std::size_t(kDepth));
    root.setActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy());
    root.setActive(true);
    EXPECT_TRUE(leaf->activeInHierarchy());
    // The root's own hook counts as well as the leaf's; the 49,999 objects between them have none.
    EXPECT_EQ(root.getComponentsInChildren<DestroyHook>().size(), 2u);
    EXPECT_THROW(instantiate(root), OutOfRange);
    take();
    destroy(root);
    EXPECT_EQ(take(), (Calls{"root.destroy", "n.destroy"}));
    world.frame();
    // Also shows that the refused copy left no objects behind.
    EXPECT_TRUE(live().empty());
}

}  // namespace
}  // namespace rescue
