// The guarded reader of outside JSON: nesting and size limits, and errors with file, line, column.
#include "runtime/json_input.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace rescue {
namespace {

// Holds two JSON readers, readJson and readJsonDocument, to the same answers, values and error
// texts. The JsonInput tests pin readJson to literal messages and to the library's own parse; the
// JsonDocument tests then mostly use readJson as the reference, with expectSame walking both
// results side by side. This helper builds the deep inputs by repeating brackets in a loop, so
// nested(2, "[", "]") gives "[[]]" and the error column can be worked out from the length of the
// opening text.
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
    // The innermost object has no value after its colon, which is not valid JSON, but the depth
    // error at level 513 comes long before the reader gets there.
    const std::string deepObjects = nested(30'000, "{\"a\":", "}");
    // A key after the deep value: the value was once copied, recursively, when the key came.
    const std::string keyAfter = "{\"deep\": " + nested(60'000, "[", "]") + ", \"next\": 1}";
    // Columns count from 1. Each object level is 5 characters, so the 513th brace stands at 512 *
    // 5 + 1 = 2561. In the key case 9 characters precede the first array and the outer object is
    // itself a level, so 511 arrays fit and the next one, at column 521, is refused. A number that
    // overflows is reported at its last character: 1e400 fills columns 7 to 11.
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
        // Starts as a non-null value, so that the null check below shows a refused read resets the
        // output.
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
    // The second text has ten different keys and repeats two of them, one with a value of another
    // kind. The third holds 18446744073709551615, the largest unsigned 64-bit number.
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
    // Repeats one key from near the start and the last one, both with values of another type. They
    // replace the old values, so the size below stays at 100,000.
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
    // The limits are bytes, then levels. The text is 9 bytes long, and the byte limit is
    // inclusive: 8 refuses it, 9 accepts it.
    EXPECT_FALSE(readJson("[1, 2, 3]", "f.json", out, error, {8, 512}));
    EXPECT_EQ(error, "f.json: 9 bytes, more than the 8 allowed");
    EXPECT_TRUE(readJson("[1, 2, 3]", "f.json", out, error, {9, 512}));
    EXPECT_FALSE(readJson("[[1]]", "f.json", out, error, {100, 1}));
    EXPECT_EQ(error, "f.json: line 1, column 2: nested deeper than 1 levels");

    const auto file = std::filesystem::temp_directory_path() / "rescue_json_input_test.json";
    // The temporary stream closes at the end of the statement, so the whole text is in the file
    // before it is read.
    std::ofstream(file) << nested(600, "[", "]");
    EXPECT_FALSE(readJsonFile(file.string(), out, error));
    EXPECT_EQ(error, file.string() + ": line 1, column 513: nested deeper than 512 levels");
    // A limit of 1000 levels would admit these 600, so only the size, 2 * 600 = 1200 bytes, can be
    // the reason for refusal.
    EXPECT_FALSE(readJsonFile(file.string(), out, error, {100, 1000}));
    EXPECT_EQ(error, file.string() + ": 1200 bytes, more than the 100 allowed");
    std::filesystem::remove(file);
    EXPECT_FALSE(readJsonFile(file.string(), out, error));
    EXPECT_EQ(error, file.string() + ": cannot read the file");
}

// The flat document's view against nlohmann's value: the same kinds, numbers, texts, items and
// members in the same order.
void expectSame(const JsonView& v, const Json& j, const std::string& where) {
    SCOPED_TRACE(where);
    // Stops this call on a mismatch, since the accessors below are chosen by the kind of j and
    // would not fit a view of another kind.
    ASSERT_EQ(jsonKind(v), jsonKind(j));
    EXPECT_EQ(integralNumber(v), integralNumber(j));
    if (j.is_string()) {
        EXPECT_EQ(v.text(), j.get<std::string>());
    } else if (j.is_boolean()) {
        EXPECT_EQ(v.boolean(), j.get<bool>());
    } else if (j.is_number_unsigned()) {
        // Has to be tested before the signed case: the library counts unsigned numbers as integers
        // too, and values above 9223372036854775807 do not fit a long long.
        EXPECT_EQ(v.uinteger(), j.get<unsigned long long>());
    } else if (j.is_number_integer()) {
        EXPECT_EQ(v.integer(), j.get<long long>());
    }
    if (j.is_number()) {
        EXPECT_EQ(v.number(), j.get<double>());
    }
    // The library gives a scalar the size 1 where the view gives 0, hence the test for a
    // structure. Stopping on a mismatch also keeps the loops below from running past the end of j.
    ASSERT_EQ(v.size(), j.is_structured() ? j.size() : 0u);
    if (j.is_array()) {
        std::size_t i = 0;
        for (const JsonView item : v.items()) {
            expectSame(item, j[i], where + "[" + std::to_string(i) + "]");
            ++i;
        }
    } else if (j.is_object()) {
        // Moves in step with the view's members, so a different order fails even when the keys and
        // values are the same.
        auto it = j.begin();
        for (const JsonView::Member m : v.members()) {
            EXPECT_EQ(m.key, it.key());
            expectSame(m.value, it.value(), where + "." + it.key());
            // Lookup by key must lead to the same value as the walk. This compares each member
            // twice, so the work doubles with each level of objects: ten nested objects mean about
            // a thousand visits to the innermost value. Very deep cases should therefore nest
            // arrays.
            expectSame(v.find(m.key), it.value(), where + " found " + it.key());
            ++it;
        }
        EXPECT_FALSE(v.find("no such key").exists());
    }
}

TEST(JsonDocument, AcceptsAndRefusesWhatReadJsonDoesWithTheSameValuesAndMessages) {
    struct Case {
        const char* what;
        std::string text;
        JsonLimits limits;
    };
    std::string manyRepeated = "{";
    for (int i = 0; i < 1000; ++i) manyRepeated += "\"k" + std::to_string(i) + "\": 0, ";
    // Gives k500 a second value after all 1000 keys, so the repeat lies far from the key's first
    // place.
    manyRepeated += "\"k500\": [2]}";
    // Past a megabyte the parse's buffers are sized to whole huge pages.
    std::string large = "[";
    // Each item is about 53 characters, which makes some two megabytes in all.
    for (int i = 0; i < 40000; ++i)
        large += "{\"id\": \"m" + std::to_string(i) + "\", \"p\": [" + std::to_string(i) +
                 ", 0.5, -1], \"t\": \"text\"},";
    // The text ends in "}]". The second case cuts off these two characters to repeat "last" inside
    // this final object.
    large += "{\"last\": [[], {}, \"\"]}]";
    // The table holds no expected results, as readJson supplies them for the same text and limits;
    // empty limits mean the defaults. The long numbers lie on both sides of the signed and
    // unsigned 64-bit ranges, where the kind of number changes. In the depth cases objects and
    // arrays both count: an array, an object and an array make 3.
    const Case cases[] = {
        {"a text of more than a megabyte", large, {}},
        {"the same, repeating a key at its end",
         large.substr(0, large.size() - 2) + ", \"last\": 1}]",
         {}},
        {"scene",
         R"({"name": "S", "objects": [{"id": "a", "position": [1, -2.5, 3e2],
            "components": [{"type": "T", "fields": {"x": {"ref": "a"}, "t": "\u00e9\n"}}]}]})",
         {}},
        {"numbers",
         "[0, -0, -7, 1.0, 1.5e-3, 9223372036854775807, 9223372036854775808, "
         "18446744073709551615, 18446744073709551616, -9223372036854775809]",
         {}},
        {"scalars and empties", "[true, false, null, \"\", [], {}, [[]], {\"\": {}}]", {}},
        {"a scalar document", "  42 ", {}},
        {"repeated keys: first place, last value",
         R"({"b": 1, "a": 2, "b": {"c": 3, "c": 4}})",
         {}},
        {"many members, one repeated", manyRepeated, {}},
        {"repeated keys of every length, deep in lists",
         R"([[{"": 1, "": 2}], [{"k": 0, "abcdefg": 1, "abcdefgh": 2, "abcdefg": 3}],
             {"x": [{"long key, same ends": 1, "long key, sxme ends": 2,
                     "long key, same ends": 3}]}])",
         {}},
        {"keys alike at both ends, none repeated",
         R"({"first-middle-last": 1, "first-mIddle-last": 2, "abcdefgh": 3, "abcdefghh": 4})",
         {}},
        {"a byte order mark", "\xEF\xBB\xBF{\"a\": 1}", {}},
        {"a surrogate pair", R"(["\ud83d\ude00"])", {}},
        {"a lone low surrogate", R"(["\udc00"])", {}},
        {"a lone high surrogate", R"(["\ud800x"])", {}},
        {"invalid UTF-8", "[\"\xC3\x28\"]", {}},
        {"a control character in a text", "[\"a\tb\"]", {}},
        {"trailing content", "{} {}", {}},
        {"a syntax error", "{\n  \"a\": 1,\n  \"b\": ]\n}", {}},
        {"number too large", "{\"x\": 1e400}", {}},
        {"empty", "", {}},
        {"512 arrays", nested(512, "[", "]"), {}},
        {"513 arrays", nested(513, "[", "]"), {}},
        {"depth 3 of 3", "[{\"a\": [1]}]", {100, 3}},
        {"depth 4 of 3", "[{\"a\": [[1]]}]", {100, 3}},
        {"too long", "[1, 2, 3]", {8, 512}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json json;
        std::string jsonError;
        const bool ok = readJson(c.text, "f.json", json, jsonError, c.limits);
        // A new document for each case, so a root that exists can only come from this read.
        JsonDocument doc;
        std::string error;
        EXPECT_EQ(readJsonDocument(c.text, "f.json", doc, error, c.limits), ok);
        if (ok)
            expectSame(doc.root(), json, "root");
        else
            EXPECT_EQ(error, jsonError);
        // A refused text must leave no root behind, not the part that was read before the error.
        EXPECT_EQ(doc.root().exists(), ok);
    }
}

TEST(JsonDocument, FilesAreReadAsByReadJsonFile) {
    const auto file = std::filesystem::temp_directory_path() / "rescue_json_document_test.json";
    JsonDocument doc;
    std::string error;
    std::ofstream(file) << "{\"a\": [1, {\"b\": \"c\"}]}";
    ASSERT_TRUE(readJsonDocumentFile(file.string(), doc, error)) << error;
    EXPECT_EQ(doc.root().toJson(), Json::parse("{\"a\": [1, {\"b\": \"c\"}]}"));
    // Opening the file again empties it first, so nothing of the earlier text remains.
    std::ofstream(file) << nested(600, "[", "]");
    EXPECT_FALSE(readJsonDocumentFile(file.string(), doc, error));
    EXPECT_EQ(error, file.string() + ": line 1, column 513: nested deeper than 512 levels");
    EXPECT_FALSE(readJsonDocumentFile(file.string(), doc, error, {100, 1000}));
    EXPECT_EQ(error, file.string() + ": 1200 bytes, more than the 100 allowed");
    std::filesystem::remove(file);
    EXPECT_FALSE(readJsonDocumentFile(file.string(), doc, error));
    EXPECT_EQ(error, file.string() + ": cannot read the file");
    // The first read had filled this document, so a missing root shows that failed reads do not
    // leave the old content in place.
    EXPECT_FALSE(doc.root().exists());
}

}  // namespace
}  // namespace rescue
