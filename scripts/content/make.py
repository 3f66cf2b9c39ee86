#!/usr/bin/env python3
"""Writes the level scenes, their templates and docs/levels.md from the level modules.

  scripts/content/make.py           rewrite the files
  scripts/content/make.py --check   exit 1 when a file differs from what it would write

Each level is a module levels/levelNN.py with build(variant) -> Level (see level.py); a level
module may also write generated walkthroughs through kit.write(). Scene-wide parts are scene.py.
"""
import importlib, os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kit
from kit import R, ROOT, write, write_text, obj, cam
from scene import build_scene
from templates import write_templates, ANIMALS, PATIENTS
import civilians

class Variant:
    def __init__(self, name, scene, rescuees, title):
        self.name = name          # "animals" or "civilians": walkthrough file prefix
        self.scene = scene        # the level scene's name
        self.rescuees = rescuees  # templates of VehicleActivation.Animals
        self.title = title
        self.typewriter = "TypeWriter"  # the briefing's typewriter behaviour
        self.win_delay = 2        # GameController.GameWinDelay
        self.playable = 0         # GameController.PlayableLevels, known before the real pass
    def extra_world(self):
        return []
    def cut_scene(self):
        """The ambulance, the cut scene and its camera (VehicleActivation's amulance_car, cutScene, cutScene_cam)."""
        return [obj("ambulance", "Ambulance", pos=[0, -50, 0], active=False, comps=[{"type": "MinimapMarker", "fields": {"shown": False}}]),
                obj("cutScene", "CutScene", active=False), cam("cutSceneCam", [0, 10, 0], active=False)]
    def guide_texts(self):
        """Replacements of the tanker's guided-level messages, by index."""
        return {}

# Each animal twice: the random pick reads entries 0 to 8 and the list shrinks per animal.
ANIMALS_VARIANT = Variant("animals", "Animals_Scene", [f"Animal_{n}" for n, _ in ANIMALS] * 2, "Animals")

class CiviliansVariant(Variant):
    """Patients in place of animals, the ambulance cut scene and the bus stop (civilians.py)."""
    def __init__(self):
        # Each patient twice: the random pick reads entries 0 to 8 and the list shrinks per patient.
        super().__init__("civilians", "Civilians_scene", [f"Patient_{n}" for n, _ in PATIENTS] * 2, "Civilians")
        self.typewriter = "TypeWriter1"
        # A tanker's patient pickup ends its level: the ambulance cut scene plays before the panel.
        self.win_delay = 6
    def extra_world(self):
        return civilians.bus_stop()
    def cut_scene(self):
        return civilians.cut_scene()
    def guide_texts(self):
        return civilians.GUIDE_TEXTS

CIVILIANS_VARIANT = CiviliansVariant()
VARIANTS = [ANIMALS_VARIANT, CIVILIANS_VARIANT]

def level_modules():
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'levels')
    names = sorted(f[:-3] for f in os.listdir(here) if f.startswith('level') and f.endswith('.py'))
    return [importlib.import_module(f'levels.{n}') for n in names]

def main():
    write_templates()
    sheets = []
    modules = level_modules()
    for variant in VARIANTS:
        # A first pass finds the playable levels (1 to n without a gap), so that the modules'
        # walkthroughs know which panel a win shows.
        kit.DRY = True
        built = {l.number for l in (m.build(variant) for m in modules) if l is not None}
        kit.DRY = False
        variant.playable = 0
        while variant.playable + 1 in built: variant.playable += 1
        levels = [l for l in (m.build(variant) for m in modules) if l is not None]
        write(f'{R}/scenes/{variant.scene}.json', build_scene(variant, levels))
        sheets += [l.sheet for l in sorted(levels, key=lambda l: l.number)]
    here = os.path.dirname(os.path.abspath(__file__))
    head = open(os.path.join(here, 'doc_head.md')).read()
    tail = open(os.path.join(here, 'doc_tail.md')).read()
    write_text(os.path.join(ROOT, 'docs', 'levels.md'), head + '\n'.join(sheets) + '\n' + tail)
    if kit.STALE:
        print("out of date (run scripts/content/make.py):", *kit.STALE, sep="\n  ")
        sys.exit(1)

main()
