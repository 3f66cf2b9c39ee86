"""Level 11: five fire places in a zigzag, one fire group at each, a countdown. See late.py for the geometry and the mission."""
from levels.late import Layout, build_level

LAYOUT = Layout(11, (90, -10), [(0, 25), (16, 45), (0, 65), (16, 85), (0, 105)], [(0, 1), (1, 2), (2, 1), (3, 2), (4, 1)], (25, 125), 2, 30, stranded="Monkey")

def build(variant):
    return build_level(variant, LAYOUT)
