#!/usr/bin/python3
"""Paints the help screen's background and its three pages (controls, story, credits)
into assets/screens/. A page is shown in the panel at window (199, 348).
Usage: tools/paint_help.py"""
import math

from PIL import Image

import screen_common as sc
from paint_screens import at, centre_of

PAGE_SIZE = (609, 227)
KEY_FACE = (226, 236, 244)


def entry_glyph(layer, kind, c, r):
    cx, cy = c
    ink = sc.YELLOW + (255,)
    if kind == "keys":
        for dx, dy in ((-0.5, 0.3), (0.5, 0.3), (0, -0.6)):
            layer.rect((cx + dx * r * 0.9 - r * 0.38, cy + dy * r * 0.8 - r * 0.3,
                        cx + dx * r * 0.9 + r * 0.38, cy + dy * r * 0.8 + r * 0.3),
                       fill=ink, radius=1)
    elif kind == "book":
        for side in (-1, 1):
            layer.polygon([(cx, cy - r * 0.35), (cx + side * r * 0.7, cy - r * 0.55),
                           (cx + side * r * 0.7, cy + r * 0.45), (cx, cy + r * 0.6)], ink)
        layer.line([(cx, cy - r * 0.35), (cx, cy + r * 0.6)], sc.BUTTON_FILL + (255,), 1)
    elif kind == "star":
        layer.polygon([(cx + math.cos(-math.pi / 2 + i * math.pi / 5) * r * (0.7 if i % 2 == 0 else 0.3),
                        cy + math.sin(-math.pi / 2 + i * math.pi / 5) * r * (0.7 if i % 2 == 0 else 0.3))
                       for i in range(10)], ink)


def paint_help_background():
    size = sc.BOARD
    picture = sc.panel(size, seed=67)
    sc.title(picture, "Nápověda", 44)
    entries = [((208, 216), "Ovládání", "keys"), ((208, 264), "Příběh", "book"),
               ((208, 312), "Autoři", "star")]
    for (x, y), label, kind in entries:
        px, py = at(x, y)
        c, r = (px + 12.5, py + 12.5), 11.5
        sc.button_shadow(picture, c, r)
        layer = sc.Smooth(size)
        layer.ellipse(c, r, fill=sc.BUTTON_RING + (255,))
        layer.ellipse(c, r - 1.6, fill=sc.BUTTON_FILL + (255,))
        entry_glyph(layer, kind, c, r)
        layer.onto(picture)
        sc.text(picture, (px + 31, py + 12.5), label, 19, anchor="lm")
    layer = sc.Smooth(size)
    sc.emblem(layer, (530, 104), 74)
    layer.onto(picture)
    sc.text(picture, (200, 96), "Vyber kapitolu,", 16, face="regular", fill=sc.MUTED)
    sc.text(picture, (200, 118), "ukáže se v okně dole.", 16, face="regular", fill=sc.MUTED)
    page_frame(picture, at(199, 348) + (613, 228))
    sc.round_button(picture, centre_of(176, 568, 65, 65), 20, "back")
    sc.save(picture, "help.png", size)


def page_frame(picture, box):
    x, y, w, h = box
    frame = (x - 3, y - 3, x + w + 2, y + h + 2)
    sc.soft_shadow(picture, lambda l, col: l.rect(frame, fill=col, radius=5), radius=3,
                   offset=(1, 2))
    layer = sc.Smooth(picture.size)
    layer.rect(frame, fill=sc.BUTTON_RING + (255,), radius=5)
    layer.rect((x - 1, y - 1, x + w, y + h), fill=sc.PAGE + (255,), radius=3)
    layer.onto(picture)


def new_page():
    return Image.new("RGBA", PAGE_SIZE, sc.PAGE + (255,))


def heading(page, xy, s, colour):
    return sc.text(page, xy, s, 20, fill=colour)


def keycap(page, box, label=None, arrow=None):
    x0, y0, x1, y1 = box
    sc.soft_shadow(page, lambda l, col: l.rect(box, fill=col, radius=4), radius=1.5,
                   offset=(0, 2), alpha=200)
    layer = sc.Smooth(page.size)
    layer.rect(box, fill=(150, 170, 188, 255), radius=4)
    layer.rect((x0 + 1.5, y0 + 1, x1 - 1.5, y1 - 3), fill=KEY_FACE + (255,), radius=3)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2 - 1
    if arrow:
        dx, dy = {"up": (0, -1), "down": (0, 1), "left": (-1, 0), "right": (1, 0)}[arrow]
        s = 6
        tip = (cx + dx * s, cy + dy * s)
        back = [(cx - dx * s * 0.6 + dy * s, cy - dy * s * 0.6 + dx * s),
                (cx - dx * s * 0.6 - dy * s, cy - dy * s * 0.6 - dx * s)]
        layer.polygon([tip] + back, sc.SHADOW + (255,))
    layer.onto(page)
    if label:
        sc.text(page, (cx, cy), label, 14, fill=sc.SHADOW, anchor="mm", shadow=False)


# The key caps of the two players are painted blank: the program writes the keys in force
# on them (src/shell/key_caps.cpp holds the same places).
CAP_W, CAP_H, CAP_GAP, FIRE_W = 28, 26, 3, 64
CAPS_TOP, FIRE_TOP = 38, 96  # clear of the headings above them


def key_cluster(page, x, y):
    """Four blank keys in the usual inverted T: up, left, down, right."""
    w, h, gap = CAP_W, CAP_H, CAP_GAP
    for kx, ky in [(x + w + gap, y), (x, y + h + gap), (x + w + gap, y + h + gap),
                   (x + 2 * (w + gap), y + h + gap)]:
        keycap(page, (kx, ky, kx + w, ky + h))


def player_column(page, x, name, colour):
    heading(page, (x, 2), name, colour)
    key_cluster(page, x, CAPS_TOP)
    sc.text(page, (x + 104, CAPS_TOP + 28), "pohyb", 16, face="regular", anchor="lm")
    keycap(page, (x, FIRE_TOP, x + FIRE_W, FIRE_TOP + CAP_H))
    sc.text(page, (x + 104, FIRE_TOP + 13), "střelba", 16, face="regular", anchor="lm")


def paint_controls():
    page = new_page()
    player_column(page, 16, "Modrý voják", sc.BLUE)
    player_column(page, 232, "Žlutý voják", sc.YELLOW)
    keycap(page, (448, CAPS_TOP, 490, CAPS_TOP + CAP_H), label="Esc")
    sc.text(page, (500, CAPS_TOP + 13), "přerušit zápas", 15, face="regular", anchor="lm")
    pads = sc.wrap("Herní ovladač: kříž nebo levá páčka, A střílí, Start přeruší zápas. "
                   "Jinde Esc i B znamená zpět.", 12, 593 - 448)
    assert len(pads) <= 4, pads
    for i, line in enumerate(pads):
        sc.text(page, (448, 68 + 14 * i), line, 12, face="regular", fill=sc.MUTED)
    layer = sc.Smooth(page.size)
    layer.line([(16, 130), (593, 130)], sc.MUTED + (90,), 1)
    layer.onto(page)
    lines = [("ctf", "doneste vlajku soupeře do své základny; body dává jen vlajka."),
             ("sniper", "rozhoduje přesnost – počítá se, kolik střel zasáhlo."),
             ("klasik", "každý zásah soupeře je bod."),
             ("řízená střela", "objeví se na mapě každých 20 s; kdo ji sebere, "
                               "tomu další výstřel letí, kam se otočí.")]
    y = 134
    for name, what in lines:
        box = sc.text(page, (16, y), name, 14, fill=sc.YELLOW)
        for part in sc.wrap(what, 14, 593 - box[2] - 8):
            sc.text(page, (box[2] + 8, y), part, 14, face="regular")
            y += 17
    assert y <= PAGE_SIZE[1] - 4, f"controls run off the page ({y} px)"
    sc.save(page, "help_controls.png", PAGE_SIZE)


def paragraphs(page, top, blocks, size=15, left=16, right=593, gap=6):
    y = top
    for block in blocks:
        for line in sc.wrap(block, size, right - left):
            sc.text(page, (left, y), line, size, face="regular")
            y += int(size * 1.4)
        y += gap
    assert y <= PAGE_SIZE[1] + gap, f"text runs off the page ({y} px)"


def paint_story():
    page = new_page()
    heading(page, (16, 6), "Příběh", sc.YELLOW)
    paragraphs(page, 40, [
        "Zima toho roku přišla brzy. Řeka pod starým statkem zamrzla tak pevně, že se po "
        "ledu dalo přejít na druhý břeh – a právě tam se jednoho rána potkali dva vojáci.",
        "Modrý hlídal most přes zamrzlou řeku, žlutý se usadil mezi stodolou a rozbořenou "
        "zdí starého statku. Oba dostali stejný rozkaz: udržet své postavení a ukořistit "
        "vlajku toho druhého.",
        "Nábojů je málo, nabíjení trvá a mraky nad krajinou skrývají víc, než by si kdo "
        "přál. Kdo z nich se vrátí domů jako vítěz?",
    ])
    sc.save(page, "help_story.png", PAGE_SIZE)


def paint_credits():
    page = new_page()
    heading(page, (16, 6), "Autoři", sc.YELLOW)
    rows = [("Hra", "Kelové – hra pro dva hráče u jedné klávesnice. Program, grafiku a "
                    "zvuky vytvořil tým hry Kelové."),
            # The licences named here are those of the font files that the game ships.
            ("Písma", "Open Sans (Apache License 2.0), PT Sans Narrow © ParaType "
                      "(ParaType Free Font License)."),
            ("Knihovny", "SDL2, SDL2_image, SDL2_mixer a SDL2_ttf (licence zlib)."),
            ("Nástroje", "Obrázky a zvuky vznikly skripty v jazyce Python s knihovnami "
                         "Pillow a NumPy; zvuky zakódoval kodér LAME.")]
    y = 38
    for label, what in rows:
        sc.text(page, (16, y), label, 15, fill=sc.MUTED)
        for line in sc.wrap(what, 15, 593 - 110):
            sc.text(page, (110, y), line, 15, face="regular")
            y += 20
        y += 5
    sc.text(page, (16, y + 2), "Děkujeme všem, kdo hrají ve dvou u jedné klávesnice.", 15,
            face="regular", fill=sc.YELLOW)
    assert y + 24 <= PAGE_SIZE[1], "credits run off the page"
    sc.save(page, "help_credits.png", PAGE_SIZE)


def main():
    paint_help_background()
    paint_controls()
    paint_story()
    paint_credits()


if __name__ == "__main__":
    main()
