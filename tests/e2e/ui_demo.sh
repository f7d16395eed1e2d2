#!/usr/bin/env bash
# The toolkit's demo dialog in a real terminal: typing into input lines (one
# with an auto-filling picture, one upper-casing), check boxes by key, a
# radio button by mouse click, Enter on the default button, then the data
# record in the message box and a restored terminal at the end.
source "$(dirname "$0")/lib.sh"

# An SGR mouse report (1-based columns and rows); kind M presses, m releases.
mouse() { term_type $'\e[<0;'"$(($2 + 1));$(($3 + 1))$1"; }

term_start 80 25 "TERM=xterm-256color LANG=C.UTF-8 $BIN/ui_demo"
term_wait_for "Every Control" || finish

check "status line shows the hints of the dialog's help context" \
    grep -q "^ Esc Cancel  Tab Next field" <<<"$(term_line 24)"
check "desktop is light grey on blue" test "$(term_attr 1 0)" = 17
check "dialog interior is black on light grey" test "$(term_attr 4 9)" = 70
check "the disabled command's button is greyed" test "$(term_attr 18 60)" = 28
check "the input line starts with the record's text" grep -q "Name        Luma" <<<"$(term_line 6)"

term_type "hello" # replaces the selected text
term_keys Tab
term_type "5551234" # the picture adds the dash
term_keys Tab
term_type "zip" # "*!" upper-cases
term_keys Tab Space Down Down Space
term_wait_for "[X] Paged" || finish
check "typing replaced the selected text" grep -q "Name        hello " <<<"$(term_line 6)"
check "the picture filled in its literal" grep -q "Phone       555-1234" <<<"$(term_line 8)"
check "the extension was upper-cased" grep -q "Extension   ZIP" <<<"$(term_line 10)"
check "Down passed over the disabled check box" grep -q "\[ \] Reserved" <<<"$(term_line 13)"
check "no radio button is selected for an out-of-range value" \
    test "$(term_text | grep -c '(•)')" = 0

# Radio item "S": dialog at (8,3), cluster at (34,10), second column at 9.
mouse M 53 14
mouse m 53 14
term_wait_for "(•) S" || finish

term_keys Enter # the default button, OK
term_wait_for "end=10 name=hello phone=555-1234 ext=ZIP boxes=0009" || finish
check "the message box is titled Confirm" grep -q "Confirm" <<<"$(term_text)"
check "the record came back with the picked radio item" grep -q "radio=3" <<<"$(term_text)"

term_keys Enter
code=$(term_wait_exit)
check "the demo ends with 0" test "$code" = 0
check "the terminal is back in cooked mode" grep -q " icanon" <<<"$(term_stty)"
check "the terminal is back in echo mode" grep -q " echo " <<<"$(term_stty)"

# A second run: the screen follows a resize, and a termination signal still
# leaves the terminal restored.
_tmux kill-server >/dev/null 2>&1
term_start 80 25 "TERM=xterm-256color LANG=C.UTF-8 $BIN/ui_demo"
term_wait_for "Every Control" || finish
_tmux resize-window -x 100 -y 30 >/dev/null 2>&1
term_wait_for "Esc Cancel" || finish
sleep 0.3
check "after a resize the status line is on the new last row" \
    grep -q "^ Esc Cancel" <<<"$(term_line 29)"
check "after a resize the dialog is centred again" \
    grep -q "^.\{18\}╔.* Every Control " <<<"$(term_line 5)"
shell=$(_tmux list-panes -F '#{pane_pid}')
demo=$(pgrep -P "$shell" -x ui_demo)
check "the demo is running" test -n "$demo"
[ -n "$demo" ] && kill -TERM "$demo"
code=$(term_wait_exit)
check "SIGTERM ends the demo with its signal status" test "$code" = 143
check "after SIGTERM the terminal is back in cooked mode" grep -q " icanon" <<<"$(term_stty)"
check "after SIGTERM the terminal is back in echo mode" grep -q " echo " <<<"$(term_stty)"
finish
