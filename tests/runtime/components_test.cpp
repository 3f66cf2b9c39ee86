// Engine components other than the UI: animator, audio, effects, renderers, shapes and cameras.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/effects.h"
#include "platform/scene.h"
#include "runtime/headless_services.h"
#include "runtime/world.h"
#include "tests/runtime/test_support.h"

namespace rescue {
namespace {

using Texts = std::vector<std::string>;

using test_support::fixedFrames;

// Reads a field the way the encoder writes it, through the type's field table. An unknown field
// fails the test and yields a null Json instead of following a null pointer.
Json fieldJson(const Component& c, std::string_view field) {
    const FieldInfo* f = c.type().findField(field);
    EXPECT_TRUE(f) << field;
    return f ? encodeField(*f, c, EncodeContext{}) : Json();
}

Texts errorLines(World& world) {
    Texts out;
    for (const LogLine& l : world.logLines())
        if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
}

using test_support::expectNear;

// Builds the objects of a JSON scene once for each test and keeps them by id. The file is opened
// by a relative path, so the tests have to run from the directory that contains "tests".
struct ComponentsFixture : ::testing::Test {
    ComponentsFixture() {
        const std::string file = "tests/fixtures/components/components.json";
        std::ifstream in(file);
        BuildResult built = buildObjects(world, Json::parse(in)["objects"], file, nullptr);
        // Comparing with an empty list, rather than testing for emptiness, prints the load errors
        // when the check fails.
        EXPECT_EQ(built.errors, Texts{});
        ids = std::move(built.ids);
    }
    template <class T>
    T& component(const std::string& id) {
        T* c = ids.count(id) ? ids.at(id)->getComponent<T>() : nullptr;
        EXPECT_TRUE(c) << id;
        return *c;
    }

    // Members are built in this order before the constructor's body runs, and destroyed in
    // reverse, so the references in ids go before the world they point into.
    World world{fixedFrames()};
    std::unordered_map<std::string, Ref<GameObject>> ids;
};

TEST_F(ComponentsFixture, FieldsLoadByName) {
    auto& anim = component<Animator>("robot");
    EXPECT_TRUE(anim.applyRootMotion);
    EXPECT_TRUE(anim.getBool("cagedooropen"));
    EXPECT_EQ(anim.getInteger("Walk"), -1);
    EXPECT_FLOAT_EQ(anim.getLayerWeight(1), 0);

    auto& audio = component<AudioSource>("robot");
    EXPECT_EQ(audio.clip, "engine");
    EXPECT_TRUE(audio.loop);
    EXPECT_FLOAT_EQ(audio.volume, 0.5f);
    EXPECT_FALSE(audio.isPlaying());  // playOnCreate off
    EXPECT_FALSE(component<ParticleEffect>("robot").isPlaying());
    EXPECT_FLOAT_EQ(component<ParticleEffect>("robot").emissionRate, 40);

    auto& sprite = component<SpriteRenderer>("arrow");
    EXPECT_EQ(sprite.sprite, "arrow");
    // The sprite's own colour and its material's colour are separate fields; the fixture gives
    // them different values so that a mix-up shows.
    EXPECT_EQ(sprite.color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(sprite.materialColor, (Color{1, 0, 0, 1}));

    auto& line = component<LineRenderer>("line");
    EXPECT_EQ(line.positionCount(), 2);
    EXPECT_FLOAT_EQ(line.endWidth, 0.3f);
    EXPECT_EQ(line.numCapVertices, 50);
    EXPECT_EQ(line.material, "chalk");

    auto& shape = component<Shape>("tank");
    EXPECT_EQ(shape.kind, ShapeKind::Cylinder);
    // The enum is written back as its lower-case name, not as a number.
    EXPECT_EQ(fieldJson(shape, "kind"), "cylinder");

    EXPECT_FLOAT_EQ(component<Camera>("cam").fieldOfView, 45);
    EXPECT_EQ(activeCamera(), &component<Camera>("cam"));
}

TEST(ShapeTest, UnknownKindIsALoadError) {
    World world;
    const Json objects = Json::parse(R"([{ "id": "s", "name": "S",
        "components": [ { "type": "Shape", "fields": { "kind": "cone" } } ] }])");
    BuildResult built = buildObjects(world, objects, "shapes.json", nullptr);
    // An unknown name gives one error that quotes it. The build returns its errors instead of
    // throwing.
    ASSERT_EQ(built.errors.size(), 1u);
    EXPECT_NE(built.errors[0].find("cone"), std::string::npos) << built.errors[0];
}

TEST(AnimatorTest, ParametersKeepWhatWasSetAndTriggersTheirOrder) {
    World world;
    auto& anim = createObject("Cage").addComponent<Animator>();
    // Parameters never set read as false or 0.
    EXPECT_FALSE(anim.getBool("cagedown"));
    EXPECT_EQ(anim.getInteger("Run"), 0);
    anim.setBool("cagedown", true);
    anim.setBool("cageup", true);
    anim.setBool("cageup", false);
    anim.setInteger("Run", -2);
    anim.setFloat("Speed", 0.5f);
    EXPECT_TRUE(anim.getBool("cagedown"));
    EXPECT_FALSE(anim.getBool("cageup"));
    EXPECT_EQ(anim.getInteger("Run"), -2);
    EXPECT_FLOAT_EQ(anim.getFloat("Speed"), 0.5f);

    anim.setTrigger("walk");
    anim.setTrigger("nowalk");
    // Fires the trigger by its registered name, as bindings and data do, and must have the same
    // effect as the direct call: it becomes the third entry in the history.
    invokeMethod(anim, "SetTrigger", std::vector<Arg>{std::string("walk")});
    // One reset clears "walk" although it was fired twice, and leaves "nowalk" set. The list of
    // fired triggers is a history, so the reset takes nothing out of it.
    anim.resetTrigger("walk");
    EXPECT_FALSE(anim.isTriggerSet("walk"));
    EXPECT_TRUE(anim.isTriggerSet("nowalk"));
    EXPECT_EQ(anim.firedTriggers(), (List<std::string>{"walk", "nowalk", "walk"}));

    // What scenario paths read: Animator.bool.NAME, .int.NAME, .triggers.
    EXPECT_EQ(fieldJson(anim, "bool"), Json::parse(R"({"cagedown": true, "cageup": false})"));
    EXPECT_EQ(fieldJson(anim, "int"), Json::parse(R"({"Run": -2})"));
    EXPECT_EQ(fieldJson(anim, "triggers"), Json::parse(R"(["walk", "nowalk", "walk"])"));
}

TEST(AnimatorTest, LayerWeightsAreUnclampedAndBadLayersAreLoggedNotThrown) {
    World world;
    auto& anim = createObject("Robot").addComponent<Animator>();
    // With two layers the valid indices are 0 and 1.
    anim.layerCount = 2;
    EXPECT_FLOAT_EQ(anim.getLayerWeight(0), 1);
    anim.setLayerWeight(1, 1.05f);
    // 1.05 - 1.5 = -0.45: neither the value above 1 nor the one below 0 is clamped, otherwise the
    // difference would come out as -0.5 or 0.
    anim.setLayerWeight(1, anim.getLayerWeight(1) - 1.5f);
    EXPECT_FLOAT_EQ(anim.getLayerWeight(1), -0.45f);
    // The base layer keeps its weight of 1. Setting it is ignored without an error, as the empty
    // log below shows.
    anim.setLayerWeight(0, 0.2f);
    EXPECT_FLOAT_EQ(anim.getLayerWeight(0), 1);
    EXPECT_EQ(errorLines(world), Texts{});

    // Layers 2 and -1 are both out of range. Each call logs one error, and the read gives 0.
    anim.setLayerWeight(2, 1);
    EXPECT_FLOAT_EQ(anim.getLayerWeight(-1), 0);
    EXPECT_EQ(errorLines(world).size(), 2u);
    const Json weights = fieldJson(anim, "layerWeight");
    ASSERT_EQ(weights.size(), 2u);
    EXPECT_NEAR(weights[1].get<double>(), -0.45, 1e-6);
}

TEST(AudioTest, SourcesFollowTheirObjectAndEndWithTheirClip) {
    World world{fixedFrames()};
    GameObject& countdown = createObject("CountDown");
    // Hidden before the component is added, so that adding it starts nothing and the clip can
    // still be filled in.
    countdown.setActive(false);
    auto& source = countdown.addComponent<AudioSource>();
    source.clip = "tick";
    source.clipLength = 0.05f;
    EXPECT_FALSE(source.isPlaying());
    countdown.setActive(true);  // showing the object plays it
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.plays(), 1);
    // A frame is 0.02 s. These three frames play 0.04 s of the 0.05 s clip, and the next one takes
    // it past the end.
    for (int i = 0; i < 3; ++i) world.frame();  // the first frame has no time before it
    EXPECT_TRUE(source.isPlaying());
    world.frame();
    EXPECT_FALSE(source.isPlaying());  // 0.06 s played of a 0.05 s clip

    source.loop = true;
    source.play();
    // Ten frames are 0.2 s, four times the clip's length, so only looping can keep the source
    // playing.
    for (int i = 0; i < 10; ++i) world.frame();
    EXPECT_TRUE(source.isPlaying());
    source.pause();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(source.isPaused());
    source.unPause();
    EXPECT_TRUE(source.isPlaying());
    countdown.setActive(false);
    EXPECT_FALSE(source.isPlaying());

    source.playOneShot("letter");
    // Three plays: showing the object, the play() call and the one-shot. Resuming after a pause is
    // not a new play.
    EXPECT_EQ(source.plays(), 3);
    EXPECT_EQ(fieldJson(source, "plays"), 3);

    // Played by code while hidden, then destroyed: the back end hears it stop.
    source.play();
    destroy(countdown);
    // What reached the back end: only changes, so the disable of a silent source sends nothing.
    const auto& calls = dynamic_cast<const HeadlessAudio&>(world.audio()).calls();
    // In order: shown, clip ran out, played as a loop, paused, resumed, hidden, one-shot, played
    // while hidden, destroyed. The first stop comes from the clip's end, with no call by the test.
    EXPECT_EQ(calls, (Texts{"play CountDown tick", "stop CountDown", "play CountDown tick",
                            "hold CountDown", "resume CountDown", "stop CountDown",
                            "one-shot CountDown letter", "play CountDown tick", "stop CountDown"}));
}

TEST(AudioTest, GlobalPauseHoldsSourcesAndVolumeIsClamped) {
    World world{fixedFrames()};
    auto& source = createObject("Music").addComponent<AudioSource>();
    source.clipLength = 0.03f;
    // The source is already playing when the pause begins. It still counts as playing, but its
    // time stands still: five frames would otherwise outlast the 0.03 s clip.
    Audio::setPaused(true);
    EXPECT_TRUE(world.audio().paused());
    for (int i = 0; i < 5; ++i) world.frame();
    EXPECT_TRUE(source.isPlaying());
    Audio::setPaused(false);
    // The world's first frame, which has no time before it, was used up during the pause, so these
    // two frames play 0.04 s, past the clip's 0.03 s.
    for (int i = 0; i < 2; ++i) world.frame();
    EXPECT_FALSE(source.isPlaying());

    // Volume is held between 0 and 1, so 3 becomes 1 and -1 becomes 0.
    Audio::setVolume(3);
    EXPECT_FLOAT_EQ(Audio::volume(), 1);
    Audio::setVolume(-1);
    EXPECT_FLOAT_EQ(world.audio().volume(), 0);
}

TEST(ParticleTest, OneShotEffectsRunOnScaledTime) {
    World world{fixedFrames()};
    GameObject& jet = createObject("water1");
    jet.setActive(false);
    auto& effect = jet.addComponent<ParticleEffect>();
    effect.loop = false;
    effect.duration = 0.05f;
    jet.setActive(true);
    EXPECT_TRUE(effect.isPlaying());
    // At time scale 0 the effect does not age, however many frames pass. The three frames after
    // the scale is restored add 0.06 s, which ends the 0.05 s effect.
    world.setTimeScale(0);
    for (int i = 0; i < 5; ++i) world.frame();
    EXPECT_TRUE(effect.isPlaying());
    world.setTimeScale(1);
    for (int i = 0; i < 3; ++i) world.frame();
    EXPECT_FALSE(effect.isPlaying());
    effect.play();
    // Hiding the object stops an effect that was just restarted, before its duration is over.
    jet.setActive(false);
    EXPECT_FALSE(effect.isPlaying());
}

TEST(LineRendererTest, PointsResizeAreCheckedAndFollowTheirSpace) {
    World world;
    GameObject& object = createObject("Line0");
    object.transform().setPosition({1, 2, 3});
    auto& line = object.addComponent<LineRenderer>();
    line.setPositionCount(2);
    line.setPosition(0, {0, 0, 0});
    line.setPosition(1, {4, 0, 0});
    EXPECT_EQ(line.getPosition(1), vec3(4, 0, 0));
    // With two points the valid indices are 0 and 1. Reads and writes are both checked, at either
    // end.
    EXPECT_THROW(line.setPosition(2, {1, 1, 1}), OutOfRange);
    EXPECT_THROW(line.getPosition(-1), OutOfRange);

    // In world space the object's position does not matter. Once that is switched off the point is
    // relative to the object: (4, 0, 0) + (1, 2, 3) = (5, 2, 3).
    EXPECT_EQ(line.worldPosition(1), vec3(4, 0, 0));
    line.useWorldSpace = false;
    expectNear(line.worldPosition(1), {5, 2, 3}, 1e-3f);

    // Growing adds points at the origin; shrinking drops them from the end, so the first point
    // survives.
    line.setPositionCount(3);
    EXPECT_EQ(line.getPosition(2), vec3(0));
    line.setPositionCount(1);
    EXPECT_EQ(line.points, List<vec3>{vec3(0)});
}

TEST(CameraTest, ActiveCameraIsTheHighestDepthThatCanFilm) {
    struct Cam {
        const char* name;
        float depth;
        bool active = true;
        bool enabled = true;
    };
    struct Case {
        std::vector<Cam> cameras;
        const char* expected;  // nullptr: none
    };
    // Depth decides, not the order of creation, except between equal depths, where the later
    // camera wins. A hidden object or a disabled camera is passed over even with the highest
    // depth, and if no other is left the result is null.
    const Case cases[] = {
        {{{"low", 0}, {"high", 1}}, "high"},
        {{{"high", 1}, {"low", 0}}, "high"},
        {{{"first", 1}, {"second", 1}}, "second"},
        {{{"low", 0}, {"hidden", 5, false}}, "low"},
        {{{"low", 0}, {"off", 5, true, false}}, "low"},
        {{{"hidden", 5, false}}, nullptr},
        {{}, nullptr},
    };
    for (const Case& c : cases) {
        World world;
        for (const Cam& setup : c.cameras) {
            GameObject& o = createObject(setup.name);
            auto& cam = o.addComponent<Camera>();
            cam.depth = setup.depth;
            cam.setEnabled(setup.enabled);
            o.setActive(setup.active);
        }
        Camera* got = activeCamera();
        EXPECT_EQ(got ? got->name() : "none", c.expected ? c.expected : "none");
    }
}

TEST(CameraTest, OrthographicScreenPointsAreParallelToTheView) {
    World world;
    GameObject& o = createObject("Cam");
    o.transform().setPosition({2, 3, -10});
    auto& cam = o.addComponent<Camera>();
    cam.orthographic = true;
    cam.orthographicSize = 4;
    // The orthographic size is half the view's height, so the top edge is at 3 + 4 = 7. The width
    // follows from the 1280 by 720 screen: 4 * 1280 / 720 is about 7.11 on each side.
    const float halfWidth = 4.0f * 1280 / 720;
    // Depth 0 is on the camera's plane, under the finger; deeper points lie straight behind it.
    expectNear(cam.screenToWorld({640, 360, 0}), {2, 3, -10}, 1e-4f);
    expectNear(cam.screenToWorld({1280, 720, 0}), {2 + halfWidth, 7, -10}, 1e-4f);
    // A screen y of 180 is halfway from the bottom edge at -1 to the centre at 3, hence 1. Depth 5
    // is counted from the camera's z: -10 + 5 = -5.
    expectNear(cam.screenToWorld({0, 180, 5}), {2 - halfWidth, 1, -5}, 1e-4f);
    // The way back gives the distance along the view as z: 30 - (-10) = 40.
    expectNear(cam.worldToScreen({2 - halfWidth, 1, 30}), {0, 180, 40}, 1e-3f);
    // The same screen point at depth 0 under a perspective camera is the camera itself.
    cam.orthographic = false;
    expectNear(cam.screenToWorld({0, 180, 0}), {2, 3, -10}, 1e-4f);
}

TEST(CameraTest, MainCameraPrefersTheTaggedOne) {
    World world;
    // Created first and given a depth of 3, so that depth and tag point to different cameras.
    createObject("Chase").addComponent<Camera>().depth = 3;
    GameObject& main = createObject("Main");
    main.setTag("MainCamera");
    auto& tagged = main.addComponent<Camera>();
    EXPECT_EQ(mainCamera(), &tagged);
    EXPECT_EQ(activeCamera()->name(), "Chase");
    // A hidden tagged camera no longer counts, and the main camera falls back to the other one.
    main.setActive(false);
    EXPECT_EQ(mainCamera()->name(), "Chase");
}

TEST(CameraTest, ScreenPointsMapToTheReferenceScreenAndBack) {
    World world;
    GameObject& o = createObject("Cam");
    o.transform().setPosition({0, 0, -10});
    auto& cam = o.addComponent<Camera>();
    cam.fieldOfView = 60;

    // The camera looks along +z from -10, so the origin is at the screen's centre, 10 units away.
    expectNear(cam.worldToScreen({0, 0, 0}), {640, 360, 10}, 1e-3f);
    // The top edge of a 60 degree view is tan(30) * depth above the axis.
    const float top = std::tan(glm::radians(30.0f)) * 10;
    expectNear(cam.worldToScreen({0, top, 0}), {640, 720, 10}, 1e-3f);
    // The field of view is the vertical one; the side edges lie further out by the aspect ratio
    // 1280 / 720.
    expectNear(cam.worldToScreen({-top * 1280 / 720, 0, 0}), {0, 360, 10}, 1e-3f);
    expectNear(cam.screenToWorld({1280, 720, 10}), {top * 1280 / 720, top, 0}, 1e-3f);
    expectNear(cam.screenToWorld({300, 100, 0}), {0, 0, -10},
               1e-3f);  // depth 0 is the camera itself

    o.transform().setEulerAngles({20, 130, 0});
    const vec3 p{3, -1, 7};
    // Turned by 130 degrees, the camera has p behind it, so the round trip must hold for points
    // out of view as well.
    expectNear(cam.screenToWorld(cam.worldToScreen(p)), p, 1e-3f);
    EXPECT_GT(cam.worldToScreen(o.transform().position() + o.transform().forward()).z, 0);
}

}  // namespace
}  // namespace rescue
