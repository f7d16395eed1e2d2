#!/usr/bin/env bash
# The command line as a Linux user means it: a mistyped host path is a path
# that is reported (status 2, nothing created), the shell's globs list every
# match, several directories a listing each, options that begin with "-",
# --color, and default switches from LUMALST.
source "$(dirname "$0")/lib.sh"

lister_copy "$WORK/lumalst" pauseEachScreen=off
L="$WORK/lumalst"
mkdir "$WORK/scratch" "$WORK/globs" "$WORK/src" "$WORK/tests"
for i in 1 2 3 4 5; do : >"$WORK/globs/f$i.dat"; done
for i in 1 2 3; do : >"$WORK/globs/t$i.txt"; done
: >"$WORK/globs/-notes.txt"
: >"$WORK/src/MAIN.C"
: >"$WORK/tests/TEST.C"

# --- a typo in an absolute path: "No Files", one line on stderr, status 2,
# and no LUMALST.OUT (the s, h, a, r of "shar" are no switches)
(cd "$WORK/scratch" && "$L" /usr/shar >out.txt 2>err.txt; echo $? >code)
check "/usr/shar: status 2" [ "$(cat "$WORK/scratch/code")" = 2 ]
check "/usr/shar: the stderr line" \
    [ "$(cat "$WORK/scratch/err.txt")" = "lumalst: cannot access '/usr/shar': No such file or directory" ]
check "/usr/shar: No Files listed" grep -q "^No Files" "$WORK/scratch/out.txt"
check "/usr/shar: nothing created" [ ! -e "$WORK/scratch/LUMALST.OUT" ]
(cd "$WORK/scratch" && "$L" /usr/shar /R 2>err.txt; echo $? >code)
check "/usr/shar /R: status 2, the stderr line, no file" bash -c "[ \"\$(cat '$WORK/scratch/code')\" = 2 ] &&
    grep -q \"cannot access '/usr/shar'\" '$WORK/scratch/err.txt' && [ ! -e '$WORK/scratch/LUMALST.OUT' ]"
# On the terminal the line comes once the terminal is itself again: at the
# left of a row of its own, under the listing.
term_start 80 25 "cd scratch && '$L' /usr/shar"
code=$(term_wait_exit 5)
check "terminal: status 2" [ "$code" = 2 ]
screen=$(term_text)
check "terminal: the line at the left of its row" \
    grep -qx "lumalst: cannot access '/usr/shar': No such file or directory" <<<"$screen"
check "terminal: under the listing" [ "$(grep -n '^lumalst: ' <<<"$screen" | cut -d: -f1)" -gt \
    "$(grep -n 'Label = ' <<<"$screen" | cut -d: -f1)" ]
# A note on LUMALST, too, at the left of its row after the listing.
term_start 80 25 "cd src && LUMALST='/6 elsewhere' '$L'"
code=$(term_wait_exit 5)
screen=$(term_text)
check "terminal: LUMALST's note at the left of its row" \
    grep -q "^lumalst: LUMALST holds the path 'elsewhere', ignored" <<<"$screen"
check "terminal: LUMALST's note under the listing" [ "$(grep -n '^lumalst: ' <<<"$screen" | cut -d: -f1)" -gt \
    "$(grep -n 'Label = ' <<<"$screen" | cut -d: -f1)" ]
_tmux kill-server
(cd "$WORK/globs" && "$L" nosuch.txt >/dev/null 2>&1; echo $? >"$WORK/code")
check "a name that matches nothing: status 2" [ "$(cat "$WORK/code")" = 2 ]
(cd "$WORK/globs" && "$L" '*.zip' >"$WORK/out.txt" 2>"$WORK/err.txt"; echo $? >"$WORK/code")
check "a mask that matches nothing: No Files, status 0, stderr empty" bash -c \
    "[ \"\$(cat '$WORK/code')\" = 0 ] && grep -q '^No Files' '$WORK/out.txt' && [ ! -s '$WORK/err.txt' ]"

# --- the shell's glob: exactly the five .dat files, in one listing of the
# directory (no mask in the heading that would claim more)
out=$(cd "$WORK/globs" && bash -c "'$L' *.dat")
check "*.dat: five files counted" grep -q "5 Files" <<<"$out"
check "*.dat: each one listed" bash -c "[ \$(grep -o 'F[1-5]       DAT' <<<'$out' | wc -l) = 5 ]"
check "*.dat: no .txt file" bash -c "! grep -q 'TXT' <<<'$out'"
check "*.dat: the heading names the directory" grep -q '^Path = C:.*\\GLOBS\\  ' <<<"$out"
check "*.dat: one listing" [ "$(grep -c '^Path = ' <<<"$out")" = 1 ]

# --- two directories: two listings, in the order given
out=$(cd "$WORK" && "$L" tests src)
check "two directories: two listings" [ "$(grep -c '^Path = ' <<<"$out")" = 2 ]
check "two directories: in the order given" bash -c \
    "grep '^Path = ' <<<'$out' | head -1 | grep -q 'TESTS' && grep '^Path = ' <<<'$out' | tail -1 | grep -q 'SRC'"

# --- options beginning with "-"
(cd "$WORK" && "$L" -l >"$WORK/out.txt" 2>"$WORK/err.txt"; echo $? >"$WORK/code")
check "-l: status 2, nothing listed" bash -c "[ \"\$(cat '$WORK/code')\" = 2 ] && [ ! -s '$WORK/out.txt' ]"
check "-l: the two stderr lines" [ "$(cat "$WORK/err.txt")" = "lumalst: unknown option '-l'
Try 'lumalst --help' for more information." ]
out=$(cd "$WORK/globs" && "$L" -- -notes.txt)
check "-- -notes.txt: that file" bash -c "grep -q '^-NOTES   TXT' <<<'$out' && grep -q '1 Files' <<<'$out'"

# --- --color=never on the terminal: not one colour
term_start 80 25 "'$L' src --color=never"
code=$(term_wait_exit 5)
check "--color=never: exit 0" [ "$code" = 0 ]
check "--color=never: the heading in the terminal's colours" [ "$(term_attrs 0 0 3)" = "07 07 07 07" ]
check "--color=never: the entry too" [ "$(term_attrs 2 0 3)" = "07 07 07 07" ]
_tmux kill-server
# --color=always into a pipe: colour sequences, and no other escape sequence
piped=$(cd "$WORK" && "$L" src --color=always | cat)
check "--color=always | cat: colour sequences" grep -q $'\x1b\\[0;' <<<"$piped"
check "--color=always | cat: no escape but colour ones" \
    [ -z "$(grep -o $'\x1b[^m]*m' <<<"$piped" | grep -v $'^\x1b\\[[0-9;]*m$')" ]
check "--color=always | cat: nothing else escaped" \
    [ "$(grep -o $'\x1b' <<<"$piped" | wc -l)" = "$(grep -o $'\x1b\\[[0-9;]*m' <<<"$piped" | wc -l)" ]
plain=$(cd "$WORK" && "$L" src | cat)
check "no --color into a pipe: no escape at all" [ "$(grep -c $'\x1b' <<<"$plain")" = 0 ]

# --color=always wins over NO_COLOR
term_start 80 25 "NO_COLOR=1 '$L' src --color=always"
code=$(term_wait_exit 5)
check "--color=always over NO_COLOR: the heading coloured" [ "$(term_attr 0 0)" != 07 ]
_tmux kill-server

# --- default switches from LUMALST: six columns
term_start 80 25 "cd src && LUMALST=/6 '$L'"
code=$(term_wait_exit 5)
check "LUMALST=/6: exit 0" [ "$code" = 0 ]
check "LUMALST=/6: six columns" [ "$(grep -o '│' <<<"$(term_line 2)" | wc -l)" = 5 ]
_tmux kill-server
err=$(cd "$WORK/src" && LUMALST='/6 elsewhere' "$L" 2>&1 >/dev/null)
check "a path in LUMALST: a note, ignored" grep -q "LUMALST holds the path 'elsewhere', ignored" <<<"$err"

# --- /R never writes where DOS would refuse, root included: a read-only
# LUMALST.OUT and a hard link to another file are run-time error 5, untouched
mkdir "$WORK/refuse"
echo keep >"$WORK/refuse/LUMALST.OUT" && chmod 0444 "$WORK/refuse/LUMALST.OUT"
(cd "$WORK/refuse" && "$L" /R >/dev/null 2>"$WORK/err.txt"; echo $? >"$WORK/code")
check "/R to a read-only file: run-time error 5" [ "$(cat "$WORK/code")" = 5 ]
check "/R to a read-only file: kept as it was" [ "$(cat "$WORK/refuse/LUMALST.OUT")" = keep ]
rm -f "$WORK/refuse/LUMALST.OUT"
echo keep >"$WORK/refuse/OTHER" && ln "$WORK/refuse/OTHER" "$WORK/refuse/LUMALST.OUT"
(cd "$WORK/refuse" && "$L" /R >/dev/null 2>&1; echo $? >"$WORK/code")
check "/R to a hard link: run-time error 5, the other name kept" bash -c \
    "[ \"\$(cat '$WORK/code')\" = 5 ] && [ \"\$(cat '$WORK/refuse/OTHER')\" = keep ]"

finish
