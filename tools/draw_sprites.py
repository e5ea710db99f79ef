#!/usr/bin/python3
"""Draws every sprite of the match and its mask into assets/sprites/: the two soldiers in
four facings, shots, grave, flags, home zones, the farm's shed roof, pickup and cloud."""
import math

import numpy as np
from PIL import Image, ImageDraw

from art_common import SS, Layers, finish, noise, save_rgb, shade, sprite_and_mask

TEAMS = {
    # blue soldier: files vojbl* / vojwh*; yellow soldier: voj2bl* / voj2wh*
    "voj": dict(uniform=(62, 124, 236), sleeve=(44, 98, 210), helmet=(30, 58, 132),
                crest=(52, 94, 188), pack=(60, 74, 96)),
    "voj2": dict(uniform=(250, 210, 56), sleeve=(236, 186, 40), helmet=(150, 110, 22),
                 crest=(206, 160, 36), pack=(112, 100, 62)),
}
GUN_METAL = (58, 62, 70)
GUN_WOOD = (126, 82, 44)
SKIN = (232, 182, 142)
# np.rot90 turns counter-clockwise: the picture drawn facing up turns into the others.
FACINGS = {"n": 0, "l": 1, "d": 2, "r": 3}


def soldier_layers(team):
    """One soldier facing up. The geometry is shared by both teams, only colours differ,
    because the blue soldier is drawn through the yellow soldier's masks."""
    c = TEAMS[team]
    L = Layers(39, 39)
    camo = 0.9 + 0.16 * noise(39 * SS, 39 * SS, 10, seed=7)

    def part(draw_fn, colour, elevation, dome, texture=None, outline=True):
        img, d = L.canvas()
        draw_fn(d)
        L.add(img, colour, elevation, dome, texture=texture, outline=outline)

    part(lambda d: d.rect((12.5, 25.5, 26.5, 35.5), radius=3), c["pack"], 1.0, 2.5, camo)
    part(lambda d: d.ellipse((5, 14.5, 34, 31)), c["uniform"], 1.5, 4.0, camo)
    part(lambda d: d.line([(8.5, 22.5), (12.5, 13.5), (24, 10.5)], 4.4), c["sleeve"], 3.0, 2.0, camo)
    part(lambda d: d.line([(30.5, 23), (27.5, 20)], 4.4), c["sleeve"], 3.0, 2.0, camo)

    def gun(d):
        d.line([(26, 27), (26, 18)], 3.6, round_caps=False)
        d.line([(26, 19), (26, 7)], 2.6, round_caps=False)
        d.line([(26, 8), (26, 0.6)], 2.0, round_caps=False)
    part(gun, GUN_METAL, 4.0, 1.0)
    part(lambda d: d.rect((24.2, 20, 27.8, 28), radius=1), GUN_WOOD, 4.2, 1.0)
    part(lambda d: (d.ellipse((23.6, 8.4, 28.4, 13.2)), d.ellipse((24.8, 18.0, 29.6, 22.8))),
         SKIN, 4.6, 1.5)
    part(lambda d: d.ellipse((12.6, 13.8, 24.8, 26)), c["helmet"], 5.0, 5.0, camo)
    part(lambda d: d.ellipse((15.6, 16.4, 21.4, 21.2)), c["crest"], 5.5, 2.0, outline=False)
    return L


def soldiers():
    for team in TEAMS:
        base = soldier_layers(team)
        for facing, k in FACINGS.items():
            L = base.rotated(k)
            sprite, mask = sprite_and_mask(L.lit(0.6), L.alpha)
            save_rgb(sprite, "assets", "sprites", f"{team}bl{facing}.png")
            save_rgb(mask, "assets", "sprites", f"{team}wh{facing}.png")


def shots():
    glow, warm, core = (255, 132, 28), (255, 214, 84), (255, 252, 224)
    rows = [
        [None, None, glow, warm, warm, warm, warm, glow, None, None],
        [None, glow, warm, core, core, core, core, warm, glow, None],
        [glow, warm, core, core, core, core, core, core, warm, glow],
    ]
    rows = rows + rows[1::-1]
    rgb = np.zeros((5, 10, 3))
    opaque = np.zeros((5, 10), bool)
    for y, row in enumerate(rows):
        for x, col in enumerate(row):
            if col:
                rgb[y, x], opaque[y, x] = col, True
    sprite, mask = finish(rgb, opaque)
    save_rgb(sprite, "assets", "sprites", "strelabl.png")
    save_rgb(mask, "assets", "sprites", "strelawh.png")
    save_rgb(sprite.transpose(1, 0, 2), "assets", "sprites", "strelabln.png")
    save_rgb(mask.transpose(1, 0, 2), "assets", "sprites", "strelawhn.png")


def grave():
    L = Layers(39, 39)
    dirt = 0.78 + 0.3 * noise(39 * SS, 39 * SS, 6, seed=11)
    img, d = L.canvas()
    d.ellipse((6, 3.5, 33, 36))
    L.add(img, (118, 86, 54), 0.5, 4.0, dirt)
    img, d = L.canvas()
    d.rect((16.8, 4.5, 22.2, 30), radius=1)
    d.rect((10.5, 10.5, 28.5, 15.8), radius=1)
    L.add(img, (164, 166, 172), 3.0, 1.5, 0.92 + 0.1 * noise(39 * SS, 39 * SS, 4, seed=12))
    img, d = L.canvas()
    d.ellipse((13.5, 25, 25.5, 35.5))
    L.add(img, (86, 98, 78), 3.5, 4.0)
    sprite, mask = sprite_and_mask(L.lit(0.6), L.alpha)
    save_rgb(sprite, "assets", "sprites", "hrob.png")
    save_rgb(mask, "assets", "sprites", "hrobm.png")


def flag_layers(cloth, star):
    L = Layers(36, 34)
    xs = np.arange(36 * SS) / SS
    folds = 1.0 + 0.16 * np.cos((xs - 5) / 29 * 2 * math.pi + 0.6)
    fold_tex = np.broadcast_to(folds, (34 * SS, 36 * SS))
    img, d = L.canvas()
    d.line([(4, 3), (4, 32.5)], 2.4)
    L.add(img, (118, 84, 52), 2.0, 1.0)
    img, d = L.canvas()
    wave = lambda x: 1.6 * math.sin((x - 5) / 29 * 2 * math.pi)
    top = [(x, 2.5 + wave(x)) for x in np.linspace(5, 34.5, 24)]
    bottom = [(x, 21.5 + wave(x) + (x - 5) * 0.05) for x in np.linspace(34.5, 5, 24)]
    d.polygon(top + bottom)
    L.add(img, cloth, 2.5, 1.0, fold_tex)
    img, d = L.canvas()
    cx, cy, r = 19.5, 12.2, 6.0
    pts = [(cx + (r if i % 2 == 0 else r * 0.42) * math.sin(i * math.pi / 5),
            cy - (r if i % 2 == 0 else r * 0.42) * math.cos(i * math.pi / 5)) for i in range(10)]
    d.polygon(pts)
    L.add(img, star, 2.6, 0.5, fold_tex, )
    img, d = L.canvas()
    d.ellipse((2, 0.5, 6.5, 5))
    L.add(img, (232, 196, 80), 3.0, 2.0)
    return L


def flags():
    blue = flag_layers((40, 96, 214), (250, 250, 252))
    yellow = flag_layers((246, 204, 44), (150, 84, 16))
    sb, mb = sprite_and_mask(blue.lit(0.5), blue.alpha)
    sy, my = sprite_and_mask(yellow.lit(0.5), yellow.alpha)
    assert (mb == my).all(), "both flags must share one silhouette"
    save_rgb(sb, "assets", "sprites", "vlajka.png")
    save_rgb(sy, "assets", "sprites", "vlajka2.png")
    save_rgb(mb, "assets", "sprites", "vlajkam.png")


def zone(colour, name, mask_name):
    """A painted pad: a hatched band with corner marks, open in the middle so the ground
    and the flag show through."""
    L = Layers(53, 53, outline_px=0.6)
    n = 53 * SS
    yy, xx = np.mgrid[0:n, 0:n] / SS
    hatch = np.where(((xx + yy) // 4) % 2 == 0, 1.0, 0.78)
    worn = 0.9 + 0.12 * noise(n, n, 5, seed=len(name))
    band = Image.new("L", (n, n), 0)
    d = ImageDraw.Draw(band)
    d.rounded_rectangle([1 * SS, 1 * SS, 52 * SS - 1, 52 * SS - 1], radius=7 * SS, fill=255)
    d.rounded_rectangle([6 * SS, 6 * SS, 47 * SS - 1, 47 * SS - 1], radius=3 * SS, fill=0)
    L.add(band, colour, 0.2, 0.6, hatch * worn)
    img, d = L.canvas()
    for x0, y0, sx, sy in ((9, 9, 1, 1), (44, 9, -1, 1), (9, 44, 1, -1), (44, 44, -1, -1)):
        d.polygon([(x0, y0), (x0 + 7 * sx, y0), (x0, y0 + 7 * sy)])
    L.add(img, tuple(min(255, v + 40) for v in colour), 0.2, 0.4, worn)
    sprite, mask = sprite_and_mask(L.lit(0.4), L.alpha)
    save_rgb(sprite, "assets", "sprites", name)
    save_rgb(mask, "assets", "sprites", mask_name)


def shed_roof():
    """The cart-shed roof on the farm: a hipped roof of red tiles seen from above, each of
    its four slopes lit by how it faces the sun, with hip and ridge tiles and some moss."""
    w, h, ridge_y, inset = 149, 52, 26.0, 25.0
    n_h, n_w = h * SS, w * SS
    yy, xx = (np.mgrid[0:n_h, 0:n_w] + 0.5) / SS
    # which slope a point lies on: distance to the eaves decides
    d_top, d_bot, d_left, d_right = yy, h - yy, xx, w - xx
    d_side = np.minimum(d_left, d_right) * (ridge_y / inset)
    on_side = d_side < np.minimum(d_top, d_bot)
    slope = np.where(on_side, np.where(d_left < d_right, 2, 3), np.where(d_top < d_bot, 0, 1))
    light = np.choose(slope, [1.12, 0.74, 1.0, 0.82])
    along = np.where(on_side, np.minimum(d_left, d_right), np.minimum(d_top, d_bot))
    across = np.where(on_side, yy, xx)
    course = (along // 4.5).astype(int)
    joint = ((across + (course % 2) * 4) % 8 < 0.9) | (along % 4.5 < 0.8)
    tex = np.where(joint, 0.66, 1.0) * light * (0.86 + 0.24 * noise(n_h, n_w, 18, seed=21))
    L = Layers(w, h, outline_px=0.9)
    img, d = L.canvas()
    d.rect((0.5, 0.5, w - 0.5, h - 0.5), radius=1.5)
    L.add(img, (178, 76, 52), 2.0, 0.0, tex)
    moss = (noise(n_h, n_w, 14, seed=22) > 0.74) & (L.alpha > 0.99)
    L.add(Image.fromarray((moss * 255).astype(np.uint8)), (98, 120, 62), 2.1, 0.0, tex * 0.95,
          outline=False)
    img, d = L.canvas()
    for pts in ([(1, 1), (inset, ridge_y), (w - inset, ridge_y), (w - 1, 1)],
                [(1, h - 1), (inset, ridge_y), (w - inset, ridge_y), (w - 1, h - 1)]):
        d.line(pts, 2.2)
    L.add(img, (128, 58, 44), 2.4, 1.0, 0.92 + 0.16 * noise(n_h, n_w, 6, seed=23))
    sprite, mask = sprite_and_mask(L.lit(0.3), L.alpha)
    save_rgb(sprite, "assets", "sprites", "zav.png")
    save_rgb(mask, "assets", "sprites", "zmask.png")


def pickup():
    """Guided-shot pickup: a bevelled steel plate with a target and a curving arrow. It is
    drawn without a mask, so every pixel of the square is its own."""
    s = 25 * SS
    yy = np.mgrid[0:s, 0:s][0] / s
    top, bottom = np.array((66, 104, 150)), np.array((22, 38, 68))
    base = top * (1 - yy[..., None]) + bottom * yy[..., None]
    img = Image.fromarray(base.astype(np.uint8), "RGB")
    d = ImageDraw.Draw(img)
    q = lambda v: v * SS
    d.line([(0, 0), (s - 1, 0)], fill=(182, 210, 236), width=SS)
    d.line([(0, 0), (0, s - 1)], fill=(182, 210, 236), width=SS)
    d.line([(0, s - 1), (s - 1, s - 1)], fill=(8, 14, 28), width=SS)
    d.line([(s - 1, 0), (s - 1, s - 1)], fill=(8, 14, 28), width=SS)
    gold, white = (255, 198, 44), (255, 236, 170)
    cx, cy = 15.5, 9.5
    d.ellipse([q(cx - 5), q(cy - 5), q(cx + 5), q(cy + 5)], outline=gold, width=int(1.5 * SS))
    d.ellipse([q(cx - 1.5), q(cy - 1.5), q(cx + 1.5), q(cy + 1.5)], fill=(255, 96, 40))
    # the shot's trail bends towards the target: that is what the pickup gives
    trail = [(4 + t * 7 + t * t * 3, 21.5 - t * t * 8.5) for t in np.linspace(0, 1, 6)]
    for i, (x, y) in enumerate(trail[:-1]):
        r = 0.7 + 0.15 * i
        d.ellipse([q(x - r), q(y - r), q(x + r), q(y + r)], fill=white)
    tx, ty = trail[-1]
    d.polygon([(q(tx + 2.8), q(ty - 1.6)), (q(tx - 1.6), q(ty - 1.8)), (q(tx + 0.6), q(ty + 2.2))],
              fill=white)
    rgb = np.asarray(img.resize((25, 25), Image.BOX), float)
    rgb = np.maximum(rgb, 1)  # the plate is drawn opaque, black included, but keep it lit
    save_rgb(rgb.astype(np.uint8), "assets", "sprites", "rizen.png")


def cloud():
    """Soft white cloud on black; black is left out when the cloud is blended in."""
    w, h = 182, 106
    rng = np.random.RandomState(31)
    yy, xx = np.mgrid[0:h, 0:w].astype(float)
    field = np.zeros((h, w))
    for i in range(22):
        edge = i >= 10  # small puffs along the rim make the outline billow
        cx = rng.uniform(30, w - 30) if not edge else rng.uniform(18, w - 18)
        cy = rng.uniform(40, h - 36) if not edge else rng.choice([rng.uniform(26, 40), rng.uniform(62, 78)])
        r = rng.uniform(17, 26) if not edge else rng.uniform(9, 15)
        field += np.exp(-(((xx - cx) / r) ** 2 + ((yy - cy) / (r * 0.85)) ** 2))
    field += 0.45 * (noise(h, w, 22, seed=32) - 0.5)
    inside = field > 0.62
    inside[[0, -1], :] = False
    inside[:, [0, -1]] = False
    light = shade(np.clip(field, 0, 2.2) * 14, 1, 0.5)
    tone = 236 + 34 * (light - 1.0) - 12 * (yy / h) + 5 * noise(h, w, 8, seed=33)
    tone = np.clip(tone, 200, 255)
    rgb = np.dstack([tone, tone, np.minimum(tone + 4, 255)])
    sprite, _ = finish(rgb, inside)
    save_rgb(sprite, "assets", "sprites", "mrak.png")


if __name__ == "__main__":
    soldiers()
    shots()
    grave()
    flags()
    zone((40, 104, 214), "plochm.png", "plochmm.png")
    zone((238, 190, 36), "plochaz.png", "plochazm.png")
    shed_roof()
    pickup()
    cloud()
