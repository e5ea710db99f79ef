"""icybridge: snowfield on two banks of a frozen river, ice walls for cover and one
wooden bridge across, whose deck carries the pickup."""
import math

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

from art_common import Layers, noise
from draw_levels import (H, S, W, cov, drop_shadow, finish_level, ground, mask_of,
                         objects_of, paste, rows_cols)

LEVEL = "icybridge"
SNOW_SHADOW = (0.55, 0.42, 0.18)


def river(L):
    rects = objects_of(LEVEL, "river")
    # the river runs on under the bridge deck
    rails = objects_of(LEVEL, "rail")
    top = min(r[1] for r in rails)
    bottom = max(r[1] + r[3] for r in rails)
    rects = rects + [(346, top, 104, bottom - top)]
    m = mask_of(rects, smooth=4, wobble=0.5, seed=51)
    bank = mask_of(rects, smooth=6, wobble=0.4, seed=52).filter(
        ImageFilter.MaxFilter(7 * S - 1))
    L.rgb *= 1 - 0.22 * cov(bank)[..., None] * np.array(SNOW_SHADOW) / 0.55
    yy, xx = rows_cols()
    ice = noise(H * S, W * S, 30, 53)
    streak = noise(H * S, W * S, 9, 54, 2)
    tex = 0.88 + 0.14 * ice + 0.05 * np.sin(yy / 7 + 6 * streak)
    L.add(m, (150, 198, 226), 0.0, 0.0, tex, outline=False)
    a = cov(m)
    cracks = Image.new("L", (W * S, H * S), 0)
    d = ImageDraw.Draw(cracks)
    rng = np.random.RandomState(55)
    for _ in range(60):
        x, y = rng.uniform(340, 460), rng.uniform(0, H)
        ang = rng.uniform(0, 2 * math.pi)
        pts = [(x * S, y * S)]
        for _ in range(rng.randint(3, 7)):
            ang += rng.uniform(-0.9, 0.9)
            x, y = x + 7 * math.cos(ang), y + 7 * math.sin(ang)
            pts.append((x * S, y * S))
        d.line(pts, fill=255, width=1)
    c = cov(cracks) * (a > 0.99)
    L.rgb = L.rgb * (1 - 0.35 * c[..., None]) + np.array((236, 246, 252)) * 0.2 * c[..., None]
    holes = (noise(H * S, W * S, 26, 56) > 0.8) & (cov(m.filter(
        ImageFilter.MinFilter(15 * S + 1))) > 0.5)
    hole = Image.fromarray((holes * 255).astype(np.uint8)).filter(
        ImageFilter.GaussianBlur(S))
    L.add(hole, (34, 70, 104), -1.0, 0.0, 0.85 + 0.3 * noise(H * S, W * S, 5, 57), outline=False)
    rim = np.clip(a - cov(m.filter(ImageFilter.MinFilter(3 * S + 1))), 0, 1)
    L.rgb = L.rgb * (1 - rim[..., None]) + np.array((238, 244, 250)) * rim[..., None]


def bridge(L):
    rails = objects_of(LEVEL, "rail")
    x0 = min(r[0] for r in rails) + 4
    x1 = max(r[0] + r[2] for r in rails) - 4
    y0 = min(r[1] for r in rails) + 3
    y1 = max(r[1] + r[3] for r in rails) - 3
    deck = mask_of([(x0, y0, x1 - x0, y1 - y0)], radius=2)
    yy, xx = rows_cols()
    board = (xx - x0) // 7
    rng = np.random.RandomState(61)
    shade_of = rng.uniform(0.82, 1.1, size=int((x1 - x0) // 7) + 2)
    tex = shade_of[np.clip(board.astype(int), 0, len(shade_of) - 1)]
    tex = tex * np.where((xx - x0) % 7 < 0.8, 0.55, 1.0)
    tex = tex * (0.9 + 0.16 * noise(H * S, W * S, 3, 62, 2))
    snow = noise(H * S, W * S, 10, 63) > 0.8
    paste(L, deck, (150, 110, 72), 0.6, 0.3, tex, shadow=(5, 6, 3, 0.35, SNOW_SHADOW))
    dust = Image.fromarray((snow * 255 * cov(deck)).astype(np.uint8))
    L.add(dust, (236, 242, 250), 0.7, 0.2, outline=False)
    for x, y, w, h in rails:
        log = mask_of([(x, y, w, h)], radius=3)
        along = 0.85 + 0.25 * noise(H * S, W * S, 12, 64 + y, 2)
        paste(L, log, (104, 72, 44), 2.0, 2.5, along, shadow=(4, 5, 2, 0.4, SNOW_SHADOW))
        posts = mask_of([(px - 3, y - 2, 7, h + 4) for px in range(x + 6, x + w, 26)], radius=2)
        L.add(posts, (84, 58, 36), 2.8, 1.5)
        cap = mask_of([(x + 1, y, w - 2, 3)], radius=1)
        L.add(cap, (240, 246, 252), 3.0, 0.5, outline=False)


def ice_walls(L):
    for kind, colour, seed in (("icewall", (186, 222, 244), 70), ("iceblock", (172, 212, 240), 80)):
        for i, (x, y, w, h) in enumerate(objects_of(LEVEL, kind)):
            m = mask_of([(x, y, w, h)], radius=4, smooth=1.2, wobble=0.3, seed=seed + i)
            facets = noise(H * S, W * S, 5, seed + 20 + i, 2)
            facets = 0.84 + 0.3 * np.round(facets * 4) / 4  # flat faces of hewn ice
            paste(L, m, colour, 6.0, 9.0, facets, shadow=(7, 8, 4, 0.45, SNOW_SHADOW))
            frost = (noise(H * S, W * S, 7, seed + 40 + i) > 0.62) & (cov(m) > 0.99)
            L.add(Image.fromarray((frost * 255).astype(np.uint8)).filter(
                ImageFilter.GaussianBlur(S)), (240, 247, 252), 6.5, 9.0, outline=False)


def drifts_and_rocks(L):
    for i, (x, y, w, h) in enumerate(objects_of(LEVEL, "drift")):
        m = mask_of([(x, y, w, h)], radius=min(w, h) // 2, smooth=2.0, wobble=0.9, seed=90 + i)
        paste(L, m, (240, 245, 252), 1.0, 10.0, shadow=(4, 5, 4, 0.22, SNOW_SHADOW))
    for i, (x, y, w, h) in enumerate(objects_of(LEVEL, "rock")):
        m = mask_of([(x, y, w, h)], radius=9, smooth=1.5, wobble=0.6, seed=95 + i)
        paste(L, m, (128, 132, 140), 4.0, 8.0, 0.85 + 0.25 * noise(H * S, W * S, 5, 96 + i),
              shadow=(6, 7, 3, 0.45, SNOW_SHADOW))
        cap = mask_of([(x + 6, y + 3, w - 14, h // 2 - 2)], radius=5, wobble=0.6, seed=97 + i)
        L.add(cap, (242, 246, 252), 5.0, 3.0, outline=False)


def snowfield(L):
    ground(L, (238, 243, 250), (206, 220, 238), (250, 252, 255), seed=41, grain=0.05)
    yy, xx = rows_cols()
    ridges = np.sin((xx * 0.8 + yy * 0.3) / 9 + 8 * noise(H * S, W * S, 60, 42, 2))
    L.rgb *= (1 + 0.025 * ridges)[..., None]
    # footprints of an earlier patrol, crossing the banks
    prints = Image.new("L", (W * S, H * S), 0)
    d = ImageDraw.Draw(prints)
    for (ax, ay), (bx, by) in (((40, 120), (300, 300)), ((760, 410), (500, 230)),
                               ((80, 470), (250, 480)), ((720, 60), (560, 50))):
        n = int(math.hypot(bx - ax, by - ay) / 9)
        for k in range(n):
            t = k / n
            side = 3 if k % 2 else -3
            nx, ny = -(by - ay), (bx - ax)
            ln = math.hypot(nx, ny)
            px = ax + (bx - ax) * t + side * nx / ln
            py = ay + (by - ay) * t + side * ny / ln
            d.ellipse([(px - 1.6) * S, (py - 2.2) * S, (px + 1.6) * S, (py + 2.2) * S], fill=255)
    L.rgb *= 1 - 0.1 * cov(prints)[..., None] * np.array((1, 0.9, 0.6))


def draw():
    L = Layers(W, H, ss=S, outline=(40, 56, 78), outline_px=0.8)
    snowfield(L)
    river(L)
    bridge(L)
    ice_walls(L)
    drifts_and_rocks(L)
    return finish_level(L, LEVEL, 0.55)
