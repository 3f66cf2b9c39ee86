"""Level 1: the guided level of each vehicle. See SHEET for the mission."""
from kit import *
from level import Level
from scene import guided_level

def build(variant):
    record = {
        "LevelObject": ref("level1"),
        "PrimaryPlayer": {"PlayerIndex": 0, "SpawnPoint": ref("l1VehicleSpawn"), "Playersecondspawning": ref("l1HeliSecond")},
        "Objectives": [
            {"FinishPoint": ref("l1Start"), "Instruction": "Walk to the tanker and get in"},
            {"FinishPoint": ref("l1Fire"), "Instruction": "Drive to the fire and put it out"},
            {"FinishPoint": ref("l1Finish"), "Instruction": "Park at the finish point and get out"},
            {"Instruction": "Pick up the animal"},
            {"FinishPoint": ref("l1Shelter"), "Instruction": "Bring the animal to the shelter"}],
        "playerspawnpoint": [{"index": 0, "Activepos": 1, "Activepositions": [ref("l1RobotOut")]},
                             {"index": 1, "Activepos": 2, "Activepositions": [ref("l1RobotOut"), ref("l1RobotOut")]}],
        "animalsspawnpoint": [{"index": 0, "AnimalActivepos": 1, "AnimalActivepositions": [ref("l1AnimalAt0")]}],
        "firespawnpoint": [{"index": 0, "FireOnpos": 3, "FireOnpositions": [ref("l1FireAt0"), ref("l1FireAt1"), ref("l1FireAt2")]}],
        "animallastspawnpoint": [{"index": 0, "Animallastpos": 1, "Animallastposition": ref("l1DropAt"), "Animallastmovepoint": ref("l1DropWalkTo")}],
    }
    content = obj("level1", "Level1", active=False, children=[
        guided_level(),
        point("l1VehicleSpawn", [0, 0.8, 0]), point("l1HeliSecond", [0, 6, 0]),
        point("l1RobotOut", [50, 1, 60]),
        point("l1AnimalAt0", [62, 0.8, 80]),
        point("l1FireAt0", [-3, 2, 70]), point("l1FireAt1", [0, 2, 70]), point("l1FireAt2", [3, 2, 70]),
        point("l1DropAt", [88, 0.8, 40]), point("l1DropWalkTo", [95, 0.8, 40]),
        walkzone("l1Start", "startpoint", [4, 1, 0]),
        zone("l1Fire", "Firepoint", [0, 1, 60]),
        zone("l1Finish", "finishpoint", [40, 1, 60]),
        walkzone("l1PlayerOut", "playeractive", [50, 1, 60]),
        walkzone("l1Shelter", "lastfinishpoint", [82, 1, 40]),
        obj("l1Road", "Road", pos=[0, 0.02, 35], scale=[8, 1, 60], comps=[shape("plane", [0.25, 0.25, 0.25, 1])]),
        obj("l1Road2", "Road", pos=[20, 0.02, 60], scale=[40, 1, 8], comps=[shape("plane", [0.25, 0.25, 0.25, 1])]),
        obj("l1Tree0", "Tree", pos=[-12, 3, 40], scale=[2, 6, 2], comps=[shape("cylinder", GRN)]),
        obj("l1Tree1", "Tree", pos=[12, 3, 30], scale=[2, 6, 2], comps=[shape("cylinder", GRN)]),
        obj("l1Tree2", "Tree", pos=[-10, 3, 80], scale=[2, 6, 2], comps=[shape("cylinder", GRN)]),
        obj("l1Tree3", "Tree", pos=[25, 3, 85], scale=[2, 6, 2], comps=[shape("cylinder", GRN)]),
        obj("l1Fence", "Shelter", pos=[86, 1, 44], scale=[1, 2, 8], comps=[shape("box", [0.6, 0.4, 0.2, 1])])])
    return Level(1, record, content, sheet=SHEET)

SHEET = """\
## Animals, level 1, tanker (vehicle 1): guided level

No countdown, no reward bands. `gametutorial` is set, so the `GameTutorial` messages guide the
player (9 messages; none of its counts reaches 9, so the guide reports no objective itself).

| # | Objective (instruction) | Where / what the player does | Reported by |
|---|---|---|---|
| 1 | Walk to the tanker and get in | robot into `l1Start` (tag "startpoint", beside the tanker) | `VehicleActivation`, start-point stay |
| 2 | Drive to the fire and put it out | tanker fully inside `l1Fire` ("Firepoint"); the demonstration's Next buttons on messages 2 to 5; hold Spray: the jet reaches the middle fire at rest; turn the cannon right about 18 degrees (0.36 s on Turn right) for the next, then left about 36 degrees for the last (the jet takes one fire per 5 s) | `WaterParticlesEffect.FireOff`, group out |
| 3 | Park at the finish point and get out | tanker fully inside `l1Finish` ("finishpoint"): the tanker is lowered and the robot set down inside `l1PlayerOut`; wait 1.5 s (later hand-overs put the robot back), then walk out of `l1PlayerOut` ("playeractive") | `VehicleActivation`, playeractive exit, then its pending report |
| 4 | Pick up the animal | robot onto the animal (tag "animal", its collider enabled at objective 3) | `VehicleActivation`, animal pickup |
| 5 | Bring the animal to the shelter | robot into `l1Shelter` ("lastfinishpoint") | `VehicleActivation`, delivery |

Guide messages: 0 at start; 1 two seconds after boarding; 2 at the fire point (demonstration,
camera `t1cam`); 3, 4, 5 by the Next buttons (cylinder, pump, aim); 6 when the fires are out;
7 when the robot is set down; 8 at the pickup; 8 is hidden at the delivery.

Walkthrough: `content/walkthroughs/animals_level01_tanker.json` (about 32 s of game time).

## Animals, level 1, helicopter (vehicle 2): guided level

The same level record and objective list as the tanker's (five entries); the helicopter's
mission makes its five reports against them. `gametutorial2` is set: the `GameTutorial2`
messages (17) guide the player; messages 1 to 5 carry the flight demonstration's Next buttons
(`TutorialP2A` to `TutorialP2E`, the last one frees the helicopter and shows message 6). None of
its counts reaches 17, so the guide reports no objective itself.

| # | Objective (instruction) | Where / what the player does | Reported by |
|---|---|---|---|
| 1 | Walk to the tanker and get in (the robot boards the helicopter at the same place) | robot into `l1Start` | `VehicleActivation`, start-point stay |
| 2 | Drive to the fire and put it out | fly over the pool (`WaterPool`, "waterfill"; its child `PoolWater`, "waterpool", fills the container as it dips in), Container down, fly to `l1Fire`, hold Drop water and hover so the jet meets each fire in turn (one fire per 5 s) | `WaterParticlesEffect.FireOff`, group out |
| 3 | Park at the finish point and get out | land fully inside `l1Finish` ("finishpoint") | `PlayerActive` / `HelicopterActive`, finish-point stay (one report per landing between them) |
| 4 | Pick up the animal | Lower cage: 1.5 s later the robot is set down at `l1RobotOut` | `PlayerActive.RobotActive` (vehicle 2) |
| 5 | Bring the animal to the shelter | robot into `l1Shelter` ("lastfinishpoint"), then Rope: the sack goes to the rope end and 2 s later the task is done | `VehicleActivation.LastTask` (once per stay) |

The instructions are shared with the tanker and read as the tanker's; per-vehicle texts need a
second objective list or texts set by the placer. The helicopter carries `PlayerActive` and
`HelicopterActive`; the landing reports once between them. `HelicopterActive` also releases a
second animal (the level's group entry 0 again) and sets the robot down 1.5 s after landing,
which raises `PlayerActiveIndex` to 1: the level therefore has `playerspawnpoint` entries 0 and 1,
entry 1 with two placements, both at `l1RobotOut`.

Walkthrough: `content/walkthroughs/animals_level01_helicopter.json` (about 30 s of game time). Its
save starts at level 1 so that the win unlocks level 2; in the game the helicopter opens only
once level 1 is won, so its level 1 is a replay.
"""
