#!/usr/bin/env bash
# lumaset as an ordinary user on a lister it cannot write (root's, as a
# package installs it): the screen editor offers the user's own settings
# before its menu, Save writes ~/.config/lumalister/lumalst.conf, and the
# next lumalst run follows it; --set and --show work on that file as well,
# and --system offers the user's file when the system's cannot be written.
source "$(dirname "$0")/lib.sh"

# A screen that never comes is a failure.
wait_for() { term_wait_for "$@" || { FAILURES=$((FAILURES + 1)); finish; }; }
not() { ! "$@"; }

mkdir "$WORK/bin" "$WORK/home" "$WORK/dir" "$WORK/etc"
lister_copy "$WORK/bin/lumalst" pauseEachScreen=off
: >"$WORK/dir/.secret"
: >"$WORK/dir/PLAIN.TXT"
as_user=""
if [ "$(id -u)" = 0 ]; then
    if ! command -v setpriv >/dev/null; then
        echo "skipped: running as root without setpriv"
        exit 77
    fi
    # Root's lister, as a package leaves it; a home the user owns.
    chmod 0755 "$WORK" "$WORK/bin" "$WORK/dir" "$WORK/etc" "$WORK/bin/lumalst"
    chown 65534:65534 "$WORK/home"
    as_user="setpriv --reuid=65534 --regid=65534 --clear-groups"
    if ! $as_user test -x "$BIN/lumaset"; then
        echo "skipped: uid 65534 cannot run $BIN/lumaset"
        exit 77
    fi
else
    chmod 0555 "$WORK/bin/lumalst" "$WORK/etc"
fi
cp "$WORK/bin/lumalst" "$WORK/original"
# The user's environment: no XDG_CONFIG_HOME, so ~/.config; a system file
# in a folder only root may write.
user_env="env -u XDG_CONFIG_HOME HOME=$WORK/home LUMALST_SYSTEM_CONF=$WORK/etc/lumalst.conf"
USER_FILE="$WORK/home/.config/lumalister/lumalst.conf"
as() { $as_user $user_env "$@"; }
# list [HOME]: the user's lumalst run on dir into out.txt
list() {
    (cd "$WORK/dir" && $as_user $user_env ${1:+HOME=$1} "$WORK/bin/lumalst" >"$WORK/out.txt" 2>&1)
}

# --- the screen editor: the offer, Yes, Show Volume Label off, Save
term_start 80 25 "cd bin && TERM=xterm-256color LANG=C.UTF-8 $as_user $user_env '$BIN/lumaset' lumalst"
wait_for "File Is Read-Only: Edit Your Own Settings Instead?"
check "asked before the menu" not grep -q "Setup Menu" <<<"$(term_text)"
check "a Yes and a No button" grep -q "Yes .* No " <<<"$(term_text)"
term_keys Tab Enter
wait_for "Setup Menu"
term_keys Down Down Enter
wait_for "Review Timeout Seconds"
term_keys Up Space
sleep 0.3
check "Show Volume Label unchecked" grep -q "\[ \] Show Volume Label" <<<"$(term_text)"
term_keys Escape
wait_for "Setup Menu"
term_keys Down Enter
wait_for "Configuration Saved!"
term_keys Enter
sleep 0.3
term_keys Down Enter
check "exit code 0" [ "$(term_wait_exit)" = 0 ]
check "the lister is unchanged" cmp -s "$WORK/bin/lumalst" "$WORK/original"
check "the user file holds the one change" [ "$(cat "$USER_FILE" 2>&1)" = "showVolumeLabel=off" ]
if [ -n "$as_user" ]; then
    check "the user file is the user's" [ "$(stat -c %u "$USER_FILE")" = 65534 ]
    check "its folder is private" [ "$(stat -c %a "$(dirname "$USER_FILE")")" = 700 ]
fi

# --- the next lumalst run follows it; without the user's home it does not
list
check "the user's run shows no label line" not grep -q "Label =" "$WORK/out.txt"
check "the user's run lists" grep -q "PLAIN" "$WORK/out.txt"
list "$WORK/etc"
check "another home: the label line" grep -q "Label =" "$WORK/out.txt"

# --- --set and --show on the user's file (the lister found as LUMALST.EXE)
(cd "$WORK/bin" && as "$BIN/lumaset" --set showHidden=off --user >"$WORK/set.txt" 2>&1)
check "--set --user: status 0" [ "$?" = 0 ]
check "--set --user: nothing said" [ ! -s "$WORK/set.txt" ]
check "--set --user added its line" \
    [ "$(cat "$USER_FILE")" = "$(printf 'showVolumeLabel=off\nshowHidden=off')" ]
(cd "$WORK/bin" && as "$BIN/lumaset" --show --user >"$WORK/show.txt")
check "--show --user: both changes" grep -qx "showHidden=off" "$WORK/show.txt"
check "--show --user: the screen's change" grep -qx "showVolumeLabel=off" "$WORK/show.txt"
check "--show --user: every setting" \
    [ "$(wc -l <"$WORK/show.txt")" = "$("$BIN/lumaset" --show "$WORK/bin/lumalst" | wc -l)" ]
list
check "the user's run hides hidden files" not grep -q "SECRET" "$WORK/out.txt"
check "the lister is still unchanged" cmp -s "$WORK/bin/lumalst" "$WORK/original"

# --- --system by the user: the offer again; Escape keeps the system file
term_start 80 25 "cd bin && TERM=xterm-256color LANG=C.UTF-8 $as_user $user_env '$BIN/lumaset' --system"
wait_for "System Settings Are Read-Only: Edit Your Own Instead?"
term_keys Escape
wait_for "Setup Menu"
term_keys Up Enter
check "--system: exit code 0" [ "$(term_wait_exit)" = 0 ]
check "no system file was made" [ ! -e "$WORK/etc/lumalst.conf" ]
finish
