#!/usr/bin/env python3
"""Makes the application icon (packaging/icons/): the mint hero of skin 0 on a rounded tile of the
game's background, as a scalable SVG and as PNGs of the sizes desktops ask for, the same bytes on
every run. Run it again after changing the icon:

    python3 scripts/make-icons.py [OUTPUT_FOLDER]
"""
import math
import os
import struct
import sys
import zlib

SIZES = (16, 24, 32, 48, 64, 128, 256, 512)

# Colours of the game's palette (sRGB).
TILE_TOP = (0x2E, 0x36, 0x50)
TILE_BOTTOM = (0x1E, 0x24, 0x33)
GROUND = (0x4A, 0x55, 0x70)
BODY = (0x3D, 0xD6, 0x8C)
BAND = (0x30, 0xA4, 0x6C)
EYE = (0xF5, 0xF7, 0xFA)
PUPIL = (0x11, 0x15, 0x1F)

# The drawing in unit coordinates (0..1, y down): each shape is (kind, parameters, colour, alpha).
# A circle is (cx, cy, r); a box is (x0, y0, x1, y1, corner radius); an ellipse is (cx, cy, rx, ry).
SHAPES = [
    ("box", (0.0, 0.0, 1.0, 1.0, 0.19), None, 1.0),  # the tile, filled with its gradient
    ("box", (0.0, 0.80, 1.0, 1.0, 0.0), GROUND, 1.0),
    ("ellipse", (0.5, 0.82, 0.25, 0.045), (0, 0, 0), 0.35),
    ("box", (0.27, 0.42, 0.73, 0.81, 0.09), BODY, 1.0),
    ("circle", (0.5, 0.42, 0.23), BODY, 1.0),
    ("box", (0.27, 0.60, 0.73, 0.66, 0.0), BAND, 1.0),
    ("circle", (0.415, 0.42, 0.068), EYE, 1.0),
    ("circle", (0.585, 0.42, 0.068), EYE, 1.0),
    ("circle", (0.435, 0.425, 0.034), PUPIL, 1.0),
    ("circle", (0.605, 0.425, 0.034), PUPIL, 1.0),
]
TILE_RADIUS = 0.19


def distance(kind, p, x, y):
    """Signed distance from (x, y) to the shape's edge: negative inside."""
    if kind == "circle":
        cx, cy, r = p
        return math.hypot(x - cx, y - cy) - r
    if kind == "ellipse":
        cx, cy, rx, ry = p
        k = math.hypot((x - cx) / rx, (y - cy) / ry)
        return (k - 1.0) * min(rx, ry)
    x0, y0, x1, y1, r = p
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r
    qx, qy = abs(x - (x0 + x1) / 2) - hx, abs(y - (y0 + y1) / 2) - hy
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - r


def gradient(y):
    return tuple(t + (b - t) * y for t, b in zip(TILE_TOP, TILE_BOTTOM))


def render(size):
    """RGBA rows of the icon at `size` pixels, edges smoothed by their distance to the pixel."""
    rows = []
    pixel = 1.0 / size
    tile = SHAPES[0][1]
    for j in range(size):
        y = (j + 0.5) * pixel
        row = bytearray()
        for i in range(size):
            x = (i + 0.5) * pixel
            colour = (0.0, 0.0, 0.0)
            alpha = 0.0
            clip = min(1.0, max(0.0, 0.5 - distance("box", tile, x, y) / pixel))
            for kind, p, fill, opacity in SHAPES:
                cover = min(1.0, max(0.0, 0.5 - distance(kind, p, x, y) / pixel)) * opacity
                if cover <= 0.0:
                    continue
                fill = fill if fill is not None else gradient(y)
                colour = tuple(c + (f - c) * cover for c, f in zip(colour, fill))
                alpha = alpha + (1.0 - alpha) * cover
            alpha = min(alpha, clip)
            row += bytes(int(round(c)) for c in colour) + bytes([int(round(alpha * 255))])
        rows.append(bytes(row))
    return rows


def png(rows, size):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = b"".join(b"\x00" + row for row in rows)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def hex_colour(c):
    return "#%02X%02X%02X" % tuple(int(round(v)) for v in c)


def svg():
    scale = 256
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" '
           'viewBox="0 0 256 256">',
           '<defs><linearGradient id="tile" x1="0" y1="0" x2="0" y2="1">'
           '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/>'
           '</linearGradient><clipPath id="clip"><rect width="256" height="256" rx="%g"/>'
           '</clipPath></defs>' % (hex_colour(TILE_TOP), hex_colour(TILE_BOTTOM),
                                   TILE_RADIUS * scale),
           '<g clip-path="url(#clip)">']
    for kind, p, fill, opacity in SHAPES:
        paint = 'fill="url(#tile)"' if fill is None else 'fill="%s"' % hex_colour(fill)
        if opacity < 1.0:
            paint += ' fill-opacity="%g"' % opacity
        v = [round(value * scale, 2) for value in p]
        if kind == "circle":
            out.append('<circle cx="%g" cy="%g" r="%g" %s/>' % (v[0], v[1], v[2], paint))
        elif kind == "ellipse":
            out.append('<ellipse cx="%g" cy="%g" rx="%g" ry="%g" %s/>' % (*v, paint))
        else:
            out.append('<rect x="%g" y="%g" width="%g" height="%g" rx="%g" %s/>' %
                       (v[0], v[1], round(v[2] - v[0], 2), round(v[3] - v[1], 2), v[4], paint))
    out.append("</g></svg>")
    return "\n".join(out) + "\n"


def main():
    root = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "..", "packaging", "icons")
    os.makedirs(folder, exist_ok=True)
    for size in SIZES:
        with open(os.path.join(folder, "%dx%d.png" % (size, size)), "wb") as f:
            f.write(png(render(size), size))
    with open(os.path.join(folder, "scalable.svg"), "w") as f:
        f.write(svg())


if __name__ == "__main__":
    main()
