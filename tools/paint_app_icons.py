#!/usr/bin/python3
"""Paints the desktop icons of an installed game, packaging/linux/icons/kelove-N.png for
each size a menu or launcher asks for, with the same drawing as the window's icon.
Usage: tools/paint_app_icons.py
"""
import paint_screens as ps
import screen_common as sc

SIZES = (16, 32, 48, 64, 128, 256)


def main():
    folder = sc.os.path.join(sc.ROOT, "packaging", "linux", "icons")
    for size in SIZES:
        ps.save_icon(ps.draw_icon(size), sc.os.path.join(folder, f"kelove-{size}.png"))


if __name__ == "__main__":
    main()
