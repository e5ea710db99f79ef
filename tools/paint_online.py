#!/usr/bin/python3
"""Paints the online play screen ("Hra po síti") into assets/screens/online.png.

The program lays its buttons, address fields and lines of news over this picture
(src/shell/online_screen.cpp holds the same window positions); the picture gives the
heading, the sign of the screen and the back button with its name."""
import screen_common as sc
from paint_screens import at, centre_of

BACK = (176, 576, 65, 57)  # the back button's click area, in window positions


def link_mark(picture, centre, radius):
    """Two soldiers' marks joined over a distance, faint, in the screen's empty right half."""
    cx, cy = centre
    layer = sc.Smooth(picture.size)
    colour = sc.MUTED + (34,)
    left, right = (cx - radius, cy + radius * 0.35), (cx + radius, cy - radius * 0.35)
    # The dashes of the line between them, as a signal crossing the map.
    dashes = 9
    for i in range(dashes):
        if i % 2:
            continue
        a, b = i / dashes, (i + 1) / dashes
        layer.line([(left[0] + (right[0] - left[0]) * a, left[1] + (right[1] - left[1]) * a),
                    (left[0] + (right[0] - left[0]) * b, left[1] + (right[1] - left[1]) * b)],
                   colour, radius * 0.07)
    for end in (left, right):
        layer.ellipse(end, radius * 0.32, fill=colour)
        for k in (0.55, 0.8):
            layer.arc(end, radius * k, 0, 360, colour, radius * 0.045)
    layer.onto(picture)


def paint_online():
    size = sc.BOARD
    picture = sc.panel(size, seed=73)
    sc.title(picture, "Hra po síti")
    link_mark(picture, (455, 255), 85)
    sc.round_button(picture, centre_of(*BACK), 27, "back")
    sc.text(picture, (at(248, 0)[0], centre_of(*BACK)[1]), "zpět", 18, fill=sc.MUTED,
            anchor="lm")
    sc.save(picture, "online.png", size)


if __name__ == "__main__":
    paint_online()
