"""Level 6: three village fire groups, then a fire on the hill that only the helicopter reaches;
an animal to the shelter (animals variant) or a hurt farmer to reach (civilians). See SHEET, CIV_SHEET."""
from kit import *
from level import Level
from levels.steps58 import Moves

ROAD = [0.25, 0.25, 0.25, 1]
# Fire groups 0 to 2 in the village (the tanker's fire points WTFP 0-2), group 3 on the hill.
GROUPS = [[[-20, 2, -35]], [[10, 2, -35], [10, 2, -31]], [[40, 2, -35]], [[0, 12, 40]]]
WT_ZONE = [[-20, 1, -45], [10, 1, -45], [40, 1, -45]]
HELI_ZONE = [[-20, 1, -41], [10, 1, -41], [40, 1, -41], [0, 11, 34]]
HELI_PLACE = [0, 6, 0]  # the scene's heliposition: where the tanker's Helicopter button puts it

PATIENT_AT = [46, 0.9, 24]

def build(variant):
    civ = variant.name == "civilians"
    fires = [{"index": g, "FireOnpos": len(fs), "FireOnpositions": [ref(f"l6FireAt{g}_{k}") for k in range(len(fs))]}
             for g, fs in enumerate(GROUPS)]
    record = {
        "LevelObject": ref("level6"),
        "PrimaryPlayer": {"PlayerIndex": 0, "SpawnPoint": ref("l6VehicleSpawn"), "Playersecondspawning": ref("l6VehicleSpawn")},
        "Items": [{"Item": ref("robot"), "SpawnPoint": ref("l6RobotStart")},
                  {"Item": ref("tanker"), "SpawnPoint": ref("l6TankerPark")}],
        "Objectives": [{"FinishPoint": ref("l6Start"), "Instruction": "Walk to your vehicle and get in"},
                       {"Instruction": "Put out the fire at the village gate"},
                       {"Instruction": "Put out the two fires in the village street"},
                       {"Instruction": "Put out the fire at the barn"},
                       {"Instruction": "Take the helicopter and put out the fire on the hill"},
                       {"FinishPoint": ref("l6Finish"), "Instruction": "Land at the finish point"}] +
                      ([{"Instruction": "Lower the cage: the robot helps the hurt farmer"}] if civ else
                       [{"Instruction": "Lower the cage for the robot"},
                        {"FinishPoint": ref("l6Shelter"), "Instruction": "Walk to the shelter and hand the animal to the rope"}]),
        "isTimeBased": True, "Minutes": 3, "Seconds": 0, "GiveReward": True,
        "RewardLevels": [{"MinTime": 67, "MaxTime": 100, "RewardInfo": [{"RewardType": "Coins", "RewardAmount": 300}]},
                         {"MinTime": 34, "MaxTime": 66, "RewardInfo": [{"RewardType": "Coins", "RewardAmount": 200}]},
                         {"MinTime": 0, "MaxTime": 33, "RewardInfo": [{"RewardType": "Coins", "RewardAmount": 100}]}],
        "playerspawnpoint": [{"index": 0, "Activepos": 1, "Activepositions": [ref("l6RobotOut")]},
                             {"index": 1, "Activepos": 2, "Activepositions": [ref("l6RobotOut"), ref("l6RobotOut2")]}],
        "animalsspawnpoint": [{"index": 0, "AnimalActivepos": 1, "AnimalActivepositions": [ref("l6PatientAt0" if civ else "l6AnimalAt0")]}],
        "firespawnpoint": fires,
        "animallastspawnpoint": [{"index": 0, "Animallastpos": 1, "Animallastposition": ref("l6DropAt"), "Animallastmovepoint": ref("l6DropWalkTo")}],
    }
    kids = [point("l6VehicleSpawn", [-20, 0.8, -60]), point("l6TankerPark", [-32, 0.8, -60]),
            point("l6RobotStart", [-10, 1, -68]), walkzone("l6Start", "startpoint", [-16, 1, -60]),
            zone("l6Finish", "finishpoint", [30, 1, 10]),
            point("l6RobotOut", [42, 1, 10]), point("l6RobotOut2", [40, 1, 16]),
            point("l6DropAt", [78, 0.8, 26]), point("l6DropWalkTo", [86, 0.8, 30])]
    if civ:
        kids += [point("l6PatientAt0", PATIENT_AT),
                 obj("l6Tractor", "Tractor", pos=[50, 1, 27], euler=[0, 20, 30], scale=[2, 2, 3], comps=[shape("box", [0.2, 0.5, 0.2, 1])])]
    else:
        kids += [point("l6AnimalAt0", [55, 0.8, 40]), walkzone("l6Shelter", "lastfinishpoint", [70, 1, 20]),
                 obj("l6Fence", "Shelter", pos=[74, 1, 16], scale=[1, 2, 8], comps=[shape("box", [0.6, 0.4, 0.2, 1])])]
    kids += [point(f"l6FireAt{g}_{k}", f) for g, fs in enumerate(GROUPS) for k, f in enumerate(fs)]
    kids += [zone(f"l6WTFire{g}", "Firepoint", p) for g, p in enumerate(WT_ZONE)]
    kids += [zone(f"l6HeliFire{g}", "Firepoint", p) for g, p in enumerate(HELI_ZONE)]
    kids += [obj("l6Hill", "Hill", pos=[0, 5.5, 40], scale=[16, 11, 16], comps=[shape("box", [0.45, 0.35, 0.2, 1])]),
             obj("l6Road", "Road", pos=[-20, 0.02, -52], scale=[8, 1, 20], comps=[shape("plane", ROAD)]),
             obj("l6Street", "Street", pos=[10, 0.02, -45], scale=[76, 1, 8], comps=[shape("plane", ROAD)])]
    kids += [obj(f"l6House{k}", "House", pos=p, scale=[6, 4, 6], comps=[shape("box", [0.8, 0.7, 0.5, 1])])
             for k, p in enumerate([[-30, 2, -28], [22, 2, -28], [52, 2, -28]])]
    content = obj("level6", "Level6", active=False, children=kids,
                  comps=[{"type": "ActivePointsLevelSix", "fields": {"WTFP": [ref(f"l6WTFire{g}") for g in range(3)]}}])
    tanker_walkthrough(variant)
    heli_walkthrough(variant)
    return Level(6, record, content, sheet=CIV_SHEET if civ else SHEET, guide=([-20, 0.05, -52], [1, 1, 16]))

def ground(p): return [p[0], 0.8, p[2]]

def finish(m, w, civ):
    m.heli_land([30, 0.8, 10]).heli_cage([40, 1, 16])
    if not civ: m.heli_rope([70, 1, 20], [60, 1, 10])
    w.at(m.t, expectLog=["[info] Reward # 0-> 300 Coins"])
    m.end(6)

def tanker_walkthrough(variant):
    civ = variant.name == "civilians"
    w = Walkthrough(variant, 6, 1, f"{variant.name} level 6 with the tanker, as a player: board, put out the three village "
                    "fire groups from the tanker's fire points, take the helicopter by its button, fill at the pool, put "
                    "out the fire on the hill, land at the finish point, lower the cage" +
                    (": the robot is set down by the hurt farmer" if civ else ", hand the animal to the rope at the shelter") +
                    ", within the countdown")
    m = Moves(w, 7 if civ else 8, variant).board([-16, 1, -60])
    w.at(0.3, expect={"#timer.active": True, "#l6WTFire0.active": True, "#tanker.position": [-20, 0.8, -60]})
    for g in range(3):
        m.tanker_fire(ground(WT_ZONE[g]), fires=len(GROUPS[g]))
    w.at(m.t, expect={"#heliBtn.active": True, "#heliTxt.active": True})
    w.at(m.t + 0.1, click="#heliBtn")
    w.at(m.t + 0.3, expect={"session.CurrentPlayer": 2, "#heli.active": True, "#heli.position": HELI_PLACE,
                            "#heliControls.active": True, "#heliBtn.active": False})
    m.wait(0.5).heli_fill().heli_fire(GROUPS[3])
    finish(m, w, variant.name == "civilians")
    w.write()

def heli_walkthrough(variant):
    civ = variant.name == "civilians"
    w = Walkthrough(variant, 6, 2, f"{variant.name} level 6 with the helicopter, as a player: board, fill at the pool, drop "
                    "water on the four fire groups, the last on the hill, land at the finish point, lower the cage" +
                    (": the robot is set down by the hurt farmer" if civ else ", hand the animal to the rope at the shelter") +
                    ", within the countdown")
    m = Moves(w, 7 if civ else 8, variant).board([-16, 1, -60])
    w.at(0.3, expect={"#timer.active": True, "#l6WTFire0.active": False, "#l6HeliFire0.active": True,
                      "#tanker.position": [-32, 0.8, -60]})
    m.heli_fill()
    for g in range(4):
        m.heli_fire(GROUPS[g])
    finish(m, w, variant.name == "civilians")
    w.write()

SHEET = """\
## Animals, level 6: the village and the hill (both vehicles)

Countdown 3:00 (`isTimeBased`); reward bands on the percent of time left: 67-100 % 300 coins,
34-66 % 200, 0-33 % 100. Four fire groups: the village gate, the street (two fires in a row), the
barn, and the hill. The placer `ActivePointsLevelSix` (on `level6`) does nothing with the tanker
and hides `WTFP` 0-2 (`l6WTFire0` to `l6WTFire2`, the tanker's fire points of groups 0 to 2) with
the helicopter. The helicopter's fire points `l6HeliFire0` to `l6HeliFire3` sit 6 units short of
their fires; the hill's (`l6HeliFire3`, 11 up) is out of the tanker's reach. When the tanker puts
out its third group (`FireActiveIndex` 3 on level 6), `WaterParticlesEffect` shows the Helicopter
button (`heliBtn`) and its text: the tanker player takes the helicopter there (`PlayerActive`
`OnTransform2Helibtn`, the helicopter appears at `heliPlace`, [0, 6, 0]) and plays on as vehicle 2.

| # | Objective | Tanker (vehicle 1, then 2) | Helicopter (vehicle 2) | Reported by |
|---|---|---|---|---|
| 1 | Walk to your vehicle and get in | robot into `l6Start` | the same | `VehicleActivation`, start-point stay |
| 2-4 | The village fire groups | tanker fully inside `l6WTFire`g, hold Spray (the street's two fires stand in a row in the jet) | fill at the pool, hover inside `l6HeliFire`g 6 short of each fire, hold Drop water | `WaterParticlesEffect.FireOff` |
| 5 | Take the helicopter and put out the fire on the hill | Helicopter button, fill at the pool, hover inside `l6HeliFire3`, Drop water | hover inside `l6HeliFire3`, Drop water | `WaterParticlesEffect.FireOff` |
| 6 | Land at the finish point | land fully inside `l6Finish` ("finishpoint", this objective's finish point) | the same | `PlayerActive`/`HelicopterActive` landing |
| 7 | Lower the cage for the robot | Lower cage: the robot is set down at `l6RobotOut2` 1.5 s later | the same | `PlayerActive.RobotActive` |
| 8 | Walk to the shelter and hand the animal to the rope | robot into `l6Shelter` ("lastfinishpoint", this objective's finish point), Rope; 2 s later | the same | `VehicleActivation.LastTask` |

The tanker without the switch cannot finish: the hill group is out of its cannon's reach, and
level 6 has no tanker finish point. The tanker stays where it stopped, inside `l6WTFire2`.

Walkthroughs: `content/walkthroughs/animals_level06_tanker.json`, `animals_level06_helicopter.json`
(about 40 s of game time each; the countdown leaves over 67 %, so the log rates 300 coins).
"""

CIV_SHEET = """\
## Civilians, level 6: the village and the hill (both vehicles)

The countdown (3:00), reward bands, fire groups, fire points, placer and the tanker's switch to
the helicopter are those of the animals level 6 (see there). A farmer lies hurt by his overturned
tractor below the hill (`l6PatientAt0`, tag "patient"). Seven objectives: the helicopter's robot
does not pick patients up (only the tanker's robot does, and the tanker player flies the
helicopter by then), so the mission ends with the robot set down by the farmer.

| # | Objective | Tanker (vehicle 1, then 2) | Helicopter (vehicle 2) | Reported by |
|---|---|---|---|---|
| 1 | Walk to your vehicle and get in | robot into `l6Start` | the same | `VehicleActivation`, start-point stay |
| 2-4 | The village fire groups | as in the animals level | as in the animals level | `WaterParticlesEffect.FireOff` |
| 5 | Take the helicopter and put out the fire on the hill | Helicopter button, fill, `l6HeliFire3` | `l6HeliFire3` | `WaterParticlesEffect.FireOff` |
| 6 | Land at the finish point | land fully inside `l6Finish` | the same | landing |
| 7 | Lower the cage: the robot helps the hurt farmer | Lower cage: the robot is set down at `l6RobotOut2`, beside the farmer | the same | `PlayerActive.RobotActive` |

Walkthroughs: `content/walkthroughs/civilians_level06_tanker.json`, `civilians_level06_helicopter.json`.
"""
