"""oldfarm: a farmyard around a pond, with the house, the barn, fences, bales, a well and
the cart shed at the bottom whose roof (drawn over the soldiers) stands on open ground."""
import math

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

from art_common import Layers, noise
from draw_levels import (H, S, W, cov, drop_shadow, finish_level, ground, mask_of,
                         objects_of, paste, rows_cols)

LEVEL = "oldfarm"
SHED = (225, 425, 149, 52)  # where the roof overlay lies; open ground beneath it
GRASS_SHADOW = (0.62, 0.5, 0.45)


def paths(L):
    img = Image.new("L", (W * S, H * S), 0)
    d = ImageDraw.Draw(img)
    tracks = [
        [(30, 20), (110, 60), (130, 150), (112, 290), (118, 410), (60, 470), (24, 505)],
        [(240, 134), (250, 170), (300, 180)],
        [(770, 510), (700, 500), (690, 420), (700, 300), (690, 200), (760, 110), (772, 24)],
        [(600, 484), (620, 512), (700, 505)],
        [(300, 450), (230, 450), (130, 440)],
        [(480, 96), (560, 90), (660, 40), (760, 30)],
        [(330, 100), (400, 100), (420, 96)],
        [(120, 440), (170, 480), (300, 470), (374, 452), (470, 440), (520, 436)],
    ]
    for t in tracks:
        d.line([(x * S, y * S) for x, y in t], fill=255, width=30 * S, joint="curve")
        for x, y in (t[0], t[-1]):
            d.ellipse([(x - 15) * S, (y - 15) * S, (x + 15) * S, (y + 15) * S], fill=255)
    d.ellipse([300 * S, 160 * S, 500 * S, 352 * S], fill=255)
    d.ellipse([346 * S, 200 * S, 454 * S, 312 * S], fill=0)
    d.rectangle([SHED[0] * S, SHED[1] * S, (SHED[0] + SHED[2]) * S, (SHED[1] + SHED[3]) * S],
                fill=255)
    a = cov(img.filter(ImageFilter.GaussianBlur(5 * S)))
    a = np.clip((a + 0.35 * (noise(H * S, W * S, 10, 101) - 0.5) - 0.5) * 4 + 0.5, 0, 1)
    yy, xx = rows_cols()
    ruts = 1 - 0.06 * (np.sin(xx / 3.1 + yy / 2.3) > 0.7)
    dirt = np.array((164, 132, 90)) * (0.84 + 0.26 * noise(H * S, W * S, 7, 102))[..., None]
    grit = np.random.RandomState(103).rand(H * S, W * S)
    dirt *= (0.9 + 0.18 * grit)[..., None] * ruts[..., None]
    L.rgb = L.rgb * (1 - a[..., None]) + dirt * a[..., None]


def flowers(L):
    rng = np.random.RandomState(110)
    img = np.zeros((H * S, W * S, 3))
    m = np.zeros((H * S, W * S))
    for _ in range(260):
        x, y = rng.randint(0, W * S - 4), rng.randint(0, H * S - 4)
        col = [(250, 250, 240), (250, 220, 60), (220, 90, 120), (180, 150, 230)][rng.randint(4)]
        img[y:y + 3, x:x + 3] = col
        m[y:y + 3, x:x + 3] = 1
    tufts = noise(H * S, W * S, 4, 111, 2) > 0.8
    L.rgb *= (1 - 0.12 * tufts)[..., None]
    L.rgb = L.rgb * (1 - m[..., None]) + img * m[..., None]


def garden(L):
    x0, y0, w, h = 96, 160 - 128, 64, 100
    bed = mask_of([(x0, y0, w, h)], radius=3)
    yy, xx = rows_cols()
    rows = ((xx - x0) % 12 < 5)
    L.add(bed, (112, 82, 56), 0.2, 0.2, 0.85 + 0.25 * noise(H * S, W * S, 4, 120), outline=False)
    greens = Image.fromarray(((rows & (noise(H * S, W * S, 2, 121, 2) > 0.35)) * cov(bed) * 255)
                             .astype(np.uint8))
    L.add(greens, (82, 150, 60), 0.6, 1.0, 0.8 + 0.4 * noise(H * S, W * S, 2, 122), outline=False)


def pond(L):
    rects = objects_of(LEVEL, "pond")
    m = mask_of(rects, smooth=5, wobble=0.4, seed=130)
    mud = m.filter(ImageFilter.MaxFilter(5 * S + 1)).filter(ImageFilter.GaussianBlur(S))
    L.add(mud, (104, 84, 58), 0.0, 0.0, 0.85 + 0.3 * noise(H * S, W * S, 4, 131), outline=False)
    depth = cov(m.filter(ImageFilter.GaussianBlur(14 * S)))
    yy, xx = rows_cols()
    ripple = 1 + 0.05 * np.sin(np.hypot(xx - 372, yy - 240) / 3.0)
    tex = (1.15 - 0.4 * depth) * ripple * (0.94 + 0.12 * noise(H * S, W * S, 20, 132))
    L.add(m, (66, 124, 160), -0.5, 0.0, tex, outline=False)
    glint = (noise(H * S, W * S, 6, 133) > 0.86) & (depth > 0.4)
    L.rgb += (glint * 40)[..., None]
    pads = Image.new("L", (W * S, H * S), 0)
    d = ImageDraw.Draw(pads)
    for cx, cy, r in ((372, 226, 6), (384, 232, 4.5), (430, 280, 6), (356, 270, 5)):
        d.pieslice([(cx - r) * S, (cy - r) * S, (cx + r) * S, (cy + r) * S], 40, 370, fill=255)
    L.add(pads, (70, 140, 60), 0.0, 0.5)
    reeds = Image.new("L", (W * S, H * S), 0)
    d = ImageDraw.Draw(reeds)
    rng = np.random.RandomState(134)
    for _ in range(40):
        ang = rng.uniform(0, 2 * math.pi)
        cx, cy = 400 + 66 * math.cos(ang), 256 + 44 * math.sin(ang)
        for _ in range(5):
            x, y = cx + rng.uniform(-3, 3), cy + rng.uniform(-3, 3)
            d.line([(x * S, y * S), ((x + rng.uniform(-3, 3)) * S, (y - 5) * S)], fill=255, width=S)
    L.add(Image.fromarray((cov(reeds) * cov(m) * 255).astype(np.uint8)), (92, 120, 52), 0.5, 0.2,
          outline=False)


def tiles(x, y, w, h, ridge_vertical=False, course=5.0, length=8.0, seed=0):
    yy, xx = rows_cols()
    if ridge_vertical:
        xx, yy = yy, xx
        x, y, w, h = y, x, h, w
    mid = y + h / 2
    along = np.abs(yy - mid)
    row = (along // course).astype(int)
    joint = ((xx + (row % 2) * length / 2) % length < 0.9) | (along % course < 0.8)
    sun = np.where(yy < mid, 1.1, 0.8)
    return np.where(joint, 0.66, 1.0) * sun * (0.86 + 0.24 * noise(H * S, W * S, 18, seed))


def buildings(L):
    (hx, hy, hw, hh), = objects_of(LEVEL, "house")
    house = mask_of([(hx, hy, hw, hh)], radius=2)
    paste(L, house, (178, 82, 56), 8.0, 0.0, tiles(hx, hy, hw, hh, seed=140),
          shadow=(10, 12, 5, 0.5, GRASS_SHADOW))
    ridge = mask_of([(hx + 1, hy + hh / 2 - 2, hw - 2, 4)])
    L.add(ridge, (128, 58, 42), 8.5, 1.0)
    chimney = mask_of([(hx + 100, hy + 14, 14, 16)], radius=1)
    paste(L, chimney, (150, 140, 132), 12.0, 2.0, 0.9 + 0.2 * noise(H * S, W * S, 2, 141),
          shadow=(6, 8, 2, 0.4, GRASS_SHADOW))
    L.add(mask_of([(hx + 103, hy + 17, 8, 10)]), (40, 34, 32), 12.5, 0.0, outline=False)
    step = mask_of([(hx + 60, hy + hh, 22, 6)], radius=1)
    L.add(step, (150, 146, 138), 0.5, 0.5)

    (bx, by, bw, bh), = objects_of(LEVEL, "barn")
    yy, xx = rows_cols()
    ribs = 0.88 + 0.14 * np.cos((xx - bx) * 2 * math.pi / 6)
    rust = 0.85 + 0.3 * noise(H * S, W * S, 14, 150)
    sun = np.where(yy < by + bh / 2, 1.08, 0.8)
    barn = mask_of([(bx, by, bw, bh)], radius=2)
    paste(L, barn, (128, 144, 138), 9.0, 0.0, ribs * rust * sun,
          shadow=(11, 13, 5, 0.5, GRASS_SHADOW))
    L.add(mask_of([(bx + 1, by + bh / 2 - 2, bw - 2, 4)]), (96, 104, 100), 9.5, 1.0)
    patch = Image.fromarray(((noise(H * S, W * S, 10, 151) > 0.75) * cov(barn) * 255)
                            .astype(np.uint8))
    L.add(patch, (150, 96, 60), 9.1, 0.0, rust, outline=False)

    sx, sy, sw, sh = SHED
    gravel = mask_of([(sx + 2, sy + 2, sw - 4, sh - 4)], radius=3)
    L.add(gravel, (150, 142, 128), 0.1, 0.0,
          0.8 + 0.35 * np.random.RandomState(152).rand(H * S, W * S), outline=False)
    # the roof above casts its shadow onto the floor and beyond its lower right edge
    drop_shadow(L, mask_of([SHED]), 7, 9, 3, 0.45, GRASS_SHADOW)
    posts = mask_of([(sx + 2, sy + 2, 5, 5), (sx + sw - 7, sy + 2, 5, 5),
                     (sx + 2, sy + sh - 7, 5, 5), (sx + sw - 7, sy + sh - 7, 5, 5)])
    L.add(posts, (96, 66, 40), 1.0, 1.0)


def fences(L):
    for i, (x, y, w, h) in enumerate(objects_of(LEVEL, "fence")):
        horizontal = w > h
        rails = mask_of([(x, y + 1, w, 4)] if horizontal else [(x + 1, y, 4, h)], radius=1)
        paste(L, rails, (150, 112, 70), 2.0, 0.5, 0.85 + 0.25 * noise(H * S, W * S, 3, 160 + i),
              shadow=(4, 5, 1, 0.35, GRASS_SHADOW))
        n = int((w if horizontal else h) // 14) + 1
        step = ((w if horizontal else h) - 6) / max(n - 1, 1)
        posts = [(x + k * step, y, 6, 6) if horizontal else (x, y + k * step, 6, 6)
                 for k in range(n)]
        paste(L, mask_of(posts, radius=1), (112, 80, 48), 3.0, 1.0,
              shadow=(4, 5, 1, 0.35, GRASS_SHADOW))


def things(L):
    for i, (x, y, w, h) in enumerate(objects_of(LEVEL, "bale")):
        yy, xx = rows_cols()
        straw = 0.8 + 0.3 * noise(H * S, W * S, 2, 170 + i, 2)
        twine = (np.abs(xx - (x + w * 0.3)) < 0.7) | (np.abs(xx - (x + w * 0.7)) < 0.7)
        paste(L, mask_of([(x, y, w, h)], radius=3), (222, 186, 96), 5.0, 3.0,
              straw * np.where(twine, 0.6, 1.0), shadow=(6, 7, 3, 0.45, GRASS_SHADOW))
    for i, (x, y, w, h) in enumerate(objects_of(LEVEL, "stonewall")):
        wall = mask_of([(x, y, w, h)], radius=4, wobble=0.4, seed=185 + i)
        paste(L, wall, (92, 88, 82), 4.0, 2.0, shadow=(6, 7, 3, 0.45, GRASS_SHADOW))
        stones, tone = Image.new("L", (W * S, H * S), 0), Image.new("L", (W * S, H * S), 0)
        ds, dt = ImageDraw.Draw(stones), ImageDraw.Draw(tone)
        rng = np.random.RandomState(186 + i)
        for sy in np.arange(y + 1, y + h - 4, 8.5):
            for sx in np.arange(x + 1 + rng.uniform(0, 4), x + w - 4, 9):
                sw_, sh_ = min(rng.uniform(7, 10), x + w - 1 - sx), rng.uniform(6.5, 8.5)
                box = [sx * S, sy * S, (sx + sw_) * S, (sy + sh_) * S]
                ds.ellipse(box, fill=255)
                dt.ellipse(box, fill=int(rng.uniform(150, 255)))
        L.add(Image.fromarray((cov(stones) * cov(wall) * 255).astype(np.uint8)), (168, 164, 156),
              5.0, 3.0, 0.55 + 0.45 * cov(tone), outline=False)
        moss = (noise(H * S, W * S, 5, 188 + i) > 0.72) * cov(wall)
        L.add(Image.fromarray((moss * 255).astype(np.uint8)), (96, 126, 64), 5.2, 4.0,
              outline=False)
    (x, y, w, h), = objects_of(LEVEL, "well")
    paste(L, mask_of([(x, y, w, h)], radius=16), (140, 136, 128), 5.0, 4.0,
          0.8 + 0.3 * np.round(noise(H * S, W * S, 2, 190, 1) * 4) / 4,
          shadow=(6, 7, 3, 0.45, GRASS_SHADOW))
    L.add(mask_of([(x + 8, y + 8, w - 16, h - 16)], radius=9), (24, 40, 56), 1.0, 0.0)
    for i, (x, y, w, h) in enumerate(objects_of(LEVEL, "bush")):
        m = mask_of([(x, y, w, h)], radius=14, smooth=1.5, wobble=0.8, seed=200 + i)
        leaves = 0.7 + 0.5 * noise(H * S, W * S, 3, 201 + i, 2)
        paste(L, m, (64, 112, 48), 6.0, 9.0, leaves, shadow=(7, 8, 4, 0.5, GRASS_SHADOW))
    (x, y, w, h), = objects_of(LEVEL, "trough")
    paste(L, mask_of([(x, y, w, h)], radius=2), (128, 92, 58), 2.0, 0.5,
          shadow=(4, 5, 2, 0.4, GRASS_SHADOW))
    L.add(mask_of([(x + 3, y + 3, w - 6, h - 6)]), (70, 120, 150), 1.5, 0.0)
    (x, y, w, h), = objects_of(LEVEL, "woodpile")
    logs = [(x + 2 + (k % 2) * 4, y + 2 + k * 7, w - 8, 6.5) for k in range(int(h // 7))]
    drop_shadow(L, mask_of([(x, y, w, h)]), 6, 7, 3, 0.45, GRASS_SHADOW)
    for k, rect in enumerate(logs):
        L.add(mask_of([rect], radius=3), (142, 100, 62), 4.0 + k * 0.2, 2.0,
              0.85 + 0.25 * noise(H * S, W * S, 2, 210 + k, 2))
        ex, ey, ew, eh = rect
        L.add(mask_of([(ex + ew - 6, ey, 6, eh)], radius=3), (206, 170, 120), 4.2 + k * 0.2, 0.5)


def draw():
    L = Layers(W, H, ss=S, outline=(34, 40, 24), outline_px=0.8)
    ground(L, (104, 150, 66), (84, 128, 52), (132, 170, 80), seed=91, grain=0.12)
    paths(L)
    flowers(L)
    garden(L)
    pond(L)
    fences(L)
    things(L)
    buildings(L)
    return finish_level(L, LEVEL, 0.5)
