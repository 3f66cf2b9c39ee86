"""Level 10: three fire groups from two fire places (two from the first), the gate of level 10, a countdown. See late.py for the geometry and the mission."""
from levels.late import Layout, build_level

LAYOUT = Layout(10, (-125, -60), [(0, 25), (-10, 60)], [(0, 1), (0, 2), (1, 3)], (10, 90), 2, 0, gate=((-5, 42), (12, 42), 2), stranded="Zebra")

def build(variant):
    return build_level(variant, LAYOUT)
