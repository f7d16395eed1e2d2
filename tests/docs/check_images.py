#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""check_images.py DIR README: every PNG in DIR, and every one README shows from
there, is a whole PNG (every chunk's CRC right, the image data inflating to
exactly its rows) of an 80x25 text screen in the 9x16 VGA font, 720x400
pixels. Prints what is wrong."""
import glob
import os
import re
import struct
import sys
import zlib

WIDTH, HEIGHT = 80 * 9, 25 * 16
SIGNATURE = b"\x89PNG\r\n\x1a\n"
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


def problem(path):
    try:
        data = open(path, "rb").read()
    except OSError as error:
        return str(error)
    if not data.startswith(SIGNATURE):
        return "not a PNG file"
    pos, chunks = len(SIGNATURE), []
    while pos + 12 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        crc = data[pos + 8 + length:pos + 12 + length]
        if len(crc) != 4 or struct.unpack(">I", crc)[0] != zlib.crc32(kind + body):
            return "chunk %r is damaged" % kind
        chunks.append((kind, body))
        pos += 12 + length
        if kind == b"IEND":
            break
    if not chunks or chunks[0][0] != b"IHDR" or chunks[-1][0] != b"IEND":
        return "no IHDR at the start or no IEND at the end"
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunks[0][1])
    if (width, height) != (WIDTH, HEIGHT):
        return "%dx%d pixels, not an 80x25 screen (%dx%d)" % (width, height, WIDTH, HEIGHT)
    if interlace != 0 or colour not in CHANNELS:
        return "an unexpected PNG layout"
    try:
        pixels = zlib.decompress(b"".join(body for kind, body in chunks if kind == b"IDAT"))
    except zlib.error as error:
        return "image data does not inflate: %s" % error
    row_bytes = (width * depth * CHANNELS[colour] + 7) // 8
    if len(pixels) != height * (1 + row_bytes):
        return "image data is %d bytes, not %d" % (len(pixels), height * (1 + row_bytes))
    if any(pixels[r * (1 + row_bytes)] > 4 for r in range(height)):
        return "a row with an unknown filter"
    return None


def main():
    folder, readme = sys.argv[1], sys.argv[2]
    shown = re.findall(r"\]\((doc/images/[^)]+\.png)\)", open(readme, encoding="utf-8").read())
    root = os.path.dirname(os.path.abspath(readme))
    paths = sorted(set(glob.glob(os.path.join(folder, "*.png")) +
                       [os.path.join(root, p) for p in shown]))
    failures = 0
    for path in paths:
        why = problem(path)
        print("%s - %s%s" % ("FAIL" if why else "ok  ", path, ": " + why if why else ""))
        failures += why is not None
    return 1 if failures or not paths else 0


if __name__ == "__main__":
    sys.exit(main())
