#pragma once
// The mission briefings typed at the start of a level, one table per variant, by level number.
#include <array>
#include <string_view>

namespace rescue::Briefings {

inline constexpr int kLevels = 12;
using Table = std::array<std::string_view, kLevels>;

// Entry n - 1 is the text of level n.
extern const Table animals;
extern const Table civilians;

}  // namespace rescue::Briefings
