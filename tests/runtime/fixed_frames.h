#pragma once
// Worlds for tests: one physics step per frame, 50 frames a second.
#include "runtime/world.h"

namespace rescue::test_support {

inline WorldSettings fixedFrames() {
    WorldSettings s;
    s.frameTime = 0.02;
    s.fixedStep = 0.02;
    return s;
}

}  // namespace rescue::test_support
