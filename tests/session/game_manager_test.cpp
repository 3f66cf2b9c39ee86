// The session object: start values, one per run, reachable by name from scenarios.
#include "session/game_manager.h"

#include "session_fixture.h"

namespace rescue::sessiontest {
namespace {

TEST(GameManagerTest, StartValuesAndOneInstancePerRun) {
    // Declared outside the block so the start values outlive the first World, which ends before
    // the second is created.
    Json first;
    {
        World world;
        GameManager& a = GameManager::Instance();
        EXPECT_EQ(&a, &GameManager::Instance());
        first = encode(a, EncodeContext{});
        // These changes come after the snapshot, so any that leaked into the next run would show
        // there.
        a.CurrentLevel = 5;
        a.SessionStatus = 1;
        SaveData::Instance().Level = 9;
    }
    World next;  // a new run starts afresh
    EXPECT_EQ(encode(GameManager::Instance(), EncodeContext{}), first);
    EXPECT_EQ(SaveData::Instance().Level, 1);

    Json expected = first;
    // The expected object is built from the keys of the snapshot itself: each value becomes the
    // zero of its own kind, then the six fields that start otherwise are set by hand.
    for (auto& [key, value] : expected.items())
        value = value.is_boolean() ? Json(false) : value.is_string() ? Json("") : Json(0);
    expected["CurrentLevel"] = 1;
    expected["CurrentPlayer"] = 1;
    for (const char* on :
         {"animalpick", "lowercylindercollider", "Upperpumpcollider", "gametutorial"})
        expected[on] = true;
    EXPECT_EQ(first, expected);
    // Since the keys come from the snapshot, an added field that starts at zero would still
    // compare equal above; this count is what notices it.
    EXPECT_EQ(first.size(), 24u);
}

TEST(GameManagerTest, RootsAndOperationsAreReachableByName) {
    World world;
    const Registry& r = Registry::instance();
    TextDecodeContext cx;
    // Writing "Loose" here is what makes the later loss call end in a warning, with no level scene
    // needed.
    writeRoot(*r.findRoot("session"), Json{{"CurrentLevel", 4}, {"GameStatus", "Loose"}}, cx);
    writeRoot(*r.findRoot("save"), Json{{"Level", 6}}, cx);
    EXPECT_TRUE(cx.errors.empty());
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 4);
    EXPECT_EQ(SaveData::Instance().Level, 6);
    EXPECT_EQ(readRoot(*r.findRoot("save"), EncodeContext{})["Level"], 6);

    const Arg reason[] = {Arg(0.0)};
    r.findStatic("session.GameLoose")->call(reason);  // already lost: only the warning
    ASSERT_EQ(world.logLines().size(), 1u);
    EXPECT_EQ(world.logLines()[0].text, "Game loose being called multiple times !");
    for (const char* op : {"session.TaskComplete", "session.PauseTimer", "session.ResumeTimer",
                           "session.SwitchPlayer", "SaveLoad.SaveProgress", "SaveLoad.LoadProgress",
                           "SaveLoad.DeleteProgress"})
        EXPECT_NE(r.findStatic(op), nullptr) << op;

    // Without a level scene the reports that need the controller say so and go on.
    GameManager::Instance().Objectives = 1;
    // The count drops from 1 to 0 before the missing controller is reported, so the session stays
    // consistent without a scene.
    r.findStatic("session.TaskComplete")->call({});
    EXPECT_EQ(GameManager::Instance().Objectives, 0);
    EXPECT_EQ(world.logLines().back().text,
              "GameManager.TaskComplete: no GameController in the scene");
}

}  // namespace
}  // namespace rescue::sessiontest
