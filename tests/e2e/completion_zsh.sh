#!/usr/bin/env bash
# The zsh completions in an interactive zsh: the setting names after
# lumaset --set, and lumalst's switches with their descriptions, in either
# case.
source "$(dirname "$0")/lib.sh"
command -v zsh >/dev/null || { echo "skipped: zsh is not installed"; exit 77; }

cat >"$WORK/.zshrc" <<RC
fpath=($HERE/../../doc/completion \$fpath)
autoload -Uz compinit && compinit -u -d $WORK/.zcompdump
PATH=$BIN:\$PATH
PS1='> '
RC
term_start 100 30 "ZDOTDIR=$WORK zsh -i"
term_wait_for ">"
term_type "lumaset --set reviewT"
term_keys Tab
term_wait_for "reviewTimeout="
check "lumaset --set: the name completed with its '='" grep -qx "> lumaset --set reviewTimeout=" \
    <<<"$(term_line 0 | sed 's/ *$//')"
term_keys C-u
term_type "lumalst /"
term_keys Tab
term_wait_for "/?"
check "lumalst: switches with what they do" grep -q "^/S  -- sort by file size" <<<"$(term_text)"
check "lumalst: all 17" [ "$(term_text | grep -c '^/.  -- ')" = 17 ]
term_keys C-u
term_type "clear"
term_keys Enter
sleep 0.3
term_type "lumalst /s"
term_keys Tab
term_wait_for "/S  --"
check "lumalst: /s<Tab> offers /S" grep -q "^/S  -- sort by file size" <<<"$(term_text)"
check "lumalst: and the host paths beside" grep -q "srv/\|sys/" <<<"$(term_text)"
term_keys C-u
term_type "clear"
term_keys Enter
sleep 0.3
term_type "lumalst --color="
term_keys Tab
term_wait_for "never"
screen=$(term_text)
check "lumalst: --color= offers its words" bash -c \
    "grep -q 'always' <<<'$screen' && grep -q 'auto' <<<'$screen' && grep -q 'never' <<<'$screen'"
finish
