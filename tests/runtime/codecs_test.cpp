/*
 * Checks how JSON values and call arguments become typed fields and parameters, and what happens
 * when they do not fit. Tables of JSON texts go through fromJsonText into small reflected structs,
 * whose preset values show whether a refused text left the field alone. Arguments are tried
 * through ArgOf, where accepts answers and from throws. The last part builds whole objects from
 * JSON to see references resolved by component type, with a bad reference reported and the rest
 * still built.
 */
#include <gtest/gtest.h>

#include "platform/storage.h"
#include "runtime/codec.h"
#include "runtime/world.h"

namespace rescue {
namespace {

enum class Mode : int { Walk = 0, Fly = 1 };
// The constant exists for its initializer, which registers the names before the tests run. Without
// it "Fly" could not be read as a Mode.
[[maybe_unused]] const bool modeRegistered =
    registerEnum<Mode>("Mode", {{"Walk", Mode::Walk}, {"Fly", Mode::Fly}});

struct Sample {
    int count = 7;
    unsigned char small = 3;
    long long big = 0;
    Mode mode = Mode::Walk;
    static void reflect(Fields<Sample>& f) {
        f.field("count", &Sample::count)
            .field("small", &Sample::small)
            .field("big", &Sample::big)
            .field("mode", &Sample::mode);
    }
};

TEST(Codecs, WholeNumbersOutsideTheirFieldAreRefusedAndTheFieldKept) {
    struct Case {
        const char* text;
        bool accepted;
        int count;
    };
    // The limits are tried on both sides: 2147483648 is one past the largest int, 256 one past an
    // unsigned char, and 9.3e18 lies above the long long limit of about 9.22e18. A number such as
    // 12.0 counts as whole. Rows for the other fields expect count to stay at its default 7,
    // accepted or not.
    const Case cases[] = {
        {R"({"count": 12})", true, 12},
        {R"({"count": 12.0})", true, 12},
        {R"({"count": -2147483648})", true, -2147483648},
        {R"({"count": 2147483648})", false, 7},
        {R"({"count": 3e9})", false, 7},
        {R"({"count": -1e300})", false, 7},
        {R"({"count": 1.5})", false, 7},
        {R"({"small": 256})", false, 7},
        {R"({"small": -1})", false, 7},
        {R"({"big": 9223372036854775807})", true, 7},
        {R"({"big": 9.3e18})", false, 7},
        {R"({"mode": "Fly"})", true, 7},
        {R"({"mode": 1e30})", false, 7},
        {R"({"mode": "Swim"})", false, 7},
    };
    for (const Case& c : cases) {
        Sample s;
        std::string error;
        EXPECT_EQ(fromJsonText(c.text, s, &error), c.accepted) << c.text << ": " << error;
        EXPECT_EQ(s.count, c.count) << c.text;
    }
}

struct Masked {
    LayerMask mask;
    static void reflect(Fields<Masked>& f) { f.field("mask", &Masked::mask); }
};

TEST(Codecs, LayerMasksAreIntegerBitMasks) {
    struct Case {
        const char* text;
        bool accepted;
        unsigned value;
    };
    // Both signed and unsigned spellings of 32 bits are taken, from -2147483648 to 4294967295, so
    // -1 and 4294967295 give the same mask. Refused rows expect the 5 set before decoding.
    const Case cases[] = {
        {R"({"mask": 256})", true, 256u},
        {R"({"mask": 0})", true, 0u},
        {R"({"mask": -1})", true, 0xffffffffu},
        {R"({"mask": 4294967295})", true, 0xffffffffu},
        {R"({"mask": -2147483648})", true, 0x80000000u},
        {R"({"mask": 4294967296})", false, 5u},
        {R"({"mask": -2147483649})", false, 5u},
        {R"({"mask": 1.5})", false, 5u},
        {R"({"mask": "Water"})", false, 5u},
    };
    for (const Case& c : cases) {
        Masked m;
        m.mask.value = 5;
        std::string error;
        EXPECT_EQ(fromJsonText(c.text, m, &error), c.accepted) << c.text << ": " << error;
        EXPECT_EQ(m.mask.value, c.value) << c.text;
    }
    // 256 is 1 << 8, so only layer 8 is in the mask. Layer 40 lies past the 32 bits and must be
    // answered without shifting by it: a shift count wrapped to 40 - 32 = 8 would hit the set bit.
    LayerMask water{256};
    EXPECT_TRUE(water.contains(8));
    EXPECT_FALSE(water.contains(0));
    EXPECT_FALSE(water.contains(40));
    EXPECT_NE(toJsonText(Masked{water}).find("256"), std::string::npos)
        << "written back as a number";
}

TEST(Codecs, IntegerArgumentsMustFitTheirParameter) {
    // Number arguments arrive as doubles, so a whole value such as 3.0 must pass for an int while
    // 3.5 and 1e30 must not.
    EXPECT_TRUE(ArgOf<int>::accepts(Arg{3.0}));
    EXPECT_FALSE(ArgOf<int>::accepts(Arg{3.5}));
    EXPECT_FALSE(ArgOf<int>::accepts(Arg{1e30}));
    EXPECT_FALSE(ArgOf<unsigned>::accepts(Arg{-1.0}));
    EXPECT_THROW(ArgOf<int>::from(Arg{1e30}), ArgumentError);
    EXPECT_FALSE(ArgOf<Mode>::accepts(Arg{1e30}));
    EXPECT_TRUE(ArgOf<Mode>::accepts(Arg{std::string("Fly")}));
}

}  // namespace
}  // namespace rescue

namespace rescue {
namespace {

// A reference to a base class that is not registered itself, as colliders are.
class Part : public Component {};
class Wheel : public Part {};
RESCUE_REGISTER(Wheel);

class PartHolder : public Component {
  public:
    Ref<Part> part;
    static void reflect(TypeBuilder<PartHolder>& t) { t.field("part", &PartHolder::part); }
};
RESCUE_REGISTER(PartHolder);

TEST(Codecs, ReferencesToAnUnregisteredBaseResolveToAnyDerivedComponent) {
    World world;
    // Object "h" refers to "w", which stands after it, so references can be resolved only once all
    // the objects exist. "none" exists but carries no component, which makes the reference from
    // "bad" fail.
    const Json objects = Json::parse(R"([
        {"id": "h", "components": [{"type": "PartHolder", "fields": {"part": {"ref": "w"}}}]},
        {"id": "w", "name": "W", "components": [{"type": "Wheel"}]},
        {"id": "bad", "components": [{"type": "PartHolder", "fields": {"part": {"ref": "none"}}}]},
        {"id": "none", "name": "Bare"}
    ])");
    BuildResult built = buildObjects(world, objects, "parts.json", nullptr);
    ASSERT_EQ(built.errors.size(), 1u);
    // The message gives the object's name, "Bare", and not the id "none" that the reference used.
    EXPECT_NE(built.errors[0].find("object 'Bare' has no component of the field's type"),
              std::string::npos)
        << built.errors[0];
    PartHolder* holder = built.ids.at("h")->getComponent<PartHolder>();
    EXPECT_EQ(holder->part.tryGet(), built.ids.at("w")->getComponent<Wheel>());
}

}  // namespace
}  // namespace rescue
