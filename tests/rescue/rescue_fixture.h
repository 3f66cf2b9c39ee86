#pragma once
// A bare world for the rescue tests: one physics step per frame of 0.02 s, a fresh session,
// objects built by hand and frames driven by the test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics.h"
#include "platform/scene.h"
#include "runtime/world.h"
#include "session/game_manager.h"
#include "tests/runtime/test_support.h"

namespace rescue::rescuetest {

class RescueTest : public ::testing::Test {
  protected:
    explicit RescueTest(WorldSettings settings = test_support::fixedFrames()) : world(settings) {
        world.frame();  // the first frame has no time
    }

    GameObject& object(const std::string& name, vec3 position = vec3(0),
                       Transform* parent = nullptr) {
        GameObject& o = world.createObject(name, parent);
        o.transform().setPosition(position);
        return o;
    }
    template <class T>
    T& add(GameObject& o) {
        return o.addComponent<T>();
    }
    BoxCollider& box(GameObject& o, vec3 size, bool trigger) {
        auto& c = o.addComponent<BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        return c;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame();
    }
    GameManager& session() { return GameManager::Instance(); }

    // Log lines as "[info] TEXT" since the last call.
    std::vector<std::string> newLog() { return log_.next(world); }

    World world;

  private:
    test_support::LogCursor log_;
};

}  // namespace rescue::rescuetest
