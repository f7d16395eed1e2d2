# SPDX-License-Identifier: MIT
# bash completion for lumaset: its options, the setting names after --set
# (as `lumaset --show` prints them), and lister files.
_lumaset_settings() {
    local lister
    lister=$(command -v lumalst) || return
    lumaset --show "$lister" 2>/dev/null | sed 's/=.*/=/'
}
_lumaset_listers() {
    # Programs and other files, one a line; lumaset itself refuses what is
    # no lister.
    compgen -f -- "$1"
    [[ $1 != */* ]] && compgen -c -- "$1" | grep -x 'lumalst.*'
}
# Adds the listers for $1 to COMPREPLY, a name with blanks as one word.
_lumaset_add_listers() {
    local name
    while IFS= read -r name; do
        COMPREPLY+=("$name")
    done < <(_lumaset_listers "$1")
}
_lumaset() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    local first=${COMP_WORDS[1]}
    COMPREPLY=()
    if [[ $COMP_CWORD -eq 1 ]]; then
        COMPREPLY=($(compgen -W "--show --set --user --system --help --version" -- "$cur"))
        [[ $cur != -* ]] && _lumaset_add_listers "$cur"
        return
    fi
    case $first in
    --show)
        if [[ $COMP_CWORD -eq 2 ]]; then
            COMPREPLY=($(compgen -W "--user --system" -- "$cur"))
            [[ $cur != -* ]] && _lumaset_add_listers "$cur"
        fi
        ;;
    --set)
        if [[ $cur == *=* ]]; then
            return
        fi
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W "--user --system" -- "$cur"))
            return
        fi
        COMPREPLY=($(compgen -W "$(_lumaset_settings)" -- "$cur"))
        if [[ ${#COMPREPLY[@]} -gt 0 ]]; then
            compopt -o nospace 2>/dev/null
        else
            _lumaset_add_listers "$cur"
        fi
        ;;
    esac
}
complete -o filenames -F _lumaset lumaset
