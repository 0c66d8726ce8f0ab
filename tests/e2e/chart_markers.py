#!/usr/bin/env python3
"""Finds the markers of the class chart on the X screen: the blobs of the markers' green, left to
right, one "x y" line each, the centre of each blob in screen coordinates.

    chart_markers.py LEFT TOP WIDTH HEIGHT

Only the markers are filled with that green; a blob of fewer than MINIMUM pixels is not a marker.
"""
import sys

import x11

GREEN = 0x008000
MINIMUM = 20


def blobs(pixels, width, height):
    """The blobs of GREEN pixels, four-connected, as lists of (x, y)."""
    seen = [False] * (width * height)
    found = []
    for start, pixel in enumerate(pixels):
        if pixel & 0xFFFFFF != GREEN or seen[start]:
            continue
        seen[start] = True
        stack, blob = [start], []
        while stack:
            i = stack.pop()
            x, y = i % width, i // width
            blob.append((x, y))
            for nx, ny in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
                j = ny * width + nx
                if 0 <= nx < width and 0 <= ny < height and not seen[j] and pixels[j] & 0xFFFFFF == GREEN:
                    seen[j] = True
                    stack.append(j)
        found.append(blob)
    return found


def main():
    left, top, width, height = (int(a) for a in sys.argv[1:5])
    display = x11.Display()
    pixels = display.pixels(left, top, width, height)
    display.close()
    centres = []
    for blob in blobs(pixels, width, height):
        if len(blob) >= MINIMUM:
            centres.append((sum(x for x, _ in blob) / len(blob), sum(y for _, y in blob) / len(blob)))
    for x, y in sorted(centres):
        print(round(left + x), round(top + y))


if __name__ == "__main__":
    main()
