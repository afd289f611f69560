#!/usr/bin/env python3
"""Writes the hand-made levels, assets/LevelsConfig/first-levels.json.

The board size and icon count of every level are chosen by hand below (see
docs/levels.md for the reasoning); time, extra time and the star target follow
from them by the ramp formulas in this file, so that the difficulty rises
smoothly and every level stays in line with its neighbours.
"""

import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402
import iconsets  # noqa: E402

OUT = os.path.join(common.ASSETS_DIR, "LevelsConfig", "first-levels.json")

MAX_ROWS, MAX_COLS = 14, 8
INTRO_LEVELS = {3: "key", 6: "bomb", 10: "chest", 13: "lightning", 15: "clock", 17: "surprise"}
FORCED_12 = {(10, 5), (12, 7), (14, 8)}  # sizes the game always plays with 12 icon kinds

# (rows, cols, icon kinds) for levels 1, 2, ...
LEVELS = [
    (4, 3, 3), (4, 4, 4), (5, 4, 4), (6, 4, 5), (6, 5, 6),            # 1-5: learn the rule
    (6, 4, 5), (6, 5, 6), (7, 4, 7), (7, 6, 7), (6, 5, 6),            # 6-10
    (8, 4, 8), (8, 4, 8), (7, 4, 7), (8, 5, 9), (8, 4, 8),            # 11-15
    (8, 6, 9), (8, 5, 8), (9, 4, 9), (8, 6, 9), (9, 6, 10),           # 16-20
    (10, 5, 12), (9, 6, 11), (10, 6, 11), (8, 7, 10), (10, 5, 12),    # 21-25
    (10, 6, 12), (11, 6, 12), (9, 6, 9), (10, 6, 9), (10, 6, 12),     # 26-30
    (11, 6, 12), (12, 6, 12), (10, 7, 12), (12, 7, 12), (11, 8, 13),  # 31-35
    (10, 6, 12), (12, 6, 13), (12, 7, 12), (13, 6, 13), (12, 8, 14),  # 36-40
    (9, 6, 12), (9, 6, 12), (13, 6, 14), (10, 8, 13), (14, 6, 15),    # 41-45
    (13, 8, 15), (12, 7, 12), (12, 7, 12), (12, 8, 13), (13, 6, 10),  # 46-50
    (12, 6, 9), (13, 8, 11), (14, 8, 12), (10, 8, 14), (14, 8, 12),   # 51-55
    (14, 7, 12), (12, 8, 14), (13, 8, 12), (14, 8, 12), (12, 6, 9),   # 56-60
    (12, 8, 9), (14, 8, 12),                                          # 61-62
]


def icon_set_for_level(level):
    return (level - 1) % 32 + 1


def move_direction(level):
    """The way tiles slide after a match on this level: 0 none, 1-4 one way, 5 rotating."""
    return 5 if level % 6 == 0 else level % 6 - 1


def play_seconds_per_pair(pairs):
    """What a pair takes a player at an even pace (two taps about a second
    apart, and the search): a bigger board takes longer to search. Measured
    with the balance report (vandelorp --balance)."""
    return 2.4 + 0.045 * pairs


def slack(level):
    """The share of the clock left over at an even pace: 72 % on level 1,
    falling smoothly to about 7 % by level 62."""
    return 0.03 + 0.69 * math.exp(-(level - 1) / 22.0)


def seconds_per_pair(level, pairs):
    """The clock a pair gets: the pace with the level's slack, more on
    levels without a slide or with the rotating one, and on the special
    tiles' introductions."""
    base = play_seconds_per_pair(pairs) / (1.0 - slack(level))
    direction = move_direction(level)
    # A board that never slides never closes up: blocked pairs stay blocked,
    # and the report shows it as hard as a sliding one.
    factor = 1.15 if direction == 0 else (1.2 if direction == 5 else 1.1)
    if level in INTRO_LEVELS:
        factor *= 1.25  # room to meet the new special tile
    return base * factor


def stars_per_pair(level):
    """Stars needed per pair for a full bar: 2 (every match fills it) rising to about 4.7."""
    k = 2.0 + 3.5 * (1.0 - math.exp(-(level - 1) / 25.0))
    if level in INTRO_LEVELS:
        k *= 0.85
    return k


def level_entry(level, rows, cols, icons):
    pairs = rows * cols // 2
    total = max(45, int(math.ceil(pairs * seconds_per_pair(level, pairs) / 5.0)) * 5)
    extra = 20 if pairs <= 20 else (30 if pairs <= 40 else 40)
    target = max(pairs * 2, int(round(pairs * stars_per_pair(level))))
    hint_at = 40 if level <= 10 else 50
    return {
        "gridSize": f"{rows},{cols}",
        "totalTime": total,
        "extraTime": extra,
        "iconTypeCount": icons,
        "targetStarsCount": target,
        "reward1": f"1,{hint_at}",
        "reward2": "2,100",
    }


def check(level, rows, cols, icons):
    pairs = rows * cols // 2
    set_size = iconsets.ICON_SET_SIZES[icon_set_for_level(level) - 1]
    problems = []
    if (rows * cols) % 2:
        problems.append("odd cell count")
    if not (1 <= rows <= MAX_ROWS and 1 <= cols <= MAX_COLS):
        problems.append("board larger than 14 rows x 8 columns")
    if icons > set_size:
        problems.append(f"{icons} icon kinds but set {icon_set_for_level(level)} has {set_size}")
    if icons > pairs - 1:
        problems.append("more icon kinds than pairs left beside a special pair")
    if (rows, cols) in FORCED_12 and (icons != 12 or set_size < 12):
        problems.append("a 12-kind size needs 12 icon kinds and a set of at least 12")
    if problems:
        raise SystemExit(f"level {level}: " + "; ".join(problems))


def main():
    out = []
    for level, (rows, cols, icons) in enumerate(LEVELS, 1):
        check(level, rows, cols, icons)
        out.append(level_entry(level, rows, cols, icons))
    common.ensure_dir(os.path.dirname(OUT))
    with open(OUT, "w", encoding="utf-8") as f:
        f.write("[\n" + ",\n".join("  " + json.dumps(e, separators=(",", ":")) for e in out) + "\n]\n")


if __name__ == "__main__":
    main()
