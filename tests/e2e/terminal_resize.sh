#!/usr/bin/env bash
# The window changes its size while a program waits for a key: the lister at
# its paging prompt and the setup program at its menu take it as a flag of
# the terminal guard and go on. The lister keeps its prompt and answers the
# next key; the setup program draws its screen again at the new size (and
# the notice below 80 x 25), and its keys still act.
source "$(dirname "$0")/lib.sh"

wait_for() { term_wait_for "$@" || { FAILURES=$((FAILURES + 1)); finish; }; }
resize() { _tmux resize-window -x "$1" -y "$2" >/dev/null 2>&1; }
restored() { grep -qw icanon <(term_stty) && grep -qw echo <(term_stty); }
# The 0-based column where TEXT begins on row ROW.
column_of() { term_line "$2" | python3 -c 'import sys; print(sys.stdin.read().find(sys.argv[1]))' "$1"; }

mkdir "$WORK/d100"
for i in $(seq -w 1 100); do : >"$WORK/d100/FILE$i.TXT"; done
lister_copy "$WORK/lumalst"

# --- the lister at its paging prompt, through a larger and a smaller window
term_start 80 25 "./lumalst d100"
wait_for "Scroll Page"
before=$(term_text)
resize 100 30
sleep 0.3
resize 80 25
sleep 0.3
check "lister: the prompt still waits after two resizes" grep -q "Scroll Page" <<<"$(term_line 24)"
check "lister: nothing of the listing drawn again or lost" [ "$(term_text)" = "$before" ]
term_keys Down
wait_for "FILE098"
sleep 0.2
check "lister: Down Arrow after the resizes scrolls one line" \
    bash -c "grep -q FILE098 <<<'$(term_line 23)' && grep -q 'Scroll Line' <<<'$(term_line 24)'"
term_keys Escape
check "lister: Escape ends with 0" [ "$(term_wait_exit)" = 0 ]
check "lister: the terminal restored" restored

# --- the lister in review mode, through a smaller window and back
_tmux kill-server >/dev/null 2>&1
lister_copy "$WORK/lumalst-scroll" pauseEachScreen=1
term_start 80 25 "./lumalst-scroll d100"
wait_for "Review"
term_keys Up
wait_for "Screen #1"
resize 80 15
sleep 0.5
check "review at 80x15: the prompt on the new last row" grep -q "Screen #1" <<<"$(term_line 14)"
check "review at 80x15: the page drawn from its top" grep -q "^Path = C:" <<<"$(term_line 0)"
check "review at 80x15: the row above the prompt is the page's 14th" \
    bash -c "! grep -q 'Review' <<<'$(term_line 13)' && [ -n \"\$(tr -d ' ' <<<'$(term_line 13)')\" ]"
term_keys Down
sleep 0.3
check "review at 80x15: Down shows the last page" grep -q "Screen #2" <<<"$(term_line 14)"
resize 80 25
sleep 0.5
check "review at 80x25 again: the prompt on the last row" grep -q "Screen #2" <<<"$(term_line 24)"
check "review at 80x25 again: the last page whole, its footer too" grep -q "Label = " <<<"$(term_text)"
term_keys Up
sleep 0.3
check "review at 80x25 again: Up shows the first page" \
    bash -c "grep -q 'Screen #1' <<<'$(term_line 24)' && grep -q '^Path = C:' <<<'$(term_line 0)'"
check "review: every row of the screen shown once" [ "$(term_text | grep -c 'Review')" = 1 ]
term_keys x
check "review: another key ends with 0" [ "$(term_wait_exit)" = 0 ]
check "review: the terminal restored" restored

# --- review mode when the terminal goes away without a hang-up signal
_tmux kill-server >/dev/null 2>&1
term_start 80 25 "trap '' HUP; ./lumalst-scroll d100"
wait_for "Review"
term_keys Up
wait_for "Screen #1"
_tmux kill-server >/dev/null 2>&1
check "review ends within a second of the terminal gone" [ "$(term_wait_exit 1)" = 0 ]

# --- the setup program at its menu
_tmux kill-server >/dev/null 2>&1
cp "$BIN/lumalst" "$WORK/LUMALST.EXE"
term_start 80 25 "TERM=xterm-256color LANG=C.UTF-8 '$BIN/lumaset' LUMALST.EXE"
wait_for "Setup Menu"
sleep 0.2
at80=$(column_of "Setup Menu" 5)
resize 100 30
sleep 0.5
at100=$(column_of "Setup Menu" 7)
check "setup: the menu centred on the wider screen ($at80 -> $at100)" [ "$at100" = $((at80 + 10)) ]
check "setup: the desktop reaches the new right edge" [ "$(term_attr 28 99)" = 17 ]
check "setup: the status line on the new last row" grep -q "Enter= Accept" <<<"$(term_line 29)"
# The dialog moved from (26,5) to (36,7): its second button's face from (38,11).
term_keys Down
sleep 0.2
check "setup: Down at the new size moves the focus" [ "$(term_attr 11 40)" = 2F ]
term_keys Up
sleep 0.2
resize 70 20
wait_for "Please make the terminal at least 80 x 25"
check "setup: below 80 x 25 only the notice" bash -c "! grep -q 'Setup Menu' <<<'$(term_text)'"
resize 80 25
wait_for "Setup Menu"
sleep 0.2
check "setup: back at 80 x 25 the menu where it was" [ "$(column_of "Setup Menu" 5)" = "$at80" ]
# Back at (26,5): the second button's face from (28,9).
term_keys Down
sleep 0.2
check "setup: Down after the resizes moves the focus" [ "$(term_attr 9 30)" = 2F ]
term_keys Down Down Down Enter
check "setup: Exit ends with 0" [ "$(term_wait_exit)" = 0 ]
check "setup: the terminal restored" restored
finish
