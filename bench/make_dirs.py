#!/usr/bin/env python3
"""Makes the benchmark directories: DEST/dN of N entries for each N given
(default 100 1000 2500 10000 100000) and DEST/empty. One entry in twenty is
a subdirectory; one file in ten has a long mixed-case name with blanks (so
it needs an alias); sizes (sparse files) and dates come from a fixed seed, so
every run makes the same directories. A directory already complete is kept.

    make_dirs.py DEST [N...]
"""
import os
import random
import sys

EXTENSIONS = ["TXT", "EXE", "COM", "BAT", "DOC", "C", "H", "CPP", "OBJ", "ZIP",
              "BAK", "DAT", "INI", "SYS", "PAS"]
LONG_EXTENSIONS = ["markdown", "jpeg", "html", "txt", "cpp"]
YEAR_2000 = 946684800


def make(path, count):
    # The mark of a complete directory lies beside it, not in it, so that
    # every program timed sees exactly count entries.
    done_mark = os.path.join(os.path.dirname(path), ".%s.complete" % os.path.basename(path))
    if os.path.exists(done_mark):
        return
    os.makedirs(path, exist_ok=True)
    for name in os.listdir(path):
        full = os.path.join(path, name)
        os.rmdir(full) if os.path.isdir(full) else os.unlink(full)
    chance = random.Random(count)
    directories = count // 20
    for i in range(count - directories):
        if i % 10 == 9:
            name = "Some Long Name %06d.%s" % (i, LONG_EXTENSIONS[(i // 10) % 5])
        else:
            name = "F%07d.%s" % ((i * 7919) % 10000000, EXTENSIONS[i % 15])
        full = os.path.join(path, name)
        with open(full, "wb") as created:
            created.truncate(chance.randrange(5000000))
        stamp = YEAR_2000 + chance.randrange(800000000)
        os.utime(full, (stamp, stamp))
    for j in range(directories):
        name = "Sub Folder %05d" % j if j % 3 == 2 else "DIR%05d" % j
        full = os.path.join(path, name)
        os.mkdir(full)
        stamp = YEAR_2000 + chance.randrange(800000000)
        os.utime(full, (stamp, stamp))
    open(done_mark, "wb").close()


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: make_dirs.py DEST [N...]")
    destination = sys.argv[1]
    counts = [int(n) for n in sys.argv[2:]] or [100, 1000, 2500, 10000, 100000]
    os.makedirs(os.path.join(destination, "empty"), exist_ok=True)
    for count in counts:
        make(os.path.join(destination, "d%d" % count), count)


if __name__ == "__main__":
    main()
