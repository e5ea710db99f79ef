#!/usr/bin/python3
"""Draws the HUD below the play field: the panel strip with its team emblems and the calm,
dark plates where the ammunition bars, scores and countdown go, and the bar pictures."""
import math

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

from art_common import SS, noise, save_rgb, shade

W, H = 799, 60
TOP = 536  # the panel's place in the window; the places below are window coordinates
BARS = [(16, 547, 35, 13), (744, 547, 35, 13)]
SCORES = [(16, 568, 33, 17), (744, 568, 33, 17)]
COUNTDOWN = (368, 556, 49, 25)
FPS = (424, 560, 49, 17)
BLUE, YELLOW = (62, 124, 236), (250, 210, 56)


def steel():
    yy, xx = np.mgrid[0:H, 0:W].astype(float)
    top, bottom = np.array((58, 96, 132)), np.array((26, 46, 68))
    t = (yy / (H - 1))[..., None]
    rgb = top * (1 - t) + bottom * t
    brushed = noise(H, W, 3, seed=41, octaves=2)[..., None]
    streaks = np.asarray(Image.fromarray((np.random.RandomState(42).rand(H, W) * 255)
                                         .astype(np.uint8)).resize((W // 40, H)).resize((W, H)),
                         float)[..., None] / 255
    rgb *= 0.93 + 0.07 * brushed + 0.06 * streaks
    rgb[0] = (150, 188, 220)
    rgb[1] = rgb[1] * 0.6 + np.array((120, 160, 196)) * 0.4
    rgb[-1] = (10, 18, 28)
    return rgb


def plate(rgb, x0, y0, x1, y1, r=4):
    """A recessed dark plate: shadow along its top and left inner edge, light on the lip."""
    mask = Image.new("L", (W * SS, H * SS), 0)
    ImageDraw.Draw(mask).rounded_rectangle([x0 * SS, y0 * SS, x1 * SS - 1, y1 * SS - 1],
                                           radius=r * SS, fill=255)
    m = np.asarray(mask.resize((W, H), Image.BOX), float)[..., None] / 255
    yy = np.mgrid[0:H, 0:W][0].astype(float)
    inner = np.array((12, 22, 34)) + 0 * yy[..., None]
    inner = inner + np.clip((yy - y0) / max(1, y1 - y0), 0, 1)[..., None] * np.array((10, 14, 18))
    lip = np.roll(m, -1, axis=0) * np.roll(m, -1, axis=1)
    out = rgb * (1 - m) + inner * m
    rim = np.clip(m - lip, 0, 1)
    return out * (1 - rim) + rim * np.array((96, 132, 166))


def rivet(rgb, cx, cy):
    for dy in range(-2, 3):
        for dx in range(-2, 3):
            d = math.hypot(dx, dy)
            if d <= 2.2:
                v = 190 - 40 * (dx + dy) / 2 - 30 * d
                rgb[cy + dy, cx + dx] = (v * 0.85, v * 0.92, v)


def emblem(rgb, cx, cy, colour):
    """A round team badge with a star, as on the flags."""
    n = 40 * SS
    img = Image.new("L", (n, n), 0)
    d = ImageDraw.Draw(img)
    d.ellipse([2 * SS, 2 * SS, 38 * SS, 38 * SS], fill=255)
    disc = np.asarray(img, float) / 255
    star = Image.new("L", (n, n), 0)
    r = 10
    pts = [((20 + (r if i % 2 == 0 else r * 0.42) * math.sin(i * math.pi / 5)) * SS,
            (20.5 - (r if i % 2 == 0 else r * 0.42) * math.cos(i * math.pi / 5)) * SS)
           for i in range(10)]
    ImageDraw.Draw(star).polygon(pts, fill=255)
    star = np.asarray(star, float) / 255
    lit = shade(np.asarray(img.filter(ImageFilter.GaussianBlur(SS * 3)), float) / 40, SS, 0.7)
    col = np.array(colour, float) * lit[..., None]
    col = col * (1 - star[..., None]) + np.array((246, 248, 252)) * star[..., None]
    edge = np.clip(disc - np.asarray(img.filter(ImageFilter.MinFilter(2 * SS + 1)), float) / 255,
                   0, 1)
    col = col * (1 - edge[..., None]) + np.array((16, 24, 36)) * edge[..., None]
    small = lambda a: a.reshape(40, SS, 40, SS, *a.shape[2:]).mean(axis=(1, 3))
    a = small(disc)[..., None]
    c = small(col * disc[..., None]) / np.maximum(a, 1e-6)
    x0, y0 = cx - 20, cy - 20
    rgb[y0:y0 + 40, x0:x0 + 40] = rgb[y0:y0 + 40, x0:x0 + 40] * (1 - a) + c * a


def stripe(rgb, x0, x1, y, colour):
    rgb[y:y + 3, x0:x1] = rgb[y:y + 3, x0:x1] * 0.3 + np.array(colour) * 0.7
    rgb[y + 3, x0:x1] *= 0.6


def panel():
    rgb = steel()
    for (x, y, w, h), (sx, sy, sw, sh) in zip(BARS, SCORES):
        rgb[:] = plate(rgb, x - 6, y - TOP - 5, x + w + 6, sy - TOP + sh + 4, r=5)
    cx, cy, cw, ch = COUNTDOWN
    rgb[:] = plate(rgb, cx - 8, cy - TOP - 6, cx + cw + 8, cy - TOP + ch + 6, r=6)
    emblem(rgb, 90, 30, BLUE)
    emblem(rgb, 709, 30, YELLOW)
    stripe(rgb, 116, 340, 28, BLUE)
    stripe(rgb, 452, 683, 28, YELLOW)
    for x in (5, 132, 328, 470, 666, 793):
        rivet(rgb, x, 7)
        rivet(rgb, x, 52)
    save_rgb(np.clip(rgb, 0, 255).round(), "assets", "hud", "panel.png")


def bars():
    """bar_back: the empty slot. bar: five cartridges, meant to be multiplied over the
    gradient of the filled part (white leaves the gradient as it is)."""
    w, h = 35, 13
    back = np.zeros((h, w, 3))
    yy = np.arange(h)[:, None]
    back[:] = np.array((8, 14, 22))
    back += (yy / h * 16)[..., None]
    back[0, :] = (2, 4, 8)
    back[:, 0] = (2, 4, 8)
    back[-1, :] = (70, 98, 126)
    back[:, -1] = (70, 98, 126)
    save_rgb(back.round(), "assets", "hud", "bar_back.png")
    xx = np.arange(w)[None, :]
    # a round cartridge: lighter along its middle, darker at its top and bottom
    body = 255 - 70 * (np.abs(yy - (h - 1) / 2) / ((h - 1) / 2)) ** 2
    tex = np.broadcast_to(body, (h, w)).copy()
    cell = xx % 7
    tex = np.where(cell == 6, 120, tex)            # gap between cartridges
    tex = np.where((cell == 0) | (cell == 1), tex * 0.86, tex)  # the rim of each case
    tex = np.where(cell == 5, tex * 0.93, tex)     # the bullet's tip rounds off
    save_rgb(np.dstack([tex] * 3).round(), "assets", "hud", "bar.png")


if __name__ == "__main__":
    panel()
    bars()
