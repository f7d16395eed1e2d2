#!/bin/bash
# Paging, review mode and the ways out of a listing, in a real 80x25 terminal,
# with lister copies whose settings block differs from the shipped one.
source "$(dirname "$0")/lib.sh"

mkdir "$WORK/d100"
for i in $(seq -w 1 100); do : >"$WORK/d100/FILE$i.TXT"; done
# 102 entries ("." and ".." too) in 4 columns: 26 lines.

# --- pausing on (as shipped): the prompt after the heading, rule and 22 lines
lister_copy "$WORK/lumalst"
term_start 80 25 "./lumalst d100"
term_wait_for "Scroll Page"
check "prompt on the bottom row" grep -q "Down Arrow = Scroll Line" <<<"$(term_line 24)"
check "prompt colours: keys 30, actions 3E" [ "$(term_attrs 24 0 1) $(term_attrs 24 14 15)" = "30 30 3E 3E" ]
check "heading on the top row" grep -q "^Path = C:" <<<"$(term_line 0)"
check "22 entry lines above the prompt" grep -q "FILE097" <<<"$(term_line 23)"
check "the 23rd line not yet written" bash -c "! grep -q FILE098 <<<'$(term_text)'"
term_keys Down
term_wait_for "FILE098"
sleep 0.2
check "Down Arrow: one more line, prompt again at the bottom" \
    bash -c "grep -q FILE098 <<<'$(term_line 23)' && grep -q 'Scroll Line' <<<'$(term_line 24)'"
term_keys Escape
code=$(term_wait_exit)
check "Escape ends with exit code 0" [ "$code" = 0 ]
check "no footer after Escape" bash -c "! grep -q 'Files' <<<'$(term_text)'"
check "cursor shown after Escape" [ "$(term_cursor_visible)" = 1 ]
_tmux kill-server

# --- Ctrl-C at the prompt: 255, the terminal usable again
term_start 80 25 "./lumalst d100"
term_wait_for "Scroll Page"
term_keys C-c
code=$(term_wait_exit)
check "Ctrl-C exits with 255" [ "$code" = 255 ]
check "terminal mode restored after Ctrl-C" bash -c "grep -qw icanon <<<'$(term_stty)' && grep -qw echo <<<'$(term_stty)'"
check "cursor shown after Ctrl-C" [ "$(term_cursor_visible)" = 1 ]
_tmux kill-server

# --- pausing off: the listing scrolls through, review mode on the last page
lister_copy "$WORK/lumalst" pauseEachScreen=1
term_start 80 25 "./lumalst d100"
term_wait_for "Review"
started=$(date +%s)
check "review prompt on the bottom row" grep -q "Up/.Down = Review     Any Other Key = Exit" <<<"$(term_line 24)"
check "countdown from 4" grep -q "Timeout in [34]  seconds" <<<"$(term_line 24)"
check "last page shows the footer" grep -q "Label = " <<<"$(term_text)"
code=$(term_wait_exit 8)
elapsed=$(( $(date +%s) - started ))
check "time-out ends with exit 0" [ "$code" = 0 ]
check "after about 4 seconds ($elapsed)" [ "$elapsed" -ge 3 ] && [ "$elapsed" -le 6 ]
check "prompt line blanked" [ -z "$(term_line 24 | tr -d ' ')" ]
_tmux kill-server

# --- Up in review mode: the earlier page and "Screen #1"; then any key ends
term_start 80 25 "./lumalst d100"
term_wait_for "Review"
term_keys Up
term_wait_for "Screen #1"
check "Up shows the first page" grep -q "^Path = C:" <<<"$(term_line 0)"
line=$(term_line 24)
check "Screen #1 at column 58" [ "${line:57:9}" = "Screen #1" ]
sleep 5
check "no time-out after Up" [ ! -f "$WORK/.exit" ]
term_keys Down
sleep 0.3
check "Down shows the last page again" grep -q "Screen #2" <<<"$(term_line 24)"
term_keys x
check "any other key ends review with exit 0" [ "$(term_wait_exit)" = 0 ]
_tmux kill-server

# --- a 43-row terminal: pages end, but no review mode
term_start 80 43 "./lumalst d100 /P"
code=$(term_wait_exit 5)
check "43 rows: ends at once with exit 0" [ "$code" = 0 ]
check "43 rows: no review prompt" bash -c "! grep -q Review <<<'$(term_text)'"
_tmux kill-server

# --- /R with pausing on: no prompt, the listing goes to LUMALST.OUT
lister_copy "$WORK/lumalst"
term_start 80 25 "./lumalst d100 /R"
code=$(term_wait_exit 5)
check "/R: exit 0 without a prompt" [ "$code" = 0 ]
check "/R: nothing on the screen" bash -c "! grep -q 'Scroll\|Path =' <<<'$(term_text)'"
check "/R: LUMALST.OUT holds the listing" grep -q "FILE100  TXT" "$WORK/LUMALST.OUT"
_tmux kill-server

# --- the drive report on this machine's mounts
term_start 80 25 "./lumalst /I"
code=$(term_wait_exit 5)
check "/I: exit 0" [ "$code" = 0 ]
check "/I: heading" grep -q "^Drive/Type             Drive Size          Bytes Used          Bytes Free" <<<"$(term_text)"
check "/I: drive C" grep -q "^C   " <<<"$(term_text)"
check "/I: totals" grep -q "^Totals                 Size                Used                Free" <<<"$(term_text)"
finish
