#!/usr/bin/env bash
# lumaset on a copy of the built lister: the ZIP colour changed in the colour
# grid, "Show Volume Label, etc." turned off by keys and two columns chosen by
# a mouse click, saved, and the changed copy then lists in the new settings.
source "$(dirname "$0")/lib.sh"

# A screen that never comes is a failure.
wait_for() { term_wait_for "$@" || { FAILURES=$((FAILURES + 1)); finish; }; }

# An SGR mouse report (1-based columns and rows); kind M presses, m releases.
mouse() { term_type $'\e[<0;'"$(($2 + 1));$(($3 + 1))$1"; }
# column of the first occurrence of TEXT on screen ROW, -1 when absent
column_of() {
    term_line "$1" | PYTHONIOENCODING=utf-8 python3 -c 'import sys; print(sys.stdin.read().find(sys.argv[1]))' "$2"
}
not() { ! "$@"; }
row_of() { term_text | grep -n -F -- "$1" | head -1 | cut -d: -f1 | awk '{ print $1 - 1 }'; }

cp "$BIN/lumalst" "$WORK/lumalst"
cp "$WORK/lumalst" "$WORK/original"
mkdir "$WORK/data" && touch "$WORK/data/a.zip" "$WORK/data/b.txt"

# The DOS view shows the lister as LUMALST.EXE.
term_start 80 25 "TERM=xterm-256color LANG=C.UTF-8 '$BIN/lumaset' LUMALST.EXE"
wait_for "Setup Menu"
check "title line 1 centred" grep -q "^ *Lumalister Version 3.00" <<<"$(term_line 0)"
check "'3.00' in red on light grey" [ "$(term_attrs 0 47 50)" = "74 74 74 74" ]

# Extensions & Colors: entry 10 (ZIP), keep its text, one step right in the grid.
term_keys Enter
wait_for "[ ZIP ]"
term_keys Right Right Right Right Right Right Right Right Right Enter
wait_for "Enter an extension"
term_keys Enter
wait_for "Escape= Cancel"
term_keys Right Enter
sleep 0.3
check "the list shows ZIP in its new colour" [ "$(term_attr 5 70)" = 31 ]
term_keys Escape
wait_for "Setup Menu"

# Default Options: "Show Volume Label, etc." off by keys, "2" columns by mouse.
term_keys Down Down Enter
wait_for "Review Timeout Seconds"
term_keys Up Space
row=$(row_of "Default Switch #2")
mouse M 47 $((row + 2))
mouse m 47 $((row + 2))
sleep 0.3
check "the click selected '2'" grep -q "(•) 2" <<<"$(term_line $((row + 2)))"
check "Show Volume Label unchecked" grep -q "\[ \] Show Volume Label" <<<"$(term_text)"
term_keys Escape
wait_for "Setup Menu"

# Save Settings, close the confirmation, Exit.
term_keys Down Enter
wait_for "Configuration Saved!"
term_keys Enter
sleep 0.3
term_keys Down Enter
code=$(term_wait_exit)
check "lumaset ends with 0" [ "$code" = 0 ]
check "terminal back in canonical mode" grep -qw icanon <(term_stty)

changed=$(cmp -l "$WORK/original" "$WORK/lumalst" | awk '$1 < 15148 || $1 > 15344' | wc -l)
check "only bytes 15147..15343 changed" [ "$changed" = 0 ]
check "something was written" not cmp -s "$WORK/original" "$WORK/lumalst"

# The changed copy lists in two columns, ZIP in 31, without the label line.
_tmux kill-server >/dev/null 2>&1
term_start 80 25 "cd '$WORK/data' && '$WORK/lumalst'"
code=$(term_wait_exit)
check "lumalst ends with 0" [ "$code" = 0 ]
row=$(row_of "ZIP")
col=$(column_of "$row" "ZIP")
check "ZIP files in the new colour" [ "$(term_attr "$row" "$col")" = 31 ]
check "two columns: dates and attributes shown" grep -q "ZIP      0 [0-9][0-9]-" <<<"$(term_text)"
check "no volume label line" not grep -q "Label =" <<<"$(term_text)"
check "the totals line is still there" grep -q "Files" <<<"$(term_text)"

# The original lister still has the shipped settings.
_tmux kill-server >/dev/null 2>&1
term_start 80 25 "cd '$WORK/data' && '$WORK/original'"
term_wait_exit >/dev/null
row=$(row_of "ZIP")
col=$(column_of "$row" "ZIP")
check "the original keeps ZIP in 30" [ "$(term_attr "$row" "$col")" = 30 ]
check "the original shows the label line" grep -q "Label =" <<<"$(term_text)"
finish
