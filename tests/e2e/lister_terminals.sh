#!/usr/bin/env bash
# The lister on terminals other than a plain 80x25 colour one: a dumb
# terminal (no escape sequence at all, paging kept, no review), and the row
# under the listing left in the terminal's own background.
source "$(dirname "$0")/lib.sh"

wait_for() { term_wait_for "$@" || { FAILURES=$((FAILURES + 1)); finish; }; }
restored() { grep -qw icanon <(term_stty) && grep -qw echo <(term_stty); }

mkdir "$WORK/d100"
for i in $(seq -w 1 100); do : >"$WORK/d100/FILE$i.TXT"; done
lister_copy "$WORK/lumalst"

# --- TERM=dumb and TERM unset: every byte the pane receives is recorded
for term in "TERM=dumb" "unset TERM;"; do
    term_start 80 25 "sleep 0.5; $term ./lumalst d100"
    _tmux pipe-pane -o "cat >'$WORK/raw'"
    wait_for "Scroll Page"
    term_keys Space
    wait_for "Files"
    sleep 0.3
    code=$(term_wait_exit)
    check "$term: the listing ends after the last page, no review (exit $code)" [ "$code" = 0 ]
    check "$term: the paging prompt on the last row" grep -q "FILE100" <<<"$(term_text)"
    check "$term: not one ESC byte written" bash -c "! grep -q $'\x1b' '$WORK/raw'"
    check "$term: the output is there" grep -q "FILE001" "$WORK/raw"
    check "$term: the terminal restored" restored
done

# --- the row under the listing: the terminal's own background, not black
term_start 80 25 "./lumalst /P d100"
wait_for "Files"
code=$(term_wait_exit)
row=$(term_cursor_row)
check "a listing without pauses ends with 0" [ "$code" = 0 ]
check "the row under the listing has no colour of its own" \
    [ -z "$(_tmux capture-pane -p -e | sed -n "$((row + 1))p" | tr -d ' ')" ]
# --- a heading that wraps: a 30-level-deep working directory
deep="$WORK/deep"
for i in $(seq -w 1 30); do deep="$deep/LEVEL$i"; done
mkdir -p "$deep"
for i in $(seq -w 1 100); do : >"$deep/FILE$i.TXT"; done
term_start 80 25 "cd '$deep' && '$WORK/lumalst'"
wait_for "Scroll Page"
heading=$(term_text | grep -c "LEVEL")
check "the heading wraps over several rows ($heading)" [ "$heading" -ge 3 ]
check "the heading's first row still on top at the first prompt" grep -q "^Path = " <<<"$(term_line 0)"
check "the rule right under the heading" grep -q "^─" <<<"$(term_line "$heading")"
check "the prompt on the last row" grep -q "Scroll Page" <<<"$(term_line 24)"
check "the rows between hold entries, none scrolled away" \
    [ "$(term_text | sed -n "$((heading + 2)),24p" | grep -c FILE)" = $((23 - heading)) ]
term_keys Escape
check "the deep listing ends with 0 after Escape" [ "$(term_wait_exit)" = 0 ]
finish
