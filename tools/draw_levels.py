#!/usr/bin/python3
"""Paints the two level pictures gfx/icybridge.png and gfx/oldfarm.png from the level
layouts, so that every wall, the water and the bridge sit exactly where the level file
puts the objects, and writes the level files and the menu thumbnails beside them."""
import math
import os

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

from art_common import ROOT, Layers, noise, save_rgb, shade
from level_layouts import FIELD_H as H, FIELD_W as W, LEVELS
from write_levels import write_levels

S = 2  # the level pictures are painted at twice their size and averaged down


def mask_of(rects, radius=0, smooth=0.0, wobble=0.0, seed=0):
    """Union of rectangles as a coverage picture; `smooth` rounds the outline (pixels)
    and `wobble` makes it irregular, both kept within a few pixels of the rectangles."""
    img = Image.new("L", (W * S, H * S), 0)
    d = ImageDraw.Draw(img)
    for x, y, w, h in rects:
        box = [x * S, y * S, (x + w) * S - 1, (y + h) * S - 1]
        d.rounded_rectangle(box, radius=radius * S, fill=255) if radius else d.rectangle(box, fill=255)
    if smooth or wobble:
        a = np.asarray(img.filter(ImageFilter.GaussianBlur(max(smooth, 0.5) * S)), float) / 255
        if wobble:
            a = a + wobble * (noise(H * S, W * S, 6, seed) - 0.5)
        img = Image.fromarray((np.clip((a - 0.5) * 6 + 0.5, 0, 1) * 255).astype(np.uint8))
    return img


def cov(img):
    return np.asarray(img, float) / 255


def drop_shadow(L, img, dx=6, dy=7, blur=4, strength=0.42, keep=(1.0, 0.95, 0.8)):
    """Shadow of a standing thing towards the bottom right; `keep` tints it (on snow the
    blue survives a shadow best)."""
    m = cov(img.filter(ImageFilter.GaussianBlur(blur * S)))
    shifted = np.zeros_like(m)
    shifted[dy * S:, dx * S:] = m[:m.shape[0] - dy * S, :m.shape[1] - dx * S]
    m = shifted
    L.rgb *= 1 - strength * m[..., None] * np.array(keep)


def rows_cols():
    return (np.mgrid[0:H * S, 0:W * S] + 0.5) / S


def ground(L, base, dark, light, seed, grain=0.1):
    yy, xx = rows_cols()
    big = noise(H * S, W * S, 160, seed, 3)[..., None]
    mid = noise(H * S, W * S, 40, seed + 1, 3)[..., None]
    fine = np.random.RandomState(seed).rand(H * S, W * S)[..., None]
    col = np.array(base) * (1 - big) + np.array(dark) * big
    col = col * (1 - 0.35 * mid) + np.array(light) * 0.35 * mid
    col *= 1 - grain / 2 + grain * fine
    L.rgb = col
    L.alpha[:] = 1
    L.height[:] = 0


def paste(L, img, colour, elevation, dome, texture=None, outline=True, shadow=None):
    if shadow:
        drop_shadow(L, img, *shadow)
    L.add(img, colour, elevation, dome, texture=texture, outline=outline)


def finish_level(L, name, strength=0.45):
    rgb = L.rgb * shade(L.height, S, strength)[..., None]
    small = rgb.reshape(H, S, W, S, 3).mean(axis=(1, 3))
    return save_rgb(np.clip(small, 0, 255).round(), "gfx", f"{name}.png")


def objects_of(level, kind):
    return [o[1:] for o in LEVELS[level]["objects"] if o[0] == kind]


def thumbnails():
    """The menu's level previews: the real pictures, scaled to fill, with a thin frame."""
    for name, out in (("icybridge", "kolo1.png"), ("oldfarm", "kolo2.png")):
        pic = Image.open(os.path.join(ROOT, "gfx", f"{name}.png")).convert("RGB")
        if name == "oldfarm":  # the shed roof belongs to the look of the level
            roof = Image.open(os.path.join(ROOT, "assets", "sprites", "zav.png")).convert("RGB")
            mask = Image.open(os.path.join(ROOT, "assets", "sprites", "zmask.png")).convert("L")
            pic.paste(roof, (225, 425), mask.point(lambda v: 255 - v))
        inner_w, inner_h = 199, 127
        scale = max(inner_w / W, inner_h / H)
        sw, sh = round(W * scale), round(H * scale)
        small = pic.resize((sw, sh), Image.LANCZOS)
        left, top = (sw - inner_w) // 2, (sh - inner_h) // 2
        small = small.crop((left, top, left + inner_w, top + inner_h))
        thumb = Image.new("RGB", (201, 129), (232, 240, 248))
        thumb.paste(small, (1, 1))
        save_rgb(np.asarray(thumb), "assets", "screens", out)


if __name__ == "__main__":
    import level_icybridge
    import level_oldfarm
    write_levels()
    level_icybridge.draw()
    level_oldfarm.draw()
    thumbnails()
