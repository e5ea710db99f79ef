#!/usr/bin/python3
"""Paints the results screen and the settings screen into assets/screens/.

The bars, check boxes, scroll bars, text box and path label are drawn by the program over
these pictures at their window positions; the painted texts keep clear of them."""
import math

import screen_common as sc
from paint_screens import at, centre_of


def chart_backdrop(picture, bars, base_y):
    """A dark board behind the two result bars, with faint scale lines beside them."""
    left = min(x for x, _, _, _ in bars) - 22
    right = max(x + w for x, _, w, _ in bars) + 22
    # Room above the bars for the number a full bar carries (drawn by the program).
    top = min(y for _, y, _, _ in bars) - 40
    layer = sc.Smooth(picture.size)
    layer.rect((left, top, right, base_y + 4), fill=sc.PAGE + (200,), radius=8)
    for i in range(1, 5):
        y = base_y - (base_y - top - 10) * i / 4
        layer.line([(left + 10, y), (right - 10, y)], sc.MUTED + (40,), 1)
    layer.onto(picture)
    # The bars themselves lie on the plain panel colour.
    plain = sc.Smooth(picture.size)
    for x, y, w, h in bars:
        plain.rect((x - 1, y - 1, x + w + 1, y + h), fill=sc.PANEL + (255,))
    plain.onto(picture)


def trophy(picture, centre, k=1.0):
    """A gold cup with a star, for the winner."""
    cx, cy = centre
    gold, dark = (246, 196, 64, 255), (176, 122, 30, 255)
    sc.soft_shadow(picture, lambda l, col: l.ellipse((cx, cy + 10 * k), 70 * k, fill=col),
                   radius=8, offset=(0, 6), alpha=70)
    layer = sc.Smooth(picture.size)
    for side in (-1, 1):  # handles
        layer.arc((cx + side * 58 * k, cy - 30 * k), 26 * k, 0, 360, dark, 9 * k)
    bowl = [(cx - 72 * k, cy - 72 * k), (cx + 72 * k, cy - 72 * k)]
    for i in range(21):
        a = math.pi * i / 20
        bowl.append((cx + math.cos(a) * 72 * k, cy - 72 * k + math.sin(a) * 88 * k))
    layer.polygon(bowl[1:] + bowl[:1], gold)
    layer.rect((cx - 72 * k, cy - 80 * k, cx + 72 * k, cy - 66 * k), fill=dark, radius=5 * k)
    layer.polygon([(cx - 10 * k, cy + 14 * k), (cx + 10 * k, cy + 14 * k),
                   (cx + 16 * k, cy + 52 * k), (cx - 16 * k, cy + 52 * k)], dark)
    layer.rect((cx - 46 * k, cy + 52 * k, cx + 46 * k, cy + 68 * k), fill=gold, radius=4 * k)
    layer.rect((cx - 56 * k, cy + 68 * k, cx + 56 * k, cy + 84 * k), fill=dark, radius=4 * k)
    star = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = (26 if i % 2 == 0 else 11) * k
        star.append((cx + math.cos(a) * r, cy - 32 * k + math.sin(a) * r))
    layer.polygon(star, (255, 246, 210, 255))
    layer.onto(picture)


# The replay button's circle (window coordinates) and the small picture the program lays
# over the background, button and caption, only when there is a match to play back.
REPLAY_BUTTON = (352, 584, 49, 49)
REPLAY_PICTURE = (344, 576, 152, 56)  # ends with the background picture
# After a watched replay the same button offers to watch it again: a longer caption.
REPLAY_AGAIN_PICTURE = (344, 576, 200, 56)


def results_picture(replay_caption, with_trophy=True):
    size = sc.BOARD
    picture = sc.panel(size, seed=37)
    sc.title(picture, "Výsledky")
    blue, yellow = at(232, 272) + (71, 224), at(400, 273) + (71, 223)
    base_y = at(0, 496)[1]
    chart_backdrop(picture, [blue, yellow], base_y)
    # One baseline for both names: "Ž" reaches higher than "M", so tops would not line up.
    for (x, y, w, h), name, colour in ((blue, "Modrý", sc.BLUE), (yellow, "Žlutý", sc.YELLOW)):
        sc.text(picture, (x + w / 2, base_y + 34), name, 26, fill=colour, anchor="ms")
    # The program writes the outcome under the trophy; without a winner there is no
    # trophy (results_bare.png), and for blue the program turns it blue.
    if with_trophy:
        trophy(picture, (480, 230))
    sc.round_button(picture, centre_of(184, 584, 49, 49), 23, "back")
    sc.text(picture, (at(240, 0)[0], centre_of(184, 584, 49, 49)[1]), "do menu", 18,
            fill=sc.MUTED, anchor="lm")
    if replay_caption:
        sc.round_button(picture, centre_of(*REPLAY_BUTTON), 23, "play")
        sc.text(picture, (at(408, 0)[0], centre_of(*REPLAY_BUTTON)[1]), replay_caption, 18,
                fill=sc.MUTED, anchor="lm")
    # The help button keeps clear of the picture's right edge, shadow included.
    cx, cy = centre_of(760, 576, 65, 57)
    sc.round_button(picture, (cx - 4, cy), 24, "help")
    return picture


def paint_results():
    size = sc.BOARD
    sc.save(results_picture(None), "results.png", size)
    sc.save(results_picture(None, with_trophy=False), "results_bare.png", size)
    for (x, y, w, h), caption, name in ((REPLAY_PICTURE, "Záznam", "results_replay.png"),
                                        (REPLAY_AGAIN_PICTURE, "Přehrát znovu",
                                         "results_replay_again.png")):
        left, top = at(x, y)
        replay = results_picture(caption).crop((left, top, left + w, top + h))
        sc.save(replay, name, (w, h))


def gear_mark(picture, centre, radius):
    """A large faint gear, the sign of this screen, in its empty right half."""
    layer = sc.Smooth(picture.size)
    sc.glyph(layer, "gear", centre, radius * 2, sc.MUTED + (34,))
    layer.ellipse(centre, radius * 0.4, fill=(0, 0, 0, 0))  # clears the glyph's hub
    layer.onto(picture)


def paint_settings():
    size = sc.BOARD
    picture = sc.panel(size, seed=51)
    sc.title(picture, "Nastavení")
    gear_mark(picture, (490, 240), 115)
    left = at(208, 0)[0]  # the row names line up with the volume bars' left edge
    rows = [(at(0, 285)[1] + 41 / 2, "Zvuky"), (at(0, 354)[1] + 41 / 2, "Hudba"),
            (at(0, 424)[1] + 41 / 2, "Kreslit mraky"), (at(0, 472)[1] + 13 / 2, "Limit pro hru")]
    for y, label in rows:
        sc.text(picture, (left, y), label, 19, anchor="lm")
    bar1, bar2 = at(208, 328), at(208, 400)
    sc.text(picture, (bar1[0] + 193 + 12, bar1[1] + 7), "hlasitost efektů", 16,
            face="regular", fill=sc.MUTED, anchor="lm")
    sc.text(picture, (bar2[0] + 193 + 12, bar2[1] + 7), "hlasitost hudby", 16,
            face="regular", fill=sc.MUTED, anchor="lm")
    label = at(344, 365)
    sc.text(picture, (label[0], label[1] - 2), "L – vybrat soubor s hudbou", 13,
            face="regular", fill=sc.MUTED, anchor="ld", shadow=False)
    box = at(344, 472)
    sc.text(picture, (box[0] + 41 + 8, box[1] + 13 / 2), "sekund", 19, face="regular",
            anchor="lm")
    sc.round_button(picture, centre_of(176, 576, 65, 57), 27, "back")
    sc.text(picture, (at(248, 0)[0], centre_of(176, 576, 65, 57)[1]), "uložit a zpět", 18,
            fill=sc.MUTED, anchor="lm")
    # The controls screen's button, between the two of old, its name on its left.
    sc.round_button(picture, centre_of(672, 576, 65, 57), 27, "pad")
    sc.text(picture, (at(664, 0)[0], centre_of(672, 576, 65, 57)[1]), "ovládání", 18,
            fill=sc.MUTED, anchor="rm")
    sc.round_button(picture, centre_of(752, 576, 65, 57), 27, "help")
    sc.save(picture, "settings.png", size)


def main():
    paint_results()
    paint_settings()


if __name__ == "__main__":
    main()
