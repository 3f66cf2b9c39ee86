// The guarded reader of outside JSON: nesting and size limits, and errors with file, line, column.
#include "runtime/json_input.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace rescue {
namespace {

std::string nested(std::size_t levels, const std::string& open, const std::string& close,
                   const std::string& after = "") {
    std::string text;
    for (std::size_t i = 0; i < levels; ++i) text += open;
    for (std::size_t i = 0; i < levels; ++i) text += close;
    return text + after;
}

TEST(JsonInput, NestingUpToTheLimitParsesAndBeyondIsAnErrorAtTheBracket) {
    struct Case {
        const char* what;
        std::string text;
        bool ok;
        std::string error;
    };
    const std::string deepArrays = nested(47'600, "[", "]");
    const std::string deepObjects = nested(30'000, "{\"a\":", "}");
    // A key after the deep value: the value was once copied, recursively, when the key came.
    const std::string keyAfter = "{\"deep\": " + nested(60'000, "[", "]") + ", \"next\": 1}";
    const Case cases[] = {
        {"512 arrays", nested(512, "[", "]"), true, ""},
        {"513 arrays", nested(513, "[", "]"), false,
         "f.json: line 1, column 513: nested deeper than 512 levels"},
        {"47,600 arrays", deepArrays, false,
         "f.json: line 1, column 513: nested deeper than 512 levels"},
        {"30,000 objects", deepObjects, false,
         "f.json: line 1, column " + std::to_string(512 * 5 + 1) +
             ": nested deeper than 512 levels"},
        {"key after a deep value", keyAfter, false,
         "f.json: line 1, column " + std::to_string(9 + 511 + 1) +
             ": nested deeper than 512 levels"},
        {"brackets in strings do not count", "[\"[[[[\", {\"k]\": [\"{\"]}]", true, ""},
        {"syntax error", "{\n  \"a\": 1,\n  \"b\": ]\n}", false,
         "f.json: line 3, column 8: JSON syntax error: syntax error while parsing value - "
         "unexpected ']'; expected '[', '{', or a literal"},
        {"number too large", "{\"x\": 1e400}", false,
         "f.json: line 1, column 11: JSON syntax error: number overflow parsing '1e400'"},
        {"empty", "", false,
         "f.json: line 1, column 1: JSON syntax error: syntax error while parsing value - "
         "unexpected end of input; expected '[', '{', or a literal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json out = "untouched";
        std::string error;
        EXPECT_EQ(readJson(c.text, "f.json", out, error), c.ok);
        if (c.ok) {
            EXPECT_EQ(out, Json::parse(c.text));
        } else {
            EXPECT_TRUE(out.is_null());
            EXPECT_EQ(error, c.error);
        }
    }
}

TEST(JsonInput, ObjectsKeepTheLibrarysMemberOrderAndRepeatedKeys) {
    const std::string texts[] = {
        "{\"b\": 1, \"a\": 2, \"b\": 3}",
        "{\"a\":1,\"b\":2,\"c\":3,\"d\":4,\"e\":5,\"f\":6,\"g\":7,\"h\":8,\"i\":9,\"b\":{\"x\":[]},"
        "\"j\":0,\"i\":-1}",
        "[{\"z\": [{}, []], \"y\": null}, 1.5, -7, 18446744073709551615, \"t\", true]",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        Json out;
        std::string error;
        ASSERT_TRUE(readJson(text, "f.json", out, error)) << error;
        const Json expected = Json::parse(text);
        EXPECT_EQ(out, expected);
        EXPECT_EQ(out.dump(), expected.dump());  // the same member order
    }
    // 100,000 members: a walk of the members for every key (the library's own way) takes
    // minutes.
    std::string many = "{";
    for (int i = 0; i < 100'000; ++i)
        many += (i ? ",\"k" : "\"k") + std::to_string(i) + "\": " + std::to_string(i);
    many += ", \"k5\": \"again\", \"k99999\": [1]}";
    Json out;
    std::string error;
    ASSERT_TRUE(readJson(many, "f.json", out, error)) << error;
    ASSERT_EQ(out.size(), 100'000u);
    EXPECT_EQ(out.begin().key(), "k0");
    EXPECT_EQ((--out.end()).key(), "k99999");
    EXPECT_EQ(out["k5"], "again");
    EXPECT_EQ(out["k99999"], Json::array({1}));
    EXPECT_EQ(out["k77777"], 77777);
}

TEST(JsonInput, LimitsAreSettableAndTheSizeIsCheckedFirst) {
    Json out;
    std::string error;
    EXPECT_FALSE(readJson("[1, 2, 3]", "f.json", out, error, {8, 512}));
    EXPECT_EQ(error, "f.json: 9 bytes, more than the 8 allowed");
    EXPECT_TRUE(readJson("[1, 2, 3]", "f.json", out, error, {9, 512}));
    EXPECT_FALSE(readJson("[[1]]", "f.json", out, error, {100, 1}));
    EXPECT_EQ(error, "f.json: line 1, column 2: nested deeper than 1 levels");

    const auto file = std::filesystem::temp_directory_path() / "rescue_json_input_test.json";
    std::ofstream(file) << nested(600, "[", "]");
    EXPECT_FALSE(readJsonFile(file.string(), out, error));
    EXPECT_EQ(error, file.string() + ": line 1, column 513: nested deeper than 512 levels");
    EXPECT_FALSE(readJsonFile(file.string(), out, error, {100, 1000}));
    EXPECT_EQ(error, file.string() + ": 1200 bytes, more than the 100 allowed");
    std::filesystem::remove(file);
    EXPECT_FALSE(readJsonFile(file.string(), out, error));
    EXPECT_EQ(error, file.string() + ": cannot read the file");
}

}  // namespace
}  // namespace rescue
