#!/usr/bin/env bash
# A property test of the lister on a pseudo-terminal: seeded runs against a
# directory of 300 entries, each fed random keys, partial escape sequences,
# cursor reports, window-size changes with new sizes, stop and continue, and
# now and then Ctrl-C. Every run must end (Escape at the end if nothing else
# ended it) with 0, or 255 after Ctrl-C, and leave the terminal as it found
# it: its mode, the cursor shown last, no alternate screen or mouse mode.
# Then a terminal that goes away without SIGHUP (SIGHUP ignored, the other
# side closed): the lister in review mode and the setup program at its menu
# end within a second.
source "$(dirname "$0")/lib.sh"

mkdir "$WORK/d300"
for i in $(seq -w 1 298); do : >"$WORK/d300/FILE$i.TXT"; done
lister_copy "$WORK/lumalst"
lister_copy "$WORK/lumalst-review" pauseEachScreen=1
cp "$BIN/lumalst" "$WORK/LUMALST.EXE"
cp "$BIN/lumaset" "$WORK/lumaset"

python3 - "$WORK" "${LUMA_PROPERTY_RUNS:-40}" <<'PY' || FAILURES=$((FAILURES + 1))
import errno, fcntl, os, pty, random, select, signal, struct, sys, termios, time

work, runs = sys.argv[1], int(sys.argv[2])
KEYS = [b"\x1b[B", b"\x1b[A", b"\x1bOB", b"\x1bOA", b" ", b"x", b"\r", b"\x1b[", b"\x1bO",
        b"\x1b[1;", b"\xff", b"\x00", b"\x1b[6~", b"\x1b[25;1R", b"\x1b[99;99R"]
failures = 0


def set_size(fd, cols, rows):
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))


def read_some(fd, out, timeout):
    try:
        ready, _, _ = select.select([fd], [], [], timeout)
        if ready:
            out += os.read(fd, 65536)
            return True
    except OSError:
        pass
    return False


def start(program, ignore_hup=False, cols=80, rows=25, argument="d300", term="xterm"):
    pid, fd = pty.fork()
    if pid == 0:
        if ignore_hup:
            signal.signal(signal.SIGHUP, signal.SIG_IGN)
        os.chdir(work)
        os.execve(program, [program, argument],
                  {"TERM": term, "PATH": "/usr/bin:/bin", "LANG": "C.UTF-8"})
    set_size(fd, cols, rows)
    return pid, fd


def fail(what, seed, out):
    global failures
    failures += 1
    tail = out[-300:].decode("utf-8", "replace").encode("unicode_escape").decode()
    print(f"FAIL - seed {seed}: {what}; output ends {tail}")


for seed in range(runs):
    rnd = random.Random(seed)
    program = os.path.join(work, rnd.choice(["lumalst", "lumalst-review"]))
    pid, fd = start(program)
    out = bytearray()
    asked = 0
    interrupted = False
    status = None
    deadline = time.monotonic() + 1.5
    while status is None:
        read_some(fd, out, 0.01)
        # Cursor requests answered, with a row of the terminal.
        while out.count(b"\x1b[6n") > asked:
            asked += 1
            os.write(fd, b"\x1b[%d;1R" % rnd.randint(1, 25))
        now = time.monotonic()
        act = rnd.random()
        if now > deadline:
            os.write(fd, b"\x1b")  # Escape ends a prompt and review alike
            time.sleep(0.05)
            os.write(fd, b"x")
        elif act < 0.45:
            os.write(fd, rnd.choice(KEYS))
        elif act < 0.55:
            set_size(fd, rnd.randint(40, 132), rnd.randint(10, 50))
        elif act < 0.60:
            os.kill(pid, signal.SIGTSTP)
            time.sleep(0.01)
            os.kill(pid, signal.SIGCONT)
        elif act < 0.61:
            os.write(fd, b"\x03")
            interrupted = True
        time.sleep(rnd.random() * 0.02)
        done, st = os.waitpid(pid, os.WNOHANG)
        if done == pid:
            status = st
        elif now > deadline + 5:
            os.kill(pid, signal.SIGKILL)
            os.waitpid(pid, 0)
            fail("did not end", seed, out)
            break
    while read_some(fd, out, 0.05):
        pass
    after = termios.tcgetattr(fd)
    os.close(fd)
    if status is None:
        continue
    code = os.waitstatus_to_exitcode(status)
    if code not in ((0, 255) if interrupted else (0,)):
        fail(f"exit status {code}", seed, out)
    # A new pseudo-terminal is in line mode with echo. (Its mode read after
    # the fork could already be the lister's own raw mode on a busy machine.)
    if after[3] & (termios.ICANON | termios.ECHO) != termios.ICANON | termios.ECHO:
        fail("the terminal's mode not given back", seed, out)
    if out.rfind(b"\x1b[?25l") > out.rfind(b"\x1b[?25h"):
        fail("the cursor left hidden", seed, out)
    if b"\x1b[?1049h" in out or b"\x1b[?1000h" in out or b"\x1b[?1002h" in out:
        fail("an alternate screen or mouse mode", seed, out)
print(f"{'ok  ' if failures == 0 else 'FAIL'} - {runs} random runs on a pseudo-terminal")

# A hang-up without SIGHUP (SIGHUP ignored, the other side closed) while the
# program waits: the lister in review mode ends as Escape does (0), the
# setup program as for a lost terminal (1); each within a second.
def hang_up(what, program, argument, term, wait_for, keys, expected):
    global failures
    pid, fd = start(program, ignore_hup=True, argument=argument, term=term)
    out = bytearray()
    end = time.monotonic() + 5
    answered = 0
    while wait_for not in out and time.monotonic() < end:
        read_some(fd, out, 0.05)
        while out.count(b"\x1b[6n") > answered:
            answered += 1
            os.write(fd, b"\x1b[25;1R")
    os.write(fd, keys)
    time.sleep(0.2)
    os.close(fd)
    gone = time.monotonic()
    status = None
    while time.monotonic() < gone + 1:
        done, st = os.waitpid(pid, os.WNOHANG)
        if done == pid:
            status = st
            break
        time.sleep(0.02)
    if status is None:
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
        failures += 1
        print(f"FAIL - {what}: still running a second after its terminal went away")
        return
    code = os.waitstatus_to_exitcode(status)
    if code != expected:
        failures += 1
    print(f"{'ok  ' if code == expected else 'FAIL'} - {what}: ended "
          f"{time.monotonic() - gone:.2f} s after its terminal went away, status {code}")


hang_up("the lister in review mode", os.path.join(work, "lumalst-review"), "d300", "xterm",
        b"Review", b"\x1b[A", 0)
hang_up("the setup program at its menu", os.path.join(work, "lumaset"), "LUMALST.EXE",
        "xterm-256color", b"Setup Menu", b"\x1b[B", 1)
sys.exit(1 if failures else 0)
PY
# No tmux here: the failures are counted without its screen.
[ "$FAILURES" = 0 ] || { echo "$FAILURES check(s) failed"; exit 1; }
