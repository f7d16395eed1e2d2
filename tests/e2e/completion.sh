#!/usr/bin/env bash
# The bash completions as installed: lumalst's switches (in any case) and
# options beside host paths, names with blanks as one word, lumaset's
# options, and the setting names after --set, taken from `lumaset --show` of
# the lumalst on PATH.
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
check "lumalst: every switch" [ "$(grep -c '^/.$' <<<"$switches")" = 17 ]
check "lumalst: /X among them" has /X "$switches"
check "lumalst: /s becomes /S" has /S "$(complete_words _lumalst lumalst /s)"
check "lumalst: a host path beside the switches" has /usr "$(complete_words _lumalst lumalst /us)"
options=$(complete_words _lumalst lumalst --)
check "lumalst: --help and --version" has --version "$options"
check "lumalst: --color= and --" bash -c "grep -qx -- --color= <<<'$options' && grep -qx -- -- <<<'$options'"
check "lumalst: --color= words, split at '='" \
    [ "$(complete_words _lumalst lumalst --color = | sort | tr '\n' ' ')" = "always auto never " ]
check "lumalst: --color=n, split at '='" [ "$(complete_words _lumalst lumalst --color = n)" = never ]
check "lumalst: --color=al, as one word" [ "$(complete_words _lumalst lumalst --color=al)" = --color=always ]
mkdir "$WORK/spaced" && : >"$WORK/spaced/Long name here.md"
check "lumalst: a name with blanks is one word" \
    [ "$(cd "$WORK/spaced" && complete_words _lumalst lumalst Lo)" = "Long name here.md" ]
check "lumaset: a lister with blanks is one word" \
    [ "$(cd "$WORK/spaced" && complete_words _lumaset lumaset --show Lo)" = "Long name here.md" ]
mkdir "$WORK/somedir"
check "lumalst: directories" has "$WORK/somedir" "$(complete_words _lumalst lumalst "$WORK/som")"

check "lumaset: its options" has --show "$(complete_words _lumaset lumaset --)"
check "lumaset: --user and --system" bash -c \
    "grep -qx -- --user <<<'$(complete_words _lumaset lumaset --)' && grep -qx -- --system <<<'$(complete_words _lumaset lumaset --)'"
names=$(complete_words _lumaset lumaset --set "")
check "lumaset --set: every setting name" [ "$(wc -l <<<"$names")" = 76 ]
check "lumaset --set: names end in '='" has reviewMode= "$(complete_words _lumaset lumaset --set rev)"
check "lumaset --set: numbered names" has extension.30= "$names"
check "lumaset --set: no name after a value" \
    not has reviewMode= "$(complete_words _lumaset lumaset --set reviewMode=o)"
# In a real bash, the name is completed quoted, as one word.
term_start 100 10 "cd '$WORK/spaced' && PS1='> ' bash --norc --noprofile -i"
term_wait_for ">"
term_type "source '$COMPLETIONS/lumalst.bash'; clear"
term_keys Enter
sleep 0.3
term_type "lumalst Lo"
term_keys Tab
term_wait_for "here.md"
check "bash: Lo<Tab> gives the whole name, quoted" grep -q '> lumalst Long\\ name\\ here\.md' <<<"$(term_text)"
finish
