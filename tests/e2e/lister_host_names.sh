#!/bin/bash
# Entries named as the host names them, in a real 80x25 terminal: relative
# arguments by host names, headings by 8.3 names whether the argument was
# relative or absolute, the DOS attributes of files in an ordinary
# directory, and a directory that may be read but not searched.
source "$(dirname "$0")/lib.sh"

lister_copy "$WORK/lumalst"
here=$WORK/here
mkdir -p "$here/long dir name" "$here/日本語dir" "$here/ordinary"
: >"$here/CMakeLists.txt"
: >"$here/long dir name/x.c"
: >"$here/日本語dir/inner.c"

# --- a long host name and one with characters code page 437 lacks
term_start 80 25 "cd here && ../lumalst CMakeLists.txt"
code=$(term_wait_exit 5)
check "CMakeLists.txt: exit 0" [ "$code" = 0 ]
check "CMakeLists.txt: listed by its 8.3 name" grep -q "^CMAKEL~1 TXT" <<<"$(term_text)"
check "CMakeLists.txt: the heading names it so" \
    grep -q '^Path = C:.*\\HERE\\CMAKEL~1\.TXT ' <<<"$(term_text)"
_tmux kill-server

term_start 80 25 "cd here && ../lumalst 日本語dir"
code=$(term_wait_exit 5)
check "日本語dir: exit 0" [ "$code" = 0 ]
check "日本語dir: its entry listed" grep -q "INNER    C " <<<"$(term_text)"
check "日本語dir: the heading by its alias" grep -q '\\HERE\\___DIR~1\\\*\.\*' <<<"$(term_text)"
_tmux kill-server

# --- the same heading for a relative and an absolute argument
relative=$(cd "$here" && ../lumalst 'long dir name' | head -n 1)
absolute=$("$WORK/lumalst" "$here/long dir name" | head -n 1)
check "long dir name: headed by its 8.3 name" grep -q '\\HERE\\LONGDI~1\\\*\.\*' <<<"$relative"
check "long dir name: relative and absolute headings agree" [ "$relative" = "$absolute" ]

# --- user.DOSATTRIB of a file in a directory that carries none itself
: >"$here/ordinary/secret.txt"
: >"$here/ordinary/plain.txt"
if python3 -c 'import os, sys; os.setxattr(sys.argv[1], "user.DOSATTRIB", b"0x22")' \
    "$here/ordinary/secret.txt" 2>/dev/null; then
    term_start 80 25 "cd here/ordinary && ../../lumalst /2"
    code=$(term_wait_exit 5)
    check "DOSATTRIB /2: exit 0" [ "$code" = 0 ]
    check "DOSATTRIB /2: the hidden file shows A_H_" grep -q "SECRET   TXT .* A_H_" <<<"$(term_text)"
    check "DOSATTRIB /2: the plain file A___" grep -q "PLAIN    TXT .* A___" <<<"$(term_text)"
    _tmux kill-server
    hiding=$(cd "$here/ordinary" && ../../lumalst /H | cat)
    check "DOSATTRIB /H: the hidden file is left out" bash -c "! grep -q SECRET <<<'$hiding'"
    check "DOSATTRIB /H: the plain file stays" grep -q "PLAIN    TXT" <<<"$hiding"
else
    echo "ok   - user.DOSATTRIB: skipped (no user extended attributes here)"
fi

# --- a directory that may be read but not searched: every name, blank fields
run_as=
if [ "$(id -u)" = 0 ]; then
    if command -v setpriv >/dev/null && id nobody >/dev/null 2>&1; then
        # Away from the tests' settings files, which that user may not read.
        run_as="env LUMALST_SYSTEM_CONF= XDG_CONFIG_HOME=$WORK/no-settings"
        run_as+=" setpriv --reuid=$(id -u nobody) --regid=$(id -g nobody) --clear-groups"
    else
        run_as=none
    fi
fi
if [ "$run_as" != none ]; then
    mkdir -p "$here/locked/sub"
    : >"$here/locked/notes.txt"
    chmod 0755 "$WORK" "$here" "$WORK/lumalst"
    chmod 0444 "$here/locked"
    for layout in /2 /3 /4 /6 /T; do
        listed=$(cd "$here" && $run_as ../lumalst locked $layout | cat)
        check "unsearchable $layout: the file listed" grep -q "NOTES    TXT" <<<"$listed"
        check "unsearchable $layout: the directory listed" grep -q "SUB " <<<"$listed"
        check "unsearchable $layout: 4 entries counted" grep -q "4 Files" <<<"$listed"
    done
    term_start 80 25 "cd here && $run_as ../lumalst locked /2"
    code=$(term_wait_exit 5)
    check "unsearchable /2: exit 0" [ "$code" = 0 ]
    # The name, then blanks for size, date, time and attributes.
    check "unsearchable /2: blank fields after the name" \
        grep -Eq "NOTES    TXT( {27}│|$)" <<<"$(term_text)"
    no_fields() { ! grep -Eq 'NOTES    TXT +[0-9]' <<<"$1"; }
    check "unsearchable /2: no size, date or letters for it" no_fields "$(term_text)"
    _tmux kill-server
    chmod 0755 "$here/locked"
else
    echo "ok   - unsearchable directory: skipped (the superuser without setpriv or nobody)"
fi
finish
