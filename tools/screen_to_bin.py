#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Turns a terminal screen, as `tmux capture-pane -p -e` prints it, into the
80x25 text-mode memory image a DOS screen would hold: a code page 437 byte
and a colour attribute for every cell, row after row (4000 bytes), which
ansilove renders with the VGA font."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from cells import parse_rows  # noqa: E402

COLUMNS, ROWS = 80, 25
# The glyphs code page 437 shows for the bytes 0x01 to 0x1F and 0x7F; the rest
# of the page is Python's cp437 codec.
PICTURES = "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
BYTE_OF = {ch: i + 1 for i, ch in enumerate(PICTURES)}
BYTE_OF["⌂"] = 0x7F


def cp437_byte(ch):
    if ch in BYTE_OF:
        return BYTE_OF[ch]
    try:
        return ch.encode("cp437")[0]
    except UnicodeEncodeError:
        return ord("?")


def screen_image(text):
    rows = parse_rows(text)
    image = bytearray()
    for r in range(ROWS):
        cells = rows[r] if r < len(rows) else []
        for c in range(COLUMNS):
            # tmux leaves out the blanks at the end of a row: they are 07
            ch, attr = cells[c] if c < len(cells) else (" ", 0x07)
            # A still picture shows blinking text in its visible phase.
            image += bytes([cp437_byte(ch), attr & 0x7F])
    return bytes(image)


if __name__ == "__main__":
    sys.stdout.buffer.write(screen_image(sys.stdin.read()))
