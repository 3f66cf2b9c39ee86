// The UI layer drawn into a window: sprites loaded from the content folder, tinted, filled and
// faded by their control groups.
#include "desktop/ui_layer.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "desktop/gl.h"
#include "desktop/window.h"
#include "platform/ui.h"
#include "runtime/world.h"

namespace rescue::desktop {
namespace {

namespace fs = std::filesystem;

// Checks the UI layer by drawing it into a real window and reading single pixels back. The fixture
// writes a tiny two-coloured sprite into a scratch content folder and opens the window; each test
// builds a world, runs one frame of it and passes reference points to draw. The colours come back
// as 0 to 255 integers in the order of the points, and are compared with a small tolerance or by
// contrast ratio.
struct Rgb {
    int r, g, b;
};

class UiLayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        content = fs::temp_directory_path() / ("rescue-ui-test-" + std::to_string(::getpid()));
        fs::create_directories(content / "sprites");
        // 4 x 4: the top half red, the bottom half blue.
        std::vector<unsigned char> png;
        // Rows go into the PNG from the top, so y 0 and 1 are red. A sprite drawn upside down
        // would show blue at the upper test point.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                for (unsigned char c : y < 2 ? std::vector<unsigned char>{255, 0, 0, 255}
                                             : std::vector<unsigned char>{0, 0, 255, 255})
                    png.push_back(c);
        // The last argument is the row stride in bytes: 4 pixels of 4 channels make 16.
        ASSERT_TRUE(
            stbi_write_png((content / "sprites" / "Flag.png").c_str(), 4, 4, 4, png.data(), 16));
        WindowSettings ws;
        ws.vsync = false;
        window = std::make_unique<Window>(ws);
        ASSERT_TRUE(window->ok()) << window->error();
    }
    void TearDown() override {
        // The window goes first, then the folder its sprites came from.
        window.reset();
        std::error_code ec;
        fs::remove_all(content, ec);
    }

    // The image is returned by reference so that a test can go on changing it, for instance its
    // fill amount, before the world's frame runs.
    Image& image(World& world, const std::string& sprite, vec4 rect, Color color) {
        GameObject& o = world.createObject("Image");
        auto& i = o.addComponent<Image>();
        i.sprite = sprite;
        i.rect = rect;
        i.color = color;
        return i;
    }

    // Draws the UI once and reads reference point (x, y).
    std::vector<Rgb> draw(World& world, const std::vector<vec2>& points) {
        // A new layer for each call means no sprite loaded by an earlier draw can be reused.
        UiLayer ui(content.string());
        window->beginFrame();
        ui.draw(world, window->box(), {-1, -1}, false);
        window->endFrame(false);
        std::vector<Rgb> seen;
        const Letterbox box = window->box();
        for (vec2 p : points) {
            const vec2 w = box.toWindow(p);
            unsigned char px[3] = {0, 0, 0};
            glReadBuffer(GL_BACK);
            // OpenGL counts rows from the bottom while toWindow counts from the top, hence the
            // flip: in a window 720 high, window row 470 is read as GL row 249.
            glReadPixels(static_cast<int>(w.x), box.windowHeight - 1 - static_cast<int>(w.y), 1, 1,
                         GL_RGB, GL_UNSIGNED_BYTE, px);
            seen.push_back({px[0], px[1], px[2]});
        }
        return seen;
    }

    fs::path content;
    std::unique_ptr<Window> window;
};

bool near(Rgb a, Rgb b) {
    // Each channel may be off by at most 11 of 255, so a half tint expected at 128 passes from 117
    // to 139, which covers rounding.
    return std::abs(a.r - b.r) < 12 && std::abs(a.g - b.g) < 12 && std::abs(a.b - b.b) < 12;
}

TEST_F(UiLayerTest, SpritesFromTheContentFolderUprightTintedAndFilled) {
    WorldSettings settings;
    settings.contentDir = content.string();
    World world(settings);
    image(world, "Flag", {100, 100, 200, 200}, {1, 1, 1, 1});
    // Tinted half green: red * 0.5 on top.
    image(world, "Flag", {400, 100, 200, 200}, {0.5f, 1, 1, 1});
    // Half filled from the left: the right half is not drawn.
    image(world, "Flag", {700, 100, 200, 200}, {1, 1, 1, 1}).setFillAmount(0.5f);
    // Names that would leave the sprites folder are not loaded: the colour alone.
    image(world, "../sprites/Flag", {1000, 100, 200, 200}, {0, 1, 0, 1});
    world.frame();
    // Reference y grows upwards: in a rect from y 100 to 300, y 250 lies in the upper half and y
    // 150 in the lower. For the half-filled image, x 750 is within the drawn 700 to 800 and x 850
    // is past it.
    const auto seen =
        draw(world, {{200, 250}, {200, 150}, {500, 250}, {750, 250}, {850, 250}, {1100, 250}});
    EXPECT_TRUE(near(seen[0], {255, 0, 0})) << "the top of the sprite is not at the top";
    EXPECT_TRUE(near(seen[1], {0, 0, 255}));
    EXPECT_TRUE(near(seen[2], {128, 0, 0}));
    EXPECT_TRUE(near(seen[3], {255, 0, 0}));
    EXPECT_TRUE(near(seen[4], {0, 0, 0})) << "drawn past its fill amount";
    EXPECT_TRUE(near(seen[5], {0, 255, 0}));
}

TEST_F(UiLayerTest, ControlGroupsFadeWhatIsBelowThemAndHiddenObjectsAreNotDrawn) {
    WorldSettings settings;
    settings.contentDir = content.string();
    World world(settings);
    GameObject& panel = world.createObject("Panel");
    panel.addComponent<ControlGroup>().alpha = 0.5f;
    // Inner has no group of its own, so its fade can only come from its parent Panel.
    GameObject& inner = world.createObject("Inner", &panel.transform());
    auto& faded = inner.addComponent<Image>();
    faded.rect = {100, 100, 200, 200};
    faded.color = {1, 1, 1, 1};
    Image& hidden = image(world, "", {400, 100, 200, 200}, {1, 1, 1, 1});
    hidden.gameObject().setActive(false);
    world.frame();
    const auto seen = draw(world, {{200, 200}, {500, 200}});
    // White at alpha 0.5 over the black background gives about 128 in each channel.
    EXPECT_TRUE(near(seen[0], {128, 128, 128}));
    EXPECT_TRUE(near(seen[1], {0, 0, 0}));
}

// WCAG's contrast ratio of two sRGB colours, 1 to 21.
double contrast(Rgb a, Rgb b) {
    // Each channel is made linear before weighting, and the weights add up to 1, so black gives 0
    // and white gives 1.
    auto luminance = [](Rgb c) {
        auto channel = [](int v) {
            const double s = v / 255.0;
            return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
    };
    const double x = luminance(a), y = luminance(b);
    // Ordering the two makes the ratio independent of argument order; white against black gives
    // 1.05 / 0.05 = 21.
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// A button without an image of its own is drawn dark enough for its label's default light text.
TEST_F(UiLayerTest, AButtonWithoutAnImageReadsWithItsDefaultLabel) {
    WorldSettings settings;
    settings.contentDir = content.string();
    World world(settings);
    GameObject& o = world.createObject("Button");
    o.addComponent<Button>().rect = {400, 300, 400, 100};
    auto& label = o.addComponent<TextLabel>();
    label.rect = {400, 300, 400, 100};
    label.text = "Play";
    world.frame();
    // Inside the button, clear of the centred label.
    const auto seen = draw(world, {{410, 350}, {790, 310}});
    // The label's colour is held as 0 to 1 floats and is scaled here to the 0 to 255 range of the
    // pixels.
    const Rgb text{static_cast<int>(label.color.r * 255), static_cast<int>(label.color.g * 255),
                   static_cast<int>(label.color.b * 255)};
    for (const Rgb& fill : seen) {
        // Needed beside the contrast check: light text on a black background has a high ratio, so
        // a button that was not drawn at all would pass that check alone.
        EXPECT_FALSE(near(fill, {0, 0, 0})) << "the button is not drawn";
        EXPECT_GE(contrast(fill, text), 4.5)
            << "fill (" << fill.r << ", " << fill.g << ", " << fill.b << ")";
    }
}

}  // namespace
}  // namespace rescue::desktop
