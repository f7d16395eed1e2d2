# SPDX-License-Identifier: MIT
# bash completion for lumalst: its switches and options, and files and
# directories.
_lumalst() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=${COMP_WORDS[COMP_CWORD - 1]}
    local switches="/C /D /H /I /P /R /N /F /E /S /T /X /2 /3 /4 /6 /?"
    local colors="always never auto"
    COMPREPLY=()
    # bash splits "--color=al" at "=" into three words, unless "=" is taken
    # out of COMP_WORDBREAKS; both ways are met.
    if [[ $cur == = && $prev == --color ]]; then
        COMPREPLY=($(compgen -W "$colors"))
        return
    fi
    if [[ $prev == = && ${COMP_WORDS[COMP_CWORD - 2]} == --color ]]; then
        COMPREPLY=($(compgen -W "$colors" -- "$cur"))
        return
    fi
    case $cur in
    --color=*)
        COMPREPLY=($(compgen -P --color= -W "$colors" -- "${cur#--color=}"))
        return
        ;;
    /*) COMPREPLY=($(compgen -W "$switches" -- "${cur^^}")) ;;
    -*)
        COMPREPLY=($(compgen -W "--help --version --color= --" -- "$cur"))
        [[ ${COMPREPLY[*]} == --color= ]] && compopt -o nospace 2>/dev/null
        ;;
    esac
    # A word that begins with "/" may also be a host path. One name a line,
    # so that a name with blanks stays one word (-o filenames quotes it).
    local name
    while IFS= read -r name; do
        COMPREPLY+=("$name")
    done < <(compgen -f -- "$cur")
}
complete -o filenames -F _lumalst lumalst
