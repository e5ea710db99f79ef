#!/usr/bin/python3
"""Writes the level files data/<name>.kel from the layouts (INI: [vlastnosti] with the
highest object index and the picture's file name, then one section per object)."""
import os

from art_common import ROOT
from level_layouts import LEVELS, TAGS


def level_text(objects, picture):
    lines = ["[vlastnosti]", f"pocet={len(objects) - 1}", f"obr={picture}",
             f"pzobr={len(picture)}", ""]
    for i, (kind, x, y, w, h) in enumerate(objects):
        lines += [f"[{i}]", f"tag={TAGS[kind]}", f"left={x}", f"top={y}",
                  f"width={w}", f"height={h}", ""]
    return "\r\n".join(lines)


def write_levels():
    os.makedirs(os.path.join(ROOT, "data"), exist_ok=True)
    for name, level in LEVELS.items():
        with open(os.path.join(ROOT, "data", f"{name}.kel"), "w", newline="") as f:
            f.write(level_text(level["objects"], level["picture"]))


if __name__ == "__main__":
    write_levels()
