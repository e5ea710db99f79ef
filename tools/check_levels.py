#!/usr/bin/python3
"""Checks the level files against the movement rules: every object inside the field, the
start points, respawn points, zones and flag homes free, and every place where a soldier
can stand reached from the blue start with 3-pixel steps (the rules the match uses: an
object stops a step when the soldier's rectangle would overlap it by more than 3 pixels).
Usage: check_levels.py [level.kel ...] (default: every level under data/)."""
import configparser
import glob
import os
import sys

import numpy as np

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FIELD_W, FIELD_H, SOLDIER, STEP = 799, 533, 39, 3
MAX_X, MAX_Y = FIELD_W - SOLDIER, FIELD_H - SOLDIER
STARTS = {"blue start": (15, 10), "blue respawn": (15, 240),
          "yellow start": (745, 480), "yellow respawn": (745, 240)}
KEEP_FREE = {"blue zone": (0, 480, 53, 53), "yellow zone": (747, 0, 53, 53),
             "blue flag": (8, 498, 36, 34), "yellow flag": (757, 5, 36, 34)}
OVERLAY = {"oldfarm": (225, 425, 149, 52)}


def read_level(path):
    ini = configparser.ConfigParser(interpolation=None)
    ini.read(path, encoding="latin-1")
    count = ini.getint("vlastnosti", "pocet", fallback=0)
    objects = []
    for i in range(count + 1):
        s = ini[str(i)] if ini.has_section(str(i)) else {}
        objects.append((s.get("tag", "")[:1], int(s.get("left", 0)), int(s.get("top", 0)),
                        int(s.get("width", 0)), int(s.get("height", 0))))
    return count, ini.get("vlastnosti", "obr", fallback=""), \
        ini.getint("vlastnosti", "pzobr", fallback=0), objects


def blocked_grids(objects):
    """For each direction, where a soldier standing at (x, y) is refused that step."""
    ys, xs = np.mgrid[0:MAX_Y + 1, 0:MAX_X + 1]
    W = H = SOLDIER
    grids = {d: np.zeros(xs.shape, bool) for d in ("up", "down", "left", "right")}
    for tag, L, T, w, h in objects:
        if tag == "b":
            continue
        grids["up"] |= (T < ys) & (ys < T + h) & (L - W + 3 < xs) & (xs < L + w - 3)
        grids["down"] |= (ys < T) & (T < ys + H) & (L - W + 3 < xs) & (xs < L + w - 3)
        grids["left"] |= (T - H + 3 < ys) & (ys < T + h - 3) & (L < xs) & (xs < L + w + 3)
        grids["right"] |= (T - H + 3 < ys) & (ys < T + h - 3) & (L - W < xs) & (xs < L + w - 3)
    return grids


def reachable(objects, start):
    grids = blocked_grids(objects)
    seen = np.zeros_like(grids["up"])
    seen[start[1], start[0]] = True
    frontier = [(start[1], start[0])]
    ys = np.array([start[1]])
    xs = np.array([start[0]])
    while len(ys):
        new_y, new_x = [], []
        for d, (dy, dx) in {"up": (-STEP, 0), "down": (STEP, 0),
                            "left": (0, -STEP), "right": (0, STEP)}.items():
            ok = ~grids[d][ys, xs]
            ny = np.clip(ys[ok] + dy, 0, MAX_Y)
            nx = np.clip(xs[ok] + dx, 0, MAX_X)
            fresh = ~seen[ny, nx]
            ny, nx = ny[fresh], nx[fresh]
            seen[ny, nx] = True
            new_y.append(ny)
            new_x.append(nx)
        ys, xs = np.concatenate(new_y), np.concatenate(new_x)
        if len(ys):
            keys = np.unique(ys * 10000 + xs)
            ys, xs = keys // 10000, keys % 10000
    return seen


def covered_pixels(seen):
    """Every field pixel that some reachable soldier position covers."""
    acc = np.zeros((FIELD_H + 1, FIELD_W + 1), np.int32)
    ys, xs = np.nonzero(seen)
    np.add.at(acc, (ys, xs), 1)
    np.add.at(acc, (ys, xs + SOLDIER), -1)
    np.add.at(acc, (ys + SOLDIER, xs), -1)
    np.add.at(acc, (ys + SOLDIER, xs + SOLDIER), 1)
    return acc.cumsum(0).cumsum(1)[:FIELD_H, :FIELD_W] > 0


def overlaps(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah


def check(path):
    name = os.path.splitext(os.path.basename(path))[0]
    count, obr, pzobr, objects = read_level(path)
    faults = []
    if not 16 <= count <= 65:
        faults.append(f"pocet {count} is not within 16..65")
    if pzobr != len(obr) or not os.path.exists(os.path.join(ROOT, "gfx", obr[:pzobr])):
        faults.append(f"picture {obr!r} (pzobr {pzobr}) is not in gfx/")
    if len(objects) > 16 and objects[16][0] != "b":
        faults.append("object 16 is not the pickup place")
    for i, (tag, L, T, w, h) in enumerate(objects):
        if L < 0 or T < 0 or w <= 0 or h <= 0 or L + w > FIELD_W or T + h > FIELD_H:
            faults.append(f"object {i} ({L}, {T}, {w}, {h}) is not inside the field")
    places = {k: (x, y, SOLDIER, SOLDIER) for k, (x, y) in STARTS.items()}
    places.update(KEEP_FREE)
    if name in OVERLAY:
        places["overlay"] = OVERLAY[name]
    for what, rect in places.items():
        for i, o in enumerate(objects):
            if o[0] != "b" and overlaps(rect, o[1:]):
                faults.append(f"{what} {rect} overlaps object {i}")
    seen = reachable(objects, STARTS["blue start"])
    for what, (x, y) in STARTS.items():
        if not seen[max(y - 2, 0):y + 3, max(x - 2, 0):x + 3].any():
            faults.append(f"{what} {(x, y)} is not reachable from the blue start")
    solid = np.zeros((FIELD_H, FIELD_W), bool)
    for tag, L, T, w, h in objects:
        if tag != "b":
            solid[max(T, 0):T + h, max(L, 0):L + w] = True
    walkable = ~solid
    missed = walkable & ~covered_pixels(seen)
    if missed.sum() > 0:
        ys, xs = np.nonzero(missed)
        faults.append(f"{missed.sum()} open pixels no soldier reaches, e.g. around "
                      f"({xs[len(xs) // 2]}, {ys[len(ys) // 2]})")
    return faults, seen, missed


def main():
    paths = sys.argv[1:] or sorted(glob.glob(os.path.join(ROOT, "data", "*.kel")))
    bad = 0
    for path in paths:
        faults, seen, _ = check(path)
        print(f"{os.path.basename(path)}: {int(seen.sum())} reachable positions, "
              f"{'ok' if not faults else str(len(faults)) + ' fault(s)'}")
        for f in faults:
            print("   ", f)
        bad += bool(faults)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
