// The guided first levels: numbered messages closed in order, the last one counting as an
// objective.
#include "../session/session_fixture.h"
#include "frontend/game_tutorial.h"
#include "frontend/typewriter.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace rescue::sessiontest {
namespace {

class GuidedLevelTest : public SessionTest, public ::testing::WithParamInterface<const char*> {
  protected:
    // The tutorial of the parameter's type with `messages` message panels, started.
    GameTutorialBase& addTutorial(int messages) {
        GameObject& panel = createObject("MsgPanel");
        panel.setActive(false);
        auto& tutorial =
            static_cast<GameTutorialBase&>(*createObject("Tutorial").addComponent(GetParam()));
        tutorial.MsgPanel = &panel;
        for (int i = 0; i < messages; ++i) {
            GameObject& m = createObject("Message" + std::to_string(i + 1));
            m.setActive(false);
            tutorial.Instruction.push_back(&m);
        }
        world.frame();
        return tutorial;
    }
    // Which messages are on show, by number.
    std::vector<int> shown(const GameTutorialBase& t) {
        std::vector<int> out;
        for (int i = 0; i < t.Instruction.count(); ++i)
            if (t.Instruction[static_cast<std::size_t>(i)]->activeSelf()) out.push_back(i + 1);
        return out;
    }
};

TEST_P(GuidedLevelTest, StepsCountOnlyOnceAndInOrder) {
    session().CurrentLevel = 2;
    session().Initialized = true;
    startLevel();
    GameTutorialBase& t = addTutorial(3);
    newLog();
    EXPECT_EQ(shown(t), std::vector<int>{1});
    EXPECT_TRUE(t.MsgPanel->activeSelf());
    EXPECT_EQ(t.x, 1);
    EXPECT_TRUE(t.nextMsg);

    t.ShowInstruction(2);  // not the message on show
    EXPECT_EQ(shown(t), std::vector<int>{1});
    Time::setTimeScale(0);
    t.ShowInstruction(1);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(shown(t).empty());
    EXPECT_FALSE(t.MsgPanel->activeSelf());
    t.ShowInstruction(1);  // repeated
    t.ShowInstruction(2);  // between messages
    world.frame();
    EXPECT_EQ(shown(t), std::vector<int>{2});
    EXPECT_TRUE(t.MsgPanel->activeSelf());
    EXPECT_EQ(t.x, 2);

    t.ShowInstruction(3);
    EXPECT_EQ(shown(t), std::vector<int>{2});
    t.ShowInstruction(2);
    world.frame();
    t.ShowInstruction(3);
    t.ShowInstruction(3);
    EXPECT_TRUE(newLog().empty()) << "nothing is reported before the next frame";
    for (int i = 0; i < 5; ++i) world.frame();
    t.ShowInstruction(3);
    t.ShowInstruction(4);

    // Passing the last message reports exactly one objective.
    EXPECT_EQ(newLog(), std::vector<std::string>{"[info] objectives left :1"});
    EXPECT_EQ(session().Objectives, 1);
    EXPECT_TRUE(shown(t).empty());
    EXPECT_FALSE(t.MsgPanel->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(BothVehicles, GuidedLevelTest,
                         ::testing::Values("GameTutorial", "GameTutorial2"));

// Mission code finds each family member as the first behaviour of its own type.
TEST(FamilyTypes, MembersAreNotFoundAsEachOther) {
    GameTutorial2 tutorial2;
    GameTutorialBase* tutorial = &tutorial2;
    EXPECT_EQ(dynamic_cast<GameTutorial*>(tutorial), nullptr);
    TypeWriter1 civilians;
    TypeWriterBase* writer = &civilians;
    EXPECT_EQ(dynamic_cast<TypeWriter*>(writer), nullptr);
}

}  // namespace
}  // namespace rescue::sessiontest
