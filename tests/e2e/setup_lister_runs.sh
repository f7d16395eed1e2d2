#!/usr/bin/env bash
# The lister runs while lumaset has it open (lumaset holds no descriptor for
# writing between saves), and a save made meanwhile reaches the next run.
source "$(dirname "$0")/lib.sh"

not_label() { ! grep -q "Label" "$1"; }
wait_for() { term_wait_for "$@" || { FAILURES=$((FAILURES + 1)); finish; }; }

cp "$BIN/lumalst" "$WORK/lumalst"
mkdir "$WORK/data" && touch "$WORK/data/a.zip"
term_start 80 25 "TERM=xterm-256color LANG=C.UTF-8 '$BIN/lumaset' LUMALST.EXE"
wait_for "Setup Menu"

(cd "$WORK/data" && "$WORK/lumalst" >"$WORK/before.txt" 2>&1)
check "lumalst runs while lumaset is open" [ $? = 0 ]
check "and lists" grep -q "ZIP" "$WORK/before.txt"

# Default Options: "Show Volume Label, etc." off, closed, saved.
term_keys Down Down Enter
wait_for "Review Timeout Seconds"
term_keys Up Space Escape
wait_for "Setup Menu"
term_keys Down Enter
wait_for "Configuration Saved!"
term_keys Enter
sleep 0.3
(cd "$WORK/data" && "$WORK/lumalst" >"$WORK/after.txt" 2>&1)
check "lumalst runs after the save, lumaset still open" [ $? = 0 ]
check "with the saved settings" not_label "$WORK/after.txt"
term_keys Down Enter
check "lumaset ends with 0" [ "$(term_wait_exit)" = 0 ]
finish
