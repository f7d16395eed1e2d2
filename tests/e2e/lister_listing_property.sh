#!/usr/bin/env bash
# A property test of what the lister lists: seeded random directory trees
# (hostile byte names, 255-byte names, links to files and directories,
# dangling links, FIFOs, sockets, odd modes, dates before 1980 and after
# 2107) listed with /2 and /X into a pipe, every row held against an
# independent reading of the directory: every entry once, the 8.3 names
# distinct, a valid 8.3 name as itself, sizes, dates clamped to the DOS
# range, attribute letters, the footer's count and bytes, and in /X the
# host name, escaped where it must be.
source "$(dirname "$0")/lib.sh"

lister_copy "$WORK/lumalst" showHidden=on megabyteSizes=on showTotals=on

python3 - "$WORK" "${LUMA_PROPERTY_RUNS:-100}" <<'PY' || FAILURES=$((FAILURES + 1))
import os, random, re, socket, stat, subprocess, sys, time

work, runs = sys.argv[1], int(sys.argv[2])
lister = os.path.join(work, "lumalst")
os.environ["TZ"] = "UTC"
time.tzset()
failures = 0

# Bytes a hostile name is made of ('/' and NUL are the only ones no name
# holds), and pieces of text of every kind.
HOSTILE = bytes(b for b in range(1, 256) if b != ord("/"))
PIECES = [b"a", b"Z", b" ", b".", b"..", b"~", b"\\", b"\x1b[31m", b"\xff", b"\xc3\xa9",
          "日本語".encode(), "e\u0301".encode(), "\u202e".encode(), "\u2028".encode(),
          b"\xc2\x9b", b"\x7f", b"\t", b"\n", b"\xe6\x97", b"\xc0\xaf", "😀".encode(),
          b"README", b"x.tar.gz", b"-"]
DOS_NAME = re.compile(rb"^[A-Z0-9_]{1,8}(\.[A-Z0-9_]{1,3})?\Z")
EARLIEST = time.mktime((1980, 1, 1, 0, 0, 0, 0, 0, -1))
LATEST = time.mktime((2107, 12, 31, 23, 59, 58, 0, 0, -1))
STAMPS = [-2208988800, -1, 0, 315532799, 315532800, 946684800, 1700000000,
          4354819199, 4354819200, 2 ** 34]


def hostile_name(chance):
    kind = chance.random()
    if kind < 0.15:
        return bytes(chance.choice(HOSTILE) for _ in range(255))
    if kind < 0.30:
        base = "".join(chance.choice("ABCDEFGHXYZ0123456789_") for _ in range(chance.randint(1, 8)))
        ext = "".join(chance.choice("ABCTXZ019_") for _ in range(chance.randint(0, 3)))
        return (base + ("." + ext if ext else "")).encode()
    if kind < 0.45:
        return bytes(chance.choice(HOSTILE) for _ in range(chance.randint(1, 12)))
    name = b"".join(chance.choice(PIECES) for _ in range(chance.randint(1, 8)))
    return name[:255]


def make_tree(path, chance):
    os.mkdir(path)
    names = set()
    # Names that fold to the same 8.3 name by case alone are left out: which
    # of two twins keeps the name is a rule of its own, not this test's.
    folded = set()
    for _ in range(chance.randint(0, 40)):
        name = hostile_name(chance)
        if name in (b".", b"..") or name in names or name.upper() in folded:
            continue
        names.add(name)
        folded.add(name.upper())
        full = os.path.join(path.encode(), name)
        # A new kind of entry (one marked by an extended attribute, say) is
        # one more choice and branch here, and its letters in describe().
        kind = chance.choice(["file"] * 6 + ["dir", "link", "dirlink", "dangling", "fifo", "socket"])
        if kind == "file":
            with open(full, "wb") as f:
                size = chance.choice([0, 1, 999, 999999, 1000000, 9999999, 123456789,
                                      chance.randrange(5 * 2 ** 30)])
                f.truncate(size)
            os.chmod(full, chance.choice([0o644, 0o444, 0o000, 0o200, 0o4755, 0o2644, 0o1777]))
        elif kind == "dir":
            os.mkdir(full)
            os.chmod(full, chance.choice([0o755, 0o555, 0o700, 0o1777]))
        elif kind == "link":
            target = os.path.join(path.encode(), b"target-%d" % len(names))
            with open(target, "wb") as f:
                f.truncate(chance.randrange(100000))
            names.add(os.path.basename(target))
            folded.add(os.path.basename(target).upper())
            os.symlink(target, full)
        elif kind == "dirlink":
            os.symlink(b"..", full)
        elif kind == "dangling":
            os.symlink(b"no such target", full)
        elif kind == "fifo":
            os.mkfifo(full)
        else:
            here = os.getcwd()
            os.chdir(path)
            try:
                s = socket.socket(socket.AF_UNIX)
                s.bind(name if len(name) < 100 else name[:100])
                s.close()
            except OSError:
                pass
            finally:
                os.chdir(here)
    for name in os.listdir(path.encode()):
        full = os.path.join(path.encode(), name)
        stamp = chance.choice(STAMPS)
        os.utime(full, (stamp, stamp), follow_symlinks=False)


# The entry as the host describes it: links followed, a dangling one by
# itself.
def describe(full, name):
    try:
        st = os.stat(full)
        broken = False
    except FileNotFoundError:
        st = os.lstat(full)
        broken = True
    mode = st.st_mode
    directory = stat.S_ISDIR(mode) and not broken
    regular = stat.S_ISREG(mode) and not broken
    letters = ["_"] * 4
    if regular:
        letters[0] = "A"
    if not mode & stat.S_IWUSR:
        letters[1] = "R"
    if name.startswith(b".") and name not in (b".", b".."):
        letters[2] = "H"
    if not directory and not regular:
        letters[3] = "S"
    stamp = min(max(st.st_mtime, EARLIEST), LATEST)
    when = time.localtime(int(stamp) // 2 * 2)
    return {
        "size": st.st_size if regular else 0,
        "directory": directory,
        "field": "  [DIR] " if directory else None,
        "date": time.strftime("%m-%d-%y", when),
        "time": time.strftime("%H:%M", when),
        "attributes": "".join(letters),
        # A program without an extension is shown as one: NAME.EXE.
        "program": regular and bool(mode & 0o111),
    }


def size_text(size):
    if size <= 999999:
        return str(size)
    for shift, letter in ((20, "m"), (30, "g"), (40, "t"), (50, "p"), (60, "e")):
        tenths = (size * 10 + (1 << (shift - 1))) >> shift
        if tenths < 10000:
            break
    return "%d.%d%sb" % (tenths // 10, tenths % 10, letter)


# The host name as the long-name view writes it into a pipe: valid UTF-8 as
# it is, every byte of what is no UTF-8, of a control character and of a
# character that changes the terminal's state as \xNN, a backslash doubled.
def shown_name(name):
    text = name.decode("utf-8", "surrogateescape")
    out = []
    for ch in text:
        cp = ord(ch)
        if 0xDC80 <= cp <= 0xDCFF:
            out.append("\\x%02X" % (cp - 0xDC00))
        elif cp < 0x20 or 0x7F <= cp <= 0x9F or cp in (0x061C, 0x200E, 0x200F) or \
                0x2028 <= cp <= 0x202E or 0x2066 <= cp <= 0x2069:
            out.append("".join("\\x%02X" % b for b in ch.encode()))
        elif ch == "\\":
            out.append("\\\\")
        else:
            out.append(ch)
    return "".join(out)


def fields_text(d):
    size = " [DIR] " if d["directory"] else size_text(d["size"]).rjust(7)
    return "%s %s %s %s" % (size, d["date"], d["time"], d["attributes"])


def run(path, view):
    done = subprocess.run([lister, path, view], cwd=work, capture_output=True,
                          env={"TZ": "UTC", "PATH": "/usr/bin:/bin", "LANG": "C.UTF-8"})
    return done.returncode, done.stdout.decode("utf-8", "strict")


def check(seed, what, ok, detail=""):
    global failures
    if not ok:
        failures += 1
        print("FAIL - seed %d: %s %s" % (seed, what, detail[:400]))
    return ok


RULE = "─" * 80
for seed in range(runs):
    chance = random.Random(seed)
    tree = "tree%d" % seed
    make_tree(os.path.join(work, tree), chance)
    full_tree = os.path.join(work, tree).encode()
    expected = {b".": describe(full_tree, b"."), b"..": describe(os.path.join(full_tree, b".."), b"..")}
    for name in os.listdir(full_tree):
        expected[name] = describe(os.path.join(full_tree, name), name)
    total = sum(d["size"] for d in expected.values())
    footer = "■ {:,} Files".format(len(expected))
    footer_bytes = "■ {:,} Bytes".format(total)

    code, long_text = run(tree, "/X")
    check(seed, "/X exit code", code == 0, str(code))
    lines = long_text.split("\n")
    check(seed, "/X rules 80 wide", lines[1] == RULE and RULE in lines[2:], lines[1])
    rows = lines[2:lines.index(RULE, 2)] if RULE in lines[2:] else []
    by_host = {}
    dos_names = {}
    for row in rows:
        dos, fields, host = row[:12], row[12:39], row[40:]
        check(seed, "/X row: one blank before the name", row[39:40] == " ", row)
        check(seed, "/X row: host name once", host not in by_host, host)
        by_host[host] = (dos, fields)
        dos_names[dos] = fields
    check(seed, "/X: the 8.3 names distinct", len(dos_names) == len(rows))
    shown = {shown_name(n): n for n in expected}
    check(seed, "/X: every entry once", set(by_host) == set(shown),
          repr(set(by_host) ^ set(shown)))
    for host, (dos, fields) in by_host.items():
        name = shown.get(host)
        if name is None:
            continue
        d = expected[name]
        check(seed, "/X fields of %r" % name, fields == fields_text(d), "%r != %r" % (fields, fields_text(d)))
        if DOS_NAME.match(name):
            base, _, ext = name.decode().partition(".")
            if not ext and d["program"]:
                ext = "EXE"
            check(seed, "/X: the valid 8.3 name %r as itself" % name,
                  dos == base.ljust(8) + " " + ext.ljust(3), dos)
    check(seed, "/X footer count", any(l.startswith(footer + " ") for l in lines), footer)
    check(seed, "/X footer bytes", any(footer_bytes + " " in l for l in lines), footer_bytes)

    code, two_text = run(tree, "/2")
    check(seed, "/2 exit code", code == 0, str(code))
    lines = two_text.split("\n")
    check(seed, "/2 top rule", lines[1] == "─" * 39 + "┬" + "─" * 39, lines[1])
    bottom = "─" * 39 + "┴" + "─" * 39
    rows = lines[2:lines.index(bottom)] if bottom in lines else []
    seen = []
    for row in rows:
        for cell in row.split("│"):
            if cell:
                check(seed, "/2 entry 39 wide", len(cell) == 39, repr(cell))
                seen.append((cell[:12], cell[12:]))
    check(seed, "/2: every entry once", sorted(dict(seen)) == sorted(dos_names) and len(seen) == len(dos_names),
          "%d rows for %d entries" % (len(seen), len(dos_names)))
    for dos, fields in seen:
        check(seed, "/2 fields of %r as in /X" % dos, dos_names.get(dos) == fields, fields)
    check(seed, "/2 footer count", any(l.startswith(footer + " ") for l in lines), footer)
    check(seed, "/2 footer bytes", any(footer_bytes + " " in l for l in lines), footer_bytes)

print("ok   - %d random trees listed with /2 and /X" % runs if failures == 0 else "")
sys.exit(1 if failures else 0)
PY
finish
