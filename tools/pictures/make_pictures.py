#!/usr/bin/env python3
"""Draws Tidy Haven's fixed pictures that are neither procedural icons nor furniture cards.

Python standard library only: each picture is a few shapes given as signed distance functions,
filled with one pixel of smooth edge, written as an RGBA PNG. The PNG files are committed; the game
and its build never run this script. Run it again after changing a picture:

    python3 tools/pictures/make_pictures.py

Pictures:
    assets/sprites/album/NoPhoto.png  the album's stand-in for a room photograph that is missing
                                      or cannot be read (480 x 360, the ending camera's size)
"""

import math
import os
import struct
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def write_png(path, width, height, pixels):
    """pixels: rows top first, each a list of (r, g, b, a) floats in 0..1."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw.extend(int(round(max(0.0, min(1.0, c)) * 255)) for c in (r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


# --- shapes: signed distance in pixels, negative inside ----------------------------------------


def rounded_box(px, py, cx, cy, hw, hh, radius):
    qx = abs(px - cx) - hw + radius
    qy = abs(py - cy) - hh + radius
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def circle(px, py, cx, cy, radius):
    return math.hypot(px - cx, py - cy) - radius


def ring(px, py, cx, cy, radius, half_width):
    return abs(circle(px, py, cx, cy, radius)) - half_width


def cover(distance):
    return max(0.0, min(1.0, 0.5 - distance))


def over(base, colour, alpha):
    return tuple(b * (1.0 - alpha) + c * alpha for b, c in zip(base, colour))


def mix(a, b, t):
    return tuple(x * (1.0 - t) + y * t for x, y in zip(a, b))


# --- pictures ----------------------------------------------------------------------------------


def no_photo():
    """A pale cream card with soft hills and a line drawing of a camera: a photograph still to come."""
    width, height = 480, 360
    top = (0.925, 0.902, 0.867)
    bottom = (0.886, 0.855, 0.812)
    hill_far = (0.847, 0.820, 0.776)
    hill_near = (0.816, 0.784, 0.741)
    ink = (0.659, 0.580, 0.502)
    lens = (0.949, 0.929, 0.898)
    cx, cy = width / 2.0, height / 2.0 - 18.0
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            px, py = x + 0.5, y + 0.5
            c = mix(top, bottom, py / height)
            # Two rolling hills along the bottom.
            far = py - (height - 92.0 - 26.0 * math.sin(px / width * math.pi * 1.3 + 0.4))
            c = over(c, hill_far, cover(-far))
            near = py - (height - 52.0 - 20.0 * math.sin(px / width * math.pi * 1.7 + 2.1))
            c = over(c, hill_near, cover(-near))
            # The camera: body outline, viewfinder bump, lens rings and a flash dot.
            body = rounded_box(px, py, cx, cy, 82.0, 56.0, 16.0)
            bump = rounded_box(px, py, cx - 30.0, cy - 62.0, 26.0, 12.0, 6.0)
            shape = min(body, bump)
            c = over(c, lens, cover(shape))
            c = over(c, ink, cover(abs(shape) - 4.0))
            c = over(c, ink, cover(ring(px, py, cx, cy + 4.0, 34.0, 4.0)))
            c = over(c, ink, cover(ring(px, py, cx, cy + 4.0, 18.0, 3.0)))
            c = over(c, ink, cover(circle(px, py, cx + 56.0, cy - 32.0, 7.0)))
            row.append(c + (1.0,))
        rows.append(row)
    write_png(os.path.join(ROOT, "assets", "sprites", "album", "NoPhoto.png"), width, height, rows)


if __name__ == "__main__":
    no_photo()
