#!/usr/bin/python3
"""Paints the controls screen ("Ovládání") into assets/screens/controls.png.

The key caps, the controller choices and the line of news are drawn by the program over
this picture at the window positions below (src/shell/controls_screen.cpp holds the same
numbers); the picture gives the headings, the action names and empty wells for them."""
import screen_common as sc
from paint_screens import at, centre_of

# Window positions, shared with the program.
COLUMNS = (208, 512)          # left edge of each player's column
ROW_TOP, ROW_STEP, ROW_H = 262, 38, 30
ROW_W = 272
CAP_X = 112                   # the key cap's left edge inside the row
DEVICE_TOP = 486
NEWS_TOP = 534
ACTIONS = ("nahoru", "dolů", "doleva", "doprava", "střelba")


def well(picture, box):
    """A dark sunken place for something the program draws."""
    layer = sc.Smooth(picture.size)
    layer.rect(box, fill=sc.PAGE + (235,), outline=sc.CONTOUR + (255,), width=1, radius=5)
    layer.onto(picture)


def paint_controls():
    size = sc.BOARD
    picture = sc.panel(size, seed=64)
    sc.title(picture, "Ovládání")
    layer = sc.Smooth(picture.size)
    sc.glyph(layer, "pad", (520, 52), 80, sc.MUTED + (40,))
    layer.onto(picture)
    for column, (name, colour) in zip(COLUMNS, (("Modrý voják", sc.BLUE),
                                               ("Žlutý voják", sc.YELLOW))):
        x = at(column, 0)[0]
        sc.text(picture, (x, at(0, ROW_TOP)[1] - 14), name, 20, fill=colour, anchor="ld")
        for i, action in enumerate(ACTIONS):
            y = at(0, ROW_TOP + i * ROW_STEP)[1]
            sc.text(picture, (x + 4, y + ROW_H / 2), action, 17, face="regular", anchor="lm")
            well(picture, (x + CAP_X - 3, y - 1, x + ROW_W, y + ROW_H + 1))
        y = at(0, DEVICE_TOP)[1]
        sc.text(picture, (x + 4, y - 4), "ovladač", 15, face="regular", fill=sc.MUTED,
                anchor="ld")
        well(picture, (x, y, x + ROW_W, y + ROW_H))
    y = at(0, NEWS_TOP)[1]
    sc.text(picture, (at(208, 0)[0], y), "Klikněte na akci a stiskněte klávesu; Esc změnu "
            "zruší. Klávesa jiné akce se prohodí.", 13, face="regular", fill=sc.MUTED,
            shadow=False)
    sc.round_button(picture, centre_of(176, 576, 65, 57), 27, "back")
    sc.text(picture, (at(248, 0)[0], centre_of(176, 576, 65, 57)[1]), "zpět", 18,
            fill=sc.MUTED, anchor="lm")
    sc.round_button(picture, centre_of(752, 576, 65, 57), 27, "reset")
    sc.text(picture, (at(744, 0)[0], centre_of(752, 576, 65, 57)[1]), "výchozí klávesy", 18,
            fill=sc.MUTED, anchor="rm")
    sc.save(picture, "controls.png", size)


if __name__ == "__main__":
    paint_controls()
