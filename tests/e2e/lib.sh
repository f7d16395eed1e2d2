# Helpers for end-to-end tests: each test drives a program in a real terminal
# (a private tmux server), sends keys and reads the screen back.
#
#   source "$(dirname "$0")/lib.sh"        # sets BIN (the build's bin dir, $1), WORK (a temp dir)
#   term_start 80 25 "$BIN/lumalst /?"     # run a command in a COLSxROWS terminal, in $WORK
#   term_wait_for "Available Options"      # wait until the text is on screen
#   term_keys Down Escape                  # tmux key names; term_type for literal text
#   code=$(term_wait_exit)                 # the command's exit status
#   term_text                              # the screen as plain text
#   term_attr ROW COL                      # the cell's colour attribute as DOS hex, e.g. 0E
#   term_cursor_visible                    # 1 or 0
#   check "what" test-expression...        # counts failures; finish prints and exits

set -u
export LC_ALL=C.UTF-8
BIN=${1:?usage: $0 BIN-DIR}
BIN=$(cd "$BIN" && pwd)
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/luma-e2e.XXXXXX")
# The settings files every run reads: none of the machine's, and none at all
# unless a test writes them there.
SETTINGS=$(mktemp -d "${TMPDIR:-/tmp}/luma-e2e-settings.XXXXXX")
export XDG_CONFIG_HOME="$SETTINGS/user" LUMALST_SYSTEM_CONF="$SETTINGS/system/lumalst.conf"
SOCKET="luma-e2e-$$-0"
SESSIONS=0
FAILURES=0
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 1; }

_tmux() { tmux -L "$SOCKET" -f /dev/null "$@"; }

cleanup() {
    _tmux kill-server >/dev/null 2>&1
    rm -rf "$WORK" "$SETTINGS"
}
trap cleanup EXIT

# term_start COLS ROWS COMMAND: runs COMMAND through sh in $WORK; its exit
# status and the terminal mode after it are kept for term_wait_exit/term_stty.
term_start() {
    local cols=$1 rows=$2
    shift 2
    # Each terminal gets a server of its own: a new client must never reach
    # a server that is still shutting down.
    _tmux kill-server >/dev/null 2>&1
    SESSIONS=$((SESSIONS + 1))
    SOCKET="luma-e2e-$$-$SESSIONS"
    rm -f "$WORK/.exit" "$WORK/.stty"
    cat >"$WORK/.run" <<RUN
trap : INT QUIT
cd "$WORK"
$*
echo \$? > "$WORK/.exit.tmp"
stty -a > "$WORK/.stty" 2>&1
mv "$WORK/.exit.tmp" "$WORK/.exit"
exec sleep 600
RUN
    _tmux new-session -d -x "$cols" -y "$rows" "sh $WORK/.run"
    _tmux set-option -g status off >/dev/null
    # tmux may start the pane before the size takes effect
    _tmux resize-window -x "$cols" -y "$rows" >/dev/null 2>&1 || true
}

term_keys() { _tmux send-keys "$@"; }
term_type() { _tmux send-keys -l "$1"; }
term_text() { _tmux capture-pane -p; }
term_line() { _tmux capture-pane -p | sed -n "$(($1 + 1))p"; }   # 0-based row

# term_wait_for TEXT [SECONDS]: 0 when TEXT appears on the screen; a time-out
# counts as a failed check.
term_wait_for() {
    local text=$1 limit=${2:-10} i
    for ((i = 0; i < limit * 20; i++)); do
        _tmux capture-pane -p | grep -qF -- "$text" && return 0
        sleep 0.05
    done
    echo "FAIL - timed out waiting for: $text" >&2
    term_text >&2
    FAILURES=$((FAILURES + 1))
    return 1
}

# term_wait_exit [SECONDS]: prints the exit status, or "timeout".
term_wait_exit() {
    local limit=${1:-10} i
    for ((i = 0; i < limit * 20; i++)); do
        [ -f "$WORK/.exit" ] && { cat "$WORK/.exit"; return 0; }
        sleep 0.05
    done
    echo timeout
}

# The terminal's mode after the command ended (stty -a).
term_stty() { cat "$WORK/.stty" 2>/dev/null; }

term_cursor_visible() { _tmux display-message -p '#{cursor_flag}'; }
term_cursor_row() { _tmux display-message -p '#{cursor_y}'; }

# term_attr ROW COL: colour attribute of a cell (0-based), as two hex digits.
term_attr() {
    _tmux capture-pane -p -e | python3 "$HERE/cells.py" attr "$1" "$2"
}
# term_attrs ROW FROM TO: the attributes of a run of cells, space-separated.
term_attrs() {
    _tmux capture-pane -p -e | python3 "$HERE/cells.py" attrs "$1" "$2" "$3"
}

check() {
    local what=$1
    shift
    if "$@"; then
        echo "ok   - $what"
    else
        echo "FAIL - $what"
        FAILURES=$((FAILURES + 1))
    fi
}

finish() {
    if [ "$FAILURES" -ne 0 ]; then
        echo "$FAILURES check(s) failed; screen was:"
        term_text
        exit 1
    fi
    exit 0
}

# lister_copy PATH [FIELD=VALUE ...]: a copy of the built lister at PATH whose
# settings block has the given changes (see tools/set_settings.cpp).
lister_copy() {
    local path=$1
    shift
    cp "$BIN/lumalst" "$path" && "$BIN/../tools/set_settings" "$path" "$@"
}
