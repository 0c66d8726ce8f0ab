#!/usr/bin/env python3
"""How far the class chart's fitted line or curve bends: the centres of its pure red pixels, column
by column, against the chord from its first column to its last, the largest distance in pixels.

    model_curve.py LEFT TOP WIDTH HEIGHT

The legend writes in the line's red too and draws a sample of the line: only columns with one thin
run of that red count, and of those the longest chain that moves on as a line does.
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
        if ys and ys[-1] - ys[0] <= 6:
            columns.append((x, sum(ys) / len(ys)))
    chains, chain = [], []
    for x, y in columns:
        if chain and (x - chain[-1][0] > 10 or abs(y - chain[-1][1]) > 4 * (x - chain[-1][0])):
            chains.append(chain)
            chain = []
        chain.append((x, y))
    chains.append(chain)
    columns = max(chains, key=lambda c: c[-1][0] - c[0][0]) if columns else []
    if len(columns) < 20:
        sys.exit(f"FAIL: only {len(columns)} columns of the line's red")
    (x0, y0), (x1, y1) = columns[0], columns[-1]
    bend = max(abs(y - (y0 + (y1 - y0) * (x - x0) / (x1 - x0))) for x, y in columns)
    print(round(bend))


if __name__ == "__main__":
    main()
