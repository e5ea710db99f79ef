"""Shared helpers for the art generators: supersampled layers, soft shading and the
sprite/mask pair the game draws with (mask white where the black sprite background shows)."""
import os

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SS = 4  # every sprite is drawn at four times its size and averaged down

LIGHT = np.array([-0.55, -0.65, 0.75])  # from the top left, as on every level picture
LIGHT = LIGHT / np.linalg.norm(LIGHT)


def asset_path(*parts):
    return os.path.join(ROOT, *parts)


class Layers:
    """Parts of one picture drawn on a big canvas, composited bottom to top with a thin
    dark outline under each part, keeping colour, coverage and a height field."""

    def __init__(self, w, h, ss=SS, outline=(22, 24, 30), outline_px=0.9):
        self.w, self.h, self.ss = w, h, ss
        self.rgb = np.zeros((h * ss, w * ss, 3))
        self.alpha = np.zeros((h * ss, w * ss))
        self.height = np.zeros((h * ss, w * ss))
        self.outline = np.array(outline, float)
        self.outline_px = outline_px

    def canvas(self):
        img = Image.new("L", (self.w * self.ss, self.h * self.ss), 0)
        return img, Scaled(ImageDraw.Draw(img), self.ss)

    def add(self, cov_img, colour, elevation=1.0, dome=3.0, texture=None, outline=True):
        cov = np.asarray(cov_img, float) / 255.0
        if outline and self.outline_px > 0:
            size = int(round(self.outline_px * self.ss)) * 2 + 1
            ring = np.asarray(cov_img.filter(ImageFilter.MaxFilter(size)), float) / 255.0
            self._over(ring, self.outline, self.height)
        blur = np.asarray(cov_img.filter(ImageFilter.GaussianBlur(self.ss * 1.6)), float) / 255.0
        col = np.broadcast_to(np.array(colour, float), self.rgb.shape)
        if texture is not None:
            col = col * texture[..., None]
        self._over(cov, col, elevation + dome * blur)

    def _over(self, cov, col, height):
        a = cov[..., None]
        self.rgb = self.rgb * (1 - a) + col * a
        self.height = np.where(cov > 0, self.height * (1 - cov) + height * cov, self.height)
        self.alpha = self.alpha + cov * (1 - self.alpha)

    def rotated(self, k):
        out = Layers(self.w, self.h, self.ss)
        out.rgb = np.rot90(self.rgb, k).copy()
        out.alpha = np.rot90(self.alpha, k).copy()
        out.height = np.rot90(self.height, k).copy()
        return out

    def lit(self, strength=0.55, relief=1.0):
        """Colour with soft shading from the fixed light, in picture space."""
        return self.rgb * shade(self.height, self.ss, strength, relief)[..., None]


class Scaled:
    """ImageDraw with coordinates given in final pixels."""

    def __init__(self, draw, ss):
        self.d, self.ss = draw, ss

    def _p(self, pts):
        return [(x * self.ss, y * self.ss) for x, y in pts]

    def ellipse(self, box, fill=255):
        x0, y0, x1, y1 = box
        self.d.ellipse([x0 * self.ss, y0 * self.ss, x1 * self.ss - 1, y1 * self.ss - 1], fill=fill)

    def rect(self, box, fill=255, radius=0):
        x0, y0, x1, y1 = box
        b = [x0 * self.ss, y0 * self.ss, x1 * self.ss - 1, y1 * self.ss - 1]
        if radius:
            self.d.rounded_rectangle(b, radius=radius * self.ss, fill=fill)
        else:
            self.d.rectangle(b, fill=fill)

    def polygon(self, pts, fill=255):
        self.d.polygon(self._p(pts), fill=fill)

    def line(self, pts, width, fill=255, round_caps=True):
        self.d.line(self._p(pts), fill=fill, width=int(round(width * self.ss)), joint="curve")
        if round_caps:
            r = width / 2
            for x, y in (pts[0], pts[-1]):
                self.ellipse((x - r, y - r, x + r, y + r), fill)


def shade(height, ss, strength=0.55, relief=1.0):
    gy, gx = np.gradient(height * relief / ss)
    n = np.dstack([-gx, -gy, np.ones_like(height)])
    n /= np.linalg.norm(n, axis=2, keepdims=True)
    lam = np.clip(n @ LIGHT, 0, 1)
    flat = LIGHT[2]
    return np.clip(1.0 + strength * (lam - flat) / flat, 0.35, 1.6)


def downsample(arr, ss):
    h, w = arr.shape[0] // ss, arr.shape[1] // ss
    return arr.reshape(h, ss, w, ss, *arr.shape[2:]).mean(axis=(1, 3))


def sprite_and_mask(rgb_big, alpha_big, ss=SS, threshold=0.5):
    """The game's pair: sprite with a pure black background and a mask that is white
    exactly there. A pixel is opaque when half its area is covered; its colour is the
    covered part's average, kept above pure black so it never turns transparent."""
    a = downsample(alpha_big, ss)
    prem = downsample(rgb_big * alpha_big[..., None], ss)
    opaque = a >= threshold
    col = prem / np.maximum(a, 1e-6)[..., None]
    return finish(col, opaque)


def finish(rgb, opaque):
    col = np.clip(np.round(rgb), 0, 255).astype(np.uint8)
    col[opaque & (col.max(axis=2) == 0)] = (1, 1, 1)
    col[~opaque] = 0
    mask = np.where(opaque, 0, 255).astype(np.uint8)
    return col, np.dstack([mask] * 3)


def noise(h, w, scale, seed, octaves=4):
    """Smooth value noise in 0..1: random grids of growing detail, upscaled and summed."""
    rng = np.random.RandomState(seed)
    out = np.zeros((h, w))
    amp = 1.0
    for o in range(octaves):
        cx = max(2, int(w / scale * 2 ** o) + 2)
        cy = max(2, int(h / scale * 2 ** o) + 2)
        grid = Image.fromarray(rng.rand(cy, cx).astype(np.float32), "F")
        out += amp * np.asarray(grid.resize((w, h), Image.BICUBIC), float)
        amp *= 0.5
    return (out - out.min()) / max(out.max() - out.min(), 1e-6)


def save_rgb(arr, *parts):
    path = asset_path(*parts)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    Image.fromarray(np.asarray(arr, np.uint8), "RGB").save(path, optimize=True)
    return path


def _soldier_rows():
    rows = []
    for team, mask in (("voj", "vojwh"), ("voj2", "voj2wh")):
        for f in "ndlr":
            rows.append((f"{team}bl{f}", f"{mask}{f}", (39, 39)))
    return rows


# The pictures the match draws: (sprite, its mask or None, inner size).
CATALOGUE = _soldier_rows() + [
    ("strelabl", "strelawh", (10, 5)),
    ("strelabln", "strelawhn", (5, 10)),
    ("hrob", "hrobm", (39, 39)),
    ("vlajka", "vlajkam", (36, 34)),
    ("vlajka2", "vlajkam", (36, 34)),
    ("plochm", "plochmm", (53, 53)),
    ("plochaz", "plochazm", (53, 53)),
    ("zav", "zmask", (149, 52)),
    ("rizen", None, (25, 25)),
    ("mrak", None, (182, 106)),
]
