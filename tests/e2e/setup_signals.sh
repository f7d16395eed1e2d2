#!/usr/bin/env bash
# lumaset and signals: a stop and a continue give the mouse drags back; a
# fatal signal restores the terminal (raw mode, alternate screen and mouse
# reports off) and ends the program as the signal does; a save beyond the
# file-size limit is a failed write with its error box, not the end.
source "$(dirname "$0")/lib.sh"

wait_for() { term_wait_for "$@" || { FAILURES=$((FAILURES + 1)); finish; }; }
mouse() { term_type $'\e[<'"$1;$(($2 + 1));$(($3 + 1))$4"; }
flag() { _tmux display-message -p "#{$1}"; }
lumaset_pid() { pgrep -P "$(_tmux display-message -p '#{pane_pid}')" lumaset; }

cp "$BIN/lumalst" "$WORK/lumalst"
cp "$WORK/lumalst" "$WORK/original"

start() {
    _tmux kill-server >/dev/null 2>&1
    term_start 80 25 "$1 TERM=xterm-256color LANG=C.UTF-8 '$BIN/lumaset' LUMALST.EXE"
    wait_for "Setup Menu"
}

# A drag in the extensions editor from entry 1 to entry 5 makes entry 5 current.
drag_works() {
    mouse 0 6 5 M
    sleep 0.1
    mouse 32 34 5 M
    sleep 0.1
    mouse 0 34 5 m
    sleep 0.3
    term_line 5 | grep -q "► DOC ◄"
}

for stop in TSTP STOP; do
    start ""
    term_keys Enter
    wait_for "[ ZIP ]"
    kill -"$stop" "$(lumaset_pid)"
    sleep 0.3
    kill -CONT "$(lumaset_pid)"
    sleep 0.3
    check "after SIG$stop and SIGCONT the mouse drags again" drag_works
    # (Escape apart from the next key: the two at once would be Alt+Up.)
    term_keys Escape
    sleep 0.2
    term_keys Up Enter
    check "after SIG$stop: exit code 0" [ "$(term_wait_exit)" = 0 ]
done

for sig in USR1 ALRM TERM; do
    start ""
    check "SIG$sig: mouse reports on while running" [ "$(flag mouse_any_flag)" = 1 ]
    kill -"$sig" "$(lumaset_pid)"
    code=$(term_wait_exit)
    check "SIG$sig: ends as the signal does" [ "$code" = $((128 + $(kill -l "$sig"))) ]
    check "SIG$sig: terminal back in canonical mode" grep -qw icanon <(term_stty)
    check "SIG$sig: mouse reports off" [ "$(flag mouse_any_flag)" = 0 ]
    check "SIG$sig: alternate screen left" [ "$(flag alternate_on)" = 0 ]
done

# ulimit -f 10: the block at byte 15147 lies beyond 10 KiB.
start "ulimit -f 10;"
term_keys Up Up Enter
wait_for "Write Failed: Not Saved!"
term_keys Enter
sleep 0.2
term_keys Down Enter
check "after the failed save lumaset ends with 0" [ "$(term_wait_exit)" = 0 ]
check "the lister is unchanged" cmp -s "$WORK/original" "$WORK/lumalst"
finish
