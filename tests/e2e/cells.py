"""Reads `tmux capture-pane -p -e` output and reports the DOS colour
attribute of cells, mapping the terminal's ANSI colours back to the CGA order."""
import re
import sys

ANSI_TO_CGA = [0, 4, 2, 6, 1, 5, 3, 7]
SGR = re.compile(r"\x1b\[([0-9;:]*)m")
OTHER = re.compile(r"\x1b(\[[0-9;?]*[A-Za-z]|\][^\x07]*\x07|[()][0-9A-Za-z])")


def parse_rows(text):
    rows = []
    fg, bg, bright, blink = 7, 0, False, False
    for line in text.split("\n"):
        cells = []
        pos = 0
        while pos < len(line):
            m = SGR.match(line, pos)
            if m:
                codes = [int(c) if c else 0 for c in re.split("[;:]", m.group(1))] or [0]
                i = 0
                while i < len(codes):
                    c = codes[i]
                    if c == 0:
                        fg, bg, bright, blink = 7, 0, False, False
                    elif c == 1:
                        bright = True
                    elif c == 22:
                        bright = False
                    elif c == 5:
                        blink = True
                    elif c == 25:
                        blink = False
                    elif 30 <= c <= 37:
                        fg = ANSI_TO_CGA[c - 30]
                    elif c == 39:
                        fg = 7
                    elif 40 <= c <= 47:
                        bg = ANSI_TO_CGA[c - 40]
                    elif c == 49:
                        bg = 0
                    elif 90 <= c <= 97:
                        fg = ANSI_TO_CGA[c - 90] + 8
                    elif 100 <= c <= 107:
                        bg = ANSI_TO_CGA[c - 100]
                    elif c in (38, 48) and i + 2 < len(codes) and codes[i + 1] == 5:
                        n = codes[i + 2]
                        v = ANSI_TO_CGA[n % 8] + (8 if 8 <= n < 16 else 0) if n < 16 else 7
                        if c == 38:
                            fg = v
                        else:
                            bg = v & 7
                        i += 2
                    i += 1
                pos = m.end()
                continue
            m = OTHER.match(line, pos)
            if m:
                pos = m.end()
                continue
            f = fg | (8 if bright and fg < 8 else 0)
            cells.append((line[pos], (0x80 if blink else 0) | (bg << 4) | f))
            pos += 1
        rows.append(cells)
    return rows


def attr_of(rows, row, col):
    cells = rows[row] if row < len(rows) else []
    # tmux trims trailing default blanks; they are 07
    return cells[col][1] if col < len(cells) else 0x07


def main():
    rows = parse_rows(sys.stdin.read())
    if sys.argv[1] == "attr":
        print("%02X" % attr_of(rows, int(sys.argv[2]), int(sys.argv[3])))
    elif sys.argv[1] == "attrs":
        row, a, b = int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
        print(" ".join("%02X" % attr_of(rows, row, c) for c in range(a, b + 1)))


if __name__ == "__main__":
    main()
