#!/usr/bin/env bash
# lumaset on the common terminal types: the menu's frame, title and buttons
# in their colours whether the terminal has 256, 16 or 8 colours; a terminal
# that cannot show a full screen, or one smaller than 80x25, is refused with
# one line on standard error and a non-zero status. Keys in both cursor-key
# forms move the focus; Alt+X and bytes that are no key change nothing.
source "$(dirname "$0")/lib.sh"

wait_for() { term_wait_for "$@" || { FAILURES=$((FAILURES + 1)); finish; }; }
not() { ! "$@"; }

cp "$BIN/lumalst" "$WORK/lumalst"
cp "$WORK/lumalst" "$WORK/original"

# (Blank cells are left out: a terminal that erases in the background colour
# keeps no foreground for them.) The menu dialog stands at (26,5) to (53,19); its first button's face from
# (28,7), the second's from (28,9).
for term in xterm xterm-16color xterm-256color screen linux; do
    _tmux kill-server >/dev/null 2>&1
    term_start 80 25 "TERM=$term LANG=C.UTF-8 '$BIN/lumaset' LUMALST.EXE"
    wait_for "Setup Menu"
    sleep 0.2
    check "$term: frame corner and top in 7F" [ "$(term_attrs 5 26 30)" = "7F 7F 7F 7F 7F" ]
    check "$term: frame side in 7F" [ "$(term_attr 10 26)" = 7F ]
    check "$term: the menu's title in 7F" [ "$(term_attrs 5 35 44)" = "$(echo 7F{,,,,,,,,,})" ]
    check "$term: a button's shadow on the grey interior, 70" [ "$(term_attr 7 50)" = 70 ]
    check "$term: title '3.00' in 74" [ "$(term_attrs 0 47 50)" = "74 74 74 74" ]
    check "$term: title line 1 in 71" [ "$(term_attrs 0 28 30)" = "71 71 71" ]
    check "$term: desktop in 17" [ "$(term_attr 2 0)" = 17 ]
    check "$term: focused button in 2F" [ "$(term_attr 7 30)" = 2F ]
    check "$term: other button in 20" [ "$(term_attr 9 30)" = 20 ]
    # CSI and SS3 cursor keys, whatever keypad mode the terminal is in.
    term_type $'\e[B'
    sleep 0.2
    check "$term: CSI Down moves the focus" [ "$(term_attr 9 30)" = 2F ]
    term_type $'\eOA'
    sleep 0.2
    check "$term: SS3 Up moves it back" [ "$(term_attr 7 30)" = 2F ]
    # Alt+X, then bytes that are no key at all (16,000 0xFF on xterm): still the
    # menu, still running.
    term_type $'\ex'
    _tmux send-keys -H ff 80 c3
    if [ "$term" = xterm ]; then
        # tmux takes a thousand at a time
        for _ in $(seq 16); do _tmux send-keys -H $(printf 'ff %.0s' $(seq 1000)); done
    fi
    sleep 0.3
    term_keys Down
    sleep 0.2
    check "$term: running after Alt+X and invalid bytes" [ "$(term_attr 9 30)" = 2F ]
    term_keys Down Down Down Enter
    code=$(term_wait_exit)
    check "$term: Exit ends with 0" [ "$code" = 0 ]
    check "$term: terminal restored" grep -qw icanon <(term_stty)
done
check "the lister was not written" cmp -s "$WORK/original" "$WORK/lumalst"

# Without an alternate screen (linux, vt100) the screen is cleared on exit,
# the cursor at its top left; Ctrl+C ends as Exit does.
for term in linux vt100; do
    for how in Exit Ctrl+C; do
        _tmux kill-server >/dev/null 2>&1
        term_start 80 25 "TERM=$term LANG=C.UTF-8 '$BIN/lumaset' LUMALST.EXE"
        wait_for "Setup Menu"
        sleep 0.2
        if [ "$how" = Exit ]; then term_keys Up Enter; else term_keys C-c; fi
        code=$(term_wait_exit)
        sleep 0.2
        check "$term, $how: ends with 0" [ "$code" = 0 ]
        check "$term, $how: the screen clear" [ -z "$(term_text | tr -d ' \n')" ]
        check "$term, $how: the cursor at the top left" \
            [ "$(term_cursor_row),$(_tmux display-message -p '#{cursor_x}')" = "0,0" ]
        check "$term, $how: terminal restored" grep -qw icanon <(term_stty)
    done
done
check "the lister was not written by Exit or Ctrl+C" cmp -s "$WORK/original" "$WORK/lumalst"

# Refused at start: one line on standard error, a non-zero status.
refused() {
    local what=$1 cols=$2 rows=$3 term=$4
    _tmux kill-server >/dev/null 2>&1
    term_start "$cols" "$rows" "TERM=$term '$BIN/lumaset' LUMALST.EXE 2>'$WORK/err'"
    code=$(term_wait_exit)
    check "$what: non-zero exit status" [ "$code" != 0 ] && [ "$code" != timeout ]
    check "$what: one line on standard error" [ "$(wc -l <"$WORK/err")" = 1 ]
    check "$what: the line names the program" grep -q "^lumaset: " "$WORK/err"
}
refused "TERM=dumb" 80 25 dumb
refused "an unknown TERM" 80 25 no-such-terminal
refused "a 70x20 terminal" 70 20 xterm-256color
finish
