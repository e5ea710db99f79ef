"""The objects of the two levels: (kind, left, top, width, height). The kind decides the tag
written to the level file and how the level picture draws the object."""

FIELD_W, FIELD_H = 799, 533

# "m" stops soldiers but lets shots fly over (water, low things); "b" is the pickup
# place; any other tag stops both ("z" for the solid things here).
TAGS = {
    "river": "m", "drift": "m", "pond": "m", "fence": "m", "trough": "m",
    "pickup": "b",
    "rail": "z", "icewall": "z", "iceblock": "z", "rock": "z", "house": "z", "barn": "z",
    "bale": "z", "stonewall": "z", "well": "z", "bush": "z", "woodpile": "z",
}


def turned(obj):
    """The same object on the other team's half: the field turned half a circle."""
    kind, x, y, w, h = obj
    return (kind, FIELD_W - x - w, FIELD_H - y - h, w, h)


def with_pickup_at_16(objects, pickup):
    """The pickup picture is drawn at object 16, so the pickup place takes that index."""
    out = list(objects)
    assert len(out) >= 16
    out.insert(16, pickup)
    return out


# The frozen river runs down the middle; each team holds one bank and the only dry way
# across is the bridge, whose deck carries the pickup.
_ICY_HALF = [
    ("river", 352, 0, 96, 84),
    ("river", 344, 84, 100, 76),
    ("river", 354, 160, 92, 76),
    ("rail", 318, 226, 163, 8),
    ("icewall", 100, 74, 90, 24),
    ("icewall", 236, 40, 26, 104),
    ("drift", 112, 176, 72, 32),
    ("iceblock", 246, 144, 42, 40),
    ("icewall", 112, 330, 26, 96),
    ("icewall", 176, 420, 104, 24),
    ("rock", 274, 350, 36, 30),
]
ICYBRIDGE = with_pickup_at_16(
    _ICY_HALF[:8] + [turned(o) for o in _ICY_HALF[:8]] + _ICY_HALF[8:]
    + [turned(o) for o in _ICY_HALF[8:]],
    ("pickup", 387, 254, 25, 25))

# The farmyard: house and barn, a pond in the middle, fences, bales and a cart shed at
# the bottom whose roof the soldiers walk under.
OLDFARM = with_pickup_at_16([
    ("pond", 346, 206, 108, 100),
    ("pond", 326, 228, 148, 56),
    ("house", 170, 36, 140, 96),
    ("barn", 520, 388, 150, 96),
    ("fence", 470, 144, 150, 6),
    ("fence", 630, 70, 6, 80),
    ("fence", 176, 372, 136, 6),
    ("fence", 164, 300, 6, 78),
    ("bale", 548, 200, 30, 30),
    ("bale", 578, 212, 30, 30),
    ("bale", 210, 300, 30, 30),
    ("stonewall", 62, 150, 24, 110),
    ("stonewall", 713, 272, 24, 110),
    ("well", 640, 292, 34, 34),
    ("bush", 0, 330, 58, 40),
    ("bush", 700, 130, 56, 42),
    ("trough", 420, 78, 62, 18),
    ("woodpile", 104, 503, 70, 30),
], ("pickup", 388, 150, 25, 25))

LEVELS = {
    "icybridge": dict(objects=ICYBRIDGE, picture="icybridge.png"),
    "oldfarm": dict(objects=OLDFARM, picture="oldfarm.png"),
}
