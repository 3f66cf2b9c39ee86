// The last level played in the window from its walkthrough: the same outcome as headless (won,
// the next level in the progress file) and the completion panel on the last screen.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "desktop/play.h"
#include "desktop/window.h"
#include "runtime/scenario/scenario.h"
#include "tests/command_support.h"

namespace rescue::desktop {
namespace {

namespace fs = std::filesystem;

constexpr const char* kWalkthrough = "content/walkthroughs/animals_level12_helicopter.json";

using test_support::readText;

class LevelWindowTest : public test_support::ScratchTest {
  protected:
    LevelWindowTest() : ScratchTest("rescue-level-window") {}
    void SetUp() override {
        ScratchTest::SetUp();
        fs::create_directories(dir / "headless");
        fs::create_directories(dir / "window");
    }
};

TEST_F(LevelWindowTest, TheLastHelicopterLevelIsWonInTheWindowAsHeadless) {
    Scenario headless = loadScenario(kWalkthrough);
    headless.settings.dataDir = (dir / "headless").string();
    headless.ownDataDir = false;
    std::ostringstream log;
    const ScenarioResult result = runScenario(headless, log);
    ASSERT_EQ(result.failed, 0) << log.str();

    PlayOptions options;
    options.script = kWalkthrough;
    options.dataDir = (dir / "window").string();
    options.screenshot = (dir / "end.png").string();
    options.frames = 1000000;  // past the script: the shot is taken at its end
    std::ostringstream out, err;
    ASSERT_EQ(play(options, out, err), 0) << out.str() << err.str();

    // The same progress file: level 13 unlocked, the same coins and checksum.
    const std::string saved = readText(dir / "window" / "SavedGame.json");
    EXPECT_NE(saved.find("\"Level\": 13"), std::string::npos) << saved;
    EXPECT_EQ(saved, readText(dir / "headless" / "SavedGame.json"));

    // The last level's completion panel fills the middle of the screen, its Menu button on it.
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(options.screenshot.c_str(), &w, &h, &n, 3);
    ASSERT_NE(data, nullptr) << err.str();
    const Letterbox box = letterbox(w, h);
    auto at = [&](vec2 reference) {
        const vec2 p = box.toWindow(reference);
        const unsigned char* c =
            &data[(static_cast<std::size_t>(p.y) * w + static_cast<std::size_t>(p.x)) * 3];
        return glm::vec3(c[0], c[1], c[2]) / 255.0f;
    };
    const glm::vec3 sheet{0.08f, 0.12f, 0.18f};
    for (const vec2 p : {vec2{320, 140}, vec2{960, 580}, vec2{400, 300}}) {
        SCOPED_TRACE(testing::Message() << "panel at " << p.x << ", " << p.y);
        EXPECT_LT(glm::length(at(p) - sheet), 0.05f);
    }
    EXPECT_GT(glm::length(at({550, 200}) - sheet), 0.15f) << "no Menu button";
    stbi_image_free(data);
}

}  // namespace
}  // namespace rescue::desktop
