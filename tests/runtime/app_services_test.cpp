// App services and input through the world's back ends: the headless ones and installed ones.
#include <gtest/gtest.h>

#include <memory>

#include "platform/app.h"
#include "platform/input.h"
#include "runtime/headless_services.h"
#include "runtime/world.h"

namespace rescue {
namespace {

using Texts = std::vector<std::string>;

// Keeps the log's order and drops every line below or beside the Error level, so a test can count
// failures and read the first one's text.
Texts errorLines(World& world) {
    Texts out;
    for (const auto& l : world.logLines())
        if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
}

// The cast is to a reference, so it throws std::bad_cast when another kind of back end is
// installed. Use it only while the world runs on its headless app services.
const HeadlessApp& headlessApp(World& world) {
    return dynamic_cast<const HeadlessApp&>(world.appServices());
}

// Stands for the window's back end: notes every call it gets.
class NotingApp : public AppService {
  public:
    // The list is borrowed, not owned: the test hands this object over to the world and still
    // reads the notes from its own variable, which has to outlive the calls made here.
    explicit NotingApp(Texts& notes) : notes_(notes) {}
    void openUrl(const std::string& url) override { notes_.push_back("open " + url); }
    void quit() override {
        notes_.push_back("quit");
        quit_ = true;
    }
    bool quitRequested() const override { return quit_; }
    void requestReview() override { notes_.push_back("review"); }

  private:
    Texts& notes_;
    bool quit_ = false;
};

TEST(AppServices, OnlyWebLinksAreOpened) {
    World world;
    struct Case {
        const char* url;
        bool opened;
    };
    const Case cases[] = {
        {"https://example.com/privacy", true},
        {"http://example.com", true},
        {"HTTPS://example.com/Dev?id=1", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:dev@example.com", false},
        {"market://details?id=x", false},
        {"https:example.com", false},
        {"https://", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--help", false},
        {"example.com", false},
        {"", false},
    };
    Texts expected;
    int refused = 0;
    for (const Case& c : cases) {
        App::openUrl(c.url);
        if (c.opened)
            expected.push_back(c.url);
        else
            ++refused;
        // The whole list is compared after each row. A refused link must leave it as it was, and
        // an accepted one must arrive unchanged, with "HTTPS" still in capitals.
        EXPECT_EQ(headlessApp(world).openedUrls(), expected) << c.url;
    }
    const auto errors = errorLines(world);
    // One error for each refused link: three of the thirteen rows are opened, so ten lines are
    // expected.
    EXPECT_EQ(static_cast<int>(errors.size()), refused);
    // The first error belongs to the first refused row of the table, so moving the rows changes
    // the text expected here.
    EXPECT_EQ(errors.front(),
              "refused to open 'file:///etc/passwd': only http and https links are opened");
}

TEST(AppServices, QuitReviewAndPlatform) {
    WorldSettings s;
    s.platform = "desktop";
    World world(s);
    EXPECT_FALSE(world.appServices().quitRequested());
    // Quitting only raises a request that can be read back; the test program runs on after it.
    App::quit();
    EXPECT_TRUE(world.appServices().quitRequested());
    App::requestReview();
    App::requestReview();
    EXPECT_EQ(headlessApp(world).reviewRequests(), 2);
    EXPECT_EQ(App::platform(), "desktop");
}

TEST(AppServices, AnInstalledBackEndGetsTheCallsButNeverARefusedLink) {
    World world;
    Texts notes;
    // The world takes ownership, so from here on the test sees the back end only through the notes
    // and the world's accessor.
    world.setAppServices(std::make_unique<NotingApp>(notes));
    App::openUrl("file:///etc/passwd");
    App::openUrl("sh -c reboot");
    App::openUrl("https://example.com/dev");
    App::requestReview();
    App::quit();
    // Neither refused link left a note: the check comes before the back end, which therefore need
    // not repeat it.
    EXPECT_EQ(notes, (Texts{"open https://example.com/dev", "review", "quit"}));
    EXPECT_EQ(errorLines(world).size(), 2u);
    EXPECT_TRUE(world.appServices().quitRequested());

    // Installing nothing puts a fresh headless back end in its place.
    world.setAppServices(nullptr);
    // The quit request was held by the replaced back end and went away with it.
    EXPECT_FALSE(world.appServices().quitRequested());
    EXPECT_TRUE(headlessApp(world).openedUrls().empty());
}

// The headless input with the device's Back key as a test wants it.
class BackKeyInput : public HeadlessInput {
  public:
    BackKeyInput(const World& world, bool back) : HeadlessInput(world), back_(back) {}
    bool hasBackKey() const override { return back_; }

  private:
    bool back_;
};

TEST(InputBackEnd, KeysCountInTheFrameTheyChangeAndScrollLastsOneFrame) {
    World world;
    world.frame();
    InputService& in = world.input();
    in.setKey("K", true);
    in.setKey("Mouse1", true);
    // Scroll fed within one frame adds up: 1 + 0.5 gives the 1.5 read below. The next frame starts
    // again from 0.
    in.addScroll(1);
    in.addScroll(0.5f);
    // "Mouse1" is fed as an ordinary key and read back as mouse button 1.
    EXPECT_TRUE(Input::key("K") && Input::keyDown("K") && Input::mouseButtonDown(1));
    EXPECT_FLOAT_EQ(Input::scrollDelta(), 1.5f);
    in.setKey("K", true);  // still held: not down again
    world.frame();
    EXPECT_TRUE(Input::key("K"));
    EXPECT_FALSE(Input::keyDown("K") || Input::mouseButtonDown(1));
    EXPECT_TRUE(Input::mouseButton(1));
    EXPECT_FLOAT_EQ(Input::scrollDelta(), 0);
    // A release shows at once, in the frame it is fed, and keyUp holds only until the next frame
    // begins.
    in.setKey("K", false);
    EXPECT_TRUE(Input::keyUp("K"));
    EXPECT_FALSE(Input::key("K"));
    world.frame();
    EXPECT_FALSE(Input::keyUp("K"));
}

TEST(InputBackEnd, TheGameReadsTheInstalledBackEndAndBackOnlyWhereTheDeviceHasOne) {
    struct Case {
        const char* platform;
        bool installed, backKey;  // the installed back end's own answer
        bool backSeen;
    };
    // Without an installed back end the platform decides whether there is a Back key. With one,
    // its own answer wins, even where it goes against the platform, as in the last two rows.
    const Case cases[] = {
        {"android", false, false, true},
        {"desktop", false, false, false},
        {"desktop", true, true, true},
        {"android", true, false, false},
    };
    for (const Case& c : cases) {
        WorldSettings s;
        s.platform = c.platform;
        World world(s);
        world.frame();
        world.input().setAxis("Turn", 0.5f);
        // The swap comes after the axis is fed and before the keys, so the axis shows that old
        // input is dropped while the keys reach whichever back end is now in use.
        if (c.installed) world.setInput(std::make_unique<BackKeyInput>(world, c.backKey));
        world.input().setKey("Back", true);
        world.input().setKey("LeftShift", true);
        world.input().setPointerPosition({640, 360});
        const std::string what = std::string(c.platform) + (c.installed ? " installed" : "");
        // A new back end starts with nothing fed.
        EXPECT_FLOAT_EQ(Input::axis("Turn"), c.installed ? 0 : 0.5f) << what;
        EXPECT_EQ(Input::hasBackKey(), c.backSeen) << what;
        // "Back" is fed in every row, yet reads as not pressed where the device has no such key.
        // LeftShift, fed the same way, is unaffected.
        EXPECT_EQ(Input::key("Back"), c.backSeen) << what;
        EXPECT_EQ(Input::keyDown("Back"), c.backSeen) << what;
        EXPECT_TRUE(Input::keyDown("LeftShift")) << what;
        EXPECT_EQ(Input::pointerPosition(), vec2(640, 360)) << what;
    }
}

}  // namespace
}  // namespace rescue
