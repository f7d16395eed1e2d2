#!/usr/bin/env bash
# The bash completions as installed: lumalst's switches (in any case) beside
# host paths, lumaset's options, and the setting names after --set, taken
# from `lumaset --show` of the lumalst on PATH.
source "$(dirname "$0")/lib.sh"
COMPLETIONS=$HERE/../../doc/completion
export PATH="$BIN:$PATH"
source "$COMPLETIONS/lumalst.bash"
source "$COMPLETIONS/lumaset.bash"

# complete FUNCTION WORD...: the candidates for the last word, one per line
complete_words() {
    local function=$1
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    "$function"
    printf '%s\n' "${COMPREPLY[@]}"
}
has() { grep -qx -- "$1" <<<"$2"; }
not() { ! "$@"; }

switches=$(complete_words _lumalst lumalst /)
check "lumalst: every switch" [ "$(grep -c '^/.$' <<<"$switches")" = 16 ]
check "lumalst: /s becomes /S" has /S "$(complete_words _lumalst lumalst /s)"
check "lumalst: a host path beside the switches" has /usr "$(complete_words _lumalst lumalst /us)"
check "lumalst: --help and --version" has --version "$(complete_words _lumalst lumalst --)"
mkdir "$WORK/somedir"
check "lumalst: directories" has "$WORK/somedir" "$(complete_words _lumalst lumalst "$WORK/som")"

check "lumaset: its options" has --show "$(complete_words _lumaset lumaset --)"
names=$(complete_words _lumaset lumaset --set "")
check "lumaset --set: every setting name" [ "$(wc -l <<<"$names")" = 76 ]
check "lumaset --set: names end in '='" has reviewMode= "$(complete_words _lumaset lumaset --set rev)"
check "lumaset --set: numbered names" has extension.30= "$names"
check "lumaset --set: no name after a value" \
    not has reviewMode= "$(complete_words _lumaset lumaset --set reviewMode=o)"
finish
