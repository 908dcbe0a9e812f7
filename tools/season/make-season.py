#!/usr/bin/env python3
"""Writes assets/data/schedule.json: the shipped season, from the plan below.

Each day offers its classes and plays its slots in order. A slot names a task; its record
is the next unused one of that task for one of the day's subjects (levels/<prefix>_<subject>_<n>.json),
so no two days play the same record while the pool lasts. Run it after adding records or
changing the plan, then `build/tests/test_game --gtest_filter='Season*'` checks the result.
"""
import glob
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LEVELS = os.path.join(ROOT, "assets", "data", "levels")

# task -> (schedule level name, record prefix or None)
TASKS = {
    "ask": ("AskTheClassLevel", "ask"),
    "sharpen": ("SharpenThePencilLevel", None),
    "mark": ("MarkTheBoxLevel", "mark"),
    "board": ("EraseTheBlackboardLevel", "board"),
    "hall": ("MonitorTheHallLevel", "hall"),
    "cheater": ("FindTheCheaterLevel", "cheater"),
    "fight": ("BreakTheFightLevel", None),
}
ROOMS = {"Maths": 0, "Science": 1, "Geography": 2, "History": 3, "Language": 1}

# One line a day: the classes (name, minPay, maxPay, onAd) and the slots. A slot ending in
# "*" is the tutorial slot. The first day of each task follows the day its unlock is bought
# by a player who takes single pay (README: how the season plays).
PLAN = [
    ([("Maths", 12, 24, False), ("Science", 15, 30, True)], ["ask*", "sharpen", "ask"]),
    ([("Geography", 15, 30, False), ("History", 20, 40, True)], ["mark*", "sharpen", "ask"]),
    ([("Language", 15, 30, False), ("Maths", 20, 40, True)], ["ask", "sharpen", "mark"]),
    ([("Science", 20, 35, False), ("History", 25, 45, True)], ["mark", "board", "ask"]),
    ([("Geography", 20, 40, False), ("Language", 25, 50, True)], ["board", "ask", "mark"]),
    ([("Maths", 25, 45, False), ("Science", 30, 55, True)], ["hall", "sharpen", "ask"]),
    ([("History", 25, 45, False), ("Geography", 30, 55, True)], ["mark", "board", "hall"]),
    ([("Language", 30, 50, False), ("Maths", 35, 60, True)], ["cheater", "sharpen", "hall"]),
    ([("Science", 30, 55, False), ("History", 35, 65, True)], ["board", "cheater", "mark"]),
    ([("Geography", 35, 55, False), ("Language", 40, 70, True)], ["fight", "hall", "cheater"]),
    ([("Maths", 35, 60, False), ("Science", 40, 70, True)], ["ask", "board", "mark"]),
    ([("History", 40, 60, False), ("Geography", 45, 75, True)], ["fight", "mark", "hall"]),
    ([("Language", 40, 65, False), ("Maths", 45, 80, True)], ["cheater", "fight", "ask"]),
    ([("Science", 45, 70, False), ("History", 50, 80, True)], ["board", "mark", "hall"]),
    ([("Geography", 45, 70, False), ("Language", 50, 85, True)], ["fight", "cheater", "ask"]),
    ([("Maths", 50, 75, False), ("Science", 55, 90, True)], ["sharpen", "hall", "mark"]),
    ([("History", 50, 80, False), ("Geography", 55, 90, True)], ["board", "ask", "cheater"]),
    ([("Language", 55, 80, False), ("Maths", 60, 95, True)], ["fight", "mark", "hall"]),
    ([("Science", 55, 85, False), ("History", 60, 100, True)], ["sharpen", "cheater", "ask"]),
    ([("Geography", 60, 85, False), ("Language", 65, 100, True)], ["board", "hall", "mark"]),
    ([("Maths", 60, 90, False), ("Science", 65, 105, True)], ["fight", "ask", "cheater"]),
    ([("History", 65, 90, False), ("Geography", 70, 110, True)], ["sharpen", "mark", "hall"]),
    ([("Language", 65, 95, False), ("Maths", 70, 110, True)], ["board", "cheater", "ask"]),
    ([("Science", 70, 95, False), ("History", 75, 115, True)], ["fight", "hall", "mark"]),
    ([("Geography", 70, 100, False), ("Language", 75, 120, True)], ["sharpen", "ask", "cheater"]),
    ([("Maths", 75, 100, False), ("Science", 80, 120, True)], ["board", "mark", "hall"]),
    ([("History", 75, 105, False), ("Geography", 80, 125, True)], ["fight", "cheater", "ask"]),
    ([("Language", 80, 105, False), ("Maths", 85, 130, True)], ["sharpen", "hall", "mark"]),
    ([("Science", 80, 110, False), ("History", 85, 130, True)], ["board", "ask", "cheater"]),
    ([("Geography", 85, 110, False), ("Language", 90, 140, True), ("Maths", 90, 140, False)],
     ["fight", "mark", "hall", "ask"]),
]


def pools():
    """Record files by (prefix, subject), in name order."""
    found = {}
    for path in sorted(glob.glob(os.path.join(LEVELS, "*_*_*.json"))):
        prefix, subject = os.path.basename(path).split("_")[:2]
        found.setdefault((prefix, subject.capitalize()), []).append("levels/" + os.path.basename(path))
    return found


def main():
    available = pools()
    used = {}
    days = []
    for index, (classes, slots) in enumerate(PLAN):
        subjects = [c[0] for c in classes]
        levels = []
        for k, slot in enumerate(slots):
            tutorial = slot.endswith("*")
            task = slot.rstrip("*")
            name, prefix = TASKS[task]
            entry = {"level": name}
            if prefix:
                # The subject of this slot: the day's classes in turn, then any with records left.
                order = subjects[k % len(subjects):] + subjects[:k % len(subjects)] + list(ROOMS)
                record = None
                for subject in order:
                    pool = available.get((prefix, subject), [])
                    fresh = [r for r in pool if r not in used]
                    if fresh:
                        record = fresh[0]
                        break
                if record is None:   # every record of the task has been played: reuse the least used
                    pool = sorted((r for (p, _), rs in available.items() if p == prefix for r in rs),
                                  key=lambda r: (used.get(r, 0), r))
                    if not pool:
                        sys.exit(f"day {index}: no records for {task} ({prefix}_*.json)")
                    record = pool[0]
                used[record] = used.get(record, 0) + 1
                entry["values"] = record
            if tutorial:
                entry["tutorial"] = True
            levels.append(entry)
        day = {"classes": [dict(name=n, room=ROOMS[n], minPay=lo, maxPay=hi, **({"onAd": True} if ad else {}))
                           for n, lo, hi, ad in classes],
               "levels": levels}
        days.append(day)
    out = os.path.join(ROOT, "assets", "data", "schedule.json")
    with open(out, "w") as f:
        json.dump({"days": days}, f, indent=1)
        f.write("\n")
    repeats = sum(n - 1 for n in used.values() if n > 1)
    print(f"{len(days)} days written to {out}; {repeats} record repeat(s)")


if __name__ == "__main__":
    main()
