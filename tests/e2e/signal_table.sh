#!/bin/bash
# Every signal whose default action ends a process, sent to the lister at the
# paging prompt and in review mode and to the setup program with a dialog
# open: the terminal mode is as it was before the program started, the cursor
# is visible, the alternate screen is off, and the exit status is 128 + the
# signal (255 for the lister's Ctrl-C, SIGINT). SIGKILL is left out: nothing
# can restore after it.
source "$(dirname "$0")/lib.sh"

SIGNALS=${SIGNAL_TABLE:-"HUP INT QUIT ILL TRAP ABRT BUS FPE USR1 SEGV USR2 PIPE ALRM TERM STKFLT XCPU XFSZ
         VTALRM PROF IO PWR SYS RTMIN RTMIN+1 RTMAX"}

mkdir "$WORK/d100"
for i in $(seq -w 1 100); do : >"$WORK/d100/FILE$i.TXT"; done
cp "$BIN/lumalst" "$WORK/lumalst"
lister_copy "$WORK/review" pauseEachScreen=1

# The program runs in the foreground of the terminal under the launcher's pid,
# after the terminal mode it starts from is written down.
cat >"$WORK/launch" <<'LAUNCH'
stty -a > .stty-before
echo $$ > .pid
exec "$@"
LAUNCH

# send PROGRAM-KIND SCENE SIGNAL: the signal to the running program, then the checks.
send() {
    local kind=$1 scene=$2 sig=$3 number wanted code
    number=$(signal_number "$sig")
    wanted=$((128 + number))
    [ "$kind" = lister ] && [ "$sig" = INT ] && wanted=255
    kill -s "$sig" "$(cat "$WORK/.pid")"
    code=$(term_wait_exit 5)
    local what="$kind, $scene, SIG$sig"
    check "$what: exit status $wanted" [ "$code" = "$wanted" ]
    check "$what: terminal mode as before" cmp -s "$WORK/.stty-before" "$WORK/.stty"
    check "$what: cursor visible" [ "$(term_cursor_visible)" = 1 ]
    check "$what: alternate screen off" [ "$(_tmux display-message -p '#{alternate_on}')" = 0 ]
    _tmux kill-server
}

# The number of a signal name (RTMIN+1 and the like included).
signal_number() {
    case $1 in
    RTMIN) echo $((34)) ;;
    RTMIN+*) echo $((34 + ${1#RTMIN+})) ;;
    RTMAX) echo 64 ;;
    *) kill -l "$1" ;;
    esac
}

for sig in $SIGNALS; do
    # The lister at the paging prompt.
    rm -f "$WORK/.pid"
    term_start 80 25 "sh ./launch ./lumalst d100"
    if term_wait_for "Scroll Page"; then send lister "paging prompt" "$sig"; fi

    # The lister in review mode (Up: the first page, no time-out).
    term_start 80 25 "sh ./launch ./review d100"
    if term_wait_for "Review"; then
        term_keys Up
        term_wait_for "Screen #1" && send lister "review mode" "$sig"
    fi

    # The setup program with the Default Options dialog open.
    term_start 80 25 "TERM=xterm-256color sh ./launch '$BIN/lumaset' LUMALST.EXE"
    if term_wait_for "Setup Menu"; then
        term_keys Down Down Enter
        term_wait_for "Review Timeout Seconds" && send setup "options dialog" "$sig"
    fi
done
finish
