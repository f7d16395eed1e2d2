#!/bin/bash
# The lister at home on a Linux command line, in a real 80x25 terminal:
# absolute host paths, standard output into a pipe or a file, NO_COLOR, big
# sizes, and an execute-only copy run by another user.
source "$(dirname "$0")/lib.sh"

lister_copy "$WORK/lumalst"
mkdir -p "$WORK/abs/inner" "$WORK/here"
: >"$WORK/abs/ALPHA.TXT"
: >"$WORK/abs/BETA.DAT"

# --- an absolute host path is listed, and no LUMALST.OUT appears (the r of
# "here" or "abs" is no switch)
term_start 80 25 "cd here && ../lumalst '$WORK/abs'"
code=$(term_wait_exit 5)
check "absolute path: exit 0" [ "$code" = 0 ]
check "absolute path: its entries listed" grep -q "ALPHA    TXT" <<<"$(term_text)"
check "absolute path: the heading names it" grep -q "^Path = C:.*\\\\ABS\\\\\*\.\*" <<<"$(term_text)"
check "absolute path: no LUMALST.OUT anywhere" \
    bash -c "[ ! -e '$WORK/here/LUMALST.OUT' ] && [ ! -e '$WORK/abs/LUMALST.OUT' ]"
check "absolute path to a file: that file alone" bash -c \
    "'$WORK/lumalst' '$WORK/abs/ALPHA.TXT' | grep -q 'ALPHA    TXT' && ! '$WORK/lumalst' '$WORK/abs/ALPHA.TXT' | grep -q BETA"
_tmux kill-server

# --- standard output into a file: the plain listing there, nothing on the
# terminal; into a pipe: plain text, no colours, no prompt however long
mkdir "$WORK/d60"
for i in $(seq -w 1 60); do : >"$WORK/d60/FILE$i.TXT"; done
term_start 80 25 "./lumalst d60 > out.txt"
code=$(term_wait_exit 5)
check "> file: exit 0" [ "$code" = 0 ]
check "> file: the terminal shows nothing" [ -z "$(term_text | tr -d ' \n')" ]
check "> file: the plain listing" grep -q "^Path = C:.*D60.\*\.\*" "$WORK/out.txt"
check "> file: every entry (62 with . and ..)" grep -q "62 Files" "$WORK/out.txt"
check "> file: UTF-8 glyphs, LF line ends, no escapes" \
    bash -c "grep -q '│' '$WORK/out.txt' && ! grep -q \$'\\r' '$WORK/out.txt' && ! grep -q \$'\\e' '$WORK/out.txt'"
_tmux kill-server

term_start 80 25 "./lumalst d60 | cat"
code=$(term_wait_exit 5)
check "| cat: exit 0 without a prompt" [ "$code" = 0 ]
check "| cat: the footer reached the screen" grep -q "62 Files" <<<"$(term_text)"
check "| cat: no prompt" bash -c "! grep -q 'Scroll Page' <<<'$(term_text)'"
check "| cat: no colours" [ "$(term_attrs 23 0 10)" = "07 07 07 07 07 07 07 07 07 07 07" ]
_tmux kill-server

# --- /? and /I into a pipe: plain text too
check "/? | cat: the help screen as text" bash -c "'$WORK/lumalst' '/?' | grep -q '/6 = 6 Columns (File)'"
check "--version" [ "$("$WORK/lumalst" --version)" = "lumalst 3.00" ]

# --- NO_COLOR: the same screen without one colour
mkdir "$WORK/d100"
for i in $(seq -w 1 100); do : >"$WORK/d100/FILE$i.TXT"; done
term_start 80 25 "NO_COLOR=1 ./lumalst d100"
term_wait_for "Scroll Page"
check "NO_COLOR: the prompt still shows" grep -q "Down Arrow = Scroll Line" <<<"$(term_line 24)"
check "NO_COLOR: heading in the terminal's own colours" [ "$(term_attrs 0 0 3)" = "07 07 07 07" ]
check "NO_COLOR: prompt in the terminal's own colours" [ "$(term_attrs 24 14 16)" = "07 07 07" ]
term_keys Escape
check "NO_COLOR: Escape ends with 0" [ "$(term_wait_exit)" = 0 ]
_tmux kill-server
term_start 80 25 "NO_COLOR= ./lumalst d100"
term_wait_for "Scroll Page"
check "NO_COLOR empty: colours as usual" [ "$(term_attr 0 0)" = "09" ]
term_keys Escape
_tmux kill-server

# --- a search path of 58 characters makes a heading of exactly 80: the rule
# is on the very next row
prefix=$(cd "$WORK" && ./lumalst | head -1 | sed 's/^Path = //; s/\*\.\*.*$//')
sub=$(python3 -c '
import sys
need = 58 - len(sys.argv[1]) - 4
parts = []
while need > 8:
    take = 8 if need - 9 >= 1 else need - 2
    parts.append("D" * take)
    need -= take + 1
parts.append("E" * need)
print("/".join(parts))' "$prefix")
mkdir -p "$WORK/$sub"
: >"$WORK/$sub/ONE.TXT"
term_start 80 25 "./lumalst '$sub'"
code=$(term_wait_exit 5)
line=$(term_line 0)
check "58-character path: exit 0" [ "$code" = 0 ]
check "58-character path: a heading of exactly 80" [ "${#line}" = 80 ]
check "58-character path: ends with the title" [ "${line:65}" = "Lumalister 3.00" ]
check "58-character path: the rule on the very next row" grep -q "^───────" <<<"$(term_line 1)"
check "58-character path: the entries right after it" grep -q "^\.  " <<<"$(term_line 2)"
_tmux kill-server

# --- signals at the paging prompt: SIGUSR1 ends the run as SIGUSR1 does,
# with the terminal mode as it was before
cat >"$WORK/launch" <<'LAUNCH'
stty -a > .stty-before
echo $$ > .pid
exec "$@"
LAUNCH
term_start 80 25 "sh ./launch ./lumalst d100"
term_wait_for "Scroll Page"
kill -USR1 "$(cat "$WORK/.pid")"
code=$(term_wait_exit 5)
check "SIGUSR1 at the prompt: exit status 138" [ "$code" = 138 ]
check "SIGUSR1 at the prompt: stty as it was" cmp -s "$WORK/.stty-before" "$WORK/.stty"
check "SIGUSR1 at the prompt: cursor visible" [ "$(term_cursor_visible)" = 1 ]
_tmux kill-server

# --- a write past the file-size limit (ulimit -f with /R) is run-time error 101
term_start 80 25 "(ulimit -f 1; exec ./lumalst d100 /R)"
code=$(term_wait_exit 5)
check "file-size limit: run-time error 101" [ "$code" = 101 ]
check "file-size limit: reported" grep -q "Runtime error 101" <<<"$(term_text)"
check "file-size limit: terminal mode restored" grep -qw icanon <<<"$(term_stty)"
rm -f "$WORK/LUMALST.OUT"
_tmux kill-server

# --- without a terminal the same: past the file-size limit standard output
# fails (101, said on standard error)
check "plain output past the file-size limit: run-time error 101" bash -c \
    "cd '$WORK' && (ulimit -f 1; exec ./lumalst d100 /4 > plain-big.txt 2> plain-err.txt); [ \$? = 101 ] && grep -q 'Runtime error 101' plain-err.txt"
rm -f "$WORK/plain-big.txt" "$WORK/plain-err.txt"

# --- Ctrl-Z at the prompt and fg: the screen comes back, prompt and all
term_start 80 25 "PS1='$ ' bash --norc --noprofile -i"
sleep 0.3
term_type "cd '$WORK' && ./lumalst d100"
term_keys Enter
term_wait_for "Scroll Page"
term_keys C-z
term_wait_for "Stopped"
term_type "fg"
term_keys Enter
sleep 0.5
term_wait_for "Scroll Page"
check "after fg: the heading repainted on the top row" grep -q "^Path = C:" <<<"$(term_line 0)"
check "after fg: the prompt on the bottom row" grep -q "Down Arrow = Scroll Line" <<<"$(term_line 24)"
check "after fg: the prompt's colours" [ "$(term_attrs 24 14 15)" = "3E 3E" ]
term_keys Escape
sleep 0.3
check "after fg: Escape still ends the run" grep -q '^\$ *$' <<<"$(term_text | sed '/^$/d' | tail -1)"
_tmux kill-server

# --- a 1.2 GB sparse file in four columns: 1.1gb in the 7-character field
mkdir "$WORK/big"
truncate -s 1200000000 "$WORK/big/HUGE.DAT"
: >"$WORK/big/TINY.DAT"
term_start 80 25 "./lumalst big /4"
code=$(term_wait_exit 5)
check "/4 sparse: exit 0" [ "$code" = 0 ]
check "/4 sparse: '  1.1gb' right after the name" grep -q "HUGE     DAT  1.1gb│" <<<"$(term_text)"
_tmux kill-server

# --- an execute-only copy run by another user gets its settings (shipped
# colours), not an all-black screen
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
    mkdir "$WORK/xo"
    lister_copy "$WORK/xo/lumalst"
    chmod 0711 "$WORK/xo" "$WORK/xo/lumalst"
    chmod 0755 "$WORK"
    chmod 0755 "$WORK/abs"
    term_start 80 25 "cd abs && setpriv --reuid=nobody --regid=nogroup --clear-groups ../xo/lumalst"
    code=$(term_wait_exit 5)
    check "execute-only: exit 0" [ "$code" = 0 ]
    check "execute-only: the heading in normalTextColor 09" [ "$(term_attr 0 0)" = "09" ]
    check "execute-only: the title in highText2Color 0E" [ "$(term_attr 0 72)" = "0E" ]
    check "execute-only: the rule in boxBorderColor 01" [ "$(term_attr 1 0)" = "01" ]
    _tmux kill-server
else
    echo "ok   - execute-only copy: skipped (needs the superuser and setpriv)"
fi
finish
