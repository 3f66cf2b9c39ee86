// Trigger callbacks of a moving field against an all-pairs reference: every pair of colliders
// tested exactly each step.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "platform/behaviour.h"
#include "platform/physics.h"
#include "runtime/physics/shapes.h"
#include "runtime/world.h"
#include "tests/runtime/test_support.h"

namespace rescue {
namespace {

// Every probe in either test appends to this one list, so each step must clear it before the frame
// runs and read it before the next. The randomized test changes a field, runs one world frame,
// then works out the touching pairs afresh and turns the difference from the previous step into
// the lines the probes should have written. The second test builds a small scene by hand and
// compares the list with literal lines. Both sort first, so the order of callbacks is not checked,
// but a missing or doubled callback fails.
std::vector<std::string> heard;

// Turns each callback into a line of text, listener first. In the random field both objects of a
// pair carry a probe, so one contact gives two lines, such as "C0 enter C1" and "C1 enter C0".
class FieldProbe : public Behaviour {
  public:
    void onTriggerEnter(Collider& other) override { note("enter", other); }
    void onTriggerStay(Collider& other) override { note("stay", other); }
    void onTriggerExit(Collider& other) override { note("exit", other); }

  private:
    void note(const char* what, Collider& other) {
        heard.push_back(name() + " " + what + " " + other.name());
    }
};
RESCUE_REGISTER(FieldProbe);

// Boxes, spheres and capsules; some static, some triggers on kinematic bodies, some of those
// under moving parents without colliders of their own.
struct MovingField {
    World world{test_support::fixedFrames()};
    // The fixed seed repeats the same draws on each run with one standard library. All placement
    // and motion share this engine, so adding or removing a draw shifts every later one.
    std::mt19937 random{11};
    // Index i holds the collider of object "C" + i. move() picks colliders by index arithmetic and
    // reference() pairs them with shapes by index, so the order must stay as built.
    std::vector<Collider*> colliders;
    std::vector<GameObject*> movers, parents;

    MovingField() {
        world.frame();
        std::uniform_real_distribution<float> at(0, 24), size(0.4f, 2.0f), angle(0, 360);
        for (int i = 0; i < 240; ++i) {
            Transform* parent = nullptr;
            // Both remainders are even, so a parented object has i % 4 equal to 0 or 2: it is
            // either a trigger with a body (C4) or a collider with no body (C6), never a solid
            // mover.
            if (i % 10 == 4 || i % 10 == 6) {
                GameObject& p = world.createObject("Parent" + std::to_string(i));
                p.transform().setPosition({at(random), 0, at(random)});
                parents.push_back(&p);
                parent = &p.transform();
            }
            GameObject& o = world.createObject("C" + std::to_string(i), parent);
            // A child sits one unit off its parent's origin, so turning the parent swings it
            // sideways as well as rotating it. Everything starts at height 0, which lets shapes
            // meet often.
            o.transform().setLocalPosition(parent ? vec3(1, 0, 0)
                                                  : vec3(at(random), 0, at(random)));
            if (i % 3 == 0) o.transform().setEulerAngles({0, angle(random), 0});
            Collider* c = nullptr;
            switch (i % 3) {
                case 0: {
                    auto& box = o.addComponent<BoxCollider>();
                    box.size = {size(random), 1, size(random)};
                    c = &box;
                    break;
                }
                case 1: {
                    auto& sphere = o.addComponent<SphereCollider>();
                    sphere.radius = size(random) / 2;
                    c = &sphere;
                    break;
                }
                default: {
                    auto& capsule = o.addComponent<CapsuleCollider>();
                    capsule.radius = size(random) / 3;
                    capsule.height = 2 * size(random);
                    capsule.direction = i % 2 ? 0 : 2;
                    c = &capsule;
                }
            }
            // Of each four objects, the first is a trigger with a body, the second a solid with a
            // body, and the last two have neither. C0, C1, C2 and C3 show the four in turn.
            if (i % 4 < 2) {
                c->isTrigger = i % 4 == 0;
                o.addComponent<RigidBody>().isKinematic = true;
                movers.push_back(&o);
            }
            o.addComponent<FieldProbe>();
            colliders.push_back(c);
        }
    }

    void move(int frame) {
        std::uniform_real_distribution<float> d(-0.3f, 0.3f), turn(-20, 20);
        for (GameObject* o : movers) {
            // Movers under a parent get no shift of their own; they travel only through the
            // parent, so their world pose changes without their local position being written.
            if (!o->transform().parent()) o->transform().translate({d(random), 0, d(random)});
            if (frame % 3 == 0) o->transform().rotate(vec3(0, 1, 0), turn(random), Space::World);
        }
        for (GameObject* p : parents) {
            p->transform().translate({d(random), 0, d(random)}, Space::World);
            if (frame % 5 == 0) p->transform().rotate(vec3(0, 1, 0), turn(random));
            // Scaling the parent also stretches the child's offset, from 1 unit to 1.5, besides
            // enlarging its collider.
            if (frame == 12) p->transform().setLocalScale(vec3(1.5f));
        }
        // Scenery drifts too; movers on roots grow once, then turn without moving.
        for (std::size_t i = 2; i < colliders.size(); i += 8)
            if (!colliders[i]->transform().parent() && !colliders[i]->attachedRigidbody())
                colliders[i]->transform().translate({d(random), 0, d(random)}, Space::World);
        if (frame == 10)
            for (GameObject* o : movers)
                if (!o->transform().parent()) o->transform().setLocalScale(vec3(1.3f));
        if (frame == 14)
            for (GameObject* o : movers)
                if (!o->transform().parent()) o->transform().setEulerAngles({0, 45, 0});
        // Fields changed with no transform change.
        if (frame == 8)
            for (std::size_t i = 0; i < colliders.size(); i += 9)
                if (auto* box = dynamic_cast<BoxCollider*>(colliders[i])) box->size *= 1.6f;
        // Steps of 9 from 1 keep i % 3 == 1, which the constructor made spheres; the loop for
        // frame 8 starts at 0 and so lands on boxes. Changing the switch there would make these
        // casts skip objects.
        if (frame == 16)
            for (std::size_t i = 1; i < colliders.size(); i += 9)
                if (auto* sphere = dynamic_cast<SphereCollider*>(colliders[i]))
                    sphere->center = {0.7f, 0, 0};
    }

    // The pairs that should be in touch now.
    std::set<std::pair<Collider*, Collider*>> reference() const {
        std::vector<WorldShape> shapes;
        for (Collider* c : colliders) shapes.push_back(worldShape(*c));
        // Each pair is stored with the lower index first, so the same two colliders give the same
        // key on every step. The test's lookups in the previous set depend on that.
        std::set<std::pair<Collider*, Collider*>> out;
        for (std::size_t i = 0; i < colliders.size(); ++i)
            for (std::size_t j = i + 1; j < colliders.size(); ++j) {
                Collider* a = colliders[i];
                Collider* b = colliders[j];
                RigidBody* ra = a->attachedRigidbody();
                RigidBody* rb = b->attachedRigidbody();
                if (!a->isTrigger && !b->isTrigger) continue;
                // A contact needs a body on at least one side, and colliders of one body do not
                // count. C0 with C2 can qualify, since C0 has a body and is a trigger; C2 with C3
                // cannot.
                if ((!ra && !rb) || ra == rb) continue;
                if (shapesOverlap(shapes[i], shapes[j])) out.insert({a, b});
            }
        return out;
    }
};

void expectEvent(std::vector<std::string>& expected, Collider* a, Collider* b, const char* what) {
    expected.push_back(a->name() + " " + what + " " + b->name());
    expected.push_back(b->name() + " " + what + " " + a->name());
}

TEST(TriggerField, CallbacksMatchEveryPairTestedEachStep) {
    MovingField field;
    // Empty at the start, so every pair touching on frame 0 is expected as an enter.
    std::set<std::pair<Collider*, Collider*>> before;
    int enters = 0, exits = 0;
    // Forty frames run well past the one-time edits in move(), the last of which comes at frame
    // 16.
    for (int frame = 0; frame < 40; ++frame) {
        field.move(frame);
        heard.clear();
        field.world.frame();
        // Taken after the frame and before the next move(), so the reference and the callbacks
        // describe the same poses.
        const auto now = field.reference();
        std::vector<std::string> expected;
        for (const auto& p : now)
            expectEvent(expected, p.first, p.second, before.count(p) ? "stay" : "enter");
        for (const auto& p : before)
            if (!now.count(p)) {
                expectEvent(expected, p.first, p.second, "exit");
                ++exits;
            }
        // Counts pairs, not callbacks: one new contact adds 1 here but two lines to the expected
        // list.
        enters += static_cast<int>(
            std::count_if(now.begin(), now.end(), [&](const auto& p) { return !before.count(p); }));
        std::sort(expected.begin(), expected.end());
        std::sort(heard.begin(), heard.end());
        ASSERT_EQ(heard, expected) << "frame " << frame;
        before = now;
    }
    // The field really churns: pairs begin and end throughout.
    EXPECT_GT(enters, 40);
    EXPECT_GT(exits, 20);
}

// What a zone hears while colliders reach it only through an ancestor's move, a field written
// with no transform change, or a body that falls.
TEST(TriggerField, FollowsAncestorsWrittenFieldsAndFallingBodies) {
    World world{test_support::fixedFrames()};
    world.frame();
    GameObject& zone = world.createObject("Zone");
    auto& zoneBox = zone.addComponent<BoxCollider>();
    // The box reaches 1 unit from its centre on each axis. The zone has no body, so whatever it
    // should hear must bring one.
    zoneBox.size = {2, 2, 2};
    zoneBox.isTrigger = true;
    zone.addComponent<FieldProbe>();

    GameObject& grand = world.createObject("Grand");
    GameObject& parent = world.createObject("Parent", &grand.transform());
    GameObject& carried = world.createObject("Carried", &parent.transform());
    // With both ancestors at the origin this is well outside the zone; moving the top one to x =
    // -10 brings it to x = 0.
    carried.transform().setLocalPosition({10, 0, 0});
    carried.addComponent<RigidBody>().isKinematic = true;
    carried.addComponent<BoxCollider>();

    GameObject& still = world.createObject("Still");
    still.transform().setPosition({0, 0, 6});
    still.addComponent<RigidBody>().isKinematic = true;
    auto& ball = still.addComponent<SphereCollider>();

    GameObject& faller = world.createObject("Faller");
    faller.transform().setPosition({-5, 3, 0});
    faller.addComponent<RigidBody>();
    GameObject& feet = world.createObject("Feet", &faller.transform());
    feet.addComponent<SphereCollider>().radius = 0.3f;

    // Scenery that never moves: the few colliders that do are found without a pass over all.
    for (int i = 0; i < 40; ++i) {
        GameObject& rock = world.createObject("Rock");
        rock.transform().setPosition({static_cast<float>(i) * 3, 0, 40});
        rock.addComponent<BoxCollider>();
    }
    // Runs one frame and returns a sorted copy of what was heard, so a later step cannot alter a
    // result already kept.
    auto step = [&] {
        heard.clear();
        world.frame();
        std::sort(heard.begin(), heard.end());
        return heard;
    };
    using Heard = std::vector<std::string>;
    EXPECT_EQ(step(), Heard{});
    // The grandparent alone moves: the collider two levels down enters.
    grand.transform().setPosition({-10, 0, 0});
    EXPECT_EQ(step(), Heard{"Zone enter Carried"});
    EXPECT_EQ(step(), Heard{"Zone stay Carried"});
    // A radius written on a still object reaches the zone.
    ball.radius = 5.5f;
    // The ball's centre is at z = 6, so radius 5.5 reaches z = 0.5, inside the zone's face at z =
    // 1; radius 0.5 reaches only z = 5.5. The extra parentheses keep the macro from splitting the
    // list at its comma.
    EXPECT_EQ(step(), (Heard{"Zone enter Still", "Zone stay Carried"}));
    ball.radius = 0.5f;
    EXPECT_EQ(step(), (Heard{"Zone exit Still", "Zone stay Carried"}));
    // The zone stops being a trigger: the pair ends.
    zoneBox.isTrigger = false;
    EXPECT_EQ(step(), (Heard{"Zone exit Carried"}));
    zoneBox.isTrigger = true;
    // The overlap never stopped, yet the pair begins again as an enter, not a stay.
    EXPECT_EQ(step(), (Heard{"Zone enter Carried"}));
    grand.transform().setPosition({0, 0, 0});
    EXPECT_EQ(step(), (Heard{"Zone exit Carried"}));
    // A body falls over the zone: its child collider is heard on the step it arrives.
    faller.transform().setPosition({0, 1.5f, 0});
    // Feet has radius 0.3 and starts at height 1.5, so its underside is 0.2 above the zone's top.
    faller.getComponent<RigidBody>()->setVelocity({0, -10, 0});
    Heard first;
    // Stops at the first step that hears anything, giving up after ten. The line must name Feet,
    // which owns the collider, not Faller, which owns the body.
    for (int i = 0; i < 10 && first.empty(); ++i) first = step();
    EXPECT_EQ(first, Heard{"Zone enter Feet"});
}

}  // namespace
}  // namespace rescue
