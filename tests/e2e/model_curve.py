#!/usr/bin/env python3
"""How far the class chart's fitted line or curve bends: the centres of its pure red pixels, column
by column, against the chord from its first column to its last, the largest distance in pixels.

    model_curve.py LEFT TOP WIDTH HEIGHT

Only the centre of the fitted line or curve is painted in that red; the legend's red is darker.
"""
import sys

import x11

RED = 0xDC0000


def main():
    left, top, width, height = (int(a) for a in sys.argv[1:5])
    display = x11.Display()
    pixels = display.pixels(left, top, width, height)
    display.close()
    columns = []
    for x in range(width):
        ys = [y for y in range(height) if pixels[y * width + x] & 0xFFFFFF == RED]
        if ys:
            columns.append((x, sum(ys) / len(ys)))
    if len(columns) < 20:
        sys.exit(f"FAIL: only {len(columns)} columns of the line's red")
    (x0, y0), (x1, y1) = columns[0], columns[-1]
    bend = max(abs(y - (y0 + (y1 - y0) * (x - x0) / (x1 - x0))) for x, y in columns)
    print(round(bend))


if __name__ == "__main__":
    main()
