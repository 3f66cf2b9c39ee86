"""Templates shared by the level scenes (content/templates/)."""
from kit import *

ANIMALS = [("Deer",[0.6,0.4,0.2,1]),("Elephant",[0.5,0.5,0.55,1]),("Tiger",[1,0.55,0.1,1]),("Monkey",[0.4,0.25,0.1,1]),
           ("Zebra",[0.9,0.9,0.9,1]),("Giraffe",[0.95,0.8,0.3,1]),("Bear",[0.3,0.2,0.1,1]),("Rabbit",[0.85,0.85,0.8,1]),
           ("Lion",[0.85,0.65,0.3,1])]
PATIENTS = [("Man",[0.2,0.3,0.7,1]),("Woman",[0.8,0.2,0.5,1]),("Boy",[0.2,0.6,0.8,1]),("Girl",[0.9,0.5,0.7,1]),
            ("Grandpa",[0.5,0.5,0.5,1]),("Grandma",[0.7,0.6,0.8,1]),("Farmer",[0.5,0.4,0.2,1]),("Hiker",[0.3,0.5,0.2,1]),
            ("Ranger",[0.6,0.6,0.3,1])]

def rescuee(name, tag, col):
    """An animal or a patient: what the robot and the cage pick up (two children: body, then marker)."""
    return {"name": name, "tag": tag, "components": [
        {"type": "RigidBody", "fields": {"useGravity": False}},
        box([1.5, 1.5, 1.5], True, False), {"type": "NavAgent", "fields": {"enabled": False, "speed": 3}},
        {"type": "Animator"}, {"type": "MinimapMarker"}],
        "children": [{"name": "Body", "active": True, "components": [shape("capsule", col)]},
                     {"name": "Mark", "position": [0, 2.5, 0], "components": [shape("sphere", YEL)]}]}

def zone_t(name, color):
    return {"name": name, "components": [box([8, 4, 10]), {"type": "MinimapMarker"}, shape("box", color)]}

def write_templates():
    write(f'{R}/templates/Fire.json', {"name": "Fire", "tag": "firecube", "components": [
        box([1.5, 2, 1.5]), {"type": "MinimapMarker"}, {"type": "ParticleEffect"}, shape("sphere", ORG)]})
    for n, col in ANIMALS:
        write(f'{R}/templates/Animal_{n}.json', rescuee(n, "animal", col))
    for n, col in PATIENTS:
        write(f'{R}/templates/Patient_{n}.json', rescuee(n, "patient", col))
    write(f'{R}/templates/MissionZone.json', zone_t("MissionZone", ZONE))
    write(f'{R}/templates/WalkZone.json', {"name": "WalkZone", "components": [box([5, 4, 5]), {"type": "MinimapMarker"}, shape("cylinder", [0.2,0.6,1,0.35])]})
    write(f'{R}/templates/Point.json', {"name": "Point"})
