#!/usr/bin/env python3
"""Watches one banner cell of the window on the X screen until ink shows in it or a deadline passes.

    cell_ink.py START_MS DEADLINE_MS X Y

START_MS is the program's start in milliseconds of the epoch, X and Y the screen position of the
window's client area. The cell is the first slot's, at (434, 552) of the client area, read below
the buttons' bottom edge; the ground is an empty spot under the chart. Each look is one XGetImage
of the cell, timed when its reply has arrived, so a pass proves the ink was there by that time.
Exits 0 when ink showed by START_MS + DEADLINE_MS, 1 otherwise.
"""
import sys
import time

import x11

CELL = (434, 553, 14, 12)
GROUND = (4, 590)


def now_ms():
    return time.time_ns() // 1_000_000


def main():
    start, deadline, x, y = (int(a) for a in sys.argv[1:5])
    display = x11.Display()

    def grab(left, top, width, height):
        return display.pixels(x + left, y + top, width, height)

    while True:
        ground = grab(*GROUND, 1, 1)[0]
        cell = grab(*CELL)
        seen = now_ms() - start
        ink = sum(1 for p in cell if p != ground)
        # Black ground: the window has not painted yet.
        if ground != 0 and ink >= 5:
            if seen > deadline:
                break
            print(f"{ink} pixels of ink in the first cell {seen} ms after the start (ground #{ground:06x})")
            return 0
        if seen > deadline:
            break
        time.sleep(0.02)
    print(f"no ink in the first cell by {deadline} ms after the start (seen {seen} ms; ground #{ground:06x})")
    return 1


if __name__ == "__main__":
    sys.exit(main())
