#!/usr/bin/env python3
"""Plays the shipped season with the bot, one day a run, and prints the economy table:
the day, the cash after its end-of-day unlock, and the unlock bought that evening.

  tools/season/measure.py [DAYS] [--double] [--schedule=FILE]   (needs a built game: ./play or ./test once)

--double makes the bot take double pay (through the rewarded ad) instead of single pay.
"""
import os
import sqlite3
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
GAME = os.path.join(ROOT, "build", "app", "class-act")
KINDS = ["MarkTheBox", "CleanTheBoard", "MonitorTheHall", "FindTheCheater", "BreakTheFight"]


def prefs(db):
    con = sqlite3.connect(db)
    try:
        return {k: v for k, _, v in con.execute("select * from prefs")}
    finally:
        con.close()


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    double = "--double" in sys.argv
    schedule = next((a.split("=", 1)[1] for a in sys.argv[1:] if a.startswith("--schedule=")), None)
    days = int(args[0]) if args else 30
    data = tempfile.mkdtemp(prefix="season-")
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    owned = set()
    print("| day | cash | unlock bought |")
    print("|---|---|---|")
    for day in range(days):
        cmd = [GAME, "--headless", "--autoplay", "--days", "1", "--seed", str(day + 1), "--data-dir", data]
        if day == 0:
            cmd.append("--fresh")
        if schedule:
            cmd += ["--schedule", schedule]
        if double:
            cmd.append("--bot-double-pay")
        subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True, timeout=600)
        p = prefs(os.path.join(data, "prefs.db"))
        new = [k for k in KINDS if p.get("GameUnlocked" + k) == 1 and k not in owned]
        owned.update(new)
        print(f"| {day + 1} | {p.get('Cash', 0)} | {', '.join(new)} |")


if __name__ == "__main__":
    main()
