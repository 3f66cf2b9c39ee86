#pragma once
// Small helpers shared by the runtime tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/world.h"

namespace rescue::test_support {

// One physics step per frame, 50 frames a second.
inline WorldSettings fixedFrames() {
    WorldSettings s;
    s.frameTime = 0.02;
    s.fixedStep = 0.02;
    return s;
}

// The log lines written since the previous call, as "[info] TEXT".
class LogCursor {
  public:
    std::vector<std::string> next(World& world) {
        std::vector<std::string> out;
        const auto& lines = world.logLines();
        for (; seen_ < lines.size(); ++seen_) out.push_back(formatLogLine(lines[seen_]));
        return out;
    }

  private:
    std::size_t seen_ = 0;
};

inline void expectNear(vec3 actual, vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace rescue::test_support
