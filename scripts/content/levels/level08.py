"""Level 8: the fuel depot, four fire groups around one fire point against the clock. See SHEET."""
import math
from kit import *
from level import Level
from levels.steps58 import Moves, stranded

ROAD = [0.25, 0.25, 0.25, 1]
TANKER = [-100, 0.8, 100]           # inside WTfirepoint
TURN = 0.36                         # seconds on a turn button: about 18 degrees of cannon

def aimed(deg):
    """A fire 9.5 ahead of the cannon, deg degrees to the right of its rest aim."""
    a = math.radians(deg)
    return [round(TANKER[0] + 9.5 * math.sin(a), 2), 2, round(TANKER[2] + 0.5 + 9.5 * math.cos(a), 2)]

# Each group's fires as angles, in the order the jet meets them, and the turns that get there.
ANGLES = [[0], [0, 18], [-18, 18], [0, 18, -18]]
TURNS = [[], [0, TURN], [-TURN, 2 * TURN], [0, TURN, -2 * TURN]]
GROUPS = [[aimed(d) for d in g] for g in ANGLES]
FINISH = [-120, 1, 130]      # the tanker's finish point at the depot gate
HELIPAD = [-80, 1, 130]
STRANDED = [-100, 0.9, 141]  # the stranded rescuee by the gatehouse
ROBOT_OUT = [-100, 1, 133]

def build(variant):
    civ = variant.name == "civilians"
    fires = [{"index": g, "FireOnpos": len(fs), "FireOnpositions": [ref(f"l8FireAt{g}_{k}") for k in range(len(fs))]}
             for g, fs in enumerate(GROUPS)]
    record = {
        "LevelObject": ref("level8"),
        "PrimaryPlayer": {"PlayerIndex": 0, "SpawnPoint": ref("l8VehicleSpawn"), "Playersecondspawning": ref("l8VehicleSpawn")},
        "Items": [{"Item": ref("robot"), "SpawnPoint": ref("l8RobotStart")},
                  {"Item": ref("tanker"), "SpawnPoint": ref("l8TankerPark")}],
        "Objectives": [{"FinishPoint": ref("l8Start"), "Instruction": "Walk to your vehicle and get in"},
                       {"Instruction": "Put out the fire at the first fuel tank"},
                       {"Instruction": "Put out the two fires at the pump house"},
                       {"Instruction": "Put out the two fires at the loading bay"},
                       {"Instruction": "Put out the last three fires of the depot"},
                       {"FinishPoint": ref("l8Rescue"), "Instruction": ("Reach the depot gate: park the tanker and pick up the " +
                        ("injured worker" if civ else "stranded bear cub") + ", or land the helicopter on the helipad")}],
        "isTimeBased": True, "Minutes": 2, "Seconds": 0, "GiveReward": True,
        "RewardLevels": [{"MinTime": 75, "MaxTime": 100, "RewardInfo": [{"RewardType": "Coins", "RewardAmount": 400}]},
                         {"MinTime": 50, "MaxTime": 74, "RewardInfo": [{"RewardType": "Coins", "RewardAmount": 250}]},
                         {"MinTime": 0, "MaxTime": 49, "RewardInfo": [{"RewardType": "Coins", "RewardAmount": 100}]}],
        "playerspawnpoint": [{"index": 0, "Activepos": 1, "Activepositions": [ref("l8RobotOut")]}],
        "animalsspawnpoint": [{"index": 0, "AnimalActivepos": 1, "AnimalActivepositions": [ref("l8AnimalAt0")]}],
        "firespawnpoint": fires,
        "animallastspawnpoint": [{"index": 0, "Animallastpos": 1, "Animallastposition": ref("l8DropAt"), "Animallastmovepoint": ref("l8DropWalkTo")}],
    }
    placer = {"WTfirepoint": ref("l8WTFire"), "WTfinishmainpoint": ref("l8WTFinish"), "Helifinishmainpoint": ref("l8Helipad"),
              "Helianimalpickpoint": [ref(f"l8HeliAnimal{k}") for k in range(7)],
              "WTlastfinishpoint": [ref(f"l8WTLast{k}") for k in range(8)],
              "Helilastfinishpoint": [ref(f"l8HeliLast{k}") for k in range(8)]}
    kids = [point("l8VehicleSpawn", [-100, 0.8, 60]), point("l8TankerPark", [-112, 0.8, 60]),
            point("l8RobotStart", [-90, 1, 52]), walkzone("l8Start", "startpoint", [-96, 1, 60]),
            zone("l8WTFire", "Firepoint", [TANKER[0], 1, TANKER[2]]), zone("l8HeliFire", "Firepoint", [TANKER[0], 1, TANKER[2] + 4]),
            obj("l8Rescue", "DepotGate", children=[
                zone("l8WTFinish", "finishpoint", FINISH), zone("l8Helipad", "finishpoint", HELIPAD),
                obj("l8RescueSpot", "StrandedSpot", pos=STRANDED, comps=[{"type": "MinimapMarker"}],
                    children=[stranded(variant, "l8Stranded", 6)])]),
            obj("l8Gatehouse", "Gatehouse", pos=[-100, 2, 148], scale=[8, 4, 5], comps=[shape("box", [0.6, 0.6, 0.65, 1])]),
            point("l8RobotOut", ROBOT_OUT), point("l8AnimalAt0", [-130, 0.8, 140]),
            point("l8DropAt", [-140, 0.8, 120]), point("l8DropWalkTo", [-145, 0.8, 114])]
    kids += [point(f"l8FireAt{g}_{k}", f) for g, fs in enumerate(GROUPS) for k, f in enumerate(fs)]
    # The depot's rescue points, unused by this level's missions (kept inactive; see the sheet).
    kids += [zone(f"l8HeliAnimal{k}", "animalpickpoint", [-140 + 10 * k, 1, 20], active=False) for k in range(7)]
    kids += [zone(f"l8HeliLast{k}", "helilastfinishpoint", [-145 + 10 * k, 1, 2], active=False) for k in range(8)]
    kids += [walkzone(f"l8WTLast{k}", "lastfinishpoint", [-145 + 10 * k, 1, -10], active=False) for k in range(8)]
    kids += [obj("l8Road", "Road", pos=[-100, 0.02, 80], scale=[8, 1, 40], comps=[shape("plane", ROAD)]),
             obj("l8Road2", "Road", pos=[-100, 0.02, 130], scale=[48, 1, 8], comps=[shape("plane", ROAD)])]
    kids += [obj(f"l8Tank{k}", "FuelTank", pos=p, scale=[5, 6, 5], comps=[shape("cylinder", [0.8, 0.8, 0.75, 1])])
             for k, p in enumerate([[-112, 3, 116], [-100, 3, 118], [-88, 3, 116]])]
    content = obj("level8", "Level8", active=False, children=kids,
                  comps=[{"type": "ActivePointsLevelEight", "fields": placer}])
    tanker_walkthrough(variant)
    heli_walkthrough(variant)
    return Level(8, record, content, sheet=CIV_SHEET if civ else SHEET)

def tanker_walkthrough(variant):
    w = Walkthrough(variant, 8, 1, f"{variant.name} level 8 with the tanker, as a player: board, drive into the depot's fire "
                    "point and put out the four fire groups from there, turning the cannon right and left onto each "
                    "fire, then park at the depot gate and pick up the one left there, within the countdown")
    m = Moves(w, 6, variant).board([-96, 1, 60])
    w.at(0.3, expect={"#timer.active": True, "#l8WTFire.active": True, "#l8Helipad.active": False,
                      "#l8HeliAnimal0.active": False, "#l8WTLast0.active": False})
    for g in range(4):
        m.tanker_fire(TANKER, fires=len(GROUPS[g]), turns=TURNS[g])
    m.wait(0.2)
    m.tanker_rescue([FINISH[0], 0.8, FINISH[2]], ROBOT_OUT, STRANDED, variant.name == "civilians")
    w.at(m.t, expect={"#l8Stranded.parent": "/Robot/CarryPoint", "#l8Rescue.active": False, "#l8Helipad.active": False})
    w.at(m.t, expectLog=["[info] Reward # 0-> 250 Coins"])
    m.end(8)
    w.write()

def heli_walkthrough(variant):
    w = Walkthrough(variant, 8, 2, f"{variant.name} level 8 with the helicopter, as a player: board, fill at the pool, hover "
                    "inside the depot's fire point and drop water on each of the eight fires of the four groups in "
                    "turn, land on the helipad, within the countdown")
    m = Moves(w, 6, variant).board([-96, 1, 60])
    w.at(0.3, expect={"#timer.active": True, "#l8WTFire.active": False, "#l8HeliFire.active": True,
                      "#l8Helipad.active": True, "#l8WTLast0.active": False})
    m.heli_fill()
    for g in range(4):
        m.heli_fire(GROUPS[g])
    m.heli_to([HELIPAD[0], 0.8, HELIPAD[2]])
    w.at(m.t, expectLog=["[info] Reward # 0-> 250 Coins"])
    m.end(8)
    w.write()

SHEET = """\
## Animals, level 8: the fuel depot (both vehicles)

Countdown 2:00; reward bands on the percent of time left: 75-100 % 400 coins, 50-74 % 250,
0-49 % 100. Four fire groups (1, 2, 2 and 3 fires) burn one after another around one fire point,
`l8WTFire` (placer `WTfirepoint`): the tanker stays there and turns its cannon onto each fire
(Turn right or Turn left while holding Spray, 0.36 s per 18 degrees; the aim goes back to rest
when a group ends): group 0 straight ahead; group 1 straight, then 18 degrees right; group 2
18 degrees left, then 36 degrees right; group 3 straight, 18 right, then 36 left. The helicopter
hovers 6 short of each fire inside `l8HeliFire`. The placer `ActivePointsLevelEight` (on `level8`)
only hides: with the tanker `Helifinishmainpoint` (`l8Helipad`), `Helianimalpickpoint` 0-6 and
`Helilastfinishpoint` 0-7 (each hidden and unmarked); with the helicopter `WTfirepoint`, then
`WTfinishmainpoint` (`l8WTFinish`) and `WTlastfinishpoint` 0-7 (hidden and unmarked). The last
objective's finish point is the depot gate `l8Rescue`, a group holding both vehicles' finish
points and the stranded bear cub's spot (`l8RescueSpot` with `l8Stranded`, a copy of the bear
template with its collider on), as in level 7.

| # | Objective | Tanker (vehicle 1) | Helicopter (vehicle 2) | Reported by |
|---|---|---|---|---|
| 1 | Walk to your vehicle and get in | robot into `l8Start` | the same | `VehicleActivation`, start-point stay |
| 2 | The first fuel tank | tanker fully inside `l8WTFire`, hold Spray | fill at the pool, hover 6 short of the fire inside `l8HeliFire`, hold Drop water | `WaterParticlesEffect.FireOff` |
| 3 | The pump house (two fires) | hold Spray; Turn right 0.36 s after the first | hover at each fire in turn | `WaterParticlesEffect.FireOff` |
| 4 | The loading bay (two fires) | Turn left 0.36 s, then Turn right 0.72 s | the same | `WaterParticlesEffect.FireOff` |
| 5 | The last three fires | straight, Turn right 0.36 s, Turn left 0.72 s | the same | `WaterParticlesEffect.FireOff` |
| 6 | Reach the depot gate | tanker fully inside `l8WTFinish` ("finishpoint": the tanker is lowered, the robot set down at `l8RobotOut`), wait 1.5 s, robot onto `l8Stranded` ("animal") | land fully inside `l8Helipad` ("finishpoint") | tanker: `VehicleActivation`, animal pickup; helicopter: landing |

As in level 7, no animal is released at start, so the tanker's rescue is the pickup of the
animal placed in the level and the helicopter's is its landing (see the level 7 sheet for the
fault and the mend). The depot's `Helianimalpickpoint` (`l8HeliAnimal0-6`), `WTlastfinishpoint` (`l8WTLast0-7`)
and `Helilastfinishpoint` (`l8HeliLast0-7`) are placed and kept inactive.

Walkthroughs: `content/walkthroughs/animals_level08_tanker.json`, `animals_level08_helicopter.json`
(about 53 s of game time each; the countdown leaves 50-74 %, so the log rates 250 coins).
"""

CIV_SHEET = """\
## Civilians, level 8: the fuel depot (both vehicles)

The same level as the animals level 8 (see there): countdown, reward bands, fire groups, fire
points, placer and objectives. The stranded rescuee `l8Stranded` is an injured depot worker (a copy of a
patient template, tag "patient", collider on): the tanker's robot picks them up, which wins
the level and starts the ambulance cut scene (drive the ambulance into the hospital bay; the
civilians scene waits 6 s before the panel). The helicopter's landing wins as in the animals
level and releases the group of one (`l8AnimalAt0`, a patient here) after the win.

Walkthroughs: `content/walkthroughs/civilians_level08_tanker.json`, `civilians_level08_helicopter.json`.
"""
