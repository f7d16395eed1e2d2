#!/usr/bin/env bash
# lumaset's ways out before the menu: Escape in the file-name dialog, a name
# that matches nothing, and a file that is no lister (left untouched); the
# default name found beside lumaset or on PATH.
source "$(dirname "$0")/lib.sh"

# A screen that never comes is a failure.
wait_for() { term_wait_for "$@" || { FAILURES=$((FAILURES + 1)); finish; }; }

run() { term_start 80 25 "TERM=xterm-256color LANG=C.UTF-8 $*"; }
not() { ! "$@"; }
restored() { grep -qw icanon <(term_stty) && grep -qw echo <(term_stty); }

# No argument: the file-name dialog, pre-filled; Escape ends at once.
run "'$BIN/lumaset'"
wait_for "Enter the name of the Lumalister File"
check "pre-filled with LUMALST.EXE" grep -q "LUMALST.EXE" <<<"$(term_text)"
check "its hints" grep -q "^ Enter= Accept  Escape= Cancel" <<<"$(term_line 24)"
term_keys Escape
code=$(term_wait_exit)
check "Escape: exit code 0" [ "$code" = 0 ]
check "Escape: terminal restored" restored
check "Escape: the dialog is gone from the screen" \
    not grep -q "Enter the name" <<<"$(term_text)"

# No argument, Enter: LUMALST.EXE, not in the current directory, is found
# beside lumaset (the built pair), with nothing written by finding it.
_tmux kill-server >/dev/null 2>&1
run "'$BIN/lumaset'"
wait_for "Enter the name of the Lumalister File"
term_keys Enter
wait_for "Setup Menu"
term_keys Up Enter
check "the lister beside lumaset: exit code 0" [ "$(term_wait_exit)" = 0 ]

# Nowhere to be found: not here, not beside this copy of lumaset, not on PATH.
mkdir "$WORK/alone" && cp "$BIN/lumaset" "$WORK/alone/lumaset"
_tmux kill-server >/dev/null 2>&1
run "PATH=/nonexistent '$WORK/alone/lumaset'"
wait_for "Enter the name of the Lumalister File"
term_keys Enter
wait_for "File Not Found!"
term_keys Enter
check "no lister anywhere: exit code 0" [ "$(term_wait_exit)" = 0 ]

# On PATH, as "lumalst".
mkdir "$WORK/bin" && cp "$BIN/lumalst" "$WORK/bin/lumalst"
_tmux kill-server >/dev/null 2>&1
run "PATH='$WORK/bin' '$WORK/alone/lumaset'"
wait_for "Enter the name of the Lumalister File"
term_keys Enter
wait_for "Setup Menu"
term_keys Up Enter
check "the lister on PATH: exit code 0" [ "$(term_wait_exit)" = 0 ]

# A name that matches nothing.
_tmux kill-server >/dev/null 2>&1
run "'$BIN/lumaset' NOSUCH.EXE"
wait_for "File Not Found!"
check "an error box" grep -q "Error" <<<"$(term_text)"
term_keys Enter
check "missing file: exit code 0" [ "$(term_wait_exit)" = 0 ]
check "missing file: terminal restored" restored

# A file that is neither a lister of this project nor a DOS executable.
head -c 20000 /dev/zero | tr '\0' 'x' >"$WORK/foreign.bin"
cp "$WORK/foreign.bin" "$WORK/foreign.orig"
_tmux kill-server >/dev/null 2>&1
run "'$BIN/lumaset' FOREIGN.BIN"
wait_for "Not A Lumalister File!"
term_keys Enter
check "foreign file: exit code 0" [ "$(term_wait_exit)" = 0 ]
check "foreign file left untouched" cmp -s "$WORK/foreign.bin" "$WORK/foreign.orig"

# Too short a copy of the lister.
head -c 15343 "$BIN/lumalst" >"$WORK/short"
_tmux kill-server >/dev/null 2>&1
run "'$BIN/lumaset' SHORT"
wait_for "Not A Lumalister File!"
term_keys Enter
check "short file: exit code 0" [ "$(term_wait_exit)" = 0 ]
check "short file keeps its length" [ "$(stat -c %s "$WORK/short")" = 15343 ]
finish
