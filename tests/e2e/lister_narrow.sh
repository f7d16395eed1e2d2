#!/usr/bin/env bash
# A 200-file listing in a 60x25 pane: as many columns as fit, and no line
# that the terminal wraps (every joined line of the pane, its scrollback
# included, at most 60 characters) through two pages, the paging prompts
# and review mode, Up included. Then review mode in a window narrowed from
# 80 to 60 columns: its pages drawn again at 60, none of their rows joined
# to the next, the prompt on the last row.
source "$(dirname "$0")/lib.sh"

wait_for() { term_wait_for "$@" || { FAILURES=$((FAILURES + 1)); finish; }; }
# The longest line of the pane and its scrollback, lines the terminal
# wrapped joined again, in characters.
longest_line() {
    _tmux capture-pane -p -J -S - |
        python3 -c 'import sys; print(max(len(l) for l in sys.stdin.read().split("\n")))'
}
fits() { [ "$(longest_line)" -le 60 ]; }
# The same for the rows on the screen alone.
longest_row() {
    _tmux capture-pane -p -J |
        python3 -c 'import sys; print(max(len(l) for l in sys.stdin.read().split("\n")))'
}
rows_fit() { [ "$(longest_row)" -le 60 ]; }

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

lister_copy "$WORK/lumalst-review" pauseEachScreen=1
term_start 80 25 "./lumalst-review d200"
wait_for "Timeout in"
term_keys Up
wait_for "Screen #"
_tmux resize-window -x 60 -y 25 >/dev/null 2>&1
sleep 0.5
check "narrowed to 60: no row joined to the next ($(longest_row))" rows_fit
check "narrowed to 60: the prompt on the last row" grep -q "Screen #" <<<"$(term_line 24)"
check "narrowed to 60: the page's rows cut at the edge" \
    grep -qE '^FILE[0-9]{3}  TXT      0(│FILE[0-9]{3}  TXT      0){2}│$' <<<"$(term_line 0)"
term_keys Down
sleep 0.3
check "narrowed to 60, Down: no row joined to the next ($(longest_row))" rows_fit
check "narrowed to 60, Down: the last page" grep -q "Label = " <<<"$(term_text)"
check "narrowed to 60, Down: the prompt on the last row" grep -q "Screen #" <<<"$(term_line 24)"
term_keys x
check "narrowed to 60: exit code 0" [ "$(term_wait_exit)" = 0 ]
finish
