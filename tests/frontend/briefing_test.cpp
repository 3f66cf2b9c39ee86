// The typewriter briefings and the dialogue box.
#include "../session/session_fixture.h"
#include "frontend/dailogue_box.h"
#include "frontend/typewriter.h"
#include "platform/audio.h"
#include "platform/scene.h"

namespace rescue::sessiontest {
namespace {

// Runs the typewriter briefings and the dialogue box frame by frame and checks the label, the
// sound and the level clock. Each typewriter test sets session().CurrentLevel first, because the
// level decides between a briefing and the scene's own message, then adds the component with
// addTypeWriter and advances the world. typingFrames turns the label's growth into frame numbers,
// from which the pace of the letters is checked.
class BriefingTest : public SessionTest {
  protected:
    BriefingTest() {
        // Binary fractions keep the frame and pause times exact.
        world.settings().frameTime = 1.0 / 64;
    }
    // A typewriter of type `type` on an object with a text label, started on the next frame.
    TypeWriterBase& addTypeWriter(const char* type, float pause,
                                  const std::string& sceneMessage = "") {
        GameObject& o = createObject("Briefing");
        o.addComponent<TextLabel>().text = "scene text";
        // The cast is unchecked, so `type` must name a component derived from TypeWriterBase.
        auto& tw = static_cast<TypeWriterBase&>(*o.addComponent(type));
        tw.letterPause = pause;
        tw.message = sceneMessage;
        return tw;
    }
    // Frames at which the label grew, until it stops growing for `quiet` frames.
    std::vector<long long> typingFrames(TypeWriterBase& tw, int quiet = 40) {
        std::vector<long long> frames;
        std::size_t length = 0;
        // A change sets idle to 0 and the loop's ++ makes it 1, so recording ends after 39 further
        // frames without one. `quiet` must stay well above the gap between two letters, 9 frames
        // for a pause of 0.125 s, or the text is cut short.
        for (int idle = 0; idle < quiet; ++idle) {
            world.frame();
            if (tw.textComp && tw.textComp->text.size() != length) {
                length = tw.textComp->text.size();
                frames.push_back(world.frameCount());
                idle = 0;
            }
        }
        return frames;
    }
};

TEST_F(BriefingTest, TypesOneLetterPerPauseAfterAFrameIncludingLevel8TrailingBlank) {
    session().CurrentLevel = 8;
    TypeWriterBase& tw = addTypeWriter("TypeWriter", 0.125f);
    const std::vector<long long> frames = typingFrames(tw);

    // Levels count from 1 and the table from 0, so level 8 reads entry 7.
    const std::string expected(Briefings::animals[7]);
    ASSERT_EQ(expected.back(), ' ');
    EXPECT_EQ(tw.textComp->text, expected);
    EXPECT_EQ(tw.message, expected);
    ASSERT_EQ(frames.size(), expected.size());  // one step per letter, the blank too
    for (std::size_t i = 1; i < frames.size(); ++i)
        ASSERT_EQ(frames[i] - frames[i - 1], 1 + 8) << "letter " << i;  // a frame, then 0.125 s
}

TEST_F(BriefingTest, VariantTablesAndSceneMessageOutsideTheLevels) {
    struct Case {
        const char* type;
        int level;
        std::string expected;
    };
    // Level 1 reads animals[0] and TypeWriter1 brings its own text for level 6, while levels 0 and
    // 13 keep the scene's "Hi".
    const Case cases[] = {
        {"TypeWriter", 1, std::string(Briefings::animals[0])},
        {"TypeWriter1", 6,
         "Bushfires evolving. They are more like fire bulls exploding. Save Civillians before its "
         "too Late"},
        {"TypeWriter1", 13, "Hi"},
        {"TypeWriter", 0, "Hi"},
    };
    for (const Case& c : cases) {
        session().CurrentLevel = c.level;
        TypeWriterBase& tw = addTypeWriter(c.type, 0, "Hi");
        world.frame();
        EXPECT_EQ(tw.message, c.expected) << c.type << " level " << c.level;
        EXPECT_EQ(tw.textComp->text, c.expected.substr(0, 1)) << "the scene's text is replaced";
        destroy(tw.gameObject());
    }
}

TEST_F(BriefingTest, PlaysTheSoundOncePerLetter) {
    session().CurrentLevel = 0;
    TypeWriterBase& tw = addTypeWriter("TypeWriter", 0, "abc");
    auto& source = tw.gameObject().addComponent<AudioSource>();
    // Plays are counted from here, so one caused by adding the source is not mistaken for a
    // letter.
    const int before = source.plays();
    tw.sound = "tick";
    typingFrames(tw);
    EXPECT_EQ(tw.textComp->text, "abc");
    EXPECT_EQ(source.plays() - before, 3);
}

TEST_F(BriefingTest, DialogueBoxHoldsTheCountdownUntilSkip) {
    session().CurrentLevel = 2;
    session().Initialized = true;
    world.settings().frameTime = 0.02;
    startLevel();
    GameObject& panel = createObject("Panel");
    // Hidden at first, so the later check proves that the box opened it.
    panel.setActive(false);
    auto& box = createObject("Dialogue").addComponent<DailogueBox>();
    box.dailoguebox = &panel;
    runFor(2.1);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_TRUE(gc().TimerPaused);
    EXPECT_EQ(gc().LevelTime, 9);
    box.Skip();
    EXPECT_FALSE(panel.activeSelf());
    runFor(1);
    EXPECT_EQ(gc().LevelTime, 8);
}

}  // namespace
}  // namespace rescue::sessiontest
