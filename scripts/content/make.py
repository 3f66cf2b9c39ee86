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
from kit import R, ROOT, write, write_text
from scene import build_scene
from templates import write_templates, ANIMALS

class Variant:
    def __init__(self, name, scene, rescuees, title):
        self.name = name          # "animals" or "civilians": walkthrough file prefix
        self.scene = scene        # the level scene's name
        self.rescuees = rescuees  # templates of VehicleActivation.Animals
        self.title = title
    def extra_world(self):
        return []

ANIMALS_VARIANT = Variant("animals", "Animals_Scene", [f"Animal_{n}" for n, _ in ANIMALS], "Animals")
VARIANTS = [ANIMALS_VARIANT]

def level_modules():
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'levels')
    names = sorted(f[:-3] for f in os.listdir(here) if f.startswith('level') and f.endswith('.py'))
    return [importlib.import_module(f'levels.{n}') for n in names]

def main():
    write_templates()
    sheets = []
    modules = level_modules()
    for variant in VARIANTS:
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
