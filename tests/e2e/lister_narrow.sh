#!/usr/bin/env bash
# A 200-file listing in a 60x25 pane: as many columns as fit, and no line
# that the terminal wraps (every joined line of the pane, its scrollback
# included, at most 60 characters) through two pages, the paging prompts
# and review mode, Up included.
source "$(dirname "$0")/lib.sh"

wait_for() { term_wait_for "$@" || { FAILURES=$((FAILURES + 1)); finish; }; }
# The longest line of the pane and its scrollback, lines the terminal
# wrapped joined again, in characters.
longest_line() {
    _tmux capture-pane -p -J -S - |
        python3 -c 'import sys; print(max(len(l) for l in sys.stdin.read().split("\n")))'
}
fits() { [ "$(longest_line)" -le 60 ]; }

mkdir "$WORK/d200"
for i in $(seq -w 1 200); do : >"$WORK/d200/FILE$i.TXT"; done
lister_copy "$WORK/lumalst"

term_start 60 25 "./lumalst d200 /6"
wait_for "Escape = Exit"
check "first page: no line wider than 60 ($(longest_line))" fits
check "first page: four of the six columns" \
    grep -qE '^\. +(│FILE[0-9]{3}  TXT){3}$' <<<"$(term_line 2)"
check "first page: the heading's title at the right" \
    grep -qE '^Path = C:.*  Lumalister [0-9.]+$' <<<"$(term_line 0)"
check "first page: the prompt on the last row" grep -q "Any Other Key = Page" <<<"$(term_line 24)"
term_keys Space
sleep 0.3
wait_for "Escape = Exit"
check "second page: no line wider than 60 ($(longest_line))" fits
check "second page: the prompt on the last row" grep -q "Any Other Key = Page" <<<"$(term_line 24)"
term_keys Space
wait_for "Review"
check "review: no line wider than 60 ($(longest_line))" fits
check "review: the footer above the prompt" grep -q "Label = " <<<"$(term_text)"
check "review: the countdown on the last row" grep -q "Timeout in" <<<"$(term_line 24)"
term_keys Up
wait_for "Screen #"
check "review after Up: no line wider than 60 ($(longest_line))" fits
check "review after Up: the screen number on the last row" grep -q "Screen #" <<<"$(term_line 24)"
term_keys x
check "exit code 0" [ "$(term_wait_exit)" = 0 ]
check "at the end: no line wider than 60 ($(longest_line))" fits
finish
