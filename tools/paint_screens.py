#!/usr/bin/python3
"""Paints the menu screens into assets/screens/: main menu and its pointer, game
selection and its option mark, results, settings and the help screen's background.

The screens' click areas are invisible and lie at fixed window positions; every painted
entry and button is placed from those positions. The pictures lie at (176, 152) in the
window, so `at` turns a window position into a picture position.
Usage: tools/paint_screens.py
"""
from PIL import Image

import screen_common as sc

ORIGIN = (176, 152)


def at(x, y):
    return x - ORIGIN[0], y - ORIGIN[1]


def centre_of(x, y, w, h):
    px, py = at(x, y)
    return px + w / 2, py + h / 2


# Main menu: where the pointer square lies over each entry's round icon (window coords).
MENU_ICONS = {"nhra": (224, 280), "nastaveni": (302, 379), "konec": (224, 484)}
MOVER = 47


def menu_icon_centres():
    return {k: (at(x, y)[0] + MOVER / 2, at(x, y)[1] + MOVER / 2) for k, (x, y) in MENU_ICONS.items()}


def trail(picture, points, clear):
    """A dotted patrol route on the map joining the entries' icons."""
    layer = sc.Smooth(picture.size)
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        length = ((x1 - x0) ** 2 + (y1 - y0) ** 2) ** 0.5
        steps = int(length / 9)
        for i in range(steps + 1):
            t = i / steps
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            if all(((x - cx) ** 2 + (y - cy) ** 2) ** 0.5 > clear for cx, cy in points):
                layer.ellipse((x, y), 2.0, fill=sc.YELLOW + (150,))
    layer.onto(picture)


def paint_menu():
    size = (640, 480)
    icons = menu_icon_centres()
    base = sc.panel(size, seed=11, clearings=icons.values())
    picture = base.copy()
    trail(picture, [icons["nhra"], icons["nastaveni"], icons["konec"]], clear=36)
    sc.text(picture, (34, 2), "Kelové", 68, face="cond", fill=sc.YELLOW, outline=1)
    sc.text(picture, (248, 62), "dva vojáci, jedna klávesnice", 17, face="regular", fill=sc.MUTED)
    entries = [("nhra", "Nová hra", "play"), ("nastaveni", "Nastavení", "gear"),
               ("konec", "Konec", "power")]
    for key, label, kind in entries:
        c = icons[key]
        sc.round_button(picture, c, 21.5, kind, glyph_colour=sc.YELLOW)
        sc.text(picture, (c[0] + 36, c[1] + 1), label, 36, face="cond", anchor="lm")
    emblem(picture, (505, 250))
    sc.round_button(picture, centre_of(752, 568, 65, 65), 29, "help")
    sc.save(picture, "menu.png", size)
    paint_mover(base, icons, picture)


def emblem(picture, centre):
    """Two crossed flags, blue and yellow, over a round badge."""
    cx, cy = centre
    layer = sc.Smooth(picture.size)
    layer.ellipse(centre, 92, fill=sc.BUTTON_FILL + (110,))
    layer.ellipse(centre, 92, outline=sc.MUTED + (120,), width=2)
    layer.ellipse(centre, 80, outline=sc.MUTED + (60,), width=1)
    sc.flag(layer, (cx - 42, cy + 70), 135, sc.BLUE, 0.5, wave_seed=0.4)
    sc.flag(layer, (cx + 42, cy + 70), 135, sc.YELLOW, -0.5, wave_seed=2.0)
    layer.onto(picture)


def paint_mover(base, icons, menu):
    """The pointer, a gun sight drawn over an entry's icon. It is drawn opaque, so it
    carries the very panel and icon shadow around it (the clearings make those equal
    under all three icons); the asserts keep that true when the menu changes."""
    r = 21.5
    crops = []
    for key, (x, y) in MENU_ICONS.items():
        hover = base.copy()
        c = icons[key]
        sc.button_shadow(hover, c, r)
        sight(hover, c, r)
        px, py = at(x, y)
        crops.append(hover.crop((px, py, px + MOVER, py + MOVER)))
        around = menu.crop((px, py, px + MOVER, py + MOVER))
        for yy in range(MOVER):
            for xx in range(MOVER):
                if (xx + 0.5 - MOVER / 2) ** 2 + (yy + 0.5 - MOVER / 2) ** 2 > (r + 2) ** 2:
                    assert around.getpixel((xx, yy)) == crops[-1].getpixel((xx, yy)), \
                        f"pointer corner differs from the menu under {key} at {xx},{yy}: {around.getpixel((xx, yy))} {crops[-1].getpixel((xx, yy))}"
    assert all(c.tobytes() == crops[0].tobytes() for c in crops), \
        "the panel under the three menu icons differs, the pointer would show a seam"
    sc.save(crops[0], "mover.png", (MOVER, MOVER))


def sight(picture, c, r):
    layer = sc.Smooth(picture.size)
    layer.ellipse(c, r, fill=sc.YELLOW + (255,))
    layer.ellipse(c, r - 2.5, fill=(150, 42, 30, 255))
    layer.ellipse(c, r - 7, outline=sc.YELLOW + (255,), width=2)
    layer.ellipse(c, 2.2, fill=sc.YELLOW + (255,))
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        layer.line([(c[0] + dx * 6, c[1] + dy * 6), (c[0] + dx * 19, c[1] + dy * 19)],
                   sc.INK + (255,), 2.2)
    layer.onto(picture)


def main():
    paint_menu()


if __name__ == "__main__":
    main()
