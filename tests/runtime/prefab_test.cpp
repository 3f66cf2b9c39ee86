// Template fields: a template file or a scene object, instantiated at a pose.
#include "platform/prefab.h"

#include "platform/scene.h"
#include "runtime/codec.h"
#include "runtime/world.h"
#include "test_support.h"

namespace rescue {
namespace {

using test_support::expectNear;

// Checks that a prefab made from a live object or from a named template yields an instance at the
// requested pose, and that its encoded form tells the two apart. The second test goes the other
// way, decoding JSON over an already filled prefab and checking either the resulting name or the
// single error.
TEST(PrefabTest, EitherFormMakesAnInstanceAtThePoseAndRoundTrips) {
    WorldSettings settings = test_support::fixedFrames();
    settings.contentDir = "tests/fixtures/firebrigade/content";
    World world(settings);
    GameObject& source = createObject("Source");
    source.setTag("copied");
    createObject("Child", &source.transform());
    const quat turn = eulerToQuat({0, 90, 0});

    // The copy brings the tag and the child along, but takes its position from the arguments.
    GameObject* fromObject = Prefab::fromObject(source).instantiate({1, 2, 3}, turn);
    ASSERT_NE(fromObject, nullptr);
    EXPECT_NE(fromObject, &source);
    EXPECT_EQ(fromObject->tag(), "copied");
    EXPECT_EQ(fromObject->transform().childCount(), 1);
    expectNear(fromObject->transform().position(), {1, 2, 3});

    GameObject* fromFile = Prefab::fromTemplate("Fire").instantiate({4, 5, 6}, turn);
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->name(), "Fire");
    EXPECT_EQ(fromFile->tag(), "firecube");
    expectNear(fromFile->transform().position(), {4, 5, 6});
    EXPECT_NEAR(angleBetween(fromFile->transform().rotation(), turn), 0, 1e-3);

    // The count taken here proves that the last log line is new and that back() has a line to
    // return.
    const std::size_t before = world.logLines().size();
    EXPECT_EQ(Prefab::fromTemplate("NoSuchTemplate").instantiate({0, 0, 0}, turn), nullptr);
    ASSERT_GT(world.logLines().size(), before);
    EXPECT_EQ(world.logLines().back().level, LogLevel::Error);
    // An unset prefab throws, whereas an unknown template name logs an error and returns null.
    EXPECT_THROW(Prefab().instantiate({0, 0, 0}, turn), MissingReference);

    const ValueType& type = valueTypeOf<Prefab>();
    EncodeContext cx;
    Prefab fire = Prefab::fromTemplate("Fire");
    // A template encodes as an object holding its name, a scene object as its path string, and an
    // unset prefab as null.
    EXPECT_EQ(encodeValue(type, &fire, cx), Json::parse(R"({"template": "Fire"})"));
    Prefab copy = Prefab::fromObject(source);
    EXPECT_EQ(encodeValue(type, &copy, cx), Json("/Source"));
    Prefab none;
    EXPECT_EQ(encodeValue(type, &none, cx), Json(nullptr));
    EXPECT_TRUE(Prefab::fromObject(source) == Prefab::fromObject(source));
    EXPECT_FALSE(Prefab::fromObject(source) == Prefab::fromTemplate("Fire"));
}

TEST(PrefabTest, DecodesATemplateNameOrAReference) {
    const ValueType& type = valueTypeOf<Prefab>();
    // A null error means decoding must succeed and give the name; otherwise the name is ignored
    // and the error is matched as a substring.
    struct Case {
        const char* json;
        const char* name;
        const char* error;
    };
    const Case cases[] = {
        {R"({"template": "Fire"})", "Fire", nullptr},
        {R"({"template": ""})", "", "expected a template name, got \"\""},
        {R"({"template": 3})", "", "expected a template name, got an integer"},
        {R"(null)", "", nullptr},
        {R"({"ref": "fire"})", "", "references cannot be read from text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Starting from a filled value shows that a successful decode, null included, replaces
        // what was there.
        Prefab p = Prefab::fromTemplate("Old");
        TextDecodeContext cx;
        decodeValue(type, Json::parse(c.json), &p, cx);
        if (c.error) {
            // Stops here unless there is exactly one error, so reading the first element below is
            // valid.
            ASSERT_EQ(cx.errors.size(), 1u);
            EXPECT_NE(cx.errors[0].find(c.error), std::string::npos) << cx.errors[0];
        } else {
            EXPECT_TRUE(cx.errors.empty());
            EXPECT_EQ(p.templateName, c.name);
        }
    }
}

}  // namespace
}  // namespace rescue
