#!/usr/bin/python3
"""Paints the menu screens into assets/screens/: main menu and its pointer, game
selection and its option mark, results, settings and the help screen's background.

The screens' click areas are invisible and lie at fixed positions of the screens' design,
where the picture's corner is at (176, 152) (the program moves the whole layout onto the
centred board); every painted entry and button is placed from those positions, and `at`
turns a design position into a picture position.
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
# Quitting comes last: online play sits between the settings and the quit entry.
MENU_ICONS = {"nhra": (224, 280), "nastaveni": (302, 379), "sit": (224, 484),
              "konec": (302, 571)}
MOVER = 47
CHECK = 15  # the guided-shot check box the program draws (src/shell/selection_marks.h)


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
    size = sc.BOARD
    icons = menu_icon_centres()
    base = sc.panel(size, seed=11, clearings=icons.values())
    picture = base.copy()
    trail(picture, [icons["nhra"], icons["nastaveni"], icons["sit"], icons["konec"]], clear=36)
    sc.text(picture, (34, 2), "Kelové", 68, face="cond", fill=sc.YELLOW, outline=1)
    sc.text(picture, (248, 62), "dva vojáci, jedna klávesnice", 17, face="regular", fill=sc.MUTED)
    entries = [("nhra", "Nová hra", "play"), ("nastaveni", "Nastavení", "gear"),
               ("sit", "Hra po síti", "link"), ("konec", "Konec", "power")]
    for key, label, kind in entries:
        c = icons[key]
        sc.round_button(picture, c, 21.5, kind, glyph_colour=sc.YELLOW)
        sc.text(picture, (c[0] + 36, c[1] + 1), label, 36, face="cond", anchor="lm")
    emblem(picture, (505, 250))
    sc.round_button(picture, centre_of(752, 568, 65, 65), 29, "help")
    sc.save(picture, "menu.png", size)
    paint_mover(base, icons, picture)


def emblem(picture, centre, radius=92):
    layer = sc.Smooth(picture.size)
    sc.emblem(layer, centre, radius)
    layer.onto(picture)


def paint_mover(base, icons, menu):
    """The pointer, a gun sight drawn over an entry's icon. It is drawn opaque, so it
    carries the very panel and icon shadow around it (the clearings make those equal
    under all the icons); the asserts keep that true when the menu changes."""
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
        "the panel under the menu icons differs, the pointer would show a seam"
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


def paint_select():
    size = sc.BOARD
    picture = sc.panel(size, seed=23)
    sc.title(picture, "Výběr hry")
    preview = at(224, 272) + (201, 129)
    preview_frame(picture, preview)
    sc.text(picture, (preview[0], preview[1] - 28), "Mapa", 18, fill=sc.MUTED)
    sc.round_button(picture, centre_of(440, 296, 33, 33), 16, "up", glyph_colour=sc.YELLOW)
    sc.round_button(picture, centre_of(440, 336, 33, 33), 16, "down", glyph_colour=sc.YELLOW)
    sc.text(picture, (at(184, 0)[0] + 2, at(0, 432)[1] - 22), "Režim hry", 15, fill=sc.MUTED)
    # The program draws each option button's round mark and face over the left 49 pixels
    # of its row; the names start just right of that.
    rows = [((184, 432, 17), "ctf", "hra s vlajkami"),
            ((184, 457, 17), "sniper", "rozhoduje přesnost"),
            ((184, 484, 17), "klasik", "rozhodují body")]
    for (x, y, h), name, what in rows:
        px, py = at(x + 49 + 8, y)
        box = sc.text(picture, (px, py + h / 2), name, 20, anchor="lm")
        if what:
            sc.text(picture, (box[2] + 8, py + h / 2), "– " + what, 20, face="regular",
                    fill=sc.MUTED, anchor="lm")
    # The guided-shot check box (15 pixels, drawn by the program) has its name just right.
    px, py = at(184 + CHECK + 8, 524)
    sc.text(picture, (px, py + 13 / 2), "řízené střely", 20, anchor="lm")
    sc.round_button(picture, centre_of(184, 584, 49, 49), 23, "back")
    sc.round_button(picture, centre_of(240, 584, 49, 49), 23, "play", glyph_colour=sc.YELLOW)
    sc.text(picture, (at(296, 0)[0], centre_of(240, 584, 49, 49)[1]), "start", 20,
            face="bold", fill=sc.YELLOW, anchor="lm")
    sc.round_button(picture, centre_of(752, 576, 65, 57), 27, "help")
    emblem(picture, (480, 235), 110)
    sc.save(picture, "select.png", size)
    paint_option(picture, [at(184 + 17, y) for y in (432 + 2, 457 + 2, 484 + 2)])


def preview_frame(picture, box):
    """A dark inset frame that the level thumbnail is shown in."""
    x, y, w, h = box
    sc.soft_shadow(picture, lambda l, col: l.rect((x - 6, y - 6, x + w + 6, y + h + 6), fill=col,
                                                  radius=6), radius=3, offset=(1, 3))
    layer = sc.Smooth(picture.size)
    layer.rect((x - 6, y - 6, x + w + 6, y + h + 6), fill=sc.BUTTON_RING + (255,), radius=6)
    layer.rect((x - 3, y - 3, x + w + 3, y + h + 3), fill=sc.BUTTON_FILL + (255,), radius=3)
    layer.rect((x, y, x + w, y + h), fill=sc.PAGE + (255,))
    layer.onto(picture)


def paint_option(select, places):
    """The face beside each mode's round mark: a small tab with a chevron pointing at the
    mode's name. Its corners take the panel's colour under the three places."""
    w, h = 35, 13
    samples = [select.getpixel((px, py)) for px, py in places]
    corner = tuple(sum(c[i] for c in samples) // len(samples) for i in range(4))
    face = Image.new("RGBA", (w, h), corner)
    layer = sc.Smooth((w, h))
    layer.rect((0.5, 0.5, w - 0.5, h - 0.5), fill=sc.BUTTON_FILL + (255,),
               outline=sc.BUTTON_RING + (200,), width=1, radius=6)
    for i in range(3):
        x = 10 + i * 6
        layer.line([(x, 3.5), (x + 3.5, h / 2), (x, h - 3.5)], sc.YELLOW + (255 - i * 60,), 1.6)
    layer.onto(face)
    sc.save(face, "option.png", (w, h))


def draw_icon(size=64):
    """The game's badge, transparent around the round plate, drawn for `size` pixels
    (the window's icon is 64; the desktop's sizes scale the same drawing)."""
    k = size / 64
    icon = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    layer = sc.Smooth((size, size))
    c = (size / 2, size / 2)
    layer.ellipse(c, 31 * k, fill=sc.WINDOW + (255,))
    layer.ellipse(c, 31 * k, outline=sc.BUTTON_RING + (255,), width=max(1.0, 2.5 * k))
    sc.emblem(layer, (c[0], c[1] + k), 27 * k, fill_alpha=255)
    layer.onto(icon)
    return icon


def save_icon(icon, path):
    sc.os.makedirs(sc.os.path.dirname(path), exist_ok=True)
    icon.save(path + ".tmp.png", optimize=True)
    sc.os.replace(path + ".tmp.png", path)


def paint_icon():
    """The window icon."""
    save_icon(draw_icon(64), sc.os.path.join(sc.ROOT, "assets", "icon.png"))


def main():
    paint_menu()
    paint_select()
    paint_icon()


if __name__ == "__main__":
    main()
