#!/usr/bin/env python3
"""Writes the colour picker's pictures into resources/colorpicker/ (drawn at scale 2).

HueSaturationGradient: hue 0 to 1 from left to right, saturation 1 to 0 from top to bottom, full
brightness. CrosshairSelector: a ring for the hue-saturation field. HorizontalSelector: the marker of
the brightness bar. Only the standard library is used; the pictures are committed, so building does
not need this script.
"""
import colorsys
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "colorpicker")


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a), each 0 to 255."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", header))
        out.write(chunk(b"IDAT", zlib.compress(bytes(rows), 9)))
        out.write(chunk(b"IEND", b""))


def hue_saturation(size=256):
    def pixel(x, y):
        hue = x / (size - 1)
        saturation = 1.0 - y / (size - 1)
        r, g, b = colorsys.hsv_to_rgb(hue % 1.0, saturation, 1.0)
        return (round(r * 255), round(g * 255), round(b * 255), 255)

    write_png(os.path.join(OUT, "HueSaturationGradient.png"), size, size, pixel)


def layered(width, height, layers, samples=4):
    """layers: (inside(x, y) -> bool, (r, g, b)) painted in order over transparency, supersampled."""

    def pixel(px, py):
        r = g = b = a = 0.0
        for sy in range(samples):
            for sx in range(samples):
                x = px + (sx + 0.5) / samples
                y = py + (sy + 0.5) / samples
                colour = None
                for inside, rgb in layers:
                    if inside(x, y):
                        colour = rgb
                if colour:
                    r += colour[0]
                    g += colour[1]
                    b += colour[2]
                    a += 1
        if a == 0:
            return (0, 0, 0, 0)
        return (round(r / a), round(g / a), round(b / a), round(255 * a / samples**2))

    return pixel


def crosshair(size=44):
    centre = size / 2

    def ring(inner, outer):
        return lambda x, y: inner <= math.hypot(x - centre, y - centre) <= outer

    layers = [(ring(12, 20), (0, 0, 0)), (ring(14, 18), (255, 255, 255))]
    write_png(os.path.join(OUT, "CrosshairSelector.png"), size, size, layered(size, size, layers))


def horizontal_selector(width=24, height=74):
    centre = width / 2

    def bar(half):
        return lambda x, y: abs(x - centre) <= half

    def notch(top):
        # A small triangle pointing into the bar from the top or bottom edge.
        def inside(x, y):
            depth = y if top else height - y
            return depth <= 10 and abs(x - centre) <= (10 - depth) * 1.1

        return inside

    layers = [
        (bar(4), (0, 0, 0)),
        (notch(True), (0, 0, 0)),
        (notch(False), (0, 0, 0)),
        (bar(2), (255, 255, 255)),
    ]
    write_png(os.path.join(OUT, "HorizontalSelector.png"), width, height, layered(width, height, layers))


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    hue_saturation()
    crosshair()
    horizontal_selector()
    print("colour picker images written to", os.path.normpath(OUT))
