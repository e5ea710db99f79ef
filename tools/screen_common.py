"""Shared look of the painted menu screens: palette, fonts, the map-like panel behind
every screen, text with shadows, and the round buttons and their glyphs.

Shapes are drawn four times larger and scaled down, so their edges are smooth."""
import math
import os

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
FONTS = os.path.join(ROOT, "assets", "fonts")
SCREENS = os.path.join(ROOT, "assets", "screens")

# The shell windows are this colour; every screen's picture is a board of this size, which
# the program centres on the screen inside a thin frame.
WINDOW = (48, 111, 160)
BOARD = (640, 480)
PANEL = (33, 80, 121)
CONTOUR = (58, 112, 158)
INK = (238, 245, 250)
MUTED = (170, 200, 224)
SHADOW = (10, 30, 52)
YELLOW = (250, 204, 70)
BLUE = (110, 182, 250)
BUTTON_FILL = (20, 52, 86)
BUTTON_RING = (214, 232, 246)
PAGE = (22, 58, 92)

SS = 4


def font(name, size):
    files = {"regular": "OpenSans-Regular.ttf", "bold": "OpenSans-Bold.ttf",
             "cond": "OpenSans-CondBold.ttf", "narrow": "PTSansNarrow-Bold.ttf"}
    return ImageFont.truetype(os.path.join(FONTS, files[name]), size)


class Smooth:
    """A transparent layer drawn at SS times the size; `onto` scales it down and lays
    it over a picture."""

    def __init__(self, size):
        self.size = size
        self.image = Image.new("RGBA", (size[0] * SS, size[1] * SS), (0, 0, 0, 0))
        self.draw = ImageDraw.Draw(self.image)

    def ellipse(self, centre, radius, fill=None, outline=None, width=0):
        cx, cy = centre
        box = [(cx - radius) * SS, (cy - radius) * SS, (cx + radius) * SS, (cy + radius) * SS]
        self.draw.ellipse(box, fill=fill, outline=outline, width=int(width * SS))

    def polygon(self, points, fill):
        self.draw.polygon([(x * SS, y * SS) for x, y in points], fill=fill)

    def line(self, points, fill, width):
        self.draw.line([(x * SS, y * SS) for x, y in points], fill=fill, width=int(width * SS),
                       joint="curve")
        for x, y in (points[0], points[-1]):  # round caps
            self.ellipse((x, y), width / 2, fill=fill)

    def rect(self, box, fill=None, outline=None, width=0, radius=0):
        self.draw.rounded_rectangle([v * SS for v in box], radius=radius * SS, fill=fill,
                                    outline=outline, width=int(width * SS))

    def arc(self, centre, radius, start, end, fill, width):
        cx, cy = centre
        box = [(cx - radius) * SS, (cy - radius) * SS, (cx + radius) * SS, (cy + radius) * SS]
        self.draw.arc(box, start, end, fill=fill, width=int(width * SS))

    def scaled(self):
        small = self.image.convert("RGBa").resize(self.size, Image.BOX)
        return small.convert("RGBA")

    def onto(self, picture, offset=(0, 0)):
        layer = self.scaled()
        picture.alpha_composite(layer, dest=offset)


def contour_alpha(size, seed, spacing=0.9, width=0.8):
    """Strength 0..1 of thin contour lines of a smooth random landscape, like a map."""
    w, h = size
    rng = np.random.default_rng(seed)
    y, x = np.mgrid[0:h, 0:w].astype(float)
    field = np.zeros((h, w))
    for _ in range(7):
        cx, cy = rng.uniform(-0.2 * w, 1.2 * w), rng.uniform(-0.2 * h, 1.2 * h)
        r = rng.uniform(90, 260)
        field += rng.uniform(0.6, 1.4) * np.exp(-((x - cx) ** 2 + (y - cy) ** 2) / (2 * r * r))
    field += 0.15 * np.sin(x / 57.0 + rng.uniform(0, 6)) * np.sin(y / 83.0 + rng.uniform(0, 6))
    levels = field * 10 / spacing
    gy, gx = np.gradient(levels)
    slope = np.maximum(np.hypot(gx, gy), 1e-3)
    distance = np.abs(levels - np.round(levels)) / slope  # pixels to the nearest line
    return np.clip(1.0 - distance / width, 0.0, 1.0)


def clear_mask(size, centres, inner, outer):
    """1 everywhere except round clearings: 0 within `inner` of a centre, easing to 1."""
    w, h = size
    y, x = np.mgrid[0:h, 0:w].astype(float)
    mask = np.ones((h, w))
    for cx, cy in centres:
        d = np.hypot(x - cx, y - cy)
        mask = np.minimum(mask, np.clip((d - inner) / (outer - inner), 0.0, 1.0))
    return mask


def panel(size, seed, clearings=(), clear_inner=34, clear_outer=46):
    """The background every screen shares: a steel-blue panel with faint map contours and
    a soft darkening towards the edges. Inside a clearing the panel is exactly PANEL."""
    w, h = size
    base = np.zeros((h, w, 3)) + np.array(PANEL, float)
    lines = contour_alpha(size, seed) * 0.55
    y, x = np.mgrid[0:h, 0:w].astype(float)
    edge = np.minimum.reduce([x, y, w - 1 - x, h - 1 - y])
    vignette = 0.22 * np.clip(1.0 - edge / 70.0, 0.0, 1.0) ** 2
    mask = clear_mask(size, clearings, clear_inner, clear_outer) if clearings else 1.0
    lines *= mask
    vignette = vignette * mask
    contour = np.array(CONTOUR, float)
    out = base * (1 - lines[..., None]) + contour * lines[..., None]
    out = out * (1 - vignette[..., None]) + np.array(SHADOW, float) * vignette[..., None]
    return Image.fromarray(np.round(out).astype(np.uint8), "RGB").convert("RGBA")


def text(picture, xy, s, size, face="bold", fill=INK, anchor="la", shadow=True, outline=0):
    """Text with a soft drop shadow, so it reads on the contour lines."""
    f = font(face, size)
    layer = Image.new("RGBA", picture.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    if shadow:
        off = max(1, size // 16)
        d.text((xy[0] + off, xy[1] + off), s, font=f, fill=SHADOW + (220,), anchor=anchor,
               stroke_width=outline, stroke_fill=SHADOW + (220,))
        layer = layer.filter(ImageFilter.GaussianBlur(max(1.0, size / 22)))
        d = ImageDraw.Draw(layer)
    d.text(xy, s, font=f, fill=fill, anchor=anchor, stroke_width=outline,
           stroke_fill=SHADOW)
    picture.alpha_composite(layer)
    return d.textbbox(xy, s, font=f, anchor=anchor)


def text_width(s, size, face="bold"):
    return font(face, size).getlength(s)


def soft_shadow(picture, draw_shape, radius=3, offset=(2, 3), alpha=150):
    """Lays a blurred dark copy of a shape under where it will be drawn."""
    layer = Smooth(picture.size)
    draw_shape(layer, SHADOW + (alpha,))
    shadow = layer.scaled().filter(ImageFilter.GaussianBlur(radius))
    picture.alpha_composite(shadow, dest=offset)


def glyph(layer, kind, c, r, colour):
    """The sign on a round button: c is the centre, r the button's radius."""
    cx, cy = c
    s = r * 0.5
    if kind == "play":
        layer.polygon([(cx - s * 0.7, cy - s), (cx - s * 0.7, cy + s), (cx + s * 1.05, cy)], colour)
    elif kind == "link":  # two machines linked: two dots and the line between them
        k = r / 21.5
        a, b = (cx - 7 * k, cy + 5 * k), (cx + 7 * k, cy - 5 * k)
        layer.line([a, b], colour, 2.6 * k)
        for p in (a, b):
            layer.ellipse(p, 4.2 * k, fill=colour)
    elif kind in ("up", "down"):
        k = -1 if kind == "up" else 1
        layer.polygon([(cx - s, cy - k * s * 0.5), (cx + s, cy - k * s * 0.5),
                       (cx, cy + k * s * 0.75)], colour)
    elif kind == "back":
        w = max(2.0, r * 0.16)
        layer.line([(cx + s, cy), (cx - s * 0.9, cy)], colour, w)
        layer.line([(cx - s * 0.9, cy), (cx - s * 0.1, cy - s * 0.8)], colour, w)
        layer.line([(cx - s * 0.9, cy), (cx - s * 0.1, cy + s * 0.8)], colour, w)
    elif kind == "power":
        w = max(2.0, r * 0.15)
        layer.arc(c, s * 1.05, -55, 235, colour, w)
        layer.line([(cx, cy - s * 1.25), (cx, cy - s * 0.2)], colour, w)
    elif kind == "gear":
        teeth = [(cx + math.cos(a) * rr, cy + math.sin(a) * rr)
                 for i in range(32)
                 for a, rr in [(i * math.pi / 16, s * (1.15 if i % 4 in (0, 1) else 0.85))]]
        layer.polygon(teeth, colour)
        layer.ellipse(c, s * 0.4, fill=BUTTON_FILL + (255,))
    elif kind == "pad":
        # A game controller: the body with two grips, a cross on the left, buttons right.
        w = max(1.5, r * 0.09)
        layer.rect((cx - s * 1.2, cy - s * 0.55, cx + s * 1.2, cy + s * 0.35), fill=colour,
                   radius=s * 0.4)
        layer.ellipse((cx - s * 0.85, cy + s * 0.3), s * 0.42, fill=colour)
        layer.ellipse((cx + s * 0.85, cy + s * 0.3), s * 0.42, fill=colour)
        hole = BUTTON_FILL + (255,)
        layer.line([(cx - s * 0.95, cy - s * 0.1), (cx - s * 0.45, cy - s * 0.1)], hole, w)
        layer.line([(cx - s * 0.7, cy - s * 0.35), (cx - s * 0.7, cy + s * 0.15)], hole, w)
        layer.ellipse((cx + s * 0.55, cy - s * 0.05), s * 0.13, fill=hole)
        layer.ellipse((cx + s * 0.85, cy - s * 0.3), s * 0.13, fill=hole)
    elif kind == "reset":
        # A circular arrow: back to how it was.
        w = max(2.0, r * 0.15)
        layer.arc(c, s * 0.95, 40, 320, colour, w)
        a = math.radians(320)
        tip = (cx + math.cos(a) * s * 0.95, cy + math.sin(a) * s * 0.95)
        layer.polygon([(tip[0] - s * 0.45, tip[1] - s * 0.05), (tip[0] + s * 0.2, tip[1] - s * 0.5),
                       (tip[0] + s * 0.3, tip[1] + s * 0.25)], colour)
    elif kind == "check":
        w = max(2.0, r * 0.16)
        layer.line([(cx - s * 0.8, cy), (cx - s * 0.2, cy + s * 0.6), (cx + s * 0.9, cy - s * 0.7)],
                   colour, w)


def button_shadow(picture, centre, radius):
    soft_shadow(picture, lambda l, col: l.ellipse(centre, radius, fill=col), radius=2.5,
                offset=(1, 2))


def round_button(picture, centre, radius, kind, glyph_colour=INK, ring=BUTTON_RING):
    """A round button: a dark disc with a light ring, a highlight and a sign."""
    button_shadow(picture, centre, radius)
    layer = Smooth(picture.size)
    layer.ellipse(centre, radius, fill=ring + (255,))
    layer.ellipse(centre, radius - max(2.0, radius * 0.1), fill=BUTTON_FILL + (255,))
    hx, hy = centre[0], centre[1] - radius * 0.28
    layer.ellipse((hx, hy), radius * 0.55, fill=(255, 255, 255, 16))
    if kind == "help":
        layer.onto(picture)
        size = int(radius * 1.25)
        text(picture, (centre[0], centre[1] + radius * 0.04), "?", size, face="bold",
             fill=glyph_colour, anchor="mm", shadow=False)
        return
    glyph(layer, kind, centre, radius, glyph_colour + (255,))
    layer.onto(picture)


def flag(layer, pole_foot, height, colour, lean, wave_seed=0, pole=1.0):
    """A flag on a pole, the pole leaning by `lean` radians from upright."""
    fx, fy = pole_foot
    tx, ty = fx + math.sin(lean) * height, fy - math.cos(lean) * height
    layer.line([(fx, fy), (tx, ty)], (60, 44, 30, 255), 5 * pole)
    layer.line([(fx, fy), (tx, ty)], (150, 112, 70, 255), 3 * pole)
    ux, uy = (tx - fx) / height, (ty - fy) / height      # along the pole
    nx, ny = (-uy, ux) if lean > 0 else (uy, -ux)        # away from the pole
    w, h = height * 0.55, height * 0.34
    points = []
    for i in range(13):
        t = i / 12
        wave = math.sin(t * math.pi * 2 + wave_seed) * h * 0.08
        points.append((tx + nx * w * t - ux * (wave), ty + ny * w * t - uy * wave))
    for i in range(12, -1, -1):
        t = i / 12
        wave = math.sin(t * math.pi * 2 + wave_seed) * h * 0.08
        points.append((tx + nx * w * t - ux * (h + wave), ty + ny * w * t - uy * (h + wave)))
    layer.polygon(points, colour + (255,))
    layer.ellipse((tx, ty), 4 * pole, fill=(240, 220, 150, 255))


def emblem(layer, centre, radius, fill_alpha=110):
    """The game's badge: two crossed flags, blue and yellow, over a round plate."""
    cx, cy = centre
    k = radius / 92
    layer.ellipse(centre, radius, fill=BUTTON_FILL + (fill_alpha,))
    layer.ellipse(centre, radius, outline=MUTED + (120,), width=max(1.0, 2 * k))
    layer.ellipse(centre, radius * 0.87, outline=MUTED + (60,), width=max(0.75, k))
    pole = max(0.6, k)
    flag(layer, (cx - 42 * k, cy + 70 * k), 135 * k, BLUE, 0.5, wave_seed=0.4, pole=pole)
    flag(layer, (cx + 42 * k, cy + 70 * k), 135 * k, YELLOW, -0.5, wave_seed=2.0, pole=pole)


def wrap(s, size, width, face="regular"):
    """Splits a paragraph into lines no wider than `width` pixels."""
    f = font(face, size)
    lines, line = [], ""
    for word in s.split():
        trial = word if not line else line + " " + word
        if f.getlength(trial) <= width:
            line = trial
        else:
            lines.append(line)
            line = word
    if line:
        lines.append(line)
    return lines


def title(picture, s, size=54):
    """The screen's heading at its top left, as on the main menu."""
    return text(picture, (34, 2), s, size, face="cond", fill=YELLOW, outline=1)


def save(picture, name, size):
    assert picture.size == size, f"{name}: {picture.size} is not {size}"
    path = os.path.join(SCREENS, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    picture.convert("RGB").save(path + ".tmp.png", optimize=True)
    os.replace(path + ".tmp.png", path)
