#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# screenshots.sh BIN-DIR OUT-DIR [NAME...]: runs the built programs in an 80x25
# tmux terminal, takes each screen's cells and renders them as a PNG with the
# VGA font in the DOS colours (through ansilove's text-mode memory format):
# every picture, or only the NAMEs given (lister-2-columns ...). With
# TEXT_DIR set, each screen's text goes there too, as NAME.txt.
#
# The same pictures from every clone on every machine: the lister runs in a
# mount namespace of its own, chrooted into a fixture root that is a 2 GiB
# tmpfs (drive C:, the demonstration directory C:\TMP\DEMO) with a 1440 KiB
# tmpfs on it (D:), so that free space and the drive report are the
# fixture's; every date is fixed and the time zone is UTC. The lister, its
# libraries and the terminal are bind-mounted files, which are no drives. The
# namespace and its mounts end with the run; what the script writes outside
# its temporary folders is the pictures in OUT-DIR (and TEXT_DIR's texts).
set -u
if [ -z "${LUMA_SCREENSHOT_ROOT:-}" ]; then
    [ $# -ge 2 ] || { echo "usage: screenshots.sh BIN-DIR OUT-DIR [NAME...]" >&2; exit 2; }
    for tool in ansilove tmux python3 unshare; do
        command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
    done
    ROOT=$(mktemp -d "${TMPDIR:-/tmp}/luma-screens.XXXXXX")
    namespace=(unshare --mount --pid --fork)
    [ "$(id -u)" = 0 ] || namespace=(unshare --user --map-root-user --mount --pid --fork)
    LUMA_SCREENSHOT_ROOT=$ROOT "${namespace[@]}" bash "$0" "$@"
    status=$?
    # Out here the fixture's mounts never existed: the folder is plain.
    rm -rf "$ROOT"
    exit $status
fi

ROOT=$LUMA_SCREENSHOT_ROOT
OUT=$2
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)
TOOLS=$(cd "$(dirname "$0")" && pwd)
BIN_ARG=$1
shift 2
WANTED=("$@")
set -- "$BIN_ARG"
source "$TOOLS/../tests/e2e/lib.sh"
export TZ=UTC0 TMUX_TMPDIR=$WORK
[ -n "${TEXT_DIR:-}" ] && mkdir -p "$TEXT_DIR"

# wanted NAME: whether NAME is to be drawn.
wanted() {
    [ ${#WANTED[@]} = 0 ] && return 0
    local name
    for name in "${WANTED[@]}"; do [ "$name" = "$1" ] && return 0; done
    return 1
}
wanted_like() { # wanted_like PREFIX: whether any wanted name begins with PREFIX
    [ ${#WANTED[@]} = 0 ] && return 0
    local name
    for name in "${WANTED[@]}"; do [ "${name#"$1"}" != "$name" ] && return 0; done
    return 1
}

# The fixture root: C: and D:, the lister's files and its terminal.
fixture() {
    mount -t tmpfs -o size=2g,mode=755 lumalister-c "$ROOT" || return 1
    mkdir -p "$ROOT/bin" "$ROOT/dev" "$ROOT/proc" "$ROOT/RAMDISK" "$ROOT/tmp/DEMO" &&
        mount -t tmpfs -o size=1440k,mode=755 lumalister-d "$ROOT/RAMDISK" &&
        mount -t proc proc "$ROOT/proc" || return 1
    local file
    # ldd's lines: "name => /path (address)" or "/path (address)".
    for file in $(ldd "$BIN/lumalst" | sed -n 's|.*[[:space:]]\(/[^ ]*\) (0x.*|\1|p') /dev/tty /dev/null; do
        mkdir -p "$ROOT$(dirname "$file")" && : >"$ROOT$file" &&
            mount --bind "$file" "$ROOT$file" || return 1
    done
    lister_copy "$WORK/lumalst" && lister_copy "$WORK/nopause" pauseEachScreen=off || return 1
    for file in lumalst nopause; do
        : >"$ROOT/bin/$file" && mount --bind "$WORK/$file" "$ROOT/bin/$file" || return 1
    done
    head -c 65536 /dev/zero >"$ROOT/RAMDISK/DISK.IMG"

    cd "$ROOT/tmp/DEMO" || return 1
    mkdir DOCS SRC
    : >AUTOEXEC.BAT
    printf 'echo off\r\n' >CONFIG.SYS
    truncate -s 1468006 BACKUP.ZIP
    truncate -s 98304 OLDTOOLS.ARJ
    truncate -s 777 "Long file name.txt"
    truncate -s 2516582 lumalst && chmod +x lumalst
    truncate -s 3300 NOTES.DOC
    truncate -s 1234 README.TXT
    truncate -s 45056 setup && chmod +x setup
    truncate -s 8192 GAME.COM
    truncate -s 5120 MAIN.PAS
    truncate -s 2048 MAIN.TPU
    truncate -s 612 .profile
    truncate -s 40960 photo.jpeg
    ln -s nowhere broken.lnk
    mkdir MANY
    local i
    for i in $(seq -w 1 120); do truncate -s $((10#$i * 97)) "MANY/FILE$i.TXT"; done
    touch -h -d "2026-12-01 09:30" ./* ./.profile MANY/*
    touch -d "2026-12-20 21:58" . .profile
    touch -d "2026-12-18 17:45" .. "$ROOT/RAMDISK" "$ROOT/RAMDISK/DISK.IMG"
    cd - >/dev/null || return 1
}
fixture || { echo "screenshots.sh: the fixture root could not be set up" >&2; exit 1; }

# settle: waits until the screen has stayed the same for 0.3 seconds (at most
# 10), so that a busy machine gets the same picture as an idle one.
settle() {
    local last now same=0 i
    last=$(_tmux capture-pane -p -e)
    for ((i = 0; i < 100 && same < 3; i++)); do
        sleep 0.1
        now=$(_tmux capture-pane -p -e)
        if [ "$now" = "$last" ]; then same=$((same + 1)); else same=0; last=$now; fi
    done
}
# snap NAME: the screen, once settled, as OUT/NAME.png
snap() {
    wanted "$1" || return 0
    settle
    _tmux capture-pane -p -e | python3 "$TOOLS/screen_to_bin.py" >"$WORK/$1.bin"
    ansilove -q -t bin -c 80 -b 9 -f 80x25 -o "$OUT/$1.png" "$WORK/$1.bin" >/dev/null ||
        { echo "ansilove failed on $1"; exit 1; }
    [ -n "${TEXT_DIR:-}" ] && term_text >"$TEXT_DIR/$1.txt"
    echo "$OUT/$1.png"
}
# in_fixture PROGRAM ARGS...: the command line of a run chrooted into the
# fixture, in C:\TMP\DEMO
in_fixture() { echo "TZ=UTC0 unshare --root='$ROOT' --wd=/tmp/DEMO $*"; }
# listing NAME ARGS...: a run of the lister in the demonstration directory
listing() {
    local name=$1
    shift
    wanted "$name" || return 0
    term_start 80 25 "$(in_fixture /bin/lumalst "$@")"
    term_wait_exit >/dev/null
    snap "$name"
}

listing lister-4-columns
listing lister-2-columns /2
listing lister-3-columns /3
listing lister-6-columns /6
listing lister-drive-report /I

# The long-name view, hidden files left out so that the whole listing
# fits the screen without a prompt.
if wanted lister-long-names; then
    term_start 80 25 "$(in_fixture /bin/nopause /X /H)"
    term_wait_exit >/dev/null
    snap lister-long-names
fi
if wanted lister-paging-prompt; then
    term_start 80 25 "$(in_fixture /bin/lumalst MANY)"
    term_wait_for "Scroll Page" && snap lister-paging-prompt
    term_keys Escape
fi
if wanted lister-review-mode; then
    term_start 80 25 "$(in_fixture /bin/nopause MANY /2)"
    term_wait_for "Review" && term_keys Up && term_wait_for "Screen #" && snap lister-review-mode
    term_keys Escape
fi

# The setup program on a lister copy; each screen reached by keys.
if wanted_like setup-; then
    mkdir "$WORK/setup" && cp "$WORK/lumalst" "$WORK/setup/LUMALST"
    term_start 80 25 "cd '$WORK/setup' && TERM=xterm-256color LANG=C.UTF-8 '$BIN/lumaset'"
    term_wait_for "Enter the name of the Lumalister File" && snap setup-file-name
    term_keys Enter
    term_wait_for "Setup Menu" && snap setup-menu
    term_keys Enter
    term_wait_for "[ ZIP ]" && snap setup-extensions
    term_keys Right Right Right Right Right Right Right Right Right Enter
    term_wait_for "Enter an extension" && term_keys Enter
    term_wait_for "Escape= Cancel" && snap setup-color-picker
    term_keys Escape Escape
    term_wait_for "Setup Menu"
    term_keys Down Enter
    term_wait_for "Default Color" && snap setup-default-colors
    term_keys Escape
    term_wait_for "Setup Menu"
    # The menu keeps "Default Colors" focused; the next button opens the options.
    term_keys Down Enter
    term_wait_for "Review Timeout Seconds" && snap setup-default-options
    term_keys Escape
fi
[ "$FAILURES" = 0 ] || { echo "$FAILURES screen(s) did not come"; exit 1; }
