#!/bin/bash
# The help screen in a real terminal: its lines and colours, the exit code,
# the cursor shown again; with standard output redirected, the help as plain
# text in the file and nothing on the terminal.
source "$(dirname "$0")/lib.sh"

term_start 80 25 "'$BIN/lumalst' /?"
code=$(term_wait_exit)
check "exit code 0" [ "$code" = 0 ]
check "title line" [ "$(term_line 0)" = "Lumalister 3.00" ]
check "title colours: 'Lumalister ' in 0E, '3.00' in 0C" \
    [ "$(term_attrs 0 0 14)" = "0E 0E 0E 0E 0E 0E 0E 0E 0E 0E 0E 0C 0C 0C 0C" ]
check "notice line in 0B" [ "$(term_attr 1 0)" = 0B ]
check "empty third line" [ -z "$(term_line 2)" ]
check "options heading" [ "$(term_line 3)" = "Available Options:" ]
check "first option" [ "$(term_line 4)" = "    /C = Clear the screen (Toggles)" ]
check "option colours: marked run 0C, rest 0F" \
    [ "$(term_attrs 4 0 8)" = "0C 0C 0C 0C 0C 0C 0F 0F 0F" ]
check "redirect option text" \
    [ "$(term_line 9)" = '    /R = Redirect output to file "LUMALST.OUT"' ]
check "the column options" [ "$(term_line 18)" = "    /6 = 6 Columns (File)" ]
check "last option" [ "$(term_line 19)" = "    /X = Long names (File,Size,Date,Time,Attr,Name)" ]
check "the host's options last" [ "$(term_line 20)" = "    --help  --version  --color=WHEN  --" ]
check "the host's options in the plain colour" [ "$(term_attrs 20 4 6)" = "0F 0F 0F" ]
check "21 lines written" [ "$(term_text | sed '/^$/d' | wc -l)" = 20 ]
check "cursor visible at exit" [ "$(term_cursor_visible)" = 1 ]
check "terminal back in canonical mode" grep -qw icanon <(term_stty)
check "terminal echo back on" grep -qw echo <(term_stty)
_tmux kill-server

term_start 80 25 "'$BIN/lumalst' /? > '$WORK/stdout.txt'"
code=$(term_wait_exit)
check "redirected: exit code 0" [ "$code" = 0 ]
check "redirected: the terminal shows nothing" [ -z "$(term_text | tr -d ' \n')" ]
check "redirected: the 21 lines in the file" [ "$(wc -l <"$WORK/stdout.txt")" = 21 ]
check "redirected: plain text" bash -c "head -1 '$WORK/stdout.txt' | grep -qx 'Lumalister 3.00'"
finish
