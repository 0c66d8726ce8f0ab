#!/usr/bin/env python3
"""Counts the pixels of the class chart's line without an item (its brown, exactly) in a
rectangle of the X screen.

    leave_out.py LEFT TOP WIDTH HEIGHT
"""
import sys

import x11

LEFT_OUT = 0x7D4100


def main():
    left, top, width, height = (int(a) for a in sys.argv[1:5])
    display = x11.Display()
    pixels = display.pixels(left, top, width, height)
    display.close()
    print(sum(1 for p in pixels if p & 0xFFFFFF == LEFT_OUT))


if __name__ == "__main__":
    main()
