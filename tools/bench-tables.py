#!/usr/bin/env python3
"""Turns the JSON of benchmark runs (build/bench/bench.json) into the tables
of bench/README.md: one row per case, one column per size, each cell the
measured ratio against the goal of its row. Given several runs, each cell is
the median of the runs, which steadies the cells that sit near their bound.
   tools/bench-tables.py [RUN.json ...]"""
import json
import statistics
import sys

SIZES = ["480x640", "640x480", "480x480", "480x800", "800x480",
         "240x320", "320x240", "240x240", "240x400", "400x240", "320x320"]
DOUBLED = set(SIZES[:5])
SCROLLS = {"text_scroll", "game_text_scroll"}


def goal(kind, name, size):
    """The bound a case's ratio is held against, or None."""
    if kind == "full":
        return 2.0 if size in DOUBLED else 4.0
    if kind == "partial":
        return 0.6 if name in SCROLLS else 0.15
    return None


def cell(kind, name, size, bench):
    if bench is None:
        return "–"
    if kind == "cold":
        return f"{bench.get('paint_ns', 0) / 1e6:.1f} ms"
    ratio = bench["ratio"]
    text = f"{ratio:.3f}×" if ratio < 1 else f"{ratio:.2f}×"
    bound = goal(kind, name, size)
    if bound is None:
        return text
    return f"{text} {'met' if ratio <= bound else 'missed'}"


def median_run(runs):
    """One run of a case whose counters are the medians of the runs given."""
    return {key: statistics.median(run[key] for run in runs)
            for key in ("ratio", "paint_ns") if all(key in run for run in runs)}


def main():
    paths = sys.argv[1:] or ["build/bench/bench.json"]
    cases = {}  # kind -> name -> size -> runs, in the order of the first run
    for path in paths:
        with open(path, encoding="utf-8") as f:
            for run in json.load(f)["benchmarks"]:
                if run.get("run_type") != "iteration":
                    continue
                parts = run["name"].split("/")
                if len(parts) != 3 or parts[0] not in ("full", "entry", "partial", "cold", "present"):
                    continue
                kind, name, size = parts
                cases.setdefault(kind, {}).setdefault(name, {}).setdefault(size.split()[0], []).append(run)
    for by_name in cases.values():
        for by_size in by_name.values():
            for size, runs in by_size.items():
                by_size[size] = median_run(runs)
    for kind in ("full", "entry", "partial", "cold", "present"):
        if kind not in cases:
            continue
        print(f"| {kind} | " + " | ".join(SIZES) + " |")
        print("|---" * (len(SIZES) + 1) + "|")
        for name, by_size in cases[kind].items():
            cells = [cell(kind, name, size, by_size.get(size)) for size in SIZES]
            print(f"| {name} | " + " | ".join(cells) + " |")
        print()
    met = missed = 0
    for kind in ("full", "partial"):
        for name, by_size in cases.get(kind, {}).items():
            for size, run in by_size.items():
                if run["ratio"] <= goal(kind, name, size):
                    met += 1
                else:
                    missed += 1
    print(f"{met} cells met, {missed} missed")


if __name__ == "__main__":
    main()
