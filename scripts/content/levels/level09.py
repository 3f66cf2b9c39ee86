"""Level 9: two fire places, two fire groups, the gate of level 9, a countdown. See late.py for the geometry and the mission."""
from levels.late import Layout, build_level

LAYOUT = Layout(9, (60, -120), [(0, 25), (20, 55)], [(0, 2), (1, 2)], (30, 85), 2, 0, gate=((10, 40), (-6, 40), 1), stranded="Deer")

def build(variant):
    return build_level(variant, LAYOUT)
