#!/usr/bin/env python3
"""Writes a Windows icon file holding the given PNG pictures as they are.

  make_ico.py OUT.ico PICTURE.png...

Every Windows since Vista reads PNG pictures inside an icon; each keeps its own size (at most
256 x 256), read from the PNG's header.
"""
import struct
import sys

out, pictures = sys.argv[1], [open(name, "rb").read() for name in sys.argv[2:]]
head = struct.pack("<HHH", 0, 1, len(pictures))
offset = len(head) + 16 * len(pictures)
entries, bodies = b"", b""
for png in pictures:
    if png[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit("make_ico.py: not a PNG picture")
    width, height = struct.unpack(">II", png[16:24])
    if width > 256 or height > 256:
        sys.exit("make_ico.py: a picture larger than 256 x 256")
    entries += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(png), offset + len(bodies))
    bodies += png
with open(out, "wb") as file:
    file.write(head + entries + bodies)
