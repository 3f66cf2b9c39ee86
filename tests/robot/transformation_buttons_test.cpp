// The fly, land and descend buttons: bound once at start to the chosen vehicle's robot.
#include "robot/transformation_buttons.h"

#include "platform/ui.h"
#include "robot_fixture.h"

namespace rescue::robottest {
namespace {

// One chosen vehicle and the robot its buttons must drive; players 0 and 4 match none of the three
// robots, so nothing may react.
struct ButtonCase {
    int player;
    const char* robot;  // nullptr: no robot reacts
    friend void PrintTo(const ButtonCase& c, std::ostream* os) { *os << "player " << c.player; }
};

class ButtonBindingTest : public RobotTest, public ::testing::WithParamInterface<ButtonCase> {};

// A button takes its robot from CurrentPlayer when it starts, so load gets the player first and a
// later change must have no effect.
TEST_P(ButtonBindingTest, EachButtonActsOnTheRobotChosenAtStart) {
    const ButtonCase c = GetParam();
    load(c.player);
    const char* robots[] = {"r1", "r2", "r3"};
    auto flying = [&](const char* id) { return on<FlyControls>(id).enabled(); };

    tapButton(object("flyBtn"));
    // The null test comes first in the condition, since building a std::string from a null pointer
    // is undefined; without a robot all three must stay grounded.
    for (const char* id : robots)
        EXPECT_EQ(flying(id), c.robot && std::string(c.robot) == id) << "fly " << id;
    EXPECT_EQ(on<Button>("flyBtn").listenerCount(), c.robot ? 1 : 0);
    // The checks below turn c.robot into a string, so the cases without a robot have to leave
    // here.
    if (!c.robot) return;

    // The land and descend buttons, hidden by the robots' start, start (and bind) when take-off
    // shows them. A later vehicle change re-binds nothing.
    frames(1);
    // The new value differs from the bound one in each case that gets here, 1 becoming 2 and 2 or
    // 3 becoming 1, so a button that read it again would move another robot.
    session().CurrentPlayer = c.player == 1 ? 2 : 1;
    frames(1);
    tapButton(object("flyBtn"));
    for (const char* id : robots) EXPECT_EQ(flying(id), std::string(c.robot) == id) << id;
    auto& body = on<RigidBody>(c.robot);
    // Cleared so that the HoverSet checked below must come from the tap.
    body.constraints = Freeze::None;
    tapButton(object("downBtn"));
    EXPECT_EQ(on<FlyControls>(c.robot).upforce, -200);
    EXPECT_EQ(body.constraints, Freeze::HoverSet) << "descend, then frozen again at once";
    EXPECT_TRUE(session().robotdownfly);
    for (const char* id : robots)
        if (std::string(id) != c.robot) {
            EXPECT_EQ(on<FlyControls>(id).upforce, 0) << id;
        }

    tapButton(object("groundBtn"));
    for (const char* id : robots) EXPECT_FALSE(flying(id)) << "land " << id;
    EXPECT_TRUE(on<WalkingInput>(c.robot).enabled());
    // Still one listener after the vehicle change and the repeated frames.
    EXPECT_EQ(on<Button>("groundBtn").listenerCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Players, ButtonBindingTest,
                         ::testing::Values(ButtonCase{1, "r1"}, ButtonCase{2, "r2"},
                                           ButtonCase{3, "r3"}, ButtonCase{0, nullptr},
                                           ButtonCase{4, nullptr}));

// The named handlers ignore the chosen vehicle: with player 1 set, Passengerrobot still drives r3.
TEST_F(RobotTest, HandlersByNameActOnTheirOwnRobot) {
    load(1);
    auto& fly = on<Flybuttonclick>("flyBtn");
    invokeMethod(fly, "Passengerrobot");
    EXPECT_TRUE(on<FlyControls>("r3").enabled());
    EXPECT_FALSE(on<FlyControls>("r1").enabled());
    invokeMethod(on<GroundbuttonClick>("groundBtn"), "Passengerrobot");
    EXPECT_FALSE(on<FlyControls>("r3").enabled());
    invokeMethod(fly, "Officrobot");
    frames(1);  // the flight controls start and take the body
    invokeMethod(on<DownFlyclick>("downBtn"), "Officerobot");
    EXPECT_EQ(on<FlyControls>("r1").upforce, -200);
    EXPECT_THROW(invokeMethod(on<DownFlyclick>("downBtn"), "Officrobot"), ArgumentError)
        << "the descend button spells it Officerobot";
}

}  // namespace
}  // namespace rescue::robottest
