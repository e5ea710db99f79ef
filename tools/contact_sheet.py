#!/usr/bin/python3
"""Writes one PNG showing every picture under assets/: each sprite beside its mask and
beside how the game composes it (mask by AND, sprite by OR) on snow and on grass; then the
HUD pieces and the screens. Usage: contact_sheet.py [out.png] (default build/contact_sheet.png)."""
import glob
import os
import sys

import numpy as np
from PIL import Image, ImageDraw, ImageFont

from art_common import CATALOGUE, ROOT, asset_path

BACK = (48, 111, 160)
SNOW, GRASS = (226, 234, 242), (92, 138, 62)
FONT = ImageFont.truetype(asset_path("assets", "fonts", "OpenSans-Regular.ttf"), 13)


def load(rel):
    return np.asarray(Image.open(asset_path("assets", rel)).convert("RGB"))


def composed(sprite, mask, ground):
    base = np.empty_like(sprite)
    base[:] = ground
    if mask is None:
        return sprite
    return (base & mask) | sprite


def scale_for(w, h):
    return max(1, min(6, 160 // max(w, h)))


def tile(arr, k):
    return Image.fromarray(arr.astype(np.uint8)).resize((arr.shape[1] * k, arr.shape[0] * k),
                                                        Image.NEAREST)


def rows():
    used = set()
    for sprite, mask, _ in CATALOGUE:
        s = load(f"sprites/{sprite}.png")
        m = load(f"sprites/{mask}.png") if mask else None
        used.update({f"sprites/{sprite}.png", f"sprites/{mask}.png"})
        k = scale_for(s.shape[1], s.shape[0])
        cells = [tile(s, k)] + ([tile(m, k)] if m is not None else [])
        if sprite == "mrak":
            cells += [tile(blend(s, g), k) for g in (SNOW, GRASS)]
        else:
            cells += [tile(composed(s, m, g), k) for g in (SNOW, GRASS)]
        yield f"{sprite}" + (f" / {mask}" if mask else ""), cells
    for path in sorted(glob.glob(asset_path("assets", "**", "*.png"), recursive=True)):
        rel = os.path.relpath(path, asset_path("assets"))
        if rel in used:
            continue
        a = load(rel)
        k = 2 if max(a.shape[:2]) < 300 else 1
        yield rel, [tile(a, k)]
    for level in ("icybridge", "oldfarm"):
        yield f"{level} (match preview)", [tile(match_preview(level), 1)]


def match_preview(level):
    """How a ctf match frame of the level looks: zones, flags, both soldiers, the pickup,
    the farm's roof over a soldier beneath it, a shot, a cloud, and the HUD below."""
    frame = np.zeros((600, 800, 3), np.uint8)
    pic = np.asarray(Image.open(os.path.join(ROOT, "gfx", f"{level}.png")).convert("RGB"))
    frame[:pic.shape[0], :pic.shape[1]] = pic

    def put(sprite, mask, x, y):
        s = load(f"sprites/{sprite}.png")
        h, w = s.shape[:2]
        region = frame[y:y + h, x:x + w]
        if mask:
            region &= load(f"sprites/{mask}.png")
            region |= s
        else:  # the pickup: AND then OR with itself leaves exactly its own pixels
            region[:] = s

    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    from level_layouts import LEVELS
    _, px, py, _, _ = LEVELS[level]["objects"][16]
    put("rizen", None, px, py)
    put("plochm", "plochmm", 0, 480)
    put("plochaz", "plochazm", 747, 0)
    put("vlajka", "vlajkam", 8, 498)
    put("vlajka2", "vlajkam", 757, 5)
    put("voj2bln", "voj2whn", 745, 240)
    put("vojbld", "voj2whd", 15, 10)
    put("vojblr", "voj2whr", 260, 432)
    put("hrob", "hrobm", 600, 300)
    if level == "oldfarm":
        put("zav", "zmask", 225, 425)
    put("strelabl", "strelawh", 330, 440)
    c = load("sprites/mrak.png")
    frame[200:306, 480:662] = blend(c, frame[200:306, 480:662]).astype(np.uint8)
    frame[536:596, 0:799] = load("hud/panel.png")
    return frame


def blend(s, ground):
    base = np.empty_like(s, dtype=float)
    base[:] = np.asarray(ground, float)
    mixed = (s.astype(float) * 150 + base * 105) / 255
    return np.where((s == 0).all(axis=2, keepdims=True), base, mixed)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "contact_sheet.png")
    items = list(rows())
    width = max(sum(c.width + 8 for c in cells) + 220 for _, cells in items)
    height = sum(max(c.height for c in cells) + 10 for _, cells in items) + 10
    sheet = Image.new("RGB", (min(width, 4000), height), BACK)
    d = ImageDraw.Draw(sheet)
    y = 10
    for label, cells in items:
        d.text((8, y), label, fill=(255, 255, 255), font=FONT)
        x = 210
        for c in cells:
            sheet.paste(c, (x, y))
            x += c.width + 8
        y += max(c.height for c in cells) + 10
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    sheet.save(out)
    print(out, sheet.size)


if __name__ == "__main__":
    main()
