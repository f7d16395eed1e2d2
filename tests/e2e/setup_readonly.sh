#!/usr/bin/env bash
# A read-only lister file: lumaset opens it for reading, offers the user's
# own settings instead (declined here), shows its settings, and reports
# that Save Settings could not write. Root may write any file, so
# as root the program runs as the user nobody.
source "$(dirname "$0")/lib.sh"

# A screen that never comes is a failure.
wait_for() { term_wait_for "$@" || { FAILURES=$((FAILURES + 1)); finish; }; }

cp "$BIN/lumalst" "$WORK/lumalst"
# Without its execute bits the DOS view no longer calls it LUMALST.EXE.
chmod 0444 "$WORK/lumalst"
cp "$WORK/lumalst" "$WORK/original"
not() { ! "$@"; }
as_user=""
if [ "$(id -u)" = 0 ]; then
    if ! command -v setpriv >/dev/null || ! id nobody >/dev/null 2>&1; then
        echo "skipped: running as root without setpriv or the user nobody"
        exit 0
    fi
    chmod 0755 "$WORK"
    as_user="setpriv --reuid=$(id -u nobody) --regid=$(id -g nobody) --clear-groups"
    if ! $as_user test -x "$BIN/lumaset"; then
        echo "skipped: nobody cannot run $BIN/lumaset"
        exit 0
    fi
fi

term_start 80 25 "TERM=xterm-256color LANG=C.UTF-8 $as_user '$BIN/lumaset' lumalst"
wait_for "File Is Read-Only: Edit Your Own Settings Instead?"
term_keys Enter
wait_for "Setup Menu"
# The settings were read: the extensions editor shows the shipped table.
term_keys Enter
wait_for "[ ZIP ]"
check "the table was read" grep -q "EXE ◄\[ COM \]\[ BAT \]" <<<"$(term_text)"
term_keys Right Enter
wait_for "Enter an extension"
term_keys Enter
wait_for "Escape= Cancel"
term_keys Right Enter
sleep 0.3
term_keys Escape
wait_for "Setup Menu"
term_keys Down Down Down Enter
wait_for "File Is Read-Only: Not Saved!"
check "an error box, not the confirmation" not grep -q "Configuration Saved!" <<<"$(term_text)"
term_keys Enter
sleep 0.3
term_keys Down Enter
check "exit code 0" [ "$(term_wait_exit)" = 0 ]
check "the file is unchanged" cmp -s "$WORK/lumalst" "$WORK/original"
finish
