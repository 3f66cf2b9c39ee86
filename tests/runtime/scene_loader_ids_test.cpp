// The loader's id table against a plain map: ids of every length, repeats refused, growth from
// empty and from a reserve, misses.
#include "runtime/scene_loader_ids.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace rescue {
namespace {

TEST(IdTable, FindsWhatAMapFindsAndRefusesRepeats) {
    for (const std::size_t reserved : {std::size_t{0}, std::size_t{3}, std::size_t{5000}}) {
        SCOPED_TRACE(reserved);
        std::vector<std::string> ids = {"", "a", "ab", "abcdefg", "abcdefgh", "abcdefghi"};
        for (int i = 0; i < 3000; ++i) ids.push_back("m" + std::to_string(i));
        for (int i = 0; i < 200; ++i) ids.push_back(std::string(static_cast<std::size_t>(i), 'x'));
        IdTable table;
        table.reserve(reserved);
        std::map<std::string, GameObject*> expected;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            auto* object = reinterpret_cast<GameObject*>(0x1000 + 16 * i);
            const bool added = expected.emplace(ids[i], object).second;
            EXPECT_EQ(table.add(ids[i], object), added) << ids[i];
            // A repeat keeps the first object.
            EXPECT_FALSE(table.add(ids[i], reinterpret_cast<GameObject*>(0x10)));
        }
        ASSERT_EQ(table.size(), expected.size());
        for (const auto& [id, object] : expected) EXPECT_EQ(table.find(id), object) << id;
        for (const char* missing : {"m3000", "abcdefgj", "b", "xxxxxxxxxxxxxxxxy"})
            EXPECT_EQ(table.find(missing), nullptr) << missing;
        EXPECT_EQ(table.entries().front().id, "");
        EXPECT_EQ(table.entries()[6].id, "m0");
    }
    EXPECT_EQ(IdTable().find("a"), nullptr);
}

}  // namespace
}  // namespace rescue
