"""Level 4: a tighter countdown; at the one fire point a second, bigger wave flares up after the first."""
from kit import *
from level import Level
from levels import lv24

MINUTES, SECONDS = 2, 0
START = [-16, 1, 50]
ZONE = [-40, 1, 90]
GROUPS = [[0, 3, -3], [0, 3, 6, -3]]
WT_FINISH, HELI_FINISH = [-80, 1, 110], [-80, 1, 130]
ROBOT_OUT = [-92, 1, 120]
WALK_TO = [-100, 1, 110]
ANIMAL = [-110, 0.8, 100]
WT_SHELTER, HELI_ROPE = [-120, 1, 130], [-100, 1, 140]
BANDS = [(0, 39, 30), (40, 69, 60), (70, 100, 120)]
INSTRUCTIONS = ["Walk to your vehicle and get in", "Put out the three fires at the farm",
                "The fire flares up again: put out all four", "Stop at your finish point",
                "Get the animal: pick it up, or lower the cage", "Bring the animal to safety"]

# Civilians: the patient's pickup (tanker) or the cage (helicopter) ends the level.
CIV_INSTRUCTIONS = INSTRUCTIONS[:4] + ["Help the injured farmer: pick them up, or lower the cage"]
CIV_PATIENT = [-110, 0.9, 100]


def build(variant):
    civ = variant.name == "civilians"
    rescuee = CIV_PATIENT if civ else ANIMAL
    fire_groups, fire_points = lv24.fire_groups("l4FireAt", [ZONE] * len(GROUPS), GROUPS)
    # The fire point is the finish point of both waves: hidden when the first is out, shown again at once.
    finish_points = [ref("l4Start"), ref("l4Fire"), ref("l4Fire"), None, None, None]
    if civ: finish_points = finish_points[:4] + [ref("l4PatientMark")]
    record = lv24.record(4, civ, finish_points, CIV_INSTRUCTIONS if civ else INSTRUCTIONS, fire_groups, (MINUTES, SECONDS), BANDS)
    road = lambda i, pos, scale: obj(i, "Road", pos=pos, scale=scale, comps=[shape("plane", [0.25, 0.25, 0.25, 1])])
    tree = lambda i, pos: obj(i, "Tree", pos=pos, scale=[2, 6, 2], comps=[shape("cylinder", GRN)])
    content = obj("level4", "Level4", active=False, children=[
        obj("l4Points", "MissionPoints", comps=[{"type": "ActivePointsLevelFour", "fields": {
            "WTFirePoint": ref("l4Fire"), "WTfinishpoint": ref("l4WTFinish"), "Helifinishpoint": ref("l4HeliFinish"),
            "WTfinalfinishpoint": ref("l4WTShelter"), "Helifinalfinishpoint": ref("l4HeliRope")}}]),
        point("l4TankerPark", [-20, 0.8, 50]), point("l4HeliPark", [-20, 0.8, 50]),
        point("l4TankerIdle", [-6, 0.8, 50]), point("l4RobotStart", [-10, 1, 40]),
        point("l4RobotOut", ROBOT_OUT), point("l4AnimalAt0", rescuee),
        walkzone("l4Start", "startpoint", START),
        zone("l4Fire", "Firepoint", ZONE),
        *fire_points,
        zone("l4WTFinish", "finishpoint", WT_FINISH), zone("l4HeliFinish", "finishpoint", HELI_FINISH),
        walkzone("l4PlayerOut", "playeractive", ROBOT_OUT),
        *drop_points(civ),
        road("l4Road0", [-30, 0.02, 70], [6, 1, 40]), road("l4Road1", [-60, 0.02, 110], [40, 1, 6]),
        obj("l4Farm", "Farmhouse", pos=[-40, 2, 108], scale=[10, 4, 4], comps=[shape("box", [0.7, 0.6, 0.4, 1])]),
        tree("l4Tree0", [-50, 3, 70]), tree("l4Tree1", [-25, 3, 120]), tree("l4Tree2", [-100, 3, 90]),
        tree("l4Tree3", [-135, 3, 110])])
    walkthroughs(variant, len(record["Objectives"]), civ)
    return Level(4, record, content, sheet=CIV_SHEET if civ else SHEET, parking=("l4TankerPark", "l4HeliPark"),
                 guide=([-30, 0.05, 70], [2, 1, 30]))


def drop_points(civ):
    """The shelter and the rope point for animals; for civilians, whom the ambulance takes, the
    placer's two points are first-aid signposts (map markers, no volume)."""
    ids = [("l4WTShelter", WT_SHELTER), ("l4HeliRope", HELI_ROPE)]
    if civ:
        post = lambda i, pos: obj(i, "AidPost", pos=[pos[0], 1.5, pos[2]], scale=[0.4, 3, 0.4],
                                  comps=[{"type": "MinimapMarker"}, shape("cylinder", WHITE)])
        return [post(i, pos) for i, pos in ids] + [
            obj("l4PatientMark", "InjuredFarmer", pos=[CIV_PATIENT[0], 0.05, CIV_PATIENT[2]], scale=[4, 1, 4],
                comps=[shape("plane", [1, 0.2, 0.2, 0.5])])]
    return [walkzone(i, "lastfinishpoint", pos) for i, pos in ids] + [
        point("l4DropAt", [-128, 0.8, 130]), point("l4DropWalkTo", [-134, 0.8, 130]),
        obj("l4Fence", "Shelter", pos=[-124, 1, 134], scale=[8, 2, 1], comps=[shape("box", [0.6, 0.4, 0.2, 1])])]


def reward_check(w, t, win_at):
    # The countdown ticks at the start and once a second; the band comes from the whole percent left.
    total = MINUTES * 60 + SECONDS
    p = int((total - 1 - int(win_at)) / total * 100)
    amount = next(n for lo, hi, n in BANDS if lo <= p <= hi)
    w.at(t, expectLog=[f"[info] Reward # 0-> {amount} Coins"])


def walkthroughs(variant, n, civ):
    rescuee = ("pick up the injured farmer and drive the ambulance of the cut scene to the hospital while the win "
               "plays out") if civ else "pick up the animal and bring it to the shelter"
    w = Walkthrough(variant, 4, 1, f"{variant.name} level 4 with the tanker against a tighter countdown, as a "
                    "player: board, put out the three fires at the farm, stay at the fire point for the second "
                    f"wave of four, park at the tanker's finish point, get out, {rescuee}")
    w.at(0.2, expect={"session.Objectives": n, "#timer.active": True, "#timerText/TextLabel.text": "01:59",
                      "#l4Fire.active": True, "#l4WTFinish.active": True, "#l4HeliFinish.active": False,
                      "#l4WTShelter.active": True, "#l4HeliRope.active": False})
    t = lv24.board(w, 0.5, START, n)
    t = lv24.tanker_group(w, t, ZONE, GROUPS[0], n - 2, stays=True)
    w.at(t, expect={"#l4Fire.active": True, "session.Countfire": len(GROUPS[1]), "/Fire.exists": True})
    t = lv24.tanker_group(w, t + 0.3, ZONE, GROUPS[1], n - 3)
    w.at(t, expect={"#l4Fire.active": False})
    t = lv24.tanker_park(w, t, WT_FINISH, ROBOT_OUT, WALK_TO, n - 4)
    if civ:
        t = lv24.tanker_patient(w, t + 0.3, CIV_PATIENT)
    else:
        t = lv24.tanker_animal(w, t + 0.3, [ANIMAL[0], 1, ANIMAL[2]], WT_SHELTER, n - 5) + 0.1
    reward_check(w, t, t - 0.1)
    lv24.finish(w, t, 4, variant.win_delay)
    w.write()

    rescuee = "" if civ else ", walk the robot to the rope point and hand the sack to the rope"
    w = Walkthrough(variant, 4, 2, f"{variant.name} level 4 with the helicopter against a tighter countdown, as a "
                    "player: board, fill the container at the pool, drop water on the farm's three fires and then on "
                    f"the second wave of four, land at the helicopter's finish point, lower the cage{rescuee}")
    w.at(0.2, expect={"session.Objectives": n, "#timer.active": True, "#l4Fire.active": False,
                      "#l4WTFinish.active": False, "#l4HeliFinish.active": True, "#l4HeliRope.active": True,
                      "#l4WTShelter.active": False, "#heli.position": [-20, 0.8, 50], "#tanker.position": [-6, 0.8, 50]})
    t = lv24.board(w, 0.5, START, n)
    t = lv24.heli_fill(w, t)
    t = lv24.heli_group(w, t, ZONE, GROUPS[0], n - 2, stays=True)
    w.at(t, expect={"#l4Fire.active": True, "session.Countfire": len(GROUPS[1])})
    t = lv24.heli_group(w, t + 0.3, ZONE, GROUPS[1], n - 3)
    t = lv24.heli_land(w, t, HELI_FINISH, ROBOT_OUT, n - 4)
    if not civ: t = lv24.heli_rope(w, t, HELI_ROPE)
    reward_check(w, t, t - 0.5)
    lv24.finish(w, t, 4, variant.win_delay)
    w.write()


CIV_SHEET = """\
## Civilians, level 4, tanker (vehicle 1)

The animals level's countdown (2:00), reward bands and two waves at the one fire point, with an
injured farmer (a patient) at `l4AnimalAt0`, marked by `l4PatientMark`. The placer's two final
points are first-aid signposts here (`AidPost`, map markers without a volume).

| # | Objective (instruction) | Where / what the player does | Reported by |
|---|---|---|---|
| 1 | Walk to your vehicle and get in | robot into `l4Start` | `VehicleActivation`, start-point stay |
| 2-3 | the two waves | tanker inside `l4Fire`, Spray and the cannon for each wave | `WaterParticlesEffect.FireOff`, one per group |
| 4 | Stop at your finish point | tanker fully inside `l4WTFinish`, wait 1.5 s, walk out of `l4PlayerOut` | `VehicleActivation`, playeractive exit |
| 5 | Help the injured farmer: pick them up, or lower the cage | robot onto the patient: the ambulance cut scene, driven into the hospital bay while the win waits 6 s | `VehicleActivation`, patient pickup |

Walkthrough: `content/walkthroughs/civilians_level04_tanker.json` (about 59 s of game time).

## Civilians, level 4, helicopter (vehicle 2)

The same five objectives; the mission ends when the cage sets the crew down beside the patient.

| # | Objective | Where / what the player does | Reported by |
|---|---|---|---|
| 1 | Walk to your vehicle and get in | robot into `l4Start` | `VehicleActivation`, start-point stay |
| 2-3 | the two waves | Container down over the pool, Drop water at `l4Fire` for each wave | `WaterParticlesEffect.FireOff`, one per group |
| 4 | Stop at your finish point | land fully inside `l4HeliFinish` | `PlayerActive` / `HelicopterActive`, one landing report |
| 5 | Help the injured farmer: pick them up, or lower the cage | Lower cage: the robot is set down at `l4RobotOut` | `PlayerActive.RobotActive` (vehicle 2) |

Walkthrough: `content/walkthroughs/civilians_level04_helicopter.json` (about 56 s of game time).
"""

SHEET = """\
## Animals, level 4, tanker (vehicle 1)

Countdown 2:00; reward bands: 0-39 % of the time left 30 coins, 40-69 % 60 coins, 70-100 % 120
coins (the walkthroughs win with about 55 % left). One fire point, two waves: group 0 (three
fires) and, as soon as it is out, group 1 (four fires) at the same fire point. `l4Fire` is the finish
point of both fire objectives, so the controller hides it and shows it again at once: the vehicle
stays and sprays the second wave, and is free when that is out. `ActivePointsLevelFour` shows the
tanker's fire point, finish point `l4WTFinish` and shelter `l4WTShelter`, and hides and unmarks the
helicopter's.

| # | Objective (instruction) | Where / what the player does | Reported by |
|---|---|---|---|
| 1 | Walk to your vehicle and get in | robot into `l4Start` | `VehicleActivation`, start-point stay |
| 2 | Put out the three fires at the farm | tanker fully inside `l4Fire`, hold Spray: the middle fire, Turn right 0.36 s, then Turn left 0.72 s | `WaterParticlesEffect.FireOff`, group 0 out |
| 3 | The fire flares up again: put out all four | stay; hold Spray again (the cannon is back straight): the middle fire, Turn right 0.36 s (3 units right), 0.28 s more (6 units right, 32 degrees), then Turn left 1 s (3 units left) | `FireOff`, group 1 out |
| 4 | Stop at your finish point | tanker fully inside `l4WTFinish`, wait 1.5 s, walk out of `l4PlayerOut` | `VehicleActivation`, playeractive exit |
| 5 | Get the animal: pick it up, or lower the cage | robot onto the animal at `l4AnimalAt0` | `VehicleActivation`, animal pickup |
| 6 | Bring the animal to safety | robot into `l4WTShelter` ("lastfinishpoint") | `VehicleActivation`, delivery |

Walkthrough: `content/walkthroughs/animals_level04_tanker.json` (about 56 s of game time).

## Animals, level 4, helicopter (vehicle 2)

The same six objectives and countdown. The placer hides the fire point at the start (the controller
shows it in its turn), shows `l4HeliFinish` and the rope point `l4HeliRope`.

| # | Objective | Where / what the player does | Reported by |
|---|---|---|---|
| 1 | Walk to your vehicle and get in | robot into `l4Start` | `VehicleActivation`, start-point stay |
| 2-3 | the two waves | Container down over the pool, then hover at `l4Fire` with the jet on each fire in turn, holding Drop water; press it again for the second wave | `WaterParticlesEffect.FireOff`, one per group |
| 4 | Stop at your finish point | land fully inside `l4HeliFinish` | `PlayerActive` / `HelicopterActive`, one landing report |
| 5 | Get the animal: pick it up, or lower the cage | Lower cage: the robot is set down at `l4RobotOut` | `PlayerActive.RobotActive` (vehicle 2) |
| 6 | Bring the animal to safety | robot into `l4HeliRope` ("lastfinishpoint"), then Rope | `VehicleActivation.LastTask` |

The tanker stands at `l4TankerIdle`. Walkthrough: `content/walkthroughs/animals_level04_helicopter.json`
(about 56 s of game time).

### Findings from levels 2 to 4

- A vehicle inside a "Firepoint" volume is stopped on every physics step (the tanker's engine
  and controls off, the helicopter's flight controls hidden), so it can leave only once the volume
  is hidden. Levels 2 to 4 make every fire point the finish point of its fire objective, so the
  controller hides it when the group is out; a fire point not on the objective list would hold the
  vehicle for good.
- After its finish-point landing the helicopter is frozen (all constraints) and only the cage
  route of `AnimalInside` frees it; the rope report (`LastTask`) comes once per level. A helicopter
  mission therefore ends in exactly three reports (landing, cage, rope), and the tanker's, sharing
  the objective list, in three too: one animal per level. More animals for the tanker need the
  helicopter to make more reports elsewhere.
- The delivery sets the animal down at `animallastspawnpoint[0]` whichever shelter it was brought
  to, so level 3's two shelters stand side by side with the drop point outside both.
- `GameManager.animalrope` and `waterfillcounter` outlive a level: after a helicopter level won
  with the rope, the next helicopter level (by Next level) reports its rope objective 2 s after
  the robot walks into the rope point, without Rope being tapped (measured on level 3 started
  with `animalrope` set). Smallest mend: `VehicleActivation.start` clears both, as it resets
  the other counters.
- The vehicles' `CarController` drive from the "Vertical" and "Horizontal" axes, which the
  robot's walking reads too, and their engines run from the start: a robot walked to the start
  point on the stick drives the parked tanker off as well (measured in level 2: 14 units in
  1.9 s, into the first fire point, which then holds it). The walkthroughs therefore set the robot
  into the start point and use the throttle only once it is aboard. Mend (scene-wide): the
  vehicles' own axes fed by their pads, or engines off until the boarding.
- Civilians: the tanker's patient pickup hides the robot for the cut scene, so it is the tanker's
  last report; the helicopter's mission is given the same count by ending at the cage (no rope).
- In the helicopter's levels 2 and up the boarding shows `VehicleActivation.p2`'s controls and
  camera, which are the tanker's (`tankerDrive`, `vaPadkit`, `driveCam`), and the minimap follows
  the tanker; `heliCam` comes up only after Container down and `heliControls` only after
  Container up, and the helicopter carries no `HelicopterMove`. The walkthroughs fly it by setting
  its position. Mend as for level 1's finding: `VehicleActivation` takes its vehicle from
  `Players[CurrentPlayer - 1]`; the helicopter gets `HelicopterMove` (scene-wide, scene.py).
"""
