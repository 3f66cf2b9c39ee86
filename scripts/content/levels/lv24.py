"""Walkthrough moves shared by levels 2 to 4: boarding, fire groups, the pool, landing, hand-overs.

Each move takes the walkthrough and the time it starts at, and returns the time it ends at.
Fires stand 10 units ahead (+z) of their zone's centre, at x offsets such as 0, 3, -3 or 6: the
jet meets the middle one at rest, the others after a turn of the cannon about its rotor, 9.5
units behind the fires (1 degree per frame: 18 degrees for 3 units take 0.36 s)."""
import hashlib
import math

from kit import *

FIRE_AHEAD = 10
ROTOR_TO_FIRE = 9.5
HELI_BACK = 6     # the helicopter's jet hangs 6 units ahead of it, 1 below
PER_FIRE = 5.6    # one fire per 5 s of jet contact, and a margin


def fires(prefix, centre, offsets):
    """The fire points of a group ahead of the zone at centre: (ids, point objects)."""
    ids = [f"{prefix}{k}" for k in range(len(offsets))]
    pts = [point(i, [centre[0] + dx, 2, centre[2] + FIRE_AHEAD]) for i, dx in zip(ids, offsets)]
    return ids, pts



def fire_groups(prefix, zones, groups):
    """The level's fire groups, one per (centre, offsets), and the fire points they stand on."""
    records, points = [], []
    for g, (centre, offsets) in enumerate(zip(zones, groups)):
        ids, pts = fires(f"{prefix}{g}_", centre, offsets)
        records.append({"index": g, "FireOnpos": len(ids), "FireOnpositions": [ref(i) for i in ids]})
        points += pts
    return records, points

def record(n, civ, finish_points, texts, fire_records, countdown=None, bands=None):
    """Level n's record: the robot and the idle tanker placed by Items, one objective per text (with its
    finish point where one is given), one animal, the drop place in the animals variant."""
    objectives = []
    for point_ref, text in zip(finish_points, texts):
        o = {"Instruction": text}
        if point_ref: o["FinishPoint"] = point_ref
        objectives.append(o)
    l = f"l{n}"
    rec = {
        "LevelObject": ref(f"level{n}"),
        "PrimaryPlayer": {"PlayerIndex": 0, "SpawnPoint": ref(f"{l}TankerPark"), "Playersecondspawning": ref(f"{l}HeliPark")},
        "Items": [{"Item": ref("robot"), "SpawnPoint": ref(f"{l}RobotStart")},
                  {"Item": ref("tanker"), "SpawnPoint": ref(f"{l}TankerIdle")}],
        "Objectives": objectives,
    }
    if countdown:
        rec.update({"isTimeBased": True, "Minutes": countdown[0], "Seconds": countdown[1], "GiveReward": True,
                    "RewardLevels": [{"MinTime": lo, "MaxTime": hi, "RewardInfo": [{"RewardType": 0, "RewardAmount": k}]}
                                     for lo, hi, k in bands]})
    rec.update({
        "playerspawnpoint": [{"index": 0, "Activepos": 1, "Activepositions": [ref(f"{l}RobotOut")]},
                             {"index": 1, "Activepos": 2, "Activepositions": [ref(f"{l}RobotOut"), ref(f"{l}RobotOut")]}],
        "animalsspawnpoint": [{"index": 0, "AnimalActivepos": 1, "AnimalActivepositions": [ref(f"{l}AnimalAt0")]}],
        "firespawnpoint": fire_records,
    })
    if not civ:
        rec["animallastspawnpoint"] = [{"index": 0, "Animallastpos": 1, "Animallastposition": ref(f"{l}DropAt"),
                                        "Animallastmovepoint": ref(f"{l}DropWalkTo")}]
    return rec

def save_text(level):
    body = '{\n    "RemoveAds": false,\n    "Level": %d,\n    "Coins": 0,\n    "hashOfSaveData": "%s"\n}'
    return body % (level, hashlib.sha256((body % (level, "")).encode()).hexdigest())


def board(w, t, start, objectives):
    """The robot walks into the start point beside the vehicle; 2.5 s later it drives."""
    w.at(t, set={"#robot.position": start})
    w.at(t + 0.2, expect={"session.Objectives": objectives - 1})
    return t + 2.7


def tanker_group(w, t, zone, offsets, left_after, stays=False, drive=None):
    """Drives into the fire zone, holds Spray and turns the cannon from fire to fire. stays: the
    zone is shown again at once for the next group, which holds the tanker there. drive: seconds
    of full throttle that bring the tanker, facing the zone, into it (the zone stops it there);
    otherwise it is set down at the zone's centre."""
    if drive:
        # the stick of the driving panel held straight ahead
        w.at(t, **{"call": "#tankerJoystick/Joystick.setInput", "args": [0, 1]})
        w.at(t + drive, expect={"#tanker/RigidBody.isKinematic": True, "#tanker/CarController.controlEnabled": False})
        w.at(t + drive, call="#tankerJoystick/Joystick.release")
        t += drive - 0.3
    else:
        w.at(t, set={"#tanker.position": [zone[0], 0.8, zone[2]]})
    w.at(t + 0.3, expect={"#cannonPanel.active": True, "#fireBar.active": True, "session.Countfire": len(offsets)})
    w.at(t + 0.4, press="#spray")
    t += 0.4 + PER_FIRE
    angle = 0
    for k, dx in enumerate(offsets[1:], 1):
        w.at(t, expect={"session.Countfire": len(offsets) - k})
        target = round(math.degrees(math.atan2(dx, ROTOR_TO_FIRE)))
        button = "#rotorRight" if target > angle else "#rotorLeft"
        w.at(t, press=button)
        w.at(t + abs(target - angle) * 0.02, release=button)
        angle = target
        t += PER_FIRE + 0.4
    # Out of the hidden fire point the tanker drives again; a point shown again holds it.
    w.at(t, expect={"session.Objectives": left_after, "#cannonPanel.active": stays, "#tankerDrive.active": not stays,
                    "#tanker/CarController.controlEnabled": not stays, "#tanker/RigidBody.isKinematic": stays})
    w.at(t, release="#spray")
    return t + 0.2


def heli_fill(w, t):
    """Over the pool: Container down; the container fills as it dips in."""
    w.at(t, set={"#heli.position": [-60, 2.5, 20]})
    w.at(t + 0.3, expect={"#containerDownBtn.active": True})
    w.at(t + 0.5, click="#containerDownBtn")
    w.at(t + 1.0, expect={"session.waterfillcounter": 1, "#water.localScale": [1, 1, 1]})
    return t + 1.5


def heli_group(w, t, zone, offsets, left_after, stays=False):
    """Hovers in the fire zone with its jet on each fire in turn, Drop water held."""
    fz = zone[2] + FIRE_AHEAD
    w.at(t, set={"#heli.position": [zone[0] + offsets[0], 3, fz - HELI_BACK]})
    w.at(t + 0.3, expect={"#waterControls.active": True, "#fireBar.active": True})
    w.at(t + 0.4, press="#heliSpray")
    t += 0.4 + PER_FIRE
    for k, dx in enumerate(offsets[1:], 1):
        w.at(t, expect={"session.Countfire": len(offsets) - k})
        w.at(t, set={"#heli.position": [zone[0] + dx, 3, fz - HELI_BACK]})
        t += PER_FIRE
    w.at(t, expect={"session.Objectives": left_after, "#waterControls.active": stays})
    w.at(t, release="#heliSpray")
    return t + 0.2


def tanker_park(w, t, finish, robot_out, walk_to, objectives_left):
    """Parks fully inside the finish point, waits out the hand-over, walks out of the drop zone."""
    w.at(t, set={"#tanker.position": [finish[0], 0.8, finish[2]]})
    w.at(t + 2.0, expect={"#robot.position": robot_out, "#tanker.position": [finish[0], -20, finish[2]]})
    w.at(t + 3.6, set={"#robot.position": walk_to})
    w.at(t + 3.8, expect={"session.Objectives": objectives_left})
    return t + 4.0


def tanker_animal(w, t, animal, shelter, objectives_left):
    """Picks the animal up and brings it to the shelter: two reports."""
    w.at(t, set={"#robot.position": animal})
    w.at(t + 0.2, expect={"session.Objectives": objectives_left})
    w.at(t + 1.0, set={"#robot.position": shelter})
    w.at(t + 1.2, expect={"session.Objectives": objectives_left - 1})
    return t + 1.2


def heli_land(w, t, finish, robot_out, objectives_left):
    """Lands fully inside the finish point, lowers the cage: the robot is set down."""
    w.at(t, set={"#heli.position": [finish[0], 0.8, finish[2]]})
    w.at(t + 0.2, expect={"session.Objectives": objectives_left, "#cagedownbtn.active": True})
    w.at(t + 0.3, click="#cagedownbtn")
    w.at(t + 2.0, expect={"session.Objectives": objectives_left - 1, "#robot.position": robot_out})
    return t + 2.2


def heli_rope(w, t, shelter):
    """The robot walks into the rope point and hands the sack to the rope: the last report."""
    w.at(t, set={"#robot.position": shelter})
    w.at(t + 0.2, expect={"#ropebtn.active": True})
    w.at(t + 0.3, click="#ropebtn")
    w.at(t + 1.0, expect={"session.animalrope": True, "#bori.parent": "/Helicopter/AnimalRope/RopeEnd"})
    return t + 3.3


def tanker_patient(w, t, patient):
    """Picks the patient up (the last report): the robot leaves for the ambulance cut scene, and
    the player drives the ambulance into the hospital bay, which gives the tanker back."""
    w.at(t, set={"#robot.position": [patient[0], 1, patient[2] - 1]})
    w.at(t + 0.2, expect={"session.Objectives": 0, "#carry.childCount": 1, "minimap.follow": "/CutScene/Ambulance"})
    w.at(t + 0.8, expect={"#cutScene.active": True, "#cutSceneCam.active": True, "#ambulancePad.active": True,
                          "#robot.position": [patient[0], -20, patient[2] - 1]})
    w.at(t + 0.9, axis={"AmbulanceVertical": 1})
    w.at(t + 5.0, expect={"#hospitalStop.active": False, "#cutSceneCam.active": False, "#hospitalCam.active": True,
                          "#tankerDrive.active": True, "#tanker/CarController.engineRunning": True})
    w.at(t + 5.0, axis={"AmbulanceVertical": 0})
    return t + 0.2


def finish(w, t, level, win_delay=2):
    """The last report is in: saved progress, then the panel after the win delay, then the frozen game."""
    w.at(t, expect={"session.Objectives": 0, "save.Level": level + 1})
    w.completed(t + win_delay + 0.3)
    end = t + win_delay + 2.6
    w.at(end, expect={"engine.timeScale": 0})
    w.at(end, expect={"saveFile": save_text(level + 1)})
    w.at(end, expectNoLog=["[error]*", "[warning]*"])
    w.data["until"] = round(end + 0.1, 4)
    w.data["steps"].sort(key=lambda s: s["at"])
