#!/usr/bin/env python3
"""Opens a chart picture with Pillow and counts the pixels near each colour asked for.

Usage: read_png.py picture.png [R,G,B ...]
Prints JSON: the format, size and mode Pillow reads, and per colour the number of pixels whose every
channel lies within 24 of it.
"""
import json
import sys

from PIL import Image

TOLERANCE = 24

with Image.open(sys.argv[1]) as picture:
    picture.load()
    rgb = picture.convert("RGB")
    histogram = rgb.getcolors(rgb.width * rgb.height)
    counts = []
    for wanted in sys.argv[2:]:
        r, g, b = (int(part) for part in wanted.split(","))
        counts.append(sum(n for n, (pr, pg, pb) in histogram
                          if abs(pr - r) <= TOLERANCE and abs(pg - g) <= TOLERANCE and abs(pb - b) <= TOLERANCE))
    print(json.dumps({
        "format": picture.format,
        "width": picture.width,
        "height": picture.height,
        "mode": picture.mode,
        "colours": len(histogram),
        "counts": counts,
    }))
