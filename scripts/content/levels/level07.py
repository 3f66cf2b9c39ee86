"""Level 7: the bridge and the sawmill against the clock, then the fire station. See SHEET."""
import math
from kit import *
from level import Level
from levels.steps58 import Moves, stranded

ROAD = [0.25, 0.25, 0.25, 1]
TURN = 0.36                         # seconds on Turn right: about 18 degrees of cannon
A = math.radians(18)
# Group 0 at the bridge (WTFP1), groups 1 and 2 at the sawmill (WTFP2); group 2 needs the cannon turned.
GROUPS = [[[90, 2, 80]], [[120, 2, 80]], [[round(120 + 9.5 * math.sin(A), 2), 2, round(70.5 + 9.5 * math.cos(A), 2)]]]
HOVER = [[90, 3, 74], [120, 3, 74], [GROUPS[2][0][0], 3, round(GROUPS[2][0][2] - 6, 2)]]
FINISH = [130, 1, 112]       # the tanker's finish point, before the fire station
HELIPAD = [108, 1, 112]
STRANDED = [120, 0.9, 128]   # the stranded rescuee behind the station yard
ROBOT_OUT = [120, 1, 120]

def build(variant):
    civ = variant.name == "civilians"
    fires = [{"index": g, "FireOnpos": len(fs), "FireOnpositions": [ref(f"l7FireAt{g}_{k}") for k in range(len(fs))]}
             for g, fs in enumerate(GROUPS)]
    record = {
        "LevelObject": ref("level7"),
        "PrimaryPlayer": {"PlayerIndex": 0, "SpawnPoint": ref("l7VehicleSpawn"), "Playersecondspawning": ref("l7VehicleSpawn")},
        "Items": [{"Item": ref("robot"), "SpawnPoint": ref("l7RobotStart")},
                  {"Item": ref("tanker"), "SpawnPoint": ref("l7TankerPark")}],
        "Objectives": [{"FinishPoint": ref("l7Start"), "Instruction": "Walk to your vehicle and get in"},
                       {"Instruction": "Put out the fire at the bridge"},
                       {"Instruction": "Put out the fire at the sawmill"},
                       {"Instruction": "Put out the sawmill's second fire"},
                       {"FinishPoint": ref("l7Rescue"), "Instruction": ("Reach the station yard: park the tanker and pick up the " +
                        ("injured worker" if civ else "stranded fawn") + ", or land the helicopter on the helipad")}],
        "isTimeBased": True, "Minutes": 2, "Seconds": 30, "GiveReward": True,
        "RewardLevels": [{"MinTime": 70, "MaxTime": 100, "RewardInfo": [{"RewardType": "Coins", "RewardAmount": 250}]},
                         {"MinTime": 40, "MaxTime": 69, "RewardInfo": [{"RewardType": "Coins", "RewardAmount": 150}]},
                         {"MinTime": 0, "MaxTime": 39, "RewardInfo": [{"RewardType": "Coins", "RewardAmount": 50}]}],
        "playerspawnpoint": [{"index": 0, "Activepos": 1, "Activepositions": [ref("l7RobotOut")]}],
        "animalsspawnpoint": [{"index": 0, "AnimalActivepos": 1, "AnimalActivepositions": [ref("l7AnimalAt0")]}],
        "firespawnpoint": fires,
        "animallastspawnpoint": [{"index": 0, "Animallastpos": 1, "Animallastposition": ref("l7DropAt"), "Animallastmovepoint": ref("l7DropWalkTo")}],
    }
    placer = {"WTFP1": ref("l7WTFire1"), "WTFP2": ref("l7WTFire2"), "WTFPfinishpoint": ref("l7WTFinish"),
              "HELIfinishpoint": ref("l7Helipad"),
              "HeliAnimalpoints": [ref(f"l7HeliAnimal{k}") for k in range(4)],
              "HeliLastFinishPoint": [ref(f"l7HeliLast{k}") for k in range(5)],
              "WTlastFinishPoint": [ref(f"l7WTLast{k}") for k in range(5)]}
    kids = [point("l7VehicleSpawn", [90, 0.8, 40]), point("l7TankerPark", [78, 0.8, 40]),
            point("l7RobotStart", [100, 1, 32]), walkzone("l7Start", "startpoint", [94, 1, 40]),
            zone("l7WTFire1", "Firepoint", [90, 1, 70]), zone("l7WTFire2", "Firepoint", [120, 1, 70]),
            zone("l7HeliFire0", "Firepoint", [90, 1, 74]), zone("l7HeliFire1", "Firepoint", [121, 1, 74]),
            obj("l7Rescue", "StationYard", children=[
                zone("l7WTFinish", "finishpoint", FINISH), zone("l7Helipad", "finishpoint", HELIPAD),
                obj("l7RescueSpot", "StrandedSpot", pos=STRANDED, comps=[{"type": "MinimapMarker"}],
                    children=[stranded(variant, "l7Stranded")])]),
            point("l7RobotOut", ROBOT_OUT), point("l7AnimalAt0", [60, 0.8, 120]),
            point("l7DropAt", [40, 0.8, 140]), point("l7DropWalkTo", [34, 0.8, 144])]
    kids += [point(f"l7FireAt{g}_{k}", f) for g, fs in enumerate(GROUPS) for k, f in enumerate(fs)]
    # The meadow's rescue points, unused by this level's missions (kept inactive; see the sheet).
    kids += [zone(f"l7HeliAnimal{k}", "animalpickpoint", [50 + 10 * k, 1, 110], active=False) for k in range(4)]
    kids += [zone(f"l7HeliLast{k}", "helilastfinishpoint", [30 + 10 * k, 1, 130], active=False) for k in range(5)]
    kids += [walkzone(f"l7WTLast{k}", "lastfinishpoint", [30 + 10 * k, 1, 140], active=False) for k in range(5)]
    kids += [obj("l7Road", "Road", pos=[90, 0.02, 55], scale=[8, 1, 30], comps=[shape("plane", ROAD)]),
             obj("l7Road2", "Road", pos=[105, 0.02, 66], scale=[38, 1, 8], comps=[shape("plane", ROAD)]),
             obj("l7Road3", "Road", pos=[130, 0.02, 92], scale=[8, 1, 36], comps=[shape("plane", ROAD)]),
             obj("l7Bridge", "Bridge", pos=[90, 0.5, 84], scale=[8, 1, 6], comps=[shape("box", [0.5, 0.35, 0.2, 1])]),
             obj("l7Sawmill", "Sawmill", pos=[121, 2.5, 88], scale=[10, 5, 6], comps=[shape("box", [0.7, 0.5, 0.3, 1])]),
             obj("l7StationHouse", "FireStation", pos=[138, 2.5, 112], scale=[6, 5, 10], comps=[shape("box", RED)])]
    kids += [obj(f"l7Tree{k}", "Tree", pos=p, scale=[2, 6, 2], comps=[shape("cylinder", GRN)])
             for k, p in enumerate([[80, 3, 60], [100, 3, 86], [140, 3, 80], [112, 3, 100], [60, 3, 100]])]
    content = obj("level7", "Level7", active=False, children=kids,
                  comps=[{"type": "ActivePointsLevelSeven", "fields": placer}])
    tanker_walkthrough(variant)
    heli_walkthrough(variant)
    return Level(7, record, content, sheet=CIV_SHEET if civ else SHEET)

def tanker_walkthrough(variant):
    w = Walkthrough(variant, 7, 1, f"{variant.name} level 7 with the tanker, as a player: board, put out the bridge fire, drive "
                    "to the sawmill, put out its fire, turn the cannon right onto its second fire, park at the fire "
                    "station, within the countdown")
    m = Moves(w, 5, variant).board([94, 1, 40])
    w.at(0.3, expect={"#timer.active": True, "#l7WTFire1.active": True, "#l7Helipad.active": False,
                      "#l7HeliAnimal0.active": False, "#l7WTLast0.active": False})
    w.at(3.0, expect={"/Fire.exists": True, "/Fire.position": GROUPS[0][0]})
    m.tanker_fire([90, 0.8, 70]).tanker_fire([120, 0.8, 70]).tanker_fire([120, 0.8, 70], turns=[TURN])
    m.wait(0.2)
    m.tanker_rescue([FINISH[0], 0.8, FINISH[2]], ROBOT_OUT, STRANDED, variant.name == "civilians")
    w.at(m.t, expect={"#l7Stranded.parent": "/Robot/CarryPoint", "#l7Rescue.active": False, "#l7Helipad.active": False})
    w.at(m.t, expectLog=["[info] Reward # 0-> 250 Coins"])
    m.end(7)
    w.write()

def heli_walkthrough(variant):
    w = Walkthrough(variant, 7, 2, f"{variant.name} level 7 with the helicopter, as a player: board, fill at the pool, drop "
                    "water on the bridge fire and the sawmill's two fires, land on the helipad beside the fire "
                    "station, within the countdown")
    m = Moves(w, 5, variant).board([94, 1, 40])
    w.at(0.3, expect={"#timer.active": True, "#l7WTFire1.active": False, "#l7Helipad.active": True,
                      "#l7WTLast0.active": False, "#l7HeliAnimal0.active": False})
    m.heli_fill()
    for g in range(3):
        m.heli_fire([[h[0], h[1] - 1, h[2] + 6] for h in [HOVER[g]]])
    m.heli_to([HELIPAD[0], 0.8, HELIPAD[2]])
    w.at(m.t, expectLog=["[info] Reward # 0-> 250 Coins"])
    m.end(7)
    w.write()

SHEET = """\
## Animals, level 7: the bridge and the sawmill (both vehicles)

Countdown 2:30; reward bands on the percent of time left: 70-100 % 250 coins, 40-69 % 150,
0-39 % 50. Three fire groups, one after another: the bridge (`l7WTFire1`, placer `WTFP1`), then two
at the sawmill (`l7WTFire2`, `WTFP2`): the second of them stands 18 degrees to the right of the
cannon's rest aim, so the tanker turns its cannon right for 0.36 s while spraying (the aim is
reset when a group ends). The helicopter's fire points `l7HeliFire0` and `l7HeliFire1` sit 4
units on from the tanker's (a tanker parked in its own point is not fully inside them). The
placer `ActivePointsLevelSeven` (on `level7`) only hides: with the tanker it hides and unmarks
`HELIfinishpoint` (`l7Helipad`), `HeliAnimalpoints` 0-3 and `HeliLastFinishPoint` 0-4; with the
helicopter it hides `WTFP1`, `WTFP2`, hides and unmarks `WTFPfinishpoint` (`l7WTFinish`) and
`WTlastFinishPoint` 0-4. The last objective's finish point is the station yard `l7Rescue`, a
group holding both vehicles' finish points and the stranded fawn's spot (`l7RescueSpot` with
`l7Stranded`, a copy of the deer template whose collider is on from the start); the objective
flow shows it at the last objective, the placer has hidden the other vehicle's finish point in it.

| # | Objective | Tanker (vehicle 1) | Helicopter (vehicle 2) | Reported by |
|---|---|---|---|---|
| 1 | Walk to your vehicle and get in | robot into `l7Start` | the same | `VehicleActivation`, start-point stay |
| 2 | Put out the fire at the bridge | tanker fully inside `l7WTFire1`, hold Spray | fill at the pool, hover inside `l7HeliFire0` 6 short of the fire, hold Drop water | `WaterParticlesEffect.FireOff` |
| 3 | Put out the fire at the sawmill | tanker fully inside `l7WTFire2`, hold Spray | hover inside `l7HeliFire1` | `WaterParticlesEffect.FireOff` |
| 4 | Put out the sawmill's second fire | stay, hold Spray and Turn right 0.36 s | hover 6 short of it inside `l7HeliFire1` | `WaterParticlesEffect.FireOff` |
| 5 | Reach the station yard | tanker fully inside `l7WTFinish` ("finishpoint": no report; the tanker is lowered and the robot set down at `l7RobotOut`), wait 1.5 s, robot onto `l7Stranded` ("animal") | land fully inside `l7Helipad` ("finishpoint") | tanker: `VehicleActivation`, animal pickup; helicopter: landing |

From level 7 `VehicleActivation` releases no animal group at start, and only a helicopter
landing in a finish point releases one (`HelicopterActive`). With the tanker the spawned-animal
list stays empty: the robot leaving a "playeractive" volume would look up the current animal in
it (an out-of-range error), and a delivery to a last finish point reads it too. So the level has
no "playeractive" volume and the tanker's rescue is the pickup of an animal placed in the level
(the pickup needs no spawned animal); it ends the level. Both vehicles share one objective list,
so the helicopter's matching report is its landing; its cage, rope, pick points and last finish
points would add reports the tanker cannot match. The meadow's `HeliAnimalpoints`
(`l7HeliAnimal0-3`, "animalpickpoint"), `HeliLastFinishPoint` (`l7HeliLast0-4`,
"helilastfinishpoint") and `WTlastFinishPoint` (`l7WTLast0-4`, "lastfinishpoint") are placed
and kept inactive: active, a pick point or last finish point would report on every physics step
the helicopter stands in it. The helicopter's landing releases the group of one (`l7AnimalAt0`)
after the win. Smallest mend: release the first group at start from level 7 on for the
fire-brigade vehicle as well, or make `makeCurrentAnimalReachable` skip an index past the list
(or give each vehicle its own objective list); then the lists above can carry a rescue.

Walkthroughs: `content/walkthroughs/animals_level07_tanker.json`, `animals_level07_helicopter.json`
(about 26 s of game time each).
"""

CIV_SHEET = """\
## Civilians, level 7: the bridge and the sawmill (both vehicles)

The same level as the animals level 7 (see there): countdown, reward bands, fire groups, fire
points, placer and objectives. The stranded rescuee `l7Stranded` is an injured sawmill worker (a copy of a
patient template, tag "patient", collider on): the tanker's robot picks them up, which wins
the level and starts the ambulance cut scene (drive the ambulance into the hospital bay; the
civilians scene waits 6 s before the panel). The helicopter's landing wins as in the animals
level and releases the group of one (`l7AnimalAt0`, a patient here) after the win.

Walkthroughs: `content/walkthroughs/civilians_level07_tanker.json`, `civilians_level07_helicopter.json`.
"""
