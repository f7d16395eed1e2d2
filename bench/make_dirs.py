#!/usr/bin/env python3
"""Makes the benchmark directories: DEST/dN of N entries for each N given
(default 100 1000 2500 10000 100000) and DEST/empty. One entry in twenty is
a subdirectory; one file in ten has a long mixed-case name with blanks (so
it needs an alias); sizes (sparse files) and dates come from a fixed seed, so
every run makes the same directories. A directory already complete is kept.

Two more kinds, of files only, are asked for as KIND:N:
  long:N  DEST/longN, every name long as most names on Linux are
          (entry_000001.dat): every entry needs an alias, all of one stem
  dos:N   DEST/dosN, every name a valid 8.3 name (F000001.DAT): no alias

    make_dirs.py DEST [N | long:N | dos:N]...
"""
import os
import random
import sys

EXTENSIONS = ["TXT", "EXE", "COM", "BAT", "DOC", "C", "H", "CPP", "OBJ", "ZIP",
              "BAK", "DAT", "INI", "SYS", "PAS"]
LONG_EXTENSIONS = ["markdown", "jpeg", "html", "txt", "cpp"]
YEAR_2000 = 946684800


def mixed_names(count):
    """The names of dN: files first, then subdirectories (name, is_directory)."""
    directories = count // 20
    for i in range(count - directories):
        if i % 10 == 9:
            yield "Some Long Name %06d.%s" % (i, LONG_EXTENSIONS[(i // 10) % 5]), False
        else:
            yield "F%07d.%s" % ((i * 7919) % 10000000, EXTENSIONS[i % 15]), False
    for j in range(directories):
        yield ("Sub Folder %05d" % j if j % 3 == 2 else "DIR%05d" % j), True


def long_names(count):
    for i in range(1, count + 1):
        yield "entry_%06d.dat" % i, False


def dos_names(count):
    for i in range(1, count + 1):
        yield "F%06d.DAT" % i, False


KINDS = {"d": mixed_names, "long": long_names, "dos": dos_names}


def make(path, count, names):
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
    for name, is_directory in names(count):
        full = os.path.join(path, name)
        if is_directory:
            os.mkdir(full)
        else:
            with open(full, "wb") as created:
                created.truncate(chance.randrange(5000000))
        stamp = YEAR_2000 + chance.randrange(800000000)
        os.utime(full, (stamp, stamp))
    open(done_mark, "wb").close()


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: make_dirs.py DEST [N | long:N | dos:N]...")
    destination = sys.argv[1]
    asked = sys.argv[2:] or ["100", "1000", "2500", "10000", "100000"]
    os.makedirs(os.path.join(destination, "empty"), exist_ok=True)
    for item in asked:
        kind, _, count = item.rpartition(":")
        kind = kind or "d"
        if kind not in KINDS or not count.isdigit():
            sys.exit("make_dirs.py: %s is not N, long:N or dos:N" % item)
        make(os.path.join(destination, "%s%s" % (kind, count)), int(count), KINDS[kind])


if __name__ == "__main__":
    main()
