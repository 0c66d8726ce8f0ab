#!/usr/bin/env python3
"""Prints the working folder of a Windows shortcut (.lnk), or nothing when it names none.

  lnk_working_folder.py SHORTCUT.lnk

Reads the shell link format's header, skips the item list and the link info, and takes the
working folder from the string data (UTF-16 when the link says its strings are Unicode).
"""
import struct
import sys

data = open(sys.argv[1], "rb").read()
if struct.unpack_from("<I", data, 0)[0] != 0x4C:
    sys.exit("not a shell link")
flags = struct.unpack_from("<I", data, 20)[0]
HAS_ITEMS, HAS_INFO, HAS_NAME, HAS_PATH, HAS_WORKDIR, UNICODE = 0x1, 0x2, 0x4, 0x8, 0x10, 0x80
at = 0x4C
if flags & HAS_ITEMS:
    at += 2 + struct.unpack_from("<H", data, at)[0]
if flags & HAS_INFO:
    at += struct.unpack_from("<I", data, at)[0]
for flag in (HAS_NAME, HAS_PATH, HAS_WORKDIR):
    if not flags & flag:
        continue
    count = struct.unpack_from("<H", data, at)[0]
    at += 2
    size = count * (2 if flags & UNICODE else 1)
    text = data[at:at + size].decode("utf-16-le" if flags & UNICODE else "latin-1")
    at += size
    if flag == HAS_WORKDIR:
        print(text.rstrip("\0"))
