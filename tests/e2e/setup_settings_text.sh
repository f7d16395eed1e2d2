#!/usr/bin/env bash
# lumaset --show and --set on copies of the built lister, from the shell as a
# user types them: the settings carried over through a file of name=value
# lines, and each refusal one line on standard error with the file unchanged.
source "$(dirname "$0")/lib.sh"

not() { ! "$@"; }
lister_copy "$WORK/old"
lister_copy "$WORK/new"

"$BIN/lumaset" --show "$WORK/old" >"$WORK/shipped.txt"
check "--show exits 0" [ $? = 0 ]
check "shipped: extension 1" grep -qx "extension.1=EXE:0x0A" "$WORK/shipped.txt"
check "shipped: the filler" grep -qx "attributeFiller=_" "$WORK/shipped.txt"
check "shipped: 76 lines" [ "$(wc -l <"$WORK/shipped.txt")" = 76 ]

"$BIN/lumaset" --set defaultColor=0x1E clearScreen=on 'extension.11=mp3:0x0E' \
    'attributeFiller=\x20' defaultSort=3 "$WORK/old"
check "--set exits 0" [ $? = 0 ]
"$BIN/lumaset" --show "$WORK/old" >"$WORK/dotfile"
check "the changes shown" grep -qx "extension.11=MP3:0x0E" "$WORK/dotfile"
check "the filler escaped" grep -qx 'attributeFiller=\\x20' "$WORK/dotfile"

# Carried over to a fresh lister: the whole file is then the same, byte for byte.
"$BIN/lumaset" --set $(cat "$WORK/dotfile") "$WORK/new"
check "carried over: exit 0" [ $? = 0 ]
check "carried over: same bytes" cmp -s "$WORK/old" "$WORK/new"
check "the carried-over lister runs" \
    grep -q "MP3" <<<"$(cd "$WORK" && touch song.mp3 && "$WORK/new" '*.MP3')"

# Whatever the block holds: values no editor stores (tools/set_settings takes
# any byte) come through byte for byte too.
lister_copy "$WORK/odd" reviewMode=5 listOrder=2 defaultSort=7 'extension.1=cab:0x0A' \
    spareBytes.3=0xEE 'attributeFiller=bytes:FF2E'
lister_copy "$WORK/odd-copy"
"$BIN/lumaset" --set $("$BIN/lumaset" --show "$WORK/odd") "$WORK/odd-copy"
check "an odd block carried over: same bytes" cmp -s "$WORK/odd" "$WORK/odd-copy"
check "its odd values shown as bytes" bash -c "grep -qx 'reviewMode=bytes:05' <<<\"\$('$BIN/lumaset' --show '$WORK/odd')\""

# The same in zsh, which splits a command substitution as bash does but
# never expands patterns in it.
if command -v zsh >/dev/null; then
    lister_copy "$WORK/zsh"
    zsh -c 'lumaset=$1 dotfile=$2 lister=$3; $lumaset --set $(cat $dotfile) $lister' \
        zsh "$BIN/lumaset" "$WORK/dotfile" "$WORK/zsh"
    check "carried over in zsh: same bytes" cmp -s "$WORK/old" "$WORK/zsh"
fi

# Refusals.
head -c 20000 /dev/zero >"$WORK/foreign"
cp "$WORK/new" "$WORK/before"
refused() { # refused FILE ASSIGNMENT...: non-zero, one line, FILE unchanged
    local file=$1
    shift
    cp "$file" "$WORK/copy"
    "$BIN/lumaset" --set "$@" "$file" >"$WORK/out" 2>"$WORK/err"
    local code=$?
    [ "$code" != 0 ] && [ ! -s "$WORK/out" ] && [ "$(wc -l <"$WORK/err")" = 1 ] &&
        grep -q "^lumaset: " "$WORK/err" && cmp -s "$file" "$WORK/copy"
}
head -c 15000 "$WORK/new" >"$WORK/short"
check "a foreign file" refused "$WORK/foreign" defaultColor=0x1E
check "a short file" refused "$WORK/short" defaultColor=0x1E
check "an unknown name" refused "$WORK/new" defaultColor=0x1E colour=0x1E
check "a value out of range" refused "$WORK/new" defaultColor=0x1E defaultColor=256
check "a choice out of range" refused "$WORK/new" reviewTimeout=4
check "no name=value" refused "$WORK/new" defaultColor
check "a directory" not "$BIN/lumaset" --set defaultColor=0x1E "$WORK" 2>/dev/null
check "a missing file" not "$BIN/lumaset" --show "$WORK/missing" 2>/dev/null

check "--version" [ "$("$BIN/lumaset" --version)" = "lumaset 3.00" ]
check "--help" grep -q -- "--show FILE" <<<"$("$BIN/lumaset" --help)"
# Output that cannot be written: status 1 and one line on standard error.
full_disk_line() {
    [ "$(wc -l <"$1")" = 1 ] &&
        grep -qx "lumaset: cannot write to standard output: No space left on device" "$1"
}
for args in "--show $WORK/new" --help --version; do
    "$BIN/lumaset" $args >/dev/full 2>"$WORK/err"
    code=$?
    check "${args%% *} to a full disk: exit 1" [ "$code" = 1 ]
    check "${args%% *} to a full disk: one line says why" full_disk_line "$WORK/err"
done
check "a wrong line exits 2" [ "$("$BIN/lumaset" --show 2>/dev/null; echo $?)" = 2 ]
finish
