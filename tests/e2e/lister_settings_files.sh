#!/usr/bin/env bash
# The settings files under the lister's own block: the system file, then the
# user file ($XDG_CONFIG_HOME, else ~/.config), then LUMALST, then the
# arguments; a line that cannot be used is one line on standard error and
# the listing goes on; a settings file never makes the run fail.
source "$(dirname "$0")/lib.sh"

lister_copy "$WORK/lumalst" showHidden=off pauseEachScreen=off
L="$WORK/lumalst"
mkdir "$WORK/dir"
: >"$WORK/dir/.secret"
: >"$WORK/dir/PLAIN.TXT"
SYSTEM=$LUMALST_SYSTEM_CONF
USER_FILE=$XDG_CONFIG_HOME/lumalister/lumalst.conf
mkdir -p "$(dirname "$SYSTEM")" "$(dirname "$USER_FILE")"

# run [ARGS...]: lists dir into out.txt and err.txt, its status in code.
run() {
    (cd "$WORK/dir" && "$L" "$@" >"$WORK/out.txt" 2>"$WORK/err.txt"; echo $? >"$WORK/code")
}
shows_hidden() { grep -q "SECRET" "$WORK/out.txt"; }
hides_hidden() { ! grep -q "SECRET" "$WORK/out.txt" && grep -q "PLAIN" "$WORK/out.txt"; }
quiet_success() { [ "$(cat "$WORK/code")" = 0 ] && [ ! -s "$WORK/err.txt" ]; }

# --- a toggle in each layer, each over the one before
run
check "no files: the block's setting" hides_hidden
check "no files: nothing on stderr, status 0" quiet_success
printf '# the machine\nshowHidden=on\n' >"$SYSTEM"
run
check "system file over the block" shows_hidden
check "system file: nothing on stderr" quiet_success
printf 'showHidden=off\n' >"$USER_FILE"
run
check "user file over the system file" hides_hidden
LUMALST=/H run
check "LUMALST over the user file" shows_hidden
LUMALST=/H run /H
check "the arguments over LUMALST" hides_hidden
check "every layer: nothing on stderr, status 0" quiet_success

# --- without XDG_CONFIG_HOME (or with a relative one) the user file is
# under ~/.config
mkdir -p "$WORK/home/.config/lumalister"
printf 'showHidden=on\n' >"$WORK/home/.config/lumalister/lumalst.conf"
(unset XDG_CONFIG_HOME; HOME="$WORK/home" run)
check "HOME's .config when XDG_CONFIG_HOME is unset" shows_hidden
XDG_CONFIG_HOME=relative HOME="$WORK/home" run
check "HOME's .config when XDG_CONFIG_HOME is relative" shows_hidden
rm -r "$WORK/home"

# --- lines that cannot be used: one line each on stderr, naming the file
# and the line; the others still apply and the listing goes on
printf 'showHidden=on\nnoSuchSetting=1\n' >"$SYSTEM"
printf '# mine\n\nmegabyteSizes\ndefaultSort=9\nreviewMode=yes\nextension.1=TOOLONG:0x0A\n' \
    >"$USER_FILE"
run
check "bad lines: status 0" [ "$(cat "$WORK/code")" = 0 ]
check "bad lines: the listing goes on, the good line applied" shows_hidden
expected="lumalst: $SYSTEM:2: noSuchSetting: unknown setting
lumalst: $USER_FILE:3: 'megabyteSizes' is not name=value
lumalst: $USER_FILE:4: defaultSort: '9' is not a choice from 0 to 4
lumalst: $USER_FILE:5: reviewMode: 'yes' is not on or off
lumalst: $USER_FILE:6: extension.1: 'TOOLONG:0x0A' is not an extension of at most 3 characters and a colour"
check "bad lines: one stderr line each, system file first" [ "$(cat "$WORK/err.txt")" = "$expected" ]
run --help
check "bad lines: the help is shown all the same, status 0" bash -c \
    "[ \"\$(cat '$WORK/code')\" = 0 ] && [ -s '$WORK/out.txt' ] && [ \"\$(wc -l <'$WORK/err.txt')\" = 5 ]"

# --- a file that exists but cannot be read: one line, and the run goes on
rm "$USER_FILE"
mkdir "$USER_FILE"
printf 'showHidden=on\n' >"$SYSTEM"
run
check "unreadable user file: status 0, the system file still applied" bash -c \
    "[ \"\$(cat '$WORK/code')\" = 0 ] && grep -q SECRET '$WORK/out.txt'"
check "unreadable user file: its line" \
    [ "$(cat "$WORK/err.txt")" = "lumalst: cannot read '$USER_FILE': Is a directory" ]
rmdir "$USER_FILE"
# As a user the file's mode keeps out.
if setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null; then
    chmod 0755 "$WORK" "$WORK/dir" "$SETTINGS" "$(dirname "$SYSTEM")"
    chmod 0600 "$SYSTEM"
    (cd "$WORK/dir" && setpriv --reuid=65534 --regid=65534 --clear-groups "$L" \
        >"$WORK/out.txt" 2>"$WORK/err.txt"; echo $? >"$WORK/code")
    check "unreadable for the user: status 0, listed" bash -c \
        "[ \"\$(cat '$WORK/code')\" = 0 ] && grep -q PLAIN '$WORK/out.txt'"
    check "unreadable for the user: its line" \
        [ "$(cat "$WORK/err.txt")" = "lumalst: cannot read '$SYSTEM': Permission denied" ]
fi

# --- the variable set but empty: no system file at all
LUMALST_SYSTEM_CONF= run
check "LUMALST_SYSTEM_CONF empty: no system file" hides_hidden

finish
