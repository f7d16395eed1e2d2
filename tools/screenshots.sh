#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# screenshots.sh BIN-DIR OUT-DIR: runs the built programs in an 80x25 tmux
# terminal, takes each screen's cells and renders them as a PNG with the VGA
# font in the DOS colours (through ansilove's text-mode memory format).
set -u
OUT=${2:?usage: screenshots.sh BIN-DIR OUT-DIR}
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)
TOOLS=$(cd "$(dirname "$0")" && pwd)
set -- "$1"
source "$TOOLS/../tests/e2e/lib.sh"
command -v ansilove >/dev/null || { echo "ansilove is not installed"; exit 1; }

# The demonstration directory has a fixed name, so that the path line reads
# the same on every machine.
DEMO=/tmp/DEMO
rm -rf "$DEMO" && mkdir -p "$DEMO"
trap 'rm -rf "$DEMO"; cleanup' EXIT

make_demo() {
    cd "$DEMO" || exit 1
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
    for i in $(seq -w 1 120); do truncate -s $((10#$i * 97)) "MANY/FILE$i.TXT"; done
    touch -h -d "2026-12-01 09:30" ./* ./.profile MANY/*
    touch -d "2026-12-20 21:58" . .profile
    cd - >/dev/null || exit 1
}
make_demo
lister_copy "$WORK/lumalst"
lister_copy "$WORK/nopause" pauseEachScreen=off

# snap NAME: the screen now, as OUT/NAME.png
snap() {
    sleep 0.3
    _tmux capture-pane -p -e | python3 "$TOOLS/screen_to_bin.py" >"$WORK/$1.bin"
    ansilove -q -t bin -c 80 -b 9 -f 80x25 -o "$OUT/$1.png" "$WORK/$1.bin" >/dev/null ||
        { echo "ansilove failed on $1"; exit 1; }
    echo "$OUT/$1.png"
}
# listing NAME COMMAND...: a run of the lister in the demonstration directory
listing() {
    local name=$1
    shift
    term_start 80 25 "cd $DEMO && $*"
    term_wait_exit >/dev/null
    snap "$name"
}

listing lister-4-columns "'$WORK/lumalst'"
listing lister-2-columns "'$WORK/lumalst' /2"
listing lister-3-columns "'$WORK/lumalst' /3"
listing lister-6-columns "'$WORK/lumalst' /6"
listing lister-drive-report "'$WORK/lumalst' /I"

term_start 80 25 "cd $DEMO && '$WORK/lumalst' MANY"
term_wait_for "Scroll Page" && snap lister-paging-prompt
term_keys Escape

term_start 80 25 "cd $DEMO && '$WORK/nopause' MANY /2"
term_wait_for "Review" && term_keys Up && sleep 0.2 && snap lister-review-mode
term_keys Escape

# The setup program on a lister copy; each screen reached by keys.
cp "$WORK/lumalst" "$DEMO/LUMALST"
term_start 80 25 "cd $DEMO && TERM=xterm-256color LANG=C.UTF-8 '$BIN/lumaset'"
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
[ "$FAILURES" = 0 ] || { echo "$FAILURES screen(s) did not come"; exit 1; }
